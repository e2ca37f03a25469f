#pragma once
// A frame that holds other controls, with or without a caption.
#include <QColor>
#include <QGroupBox>

namespace ui {

// A frame holding other controls, with or without a caption.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
    void setBackColor(const QColor& color);
};

}  // namespace ui
