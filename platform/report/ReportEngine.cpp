/*
 * Lays out a report template against bound data sets into pages of positioned items, then paints
 * or exports those pages. setTemplate indexes the bands by type, prepare parses each text object
 * once, and layoutPages walks the master rows, emitting group headers and footers, master and
 * detail bands, and page headers and footers into m_pages while advancing the vertical cursor m_y.
 * Expressions call back into the engine through field, variable, aggregate and call, which read
 * the shared row state (m_row, m_detailRow, m_aggFrom/m_aggTo, m_bandDataSet) that the layout code
 * sets before each band. Texts that mention TotalPages are evaluated again once layout is done.
 * The paint and export methods each run layoutAll first, then work from the finished pages.
 */
#include "platform/report/ReportEngine.h"

#include "platform/data/DataSet.h"
#include "platform/data/Money.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTime>

namespace report {

namespace {

// One registry shared by every engine instance, keyed by lower-cased name, so functions registered
// once are visible to all reports.
QHash<QString, ReportEngine::UserFunction> &functions()
{
    static QHash<QString, ReportEngine::UserFunction> f;
    return f;
}

QFont fontOf(const ReportObject &o)
{
    QFont f(o.fontFamily);
    f.setPointSizeF(o.fontSize);
    f.setBold(o.bold);
    f.setItalic(o.italic);
    return f;
}

int flagsOf(const ReportObject &o)
{
    // hAlign 1 is centred and 2 is right; every other value is left. vAlign 0 is top and 2 is
    // bottom; every other value is centred vertically.
    int f = o.hAlign == 1 ? Qt::AlignHCenter : o.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    f |= o.vAlign == 0 ? Qt::AlignTop : o.vAlign == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
    if (o.wordWrap)
        f |= Qt::TextWordWrap;
    return f;
}

// Text is measured on a device of 254 dpi: one pixel is a tenth of a millimetre.
QPaintDevice *measureDevice()
{
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(10000);
        i.setDotsPerMeterY(10000);
        return i;
    }();
    return &device;
}

double textHeightMm(const ReportObject &o, const QString &text)
{
    // Measures at a width of the object's width less 1 mm, in tenths of a millimetre, with
    // wrapping forced on. Example: 40 mm wide gives 390 px; a bounding height of 48 px returns 4.8
    // + 1 = 5.8 mm. The 1 mm taken off the width matches the 0.5 mm inset on each side in
    // paintPage.
    QFontMetricsF fm(fontOf(o), measureDevice());
    const QRectF r = fm.boundingRect(QRectF(0, 0, qMax(1.0, (o.geometry.width() - 1.0) * 10), 1e7),
                                     flagsOf(o) | Qt::TextWordWrap, text);
    return r.height() / 10.0 + 1.0;
}

} // namespace

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::registerFunction(const QString &name, UserFunction function)
{
    // A second registration under the same name, in any letter case, replaces the first.
    functions().insert(name.toLower(), std::move(function));
}

void ReportEngine::setTemplate(const ReportTemplate &t, const QString &folder)
{
    // Text objects are found again through pointers into this copy of the template, so the parsed
    // texts of any earlier template must be dropped.
    m_template = t;
    m_folder = folder;
    m_texts.clear();
    m_title = m_pageHeader = m_columnHeader = m_master = m_detail = m_summary = m_pageFooter = -1;
    m_groupHeaders.clear();
    m_groupFooters.clear();
    for (int i = 0; i < m_template.bands.size(); ++i) {
        // Single bands such as the title or summary keep the last one of their type; master and
        // detail keep the first one. Group headers and footers are kept in order and later matched
        // to each other by position.
        switch (m_template.bands[i].type) {
        case ReportBand::ReportTitle: m_title = i; break;
        case ReportBand::PageHeader: m_pageHeader = i; break;
        case ReportBand::ColumnHeader: m_columnHeader = i; break;
        case ReportBand::MasterData: if (m_master < 0) m_master = i; break;
        case ReportBand::DetailData: if (m_detail < 0) m_detail = i; break;
        case ReportBand::GroupHeader: m_groupHeaders << i; break;
        case ReportBand::GroupFooter: m_groupFooters << i; break;
        case ReportBand::Summary: m_summary = i; break;
        case ReportBand::PageFooter: m_pageFooter = i; break;
        }
    }
    m_phase = NotStarted;
    m_pages.clear();
}

