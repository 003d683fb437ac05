#pragma once

#include "platform/report/ReportExpr.h"
#include "platform/report/ReportTemplate.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>

#include <functional>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace platform {
class DataSet;
}

namespace report {

// One laid-out object on a page; the rectangle is in millimetres from the
// paper's top-left corner.
struct RenderedItem
{
    ReportObject::Kind kind = ReportObject::Text;
    QRectF rect;
    QString text;
    const ReportObject *source = nullptr; // font, frame, colours
    int instance = 0;                     // which band instance (a line in CSV)
    QString deferred;                     // text needing the page count
};

struct RenderedPage
{
    QList<RenderedItem> items;
};

// Lays a template out over the bound data sets, page by page, and paints
// or exports the pages. Needs no widget.
class ReportEngine : public ExprContext
{
public:
    ReportEngine();
    ~ReportEngine() override;

    void setTemplate(const ReportTemplate &t, const QString &folder = QString());
    const ReportTemplate &reportTemplate() const { return m_template; }
    // "frxDM" (the list) and "frxDD" (details).
    void bind(const QString &name, platform::DataSet *dataSet);
    using VariableProvider = std::function<bool(const QString &name, QVariant *value)>;
    void setVariableProvider(VariableProvider provider) { m_variables = std::move(provider); }
    using UserFunction = std::function<QVariant(const QVariantList &)>;
    static void registerFunction(const QString &name, UserFunction function);

    // Parses every text; false with a message naming the faulty expression.
    bool prepare(QString *error);
    // Lays out up to `pages` more pages; true once the report is complete.
    bool layoutPages(int pages);
    bool layoutAll();
    bool finished() const { return m_phase == Done; }
    int pageCount() const { return int(m_pages.size()); }
    const RenderedPage &page(int index) const { return m_pages[index]; }
    double paperWidth() const { return m_template.paperWidth(); }
    double paperHeight() const { return m_template.paperHeight(); }

    // Paints a page on a device whose resolution is `dpi`.
    void paintPage(QPainter &painter, int index, double dpi) const;
    QImage pageImage(int index, double dpi) const;
    // Exports; the report is laid out completely first.
    bool exportPdf(const QString &file, QString *error);
    bool exportPng(const QString &file, QString *error); // file, file-2, file-3 ... one per page
    bool exportHtml(const QString &file, QString *error);
    bool exportCsv(const QString &file, QString *error);
    bool exportText(const QString &file, QString *error);
    // Prints on an already set-up printer.
    void print(QPagedPaintDevice *device);
    // Text rows in band-instance order (CSV/text export and tests).
    QList<QStringList> textRows();

    // ExprContext
    bool field(const QString &dataSet, const QString &name, QVariant *value) override;
    bool variable(const QString &name, QVariant *value) override;
    bool aggregate(const QString &function, const ExprNode *argument, QVariant *value) override;
    bool call(const QString &function, const QVariantList &arguments, QVariant *value) override;

private:
    enum Phase { NotStarted, Rows, Closing, Done };

    void startPage();
    void finishPage();
    void emitBand(int bandIndex);
    double bandHeight(int bandIndex);
    int rowCount(const QString &dataSet) const;
    platform::DataSet *dataSet(const QString &name) const;
    QString groupValue(int level);
    void closeGroups(int fromLevel);
    void resolveDeferred();
    QImage picture(const QString &source) const;

    ReportTemplate m_template;
    QString m_folder;
    QHash<QString, platform::DataSet *> m_dataSets;
    VariableProvider m_variables;
    QHash<const ReportObject *, std::shared_ptr<const ReportText>> m_texts;
    QHash<QString, int> m_fieldIndexCache;

    // Band indexes by role.
    int m_title = -1, m_pageHeader = -1, m_columnHeader = -1, m_master = -1, m_detail = -1, m_summary = -1,
        m_pageFooter = -1;
    QList<int> m_groupHeaders, m_groupFooters;

    // Layout state.
    Phase m_phase = NotStarted;
    QList<RenderedPage> m_pages;
    int m_completedPages = 0;
    bool m_pageOpen = false;
    double m_y = 0;
    int m_row = 0;
    int m_detailRow = -1;
    int m_line = 0;
    int m_instance = 0;
    int m_pageFirstRow = 0;
    QStringList m_groupValues;
    QList<int> m_groupStart;
    int m_aggFrom = 0, m_aggTo = 0;
    QString m_bandDataSet;
};

} // namespace report
