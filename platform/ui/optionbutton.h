#pragma once
// The option button of the forms; those with one parent exclude each other.
#include <QColor>
#include <QRadioButton>

namespace ui {

// An option button; those with one parent exclude each other.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = QString(), QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value) { setChecked(value); }
    void setBackColor(const QColor& color);
    void setBold(bool bold);
};

}  // namespace ui