void ReportEngine::bind(const QString &name, platform::DataSet *dataSet)
{
    // Names are stored lower-cased, so lookups ignore case. A new binding can change which columns
    // exist, so cached column indices are cleared.
    m_dataSets.insert(name.toLower(), dataSet);
    m_fieldIndexCache.clear();
}

platform::DataSet *ReportEngine::dataSet(const QString &name) const
{
    return m_dataSets.value(name.toLower(), nullptr);
}

int ReportEngine::rowCount(const QString &name) const
{
    platform::DataSet *ds = dataSet(name);
    return ds ? ds->rowCount() : 0;
}

bool ReportEngine::prepare(QString *error)
{
    for (const ReportBand &b : std::as_const(m_template.bands)) {
        if (b.type == ReportBand::GroupHeader) {
            QString why;
            // The condition is wrapped in brackets so that it parses as one expression, the same
            // way groupValue evaluates it.
            if (!ReportText::parse(QLatin1Char('[') + b.condition + QLatin1Char(']'), &why)) {
                if (error)
                    *error = QStringLiteral("分组条件 %1 有误：%2").arg(b.condition, why);
                return false;
            }
        }
        for (const ReportObject &o : b.objects) {
            if (o.kind != ReportObject::Text)
                continue;
            QString why;
            auto t = ReportText::parse(o.text, &why);
            if (!t) {
                if (error)
                    *error = QStringLiteral("报表 %1 的文本 “%2” 有误：%3").arg(m_template.name, o.text, why);
                return false;
            }
            // Keyed by the object's address inside m_template; emitBand looks texts up the same
            // way.
            m_texts.insert(&o, t);
        }
    }
    return true;
}

bool ReportEngine::field(const QString &set, const QString &name, QVariant *value)
{
    // An explicit set name wins; otherwise the set of the band being emitted is used, and "frxDM"
    // when no band has set one.
    const QString setName = set.isEmpty() ? (m_bandDataSet.isEmpty() ? QStringLiteral("frxDM") : m_bandDataSet) : set;
    platform::DataSet *ds = dataSet(setName);
    if (!ds)
        return false;
    const QString key = setName.toLower() + QLatin1Char('.') + name.toLower();
    auto it = m_fieldIndexCache.constFind(key);
    int column;
    if (it == m_fieldIndexCache.constEnd()) {
        column = ds->fieldIndex(name);
        // Unknown fields are cached too, as a negative index, so the data set is asked only once
        // per set and field.
        m_fieldIndexCache.insert(key, column);
    } else {
        column = *it;
    }
    if (column < 0)
        return false;
    // Only "frxDD" reads the current detail row, and only while a detail band is being emitted;
    // every other set reads the master row m_row.
    const bool detail = setName.compare(QLatin1String("frxDD"), Qt::CaseInsensitive) == 0 && m_detailRow >= 0;
    const int row = detail ? m_detailRow : m_row;
    if (row < 0 || row >= ds->rowCount())
        return false;
    *value = ds->value(row, column);
    return true;
}

bool ReportEngine::variable(const QString &name, QVariant *value)
{
    const QString n = name.toLower();
    if (n == QLatin1String("page")) {
        *value = int(m_pages.size());
        return true;
    }
    if (n == QLatin1String("totalpages")) {
        *value = m_phase == Done ? int(m_pages.size()) : 0;
        return true;
    }
    if (n == QLatin1String("date")) {
        *value = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }
    if (n == QLatin1String("time")) {
        *value = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        return true;
    }
    if (n == QLatin1String("line")) {
        *value = m_line;
        return true;
    }
    // Built-in names come first and cannot be overridden by the provider. Names declared in the
    // template but unknown to the provider give an empty string rather than failing.
    if (m_variables && m_variables(name, value))
        return true;
    if (m_template.variables.contains(name, Qt::CaseInsensitive)) {
        *value = QString();
        return true;
    }
    return false;
}

