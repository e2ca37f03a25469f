// Small pieces the program's fixed windows build themselves from.
#include "app/windowparts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QFont windowFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont arial(double points, bool bold) { return windowFont(QStringLiteral("Arial"), points, bold); }

ui::Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                     const QFont& font, const QColor& back, const QColor& fore, ui::Alignment alignment) {
    auto* label = new ui::Label(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(alignment);
    // The default QColor() is invalid, so a label made without a fore colour keeps the one it
    // starts with.
    if (fore.isValid()) label->setForeColor(fore);
    label->setBackColor(back);
    label->setFont(font);
    return label;
}

void centerOnScreen(QWidget* window) {
    if (!window) return;
    // With no primary screen the window stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(0, 0), window->size());
        // For example, a 400x300 window on a 1920x1040 free area at the origin gets its top-left
        // corner at (760, 370).
        place.moveCenter(screen->availableGeometry().center());
        window->move(place.topLeft());
    }
}
