#pragma once
// Text put into a widget the ways a user puts it there (typed, pasted, from an input
// method), and the checks the length-limit tests make of what arrived.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QString>
#include <QWidget>

namespace test {

// An emoji is one character of two UTF-16 units: a limit that leaves room for one unit
// must leave the whole character out, however the text arrives.
enum class Arrives { Typed, Pasted, InputMethod, SetInCode };

inline void deliver(QWidget* box, Arrives how, const QString& text) {
    switch (how) {
    case Arrives::Typed: {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        break;
    }
    case Arrives::Pasted:
        QApplication::clipboard()->setText(text);
        QMetaObject::invokeMethod(box, "paste");
        break;
    case Arrives::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        break;
    }
    case Arrives::SetInCode: break;
    }
}

inline const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");

inline bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        else if (text[i].isSurrogate()) return true;
    }
    return false;
}

}  // namespace test