bool ReportEngine::aggregate(const QString &function, const ExprNode *argument, QVariant *value)
{
    const int from = m_aggFrom, to = m_aggTo;
    if (function == QLatin1String("COUNT")) {
        *value = qMax(0, to - from);
        return true;
    }
    if (!argument)
        return false;
    const int savedRow = m_row;
    Money sum;
    double minV = 0, maxV = 0;
    int n = 0;
    for (int r = from; r < to; ++r) {
        // The argument is evaluated once per row by moving m_row, then m_row is put back so the
        // band being emitted still sees its own row.
        m_row = r;
        const QVariant v = argument->evaluate(*this);
        // Null values are skipped and do not count toward AVG. Example: 2, null and 4 give SUM 6,
        // AVG 3, MIN 2, MAX 4, while COUNT over the same rows gives 3.
        if (v.isNull())
            continue;
        const double d = v.toDouble();
        // Values are summed as Money, converted from and back to double.
        sum += Money::fromDouble(d);
        minV = n == 0 ? d : qMin(minV, d);
        maxV = n == 0 ? d : qMax(maxV, d);
        ++n;
    }
    m_row = savedRow;
    // Any function name other than COUNT, SUM, AVG and MIN gets the maximum. With no non-null
    // values, MIN and MAX are 0.
    if (function == QLatin1String("SUM"))
        *value = sum.toDouble();
    else if (function == QLatin1String("AVG"))
        *value = n ? sum.toDouble() / n : 0.0;
    else if (function == QLatin1String("MIN"))
        *value = minV;
    else
        *value = maxV;
    return true;
}

bool ReportEngine::call(const QString &function, const QVariantList &arguments, QVariant *value)
{
    const auto it = functions().constFind(function.toLower());
    if (it == functions().constEnd())
        return false;
    *value = (*it)(arguments);
    return true;
}

QString ReportEngine::groupValue(int level)
{
    const ReportBand &b = m_template.bands[m_groupHeaders[level]];
    // Evaluated against the master set, like a master band; this also leaves m_bandDataSet set to
    // "frxDM".
    auto t = ReportText::parse(QLatin1Char('[') + b.condition + QLatin1Char(']'));
    m_bandDataSet = QStringLiteral("frxDM");
    return t ? t->evaluate(*this, QString()) : QString();
}

void ReportEngine::startPage()
{
    m_pages.append(RenderedPage());
    m_pageOpen = true;
    m_y = m_template.marginTop;
    // Rows from here up to m_row when the page finishes are the page footer's aggregate range.
    m_pageFirstRow = m_row;
    // The report title opens the first page, above the page's headers.
    if (m_pages.size() == 1 && m_title >= 0)
        emitBand(m_title);
    if (m_pageHeader >= 0)
        emitBand(m_pageHeader);
    if (m_columnHeader >= 0)
        emitBand(m_columnHeader);
}

void ReportEngine::finishPage()
{
    if (!m_pageOpen)
        return;
    if (m_pageFooter >= 0) {
        const int savedFrom = m_aggFrom, savedTo = m_aggTo;
        m_aggFrom = m_pageFirstRow;
        m_aggTo = m_row;
        // The footer is placed at the bottom margin, whatever the cursor has reached, and its
        // aggregates cover only the rows begun on this page. A master row that forced the break is
        // not yet counted, because it moves to the next page.
        m_y = m_template.paperHeight() - m_template.marginBottom - m_template.bands[m_pageFooter].height;
        emitBand(m_pageFooter);
        m_aggFrom = savedFrom;
        m_aggTo = savedTo;
    }
    m_pageOpen = false;
    // layoutPages counts completed pages to know when it has laid out as many as were asked for.
    ++m_completedPages;
}

