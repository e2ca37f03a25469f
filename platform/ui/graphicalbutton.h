#pragma once
// The command button of the forms: a solid colour and a bold caption with its access key.
#include <QColor>
#include <QPushButton>

namespace ui {

// A graphical command button: solid background colour, bold caption ("&Save": the
// letter after & is the access key). With the focus it is pressed by Enter as by Space.
class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    explicit GraphicalButton(const QString& caption = QString(), const QColor& backColor = QColor(),
                             QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    void setBackColor(const QColor& color);
    QColor backColor() const { return backColor_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor backColor_;
};

}  // namespace ui
