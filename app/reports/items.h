#pragma once
// The items a report layout is built from, placed in twips: the builders every layout of
// the program shares.
#include "platform/report/layout.h"

#include <QRect>
#include <QString>

namespace reports::items {

// Arial, at the reports' common size unless told otherwise.
inline report::Font font(double size = 8.25, bool bold = false) {
    return report::Font{QStringLiteral("Arial"), size, bold};
}

inline report::Item label(const QString& text, int l, int t, int w, int h, report::Font f = font(),
                          report::Align a = report::Align::Left, const QString& name = QString()) {
    report::Item it;
    it.kind = report::ItemKind::Label;
    it.name = name;
    it.text = text;
    it.rect = QRect(l, t, w, h);
    it.font = f;
    it.align = a;
    return it;
}

inline report::Item hline(int l, int t, int length) {
    report::Item it;
    it.kind = report::ItemKind::HLine;
    it.rect = QRect(l, t, length, 0);
    return it;
}

inline report::Item vline(int l, int t, int length) {
    report::Item it;
    it.kind = report::ItemKind::VLine;
    it.rect = QRect(l, t, 0, length);
    return it;
}

}  // namespace reports::items