void ReportEngine::emitBand(int index)
{
    const ReportBand &band = m_template.bands[index];
    const bool pageBand = band.type == ReportBand::PageHeader || band.type == ReportBand::PageFooter
        || band.type == ReportBand::ColumnHeader;
    // Detail bands default to "frxDD" and every other band to "frxDM" unless the band names a set.
    m_bandDataSet = band.type == ReportBand::DetailData ? (band.dataSet.isEmpty() ? QStringLiteral("frxDD") : band.dataSet)
                                                        : (band.dataSet.isEmpty() ? QStringLiteral("frxDM") : band.dataSet);
    // Work the texts out first: auto-height objects decide the band's height.
    QList<RenderedItem> items;
    items.reserve(band.objects.size());
    double height = band.height;
    for (const ReportObject &o : band.objects) {
        RenderedItem item;
        item.kind = o.kind;
        item.source = &o;
        item.rect = o.geometry;
        if (o.kind == ReportObject::Text) {
            // Texts are evaluated before the page-break decision, because auto-height objects can
            // make the band taller than its set height.
            const auto t = m_texts.value(&o);
            if (t && t->mentions(QStringLiteral("TotalPages")))
                item.deferred = o.text;
            item.text = t ? t->evaluate(*this, o.format) : o.text;
            if (o.autoHeight && !item.text.isEmpty()) {
                const double h = textHeightMm(o, item.text);
                if (h > item.rect.height())
                    item.rect.setHeight(h);
                height = qMax(height, item.rect.bottom());
            }
        }
        items << item;
    }
    // The lowest y a band may reach: paper height less the bottom margin and the page footer's
    // height. Example: 297 − 10 − 15 = 272, so a 20 mm band at y 260 breaks the page.
    const double limit = m_template.paperHeight() - m_template.marginBottom
        - (m_pageFooter >= 0 ? m_template.bands[m_pageFooter].height : 0);
    const bool newPage = band.startNewPage && m_pageOpen && !m_pages.last().items.isEmpty()
        && band.type != ReportBand::ReportTitle;
    // Page headers, footers and column headers never break the page. A band that does not fit
    // breaks only when the cursor is below the top margin, so a band taller than the page is
    // placed once instead of breaking forever. A forced new page is skipped on an empty page and
    // for the title.
    if (!pageBand && (newPage || (m_y + height > limit && m_y > m_template.marginTop + 0.01))) {
        // Keep the values of this row: the page footer and header must not
        // disturb the row context, which they do not change.
        finishPage();
        startPage();
        // Emitting the footer and header overwrote the data set name, so it is set back to the
        // default for this band's type.
        m_bandDataSet = band.type == ReportBand::DetailData ? QStringLiteral("frxDD") : QStringLiteral("frxDM");
    }
    // Stretch objects on an auto-height band to the band's full height when framed.
    for (RenderedItem &item : items) {
        // Auto-height objects, and framed objects whose bottom edge meets the band's set height,
        // are stretched to the grown height so that frames in one row line up.
        if (item.source->autoHeight || (height > band.height && !item.source->frame.isEmpty()
                                        && qFuzzyCompare(item.source->geometry.bottom(), band.height)))
            item.rect.setBottom(qMax(item.rect.bottom(), height));
        // Band coordinates become page coordinates: the left margin across and the cursor down.
        item.rect.translate(m_template.marginLeft, m_y);
        // Every item of one band emission shares an instance number; textRows turns each instance
        // into one text row.
        item.instance = m_instance;
    }
    m_pages.last().items += items;
    m_y += height;
    ++m_instance;
}

