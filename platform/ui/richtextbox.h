#pragma once
// The rich text box of the notes and of the About text.
#include <QByteArray>
#include <QTextEdit>

namespace ui {

// The rich text box of notes and of the About text. text() is the plain text; a
// maximum length (0: none) refuses typing and pasting beyond it (text set in code
// is kept whole). Text set in code or loaded is shown from its start.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);  // plain text
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    void setLocked(bool locked) { setReadOnly(locked); }
    bool locked() const { return isReadOnly(); }

    // Reads a file (found as resolvePath finds it): RTF (starting "{\rtf") shown formatted,
    // anything else as plain text.
    // Error 53 when the file does not exist, 75 when it cannot be read.
    void loadFile(const QString& path);
    // Shows an RTF text formatted.
    void setTextRtf(const QByteArray& rtf);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const;  // characters that may still be added in place of the selection
    void showFromStart();
    int maxLength_ = 0;
};

}  // namespace ui
