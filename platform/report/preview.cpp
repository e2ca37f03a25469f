// The preview window paints the same laid-out pages that print and export use.
#include "platform/report/preview.h"

#include "platform/report/paper.h"
#include "platform/report/render.h"
#include "platform/ui/msgbox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

constexpr double kTwipsPerPixel = 15.0;

class PageView : public QWidget {
public:
    explicit PageView(PreviewWindow* owner) : QWidget(nullptr), owner_(owner) {
        setObjectName(QStringLiteral("pageView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void resizeToPage() {
        const QSize page = owner_->document().pageSize();
        setFixedSize(qMax(1, qRound(page.width() / kTwipsPerPixel * owner_->zoom())),
                     qMax(1, qRound(page.height() / kTwipsPerPixel * owner_->zoom())));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The page as it would print now: a preview left open past midnight shows the new day.
        paintPage(p, owner_->document(), owner_->currentPage(), QRectF(rect()), rt::Date::today());
    }

private:
    PreviewWindow* owner_;
};

namespace {
QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};

// The folder the user last saved a report in, in this run of the program.
QString& lastFolder() {
    static QString folder;
    return folder;
}

bool insideProgramFolder(const QString& path) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    const QString candidate = QDir(path).canonicalPath();
    return !program.isEmpty() && (candidate == program || candidate.startsWith(program + QLatin1Char('/')));
}

// Where a report is saved unless the user says otherwise: the folder chosen last, else
// the user's documents, else the home folder; never the program's own folder, which the
// program makes current.
QString saveFolder() {
    for (const QString& folder : {lastFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !insideProgramFolder(folder)) return folder;
    return QDir::homePath();
}

void rememberFolder(const QString& file) {
    if (!file.isEmpty()) lastFolder() = QFileInfo(file).absolutePath();
}
}  // namespace

PreviewWindow::PreviewWindow(Document doc, QWidget* parent) : QWidget(parent), doc_(std::move(doc)) {
    setObjectName(QStringLiteral("reportPreview"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    first_ = button(this, "btnFirstPage", QStringLiteral("|<"), tr("First page"));
    prev_ = button(this, "btnPreviousPage", QStringLiteral("<"), tr("Previous page"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    next_ = button(this, "btnNextPage", QStringLiteral(">"), tr("Next page"));
    last_ = button(this, "btnLastPage", QStringLiteral(">|"), tr("Last page"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("cboZoom"));
    zoomBox_->addItem(tr("Page Width"), 0.0);
    for (double z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    zoomBox_->setCurrentIndex(0);
    auto* print = button(this, "btnPrint", tr("Print..."), tr("Print the report"));
    auto* exportPdf = button(this, "btnExportPdf", tr("Export PDF..."), tr("Save the report as a PDF file"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{first_, prev_, pageLabel_, next_, last_, zoomBox_, print, exportPdf})
        bar->addWidget(w);
    bar->addStretch();

    view_ = new PageView(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pageScroll"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first_, &QToolButton::clicked, this, [this] { firstPage(); });
    connect(prev_, &QToolButton::clicked, this, [this] { previousPage(); });
    connect(next_, &QToolButton::clicked, this, [this] { nextPage(); });
    connect(last_, &QToolButton::clicked, this, [this] { lastPage(); });
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        const double z = zoomBox_->itemData(i).toDouble();
        if (z > 0) setZoom(z);
        else fitPageWidth();
    });
    connect(print, &QToolButton::clicked, this, [this] { printClicked(); });
    connect(exportPdf, &QToolButton::clicked, this, [this] { exportClicked(); });
    setFocusPolicy(Qt::StrongFocus);
    refresh();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setDocument(Document doc) {
    doc_ = std::move(doc);
    page_ = 0;
    refresh();
}

void PreviewWindow::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == page_) return;
    page_ = page;
    refresh();
    emit pageChanged(page_);
}

void PreviewWindow::setZoom(double factor) {
    fitWidth_ = false;
    zoom_ = std::clamp(factor, 0.1, 8.0);
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (qFuzzyCompare(zoomBox_->itemData(i).toDouble(), zoom_)) zoomBox_->setCurrentIndex(i);
    refresh();
}

void PreviewWindow::fitPageWidth() {
    fitWidth_ = true;
    zoomBox_->setCurrentIndex(0);
    applyFit();
}

void PreviewWindow::applyFit() {
    const int pageWidth = doc_.pageSize().width();
    if (pageWidth <= 0) return;
    // The scroll area spans the window's width. The vertical scroll bar is taken off at
    // once: a page shown at its whole width is taller than the window but for a wide,
    // low window, and a page that fits only without its scroll bar would bring it back.
    const int room = width() - 2 * scroll_->frameWidth() -
                     scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    if (room <= 0) return;
    zoom_ = std::clamp(room * kTwipsPerPixel / pageWidth, 0.1, 8.0);
    refresh();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fitWidth_) applyFit();
}

void PreviewWindow::refresh() {
    pageLabel_->setText(tr("Page %1 of %2").arg(page_ + 1).arg(pageCount()));
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
    view_->resizeToPage();
}

QString PreviewWindow::suggestedFile() const {
    return QDir(saveFolder()).filePath(doc_.layout->jobName() + QStringLiteral(".pdf"));
}

void PreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc_.layout->jobName());
    // The dialog offers the paper the report is laid out on; on another paper the report
    // is laid out anew for it (printDocument).
    printer.setPageSize(paperOf(doc_.layout->paper));
    printer.setPageOrientation(doc_.layout->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Printing to a file offers the report's name in the user's folder; the system's
    // printer, where there is one, stays the first choice.
    printer.setOutputFileName(suggestedFile());
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer.outputFormat() == QPrinter::PdfFormat) rememberFolder(printer.outputFileName());
    printOn(printer);
}

void PreviewWindow::printOn(QPrinter& printer) { printDocument(doc_, printer); }

void PreviewWindow::exportToPdf(const QString& path) { report::exportPdf(doc_, path); }

void PreviewWindow::printClicked() {
    try {
        print();
    } catch (const rt::Error& e) { failed(e); }
}

void PreviewWindow::exportClicked() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export to PDF"), suggestedFile(), tr("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    rememberFolder(path);
    try {
        exportToPdf(path);
    } catch (const rt::Error& e) { failed(e); }
}

void PreviewWindow::closeWindow() {
    if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget())) child->close();
    else close();
}

void PreviewWindow::failed(const rt::Error& e) {
    if (onError_) onError_(e);
    else ui::MsgBox(QStringLiteral("%1 - %2").arg(e.number()).arg(e.description()), ui::vbCritical);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); break;
    case Qt::Key_PageUp: previousPage(); break;
    case Qt::Key_Home: firstPage(); break;
    case Qt::Key_End: lastPage(); break;
    case Qt::Key_Escape: closeWindow(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

}  // namespace report