void ReportEngine::closeGroups(int fromLevel)
{
    // Closes the innermost group first, down to fromLevel. A group with no footer at its level is
    // still removed.
    for (int level = int(m_groupValues.size()) - 1; level >= fromLevel; --level) {
        if (level < m_groupFooters.size()) {
            // The footer's aggregates cover the group's rows, from its first row up to but not
            // including the row that changed the value.
            m_aggFrom = m_groupStart[level];
            m_aggTo = m_row;
            const int saved = m_row;
            // Fields in the footer read the group's last row. Example: a group started at row 3
            // and closed at row 7 aggregates rows 3 to 6 and shows row 6.
            m_row = qMax(m_groupStart[level], m_row - 1); // the group's last row
            emitBand(m_groupFooters[level]);
            m_row = saved;
        }
        m_groupValues.removeLast();
        m_groupStart.removeLast();
    }
}

bool ReportEngine::layoutPages(int pages)
{
    // Layout runs incrementally: each call continues from the saved row and page state and stops
    // after about the requested number of further pages. It returns true once every row is laid
    // out.
    if (m_phase == Done)
        return true;
    if (m_phase == NotStarted) {
        // Texts are parsed on the first call only if nothing has been parsed yet. If parsing
        // fails, nothing is laid out.
        if (m_texts.isEmpty() && !prepare(nullptr))
            return true;
        m_phase = Rows;
        m_row = 0;
        m_completedPages = 0;
        m_instance = 0;
        m_line = 0;
        m_aggFrom = 0;
        // These are the aggregate bounds for the title and headers of the first page: every master
        // row.
        m_aggTo = rowCount(QStringLiteral("frxDM"));
        startPage();
    }
    const int target = m_completedPages + qMax(1, pages);
    // With no master band the row count is 0, so the loop goes straight to the summary and ends.
    const int rows = m_master >= 0 ? rowCount(m_template.bands[m_master].dataSet.isEmpty()
                                                  ? QStringLiteral("frxDM")
                                                  : m_template.bands[m_master].dataSet)
                                   : 0;
    // Detail rows by the value of their link field, found once.
    QHash<QString, QList<int>> detailIndex;
    platform::DataSet *detailSet = m_detail >= 0 ? dataSet(QStringLiteral("frxDD")) : nullptr;
    if (detailSet) {
        const ReportBand &d = m_template.bands[m_detail];
        // Detail rows are grouped by the text of their detailField. If that field is missing,
        // every detail row lands under the empty key.
        const int c = detailSet->fieldIndex(d.detailField);
        for (int r = 0; r < detailSet->rowCount(); ++r)
            detailIndex[c >= 0 ? detailSet->value(r, c).toString() : QString()] << r;
    }
    while (m_phase == Rows && m_completedPages < target) {
        if (m_row >= rows) {
            // After the last row: close every open group, emit the summary over all rows with
            // fields from the last row, close the page, then fill in texts that need the total
            // page count.
            closeGroups(0);
            if (m_summary >= 0) {
                m_aggFrom = 0;
                m_aggTo = rows;
                m_row = qMax(0, rows - 1);
                emitBand(m_summary);
                m_row = rows;
            }
            finishPage();
            m_phase = Done;
            resolveDeferred();
            break;
        }
        for (int level = 0; level < m_groupHeaders.size(); ++level) {
            // Finds the outermost level whose value changed, closes it and every deeper group,
            // then reopens headers from that level down. Example: with region then city, a new
            // city in the same region keeps level 0 and reopens only level 1.
            const QString v = groupValue(level);
            if (level < m_groupValues.size() && m_groupValues[level] == v)
                continue;
            closeGroups(level);
            for (int l = level; l < m_groupHeaders.size(); ++l) {
                const QString lv = l == level ? v : groupValue(l);
                m_groupValues << lv;
                m_groupStart << m_row;
                m_aggFrom = m_row;
                // Header aggregates run from the group's first row to the end of the data, since
                // the group's end is not known yet.
                m_aggTo = rows;
                emitBand(m_groupHeaders[l]);
            }
            break;
        }
        // Line counts master rows from 1, so the first master band sees 1.
        ++m_line;
        m_aggFrom = 0;
        m_aggTo = rows;
        emitBand(m_master);
        if (detailSet) {
            const ReportBand &d = m_template.bands[m_detail];
            QVariant key;
            // The current master row's masterField value selects the detail rows with the same
            // detailField value. A master with no matches gets no detail bands.
            field(QStringLiteral("frxDM"), d.masterField, &key);
            for (int r : detailIndex.value(key.toString())) {
                m_detailRow = r;
                emitBand(m_detail);
            }
            // Reset so fields of "frxDD" read nothing until the next detail band.
            m_detailRow = -1;
        }
        ++m_row;
    }
    return m_phase == Done;
}

