#pragma once
// The report preview window: one page at a time, page navigation, zoom, printing
// through the system's print dialog and export to PDF.
#include "platform/report/layout.h"
#include "platform/runtime/error.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace report {

class PageView;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(Document doc, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const Document& document() const { return doc_; }
    void setDocument(Document doc);

    int pageCount() const { return doc_.pageCount(); }
    int currentPage() const { return page_; }  // 0-based
    void setCurrentPage(int page);             // clamped to the pages there are
    void firstPage() { setCurrentPage(0); }
    void previousPage() { setCurrentPage(page_ - 1); }
    void nextPage() { setCurrentPage(page_ + 1); }
    void lastPage() { setCurrentPage(pageCount() - 1); }

    // 1.0 shows the page at the screen's size (15 twips to a pixel).
    double zoom() const { return zoom_; }
    void setZoom(double factor);
    // The zoom the window opens at: the page's whole width in the window, kept as the
    // window is resized until another zoom is chosen.
    void fitPageWidth();
    bool fitsPageWidth() const { return fitWidth_; }

    // Asks for a printer through the system's print dialog and prints on the paper chosen
    // there; nothing when the dialog is cancelled. Throws rt::Error(rt::errPrinter) when the printer
    // cannot be used.
    void print();
    // Prints on a printer already set up, on its paper. Throws rt::Error(rt::errPrinter).
    void printOn(QPrinter& printer);
    // Writes the pages to a PDF file. Throws rt::Error(rt::errPathFileAccess) when it cannot be written.
    void exportToPdf(const QString& path);
    // The file printing to a file and export offer: the report's own name (jobName) in
    // the folder the user saved in last in this run, else in the user's documents.
    QString suggestedFile() const;
    // Closes the window that holds the preview (its child window in a multiple-document
    // window), as Escape does.
    void closeWindow();

    // Called with the error when printing or export from the window's own buttons fails;
    // without a handler a box shows the error number and description.
    void setErrorHandler(std::function<void(const rt::Error&)> handler) { onError_ = std::move(handler); }

signals:
    void pageChanged(int page);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void printClicked();
    void exportClicked();
    void failed(const rt::Error& e);
    void refresh();
    void applyFit();

    Document doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    bool fitWidth_ = true;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QToolButton* first_ = nullptr;
    QToolButton* prev_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* last_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    std::function<void(const rt::Error&)> onError_;
};

}  // namespace report
