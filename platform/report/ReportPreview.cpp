/*
 * Shows a report engine's pages in a dialog with paging, zoom, print and export. The constructor
 * lays out two pages and starts a zero-interval timer whose layoutMore calls lay out further
 * chunks. showPage and the last-page action lay out on demand when a page not yet reached is asked
 * for. Each view change goes through render, which refreshes the page label and draws m_page at 96
 * dpi times m_zoom.
 */
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

ReportPreview::ReportPreview(std::unique_ptr<ReportEngine> engine, QWidget *parent)
    : QDialog(parent)
    , m_engine(std::move(engine))
{
    setWindowTitle(QStringLiteral("打印预览 - ") + m_engine->reportTemplate().name);
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("首页"), this, [this] { showPage(0); });
    bar->addAction(QStringLiteral("上页"), this, [this] { showPage(m_page - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    bar->addAction(QStringLiteral("下页"), this, [this] { showPage(m_page + 1); });
    // Which page is last is only known once all pages are laid out, so the rest are laid out
    // first.
    bar->addAction(QStringLiteral("末页"), this, [this] {
        m_engine->layoutAll();
        showPage(m_engine->pageCount() - 1);
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("放大"), this, [this] { zoomBy(1.25); });
    bar->addAction(QStringLiteral("缩小"), this, [this] { zoomBy(0.8); });
    bar->addAction(QStringLiteral("整宽"), this, &ReportPreview::fitWidth);
    bar->addSeparator();
    bar->addAction(QStringLiteral("打印"), this, &ReportPreview::printReport);
    bar->addAction(QStringLiteral("导出"), this, &ReportPreview::exportReport);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QDialog::accept);
    m_pageView = new QLabel;
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_pageView);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #808080; } QLabel { background: #808080; }"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(bar);
    v->addWidget(m_scroll, 1);
    resize(900, 720);

    // The first pages now, the rest in the background of the event loop.
    m_engine->layoutPages(2);
    // A zero interval fires the timer once pending events are handled, so layout runs between user
    // events; it starts only if the first two pages did not finish the report.
    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportPreview::layoutMore);
    if (!m_engine->finished())
        m_timer->start();
    render();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::layoutMore()
{
    if (m_engine->layoutPages(25))
        m_timer->stop();
    updateLabels();
    if (m_engine->finished())
        render(); // the page count in page footers is known now
}

void ReportPreview::updateLabels()
{
    const int count = m_engine->pageCount();
    // The ellipsis marks the total as still growing, e.g. 第 1 页 / 40… while pages past 40 are not
    // laid out yet.
    m_pageLabel->setText(count == 0 ? QStringLiteral("无内容")
                                    : QStringLiteral("第 %1 页 / %2%3").arg(m_page + 1).arg(count).arg(m_engine->finished() ? QString() : QStringLiteral("…")));
}

void ReportPreview::showPage(int index)
{
    // Asking past the laid-out pages lays out up to one page beyond the index: with 3 pages and
    // index 3, 2 more. The clamp then keeps m_page in range, and at 0 when there are no pages.
    if (index >= m_engine->pageCount() && !m_engine->finished())
        m_engine->layoutPages(index - m_engine->pageCount() + 2);
    m_page = qBound(0, index, qMax(0, m_engine->pageCount() - 1));
    render();
}

void ReportPreview::zoomBy(double factor)
{
    m_zoom = qBound(0.25, m_zoom * factor, 5.0);
    render();
}

void ReportPreview::fitWidth()
{
    // At 96 dpi a width is mm / 25.4 × 96 px, so a 210 mm sheet is about 794 px, and an 818 px
    // viewport less its 24 px gap gives zoom 1.0.
    const double widthPx = m_scroll->viewport()->width() - 24;
    m_zoom = qBound(0.25, widthPx / (m_engine->paperWidth() / 25.4 * 96), 5.0);
    render();
}

void ReportPreview::render()
{
    updateLabels();
    if (m_engine->pageCount() == 0) {
        m_pageView->setPixmap(QPixmap());
        return;
    }
    // Rendering at 96 × zoom × ratio dpi and tagging the pixmap with the ratio keeps it sharp at
    // logical size: zoom 1.25 on a ratio-2 screen renders at 240 dpi.
    const qreal ratio = devicePixelRatioF();
    QImage img = m_engine->pageImage(m_page, 96 * m_zoom * ratio);
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(ratio);
    m_pageView->setPixmap(pm);
}

void ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_engine->reportTemplate().name);
    // Width and height are portrait millimetres, so orientation is set on its own; full-page mode
    // puts the painter origin at the sheet's corner rather than inside the printer's margins.
    printer.setPageSize(QPageSize(QSizeF(m_engine->reportTemplate().pageWidth, m_engine->reportTemplate().pageHeight),
                                  QPageSize::Millimeter));
    printer.setPageOrientation(m_engine->reportTemplate().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_engine->print(&printer);
    QApplication::restoreOverrideCursor();
}

void ReportPreview::exportReport()
{
    static const QStringList filters = {QStringLiteral("PDF 文档 (*.pdf)"), QStringLiteral("PNG 图片 (*.png)"),
                                        QStringLiteral("HTML 文件 (*.htm)"), QStringLiteral("CSV 文件 (*.csv)"),
                                        QStringLiteral("文本文件 (*.txt)")};
    static const QStringList extensions = {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("htm"),
                                           QStringLiteral("csv"), QStringLiteral("txt")};
    if (!m_ask)
        return;
    // The asker may change type from its PDF default. Answers are clamped to 1–5, and the matching
    // extension is added unless already present in any case, so "out" with type 1 becomes
    // "out.pdf".
    int type = 1;
    QString file = m_ask(filters, &type);
    if (file.isEmpty())
        return;
    type = qBound(1, type, int(extensions.size()));
    if (!file.endsWith(QLatin1Char('.') + extensions[type - 1], Qt::CaseInsensitive))
        file += QLatin1Char('.') + extensions[type - 1];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    bool ok = false;
    switch (type) {
    case 1: ok = m_engine->exportPdf(file, &error); break;
    case 2: ok = m_engine->exportPng(file, &error); break;
    case 3: ok = m_engine->exportHtml(file, &error); break;
    case 4: ok = m_engine->exportCsv(file, &error); break;
    default: ok = m_engine->exportText(file, &error); break;
    }
    QApplication::restoreOverrideCursor();
    // The timer is stopped after every export, whether it succeeded or not.
    m_timer->stop();
    updateLabels();
    if (m_report)
        m_report(ok ? QStringLiteral("导出完成：") + file : QStringLiteral("导出失败：") + error, !ok);
}

} // namespace report