bool ReportEngine::layoutAll()
{
    // Lays out in steps of 1000 pages until layoutPages reports it is done.
    while (!layoutPages(1000)) {
    }
    return true;
}

void ReportEngine::resolveDeferred()
{
    const int total = int(m_pages.size());
    for (int p = 0; p < total; ++p) {
        for (RenderedItem &item : m_pages[p].items) {
            if (item.deferred.isEmpty())
                continue;
            // Only page-level values are known here.
            struct PageContext : ExprContext
            {
                ReportEngine *engine;
                int page, total;
                bool field(const QString &, const QString &, QVariant *) override { return false; }
                bool variable(const QString &name, QVariant *v) override
                {
                    if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
                        *v = page;
                        return true;
                    }
                    if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
                        *v = total;
                        return true;
                    }
                    return engine->variable(name, v);
                }
                bool aggregate(const QString &, const ExprNode *, QVariant *) override { return false; }
                bool call(const QString &f, const QVariantList &a, QVariant *v) override { return engine->call(f, a, v); }
            } ctx;
            ctx.engine = this;
            ctx.page = p + 1;
            ctx.total = total;
            auto t = ReportText::parse(item.deferred);
            if (t)
                item.text = t->evaluate(ctx, item.source->format);
        }
    }
}

QImage ReportEngine::picture(const QString &source) const
{
    if (source.startsWith(QLatin1String("data:"))) {
        // Data is the base64 text after the first comma. Relative file paths are resolved against
        // the template's folder.
        const int comma = int(source.indexOf(QLatin1Char(',')));
        return QImage::fromData(QByteArray::fromBase64(source.mid(comma + 1).toLatin1()));
    }
    const QString path = QFileInfo(source).isAbsolute() ? source : QDir(m_folder).filePath(source);
    return QImage(path);
}

void ReportEngine::paintPage(QPainter &p, int index, double dpi) const
{
    if (index < 0 || index >= m_pages.size())
        return;
    // Millimetres to device pixels. Example: at 300 dpi, 1 mm is about 11.8 px.
    const double k = dpi / 25.4;
    auto px = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    // Fonts are built once per object for each painted page, since one object can appear on a page
    // many times.
    QHash<const ReportObject *, QFont> fonts;
    for (const RenderedItem &item : m_pages[index].items) {
        const ReportObject &o = *item.source;
        const QRectF r = px(item.rect);
        // Widths are kept at least 0.5 device pixels so thin frames stay visible.
        QPen pen(o.color, qMax(0.5, o.frameWidth * k));
        if (o.dashed)
            pen.setStyle(Qt::DashLine);
        switch (item.kind) {
        case ReportObject::Line:
            p.setPen(pen);
            // Lines run from the top-left to the bottom-right corner, so a line with zero height
            // is horizontal.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ReportObject::Rect:
            if (o.fill.isValid())
                p.fillRect(r, o.fill);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case ReportObject::Picture: {
            const QImage img = picture(o.picture);
            if (!img.isNull())
                p.drawImage(r, img);
            break;
        }
        case ReportObject::Text: {
            if (o.fill.isValid())
                p.fillRect(r, o.fill);
            if (!item.text.isEmpty()) {
                auto f = fonts.find(&o);
                if (f == fonts.end())
                    f = fonts.insert(&o, fontOf(o));
                p.setFont(*f);
                p.setPen(o.color);
                // Inset by 0.5 mm on each side, matching the width used by textHeightMm.
                p.drawText(r.adjusted(0.5 * k, 0, -0.5 * k, 0), flagsOf(o), item.text);
            }
            if (!o.frame.isEmpty()) {
                QPen framePen(Qt::black, qMax(0.5, o.frameWidth * k));
                if (o.dashed)
                    framePen.setStyle(Qt::DashLine);
                p.setPen(framePen);
                // Each letter in the frame string draws one side: l, t, r or b.
                if (o.frame.contains(QLatin1Char('l')))
                    p.drawLine(r.topLeft(), r.bottomLeft());
                if (o.frame.contains(QLatin1Char('t')))
                    p.drawLine(r.topLeft(), r.topRight());
                if (o.frame.contains(QLatin1Char('r')))
                    p.drawLine(r.topRight(), r.bottomRight());
                if (o.frame.contains(QLatin1Char('b')))
                    p.drawLine(r.bottomLeft(), r.bottomRight());
            }
            break;
        }
        }
    }
}

