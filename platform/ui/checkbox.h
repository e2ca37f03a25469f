#pragma once
// The check box of the forms: unchecked, checked or grayed.
#include <QCheckBox>
#include <QColor>

namespace ui {

// A check box whose value is 0 (unchecked), 1 (checked) or 2 (grayed).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    enum Value : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
    explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);
    void setBackColor(const QColor& color);
    void setBold(bool bold);

protected:
    void nextCheckState() override;  // a click checks or unchecks, never grays
};

}  // namespace ui
