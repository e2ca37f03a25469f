#pragma once
// Doses By User: the range of days of the dose history, shown as the report or written to
// a CSV file. It opens on the last 30 days.
#include "app/recordform.h"

#include <QDate>
#include <functional>

class frmDoseHistory : public app::RecordForm {
    Q_OBJECT
public:
    explicit frmDoseHistory(QWidget* parent = nullptr);

    ui::Label* lblHeader = nullptr;
    ui::Label* lblFrom = nullptr;
    ui::Label* lblTo = nullptr;
    ui::DatePicker* datFrom = nullptr;
    ui::DatePicker* datTo = nullptr;
    ui::GraphicalButton* cmdPreview = nullptr;
    ui::GraphicalButton* cmdExport = nullptr;
    ui::GraphicalButton* cmdExit = nullptr;

    QDate from() const;
    QDate to() const;

    void cmdPreview_Click();
    void cmdExport_Click();

    // Where the CSV file goes: a save dialog by default, offering the range's name in the
    // user's documents; tests answer it themselves. Empty: nothing written.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void formLoad() override;

private:
    // The checks of the range; false after the box.
    bool rangeChecked();
};