QImage ReportEngine::pageImage(int index, double dpi) const
{
    // Page size in pixels at the given resolution; the dots-per-metre values keep the image's
    // stated resolution equal to dpi.
    QImage img(qRound(paperWidth() / 25.4 * dpi), qRound(paperHeight() / 25.4 * dpi), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, index, dpi);
    return img;
}

void ReportEngine::print(QPagedPaintDevice *device)
{
    layoutAll();
    QPainter p(device);
    // The device's logical resolution maps millimetres to its coordinates.
    const double dpi = device->logicalDpiX();
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            device->newPage();
        paintPage(p, i, dpi);
    }
}

bool ReportEngine::exportPdf(const QString &file, QString *error)
{
    layoutAll();
    QPdfWriter w(file);
    // The writer and paintPage both use 300 dpi, so the millimetre coordinates land where the page
    // size expects.
    w.setResolution(300);
    w.setPageSize(QPageSize(QSizeF(m_template.pageWidth, m_template.pageHeight), QPageSize::Millimeter));
    w.setPageOrientation(m_template.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Zero margins put the painter's origin at the paper corner, where the layout's margins are
    // already included.
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setTitle(m_template.name);
    QPainter p;
    if (!p.begin(&w)) {
        if (error)
            *error = QStringLiteral("无法写入 ") + file;
        return false;
    }
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            w.newPage();
        paintPage(p, i, 300);
    }
    p.end();
    return true;
}

bool ReportEngine::exportPng(const QString &file, QString *error)
{
    layoutAll();
    const QFileInfo fi(file);
    for (int i = 0; i < m_pages.size(); ++i) {
        const QString name = i == 0 ? file
                                    : fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-%1.").arg(i + 1) + fi.suffix());
        if (!pageImage(i, 150).save(name, "PNG")) {
            if (error)
                *error = QStringLiteral("无法写入 ") + name;
            return false;
        }
    }
    return true;
}

QList<QStringList> ReportEngine::textRows()
{
    layoutAll();
    QList<QStringList> rows;
    for (const RenderedPage &page : std::as_const(m_pages)) {
        // Texts of one band emission form one row, ordered left to right. The key adds y scaled
        // down by 1e-6 as a tie-break. Example: x 10 and y 5 give 10.000005. Two texts with the
        // same key in one emission keep only the later one.
        QMap<int, QMap<double, QString>> byInstance;
        for (const RenderedItem &item : page.items) {
            if (item.kind == ReportObject::Text)
                byInstance[item.instance].insert(item.rect.x() + item.rect.y() * 1e-6, item.text);
        }
        for (auto it = byInstance.constBegin(); it != byInstance.constEnd(); ++it)
            rows << it.value().values();
    }
    return rows;
}

