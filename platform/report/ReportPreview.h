#pragma once

#include "platform/report/ReportEngine.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;

namespace report {

// The preview: pages at a zoom, page navigation, print, export. A long
// report shows its first page while the rest is still being laid out.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    // Asks for a file to export to; `type` (from 1) picks PDF, PNG, HTML, CSV, text.
    using AskFile = std::function<QString(const QStringList &filters, int *type)>;
    using Report = std::function<void(const QString &text, bool error)>;

    ReportPreview(std::unique_ptr<ReportEngine> engine, QWidget *parent = nullptr);
    ~ReportPreview() override;
    void setFileAsker(AskFile ask) { m_ask = std::move(ask); }
    void setReporter(Report report) { m_report = std::move(report); }

    ReportEngine &engine() { return *m_engine; }
    int currentPage() const { return m_page; }
    void showPage(int index);
    void zoomBy(double factor);
    void fitWidth();
    void exportReport();
    void printReport();
    // Lays out the next chunk of pages (the timer calls this).
    void layoutMore();

private:
    void render();
    void updateLabels();

    std::unique_ptr<ReportEngine> m_engine;
    QScrollArea *m_scroll;
    QLabel *m_pageView;
    QLabel *m_pageLabel;
    QTimer *m_timer;
    AskFile m_ask;
    Report m_report;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace report
