#pragma once
// The label of the forms: captions and the values they show.
#include "platform/ui/appearance.h"

#include <QColor>
#include <QLabel>

namespace ui {

// A label: caption, alignment, border, colours, bold.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    using QLabel::setAlignment;
    void setAlignment(Alignment alignment);
    Alignment textAlignment() const;
    // A fixed single border (true) or none.
    void setBorderFixedSingle(bool border);
    bool borderFixedSingle() const;
    void setForeColor(const QColor& color);
    QColor foreColor() const;
    // An invalid colour makes the label transparent.
    void setBackColor(const QColor& color);
    QColor backColor() const;
    void setBold(bool bold);
    bool bold() const { return font().bold(); }
};

}  // namespace ui