static bool saveText(const QString &file, const QByteArray &bytes, QString *error)
{
    QSaveFile f(file);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the existing
    // file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool ReportEngine::exportCsv(const QString &file, QString *error)
{
    QString out;
    for (const QStringList &row : textRows()) {
        QStringList cells;
        for (QString c : row) {
            // Cells with a comma, quote or newline are quoted, and inner quotes are doubled.
            // Example: a,"b becomes "a,""b".
            if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n'))) {
                c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                c = QLatin1Char('"') + c + QLatin1Char('"');
            }
            cells << c;
        }
        out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // A fixed three-byte prefix is written before the UTF-8 text, and rows end in CR LF.
    return saveText(file, QByteArray("\xEF\xBB\xBF") + out.toUtf8(), error);
}

bool ReportEngine::exportText(const QString &file, QString *error)
{
    QString out;
    for (const QStringList &row : textRows())
        out += row.join(QStringLiteral("  ")) + QStringLiteral("\r\n");
    return saveText(file, QByteArray("\xEF\xBB\xBF") + out.toUtf8(), error);
}

bool ReportEngine::exportHtml(const QString &file, QString *error)
{
    layoutAll();
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                 "<style>body{background:#888}.page{position:relative;background:#fff;margin:8mm auto;"
                                 "width:%2mm;height:%3mm;overflow:hidden}.o{position:absolute;overflow:hidden;"
                                 "box-sizing:border-box;display:flex}</style></head><body>\n")
                      .arg(m_template.name.toHtmlEscaped())
                      .arg(paperWidth())
                      .arg(paperHeight());
    for (const RenderedPage &page : std::as_const(m_pages)) {
        out += QStringLiteral("<div class=\"page\">\n");
        for (const RenderedItem &item : page.items) {
            const ReportObject &o = *item.source;
            QString style = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;")
                                .arg(item.rect.x())
                                .arg(item.rect.y())
                                .arg(item.rect.width())
                                .arg(item.rect.height());
            if (item.kind == ReportObject::Line) {
                // A line becomes a zero-height box drawn with only its top border, in the line's
                // colour and dash style.
                style += QStringLiteral("border-top:%1mm %2 %3;height:0;")
                             .arg(o.frameWidth)
                             .arg(o.dashed ? QStringLiteral("dashed") : QStringLiteral("solid"), o.color.name());
                out += QStringLiteral("<div class=\"o\" style=\"%1\"></div>\n").arg(style);
                continue;
            }
            if (o.fill.isValid())
                style += QStringLiteral("background:%1;").arg(o.fill.name());
            for (const auto &side : {std::pair{'l', "left"}, std::pair{'t', "top"}, std::pair{'r', "right"},
                                     std::pair{'b', "bottom"}}) {
                // Rect objects get all four borders; other objects get only the sides named in
                // their frame letters.
                if (item.kind == ReportObject::Rect || o.frame.contains(QLatin1Char(side.first)))
                    style += QStringLiteral("border-%1:%2mm solid #000;").arg(QLatin1String(side.second)).arg(o.frameWidth);
            }
            if (item.kind == ReportObject::Text) {
                // Alignment maps to flex layout: hAlign to justify-content and vAlign to
                // align-items, with the same 0/1/2 meaning as flagsOf.
                style += QStringLiteral("font-size:%1pt;%2%3justify-content:%4;align-items:%5;")
                             .arg(o.fontSize)
                             .arg(o.bold ? QStringLiteral("font-weight:bold;") : QString())
                             .arg(o.wordWrap ? QString() : QStringLiteral("white-space:nowrap;"))
                             .arg(o.hAlign == 1 ? QStringLiteral("center") : o.hAlign == 2 ? QStringLiteral("flex-end") : QStringLiteral("flex-start"))
                             .arg(o.vAlign == 0 ? QStringLiteral("flex-start") : o.vAlign == 2 ? QStringLiteral("flex-end") : QStringLiteral("center"));
                out += QStringLiteral("<div class=\"o\" style=\"%1\">%2</div>\n").arg(style, item.text.toHtmlEscaped());
            } else {
                out += QStringLiteral("<div class=\"o\" style=\"%1\"></div>\n").arg(style);
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return saveText(file, out.toUtf8(), error);
}

} // namespace report
