/*
 * Reads and writes report templates as XML and compares them field by field. fromXml walks the
 * document with a stream reader, building a local ReportTemplate and assigning it to *out only on
 * success, so a failed read leaves *out untouched. load adds file opening, error text naming the
 * file, and a name fallback. toXml writes the same elements back, leaving out values equal to the
 * defaults fromXml assumes for missing attributes. save writes that output through a QSaveFile.
 */
#include "platform/report/ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

// Indexed by ReportBand::Type, so the order must match the enum; typeName looks up by index and
// typeFromName turns the matching index back into a Type.
const char *const kTypeNames[] = {"ReportTitle", "PageHeader", "ColumnHeader", "GroupHeader", "MasterData",
                                  "DetailData",  "GroupFooter", "Summary",     "PageFooter"};

// Ten significant digits in %g style, so 210 is written "210", 0.2 "0.2" and 1/3 "0.3333333333",
// without trailing zeros.
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

// Numbers outside 0–2 give the default word: center vertically, left horizontally.
QString alignName(int a, bool vertical)
{
    if (vertical)
        return a == 0 ? QStringLiteral("top") : a == 2 ? QStringLiteral("bottom") : QStringLiteral("center");
    return a == 1 ? QStringLiteral("center") : a == 2 ? QStringLiteral("right") : QStringLiteral("left");
}

// An empty or unknown word gives the default, 1 (centre) vertically and 0 (left) horizontally,
// which are the values toXml leaves out.
int alignFrom(const QString &s, bool vertical)
{
    if (vertical)
        return s == QLatin1String("top") ? 0 : s == QLatin1String("bottom") ? 2 : 1;
    return s == QLatin1String("center") ? 1 : s == QLatin1String("right") ? 2 : 0;
}

} // namespace

// Compares every field of the object, including name; geometry, sizes and widths are compared as
// exact doubles.
bool ReportObject::operator==(const ReportObject &o) const
{
    return kind == o.kind && geometry == o.geometry && text == o.text && fontFamily == o.fontFamily
        && fontSize == o.fontSize && bold == o.bold && italic == o.italic && hAlign == o.hAlign && vAlign == o.vAlign
        && frame == o.frame && frameWidth == o.frameWidth && dashed == o.dashed && wordWrap == o.wordWrap
        && autoHeight == o.autoHeight && format == o.format && color == o.color && fill == o.fill
        && picture == o.picture && name == o.name;
}

QString ReportBand::typeName(Type t)
{
    return QString::fromLatin1(kTypeNames[int(t)]);
}

bool ReportBand::typeFromName(const QString &name, Type *t)
{
    for (int i = 0; i < int(std::size(kTypeNames)); ++i) {
        // Matching ignores case, so "masterdata" and "MasterData" both give MasterData.
        if (name.compare(QLatin1String(kTypeNames[i]), Qt::CaseInsensitive) == 0) {
            *t = Type(i);
            return true;
        }
    }
    return false;
}

bool ReportBand::operator==(const ReportBand &o) const
{
    return type == o.type && height == o.height && dataSet == o.dataSet && condition == o.condition
        && masterField == o.masterField && detailField == o.detailField && startNewPage == o.startNewPage
        && objects == o.objects;
}

bool ReportTemplate::operator==(const ReportTemplate &o) const
{
    return name == o.name && pageWidth == o.pageWidth && pageHeight == o.pageHeight && landscape == o.landscape
        && marginLeft == o.marginLeft && marginTop == o.marginTop && marginRight == o.marginRight
        && marginBottom == o.marginBottom && variables == o.variables && bands == o.bands;
}

bool ReportTemplate::load(const QString &file, ReportTemplate *out, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法打开报表模板 %1").arg(file);
        return false;
    }
    QString why;
    if (!fromXml(f.readAll(), out, &why)) {
        if (error)
            *error = QStringLiteral("报表模板 %1 有误：%2").arg(QFileInfo(file).fileName(), why);
        return false;
    }
    // A template without a name takes the file's name up to the last dot: "sales.v2.xml" gives
    // "sales.v2".
    if (out->name.isEmpty())
        out->name = QFileInfo(file).completeBaseName();
    return true;
}

bool ReportTemplate::fromXml(const QByteArray &xml, ReportTemplate *out, QString *error)
{
    ReportTemplate t;
    QXmlStreamReader r(xml);
    // Every failure goes through fail, which prefixes the reader's current line and returns false.
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("第 %1 行：%2").arg(r.lineNumber()).arg(why);
        return false;
    };
    // Reads a numeric attribute: a missing or empty one gives def, while a non-number raises a
    // reader error. That error makes atEnd true, ending the loop, and is reported through
    // r.hasError after it.
    auto d = [&](const QXmlStreamAttributes &a, const char *name, double def) {
        const QStringView v = a.value(QLatin1String(name));
        bool ok = true;
        const double x = v.isEmpty() ? def : v.toDouble(&ok);
        if (!ok)
            r.raiseError(QStringLiteral("属性 %1 不是数字").arg(QLatin1String(name)));
        return x;
    };
    // band points at the last band appended and is reset at each </band>, so objects are accepted
    // only between a band's start and end tags.
    ReportBand *band = nullptr;
    bool sawReport = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView n = r.name();
            const QXmlStreamAttributes a = r.attributes();
            // Any element before <report> is rejected; a document without one fails after the
            // loop.
            if (n == QLatin1String("report")) {
                sawReport = true;
                t.name = a.value(QLatin1String("name")).toString();
            } else if (!sawReport) {
                return fail(QStringLiteral("缺少 <report>"));
            } else if (n == QLatin1String("page")) {
                t.pageWidth = d(a, "width", 210);
                t.pageHeight = d(a, "height", 297);
                // Only the exact word "landscape" turns the page; any other or missing value
                // leaves it portrait.
                t.landscape = a.value(QLatin1String("orientation")) == QLatin1String("landscape");
                t.marginLeft = d(a, "left", 10);
                t.marginTop = d(a, "top", 10);
                t.marginRight = d(a, "right", 10);
                t.marginBottom = d(a, "bottom", 10);
            } else if (n == QLatin1String("variables")) {
            } else if (n == QLatin1String("variable")) {
                // The <variables> element only groups these; each <variable> adds its name
                // attribute, empty if missing.
                t.variables << a.value(QLatin1String("name")).toString();
            } else if (n == QLatin1String("band")) {
                ReportBand b;
                if (!ReportBand::typeFromName(a.value(QLatin1String("type")).toString(), &b.type))
                    return fail(QStringLiteral("未知的区域类型 %1").arg(a.value(QLatin1String("type"))));
                b.height = d(a, "height", 8);
                b.dataSet = a.value(QLatin1String("dataset")).toString();
                b.condition = a.value(QLatin1String("condition")).toString();
                b.masterField = a.value(QLatin1String("masterfield")).toString();
                b.detailField = a.value(QLatin1String("detailfield")).toString();
                // Flags here and on objects are true only for the value "1"; "true" or "yes" read
                // as false.
                b.startNewPage = a.value(QLatin1String("newpage")) == QLatin1String("1");
                t.bands << b;
                // The pointer is taken after the append, as appending can move the list's
                // elements.
                band = &t.bands.last();
            } else if (n == QLatin1String("text") || n == QLatin1String("line") || n == QLatin1String("rect")
                       || n == QLatin1String("picture")) {
                if (!band)
                    return fail(QStringLiteral("对象不在区域内"));
                ReportObject o;
                o.kind = n == QLatin1String("text")   ? ReportObject::Text
                    : n == QLatin1String("line")      ? ReportObject::Line
                    : n == QLatin1String("rect")      ? ReportObject::Rect
                                                      : ReportObject::Picture;
                // Missing position and size fall back to 0, 0 and a 10 × 5 mm box.
                o.geometry = QRectF(d(a, "x", 0), d(a, "y", 0), d(a, "w", 10), d(a, "h", 5));
                o.name = a.value(QLatin1String("name")).toString();
                // font is copied only when present, so a missing attribute keeps the default
                // family; color and fill below likewise keep black and no fill.
                if (a.hasAttribute(QLatin1String("font")))
                    o.fontFamily = a.value(QLatin1String("font")).toString();
                o.fontSize = d(a, "size", 10);
                o.bold = a.value(QLatin1String("bold")) == QLatin1String("1");
                o.italic = a.value(QLatin1String("italic")) == QLatin1String("1");
                o.hAlign = alignFrom(a.value(QLatin1String("align")).toString(), false);
                o.vAlign = alignFrom(a.value(QLatin1String("valign")).toString(), true);
                o.frame = a.value(QLatin1String("frame")).toString();
                o.frameWidth = d(a, "framewidth", 0.2);
                o.dashed = a.value(QLatin1String("style")) == QLatin1String("dash");
                o.wordWrap = a.value(QLatin1String("wrap")) == QLatin1String("1");
                o.autoHeight = a.value(QLatin1String("autoheight")) == QLatin1String("1");
                o.format = a.value(QLatin1String("format")).toString();
                if (a.hasAttribute(QLatin1String("color")))
                    o.color = QColor(a.value(QLatin1String("color")).toString());
                if (a.hasAttribute(QLatin1String("fill")))
                    o.fill = QColor(a.value(QLatin1String("fill")).toString());
                o.picture = a.value(QLatin1String("src")).toString();
                // readElementText consumes the text up to and including </text> and raises an
                // error if it holds a child element. Other kinds leave their end tag to the loop,
                // where only </band> matters.
                if (o.kind == ReportObject::Text)
                    o.text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                band->objects << o;
            } else {
                return fail(QStringLiteral("未知的元素 <%1>").arg(n));
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("band")) {
            band = nullptr;
        }
    }
    // Reader errors, including bad numbers from d and malformed XML, are reported with the line
    // where reading stopped.
    if (r.hasError())
        return fail(r.errorString());
    if (!sawReport)
        return fail(QStringLiteral("缺少 <report>"));
    *out = t;
    return true;
}

QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    // writeEmptyElement leaves the element open for attributes, so the writeAttribute calls that
    // follow belong to <page>.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(pageWidth));
    w.writeAttribute(QStringLiteral("height"), num(pageHeight));
    w.writeAttribute(QStringLiteral("orientation"), landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), num(marginLeft));
    w.writeAttribute(QStringLiteral("top"), num(marginTop));
    w.writeAttribute(QStringLiteral("right"), num(marginRight));
    w.writeAttribute(QStringLiteral("bottom"), num(marginBottom));
    // <variables> is written only when there are any; fromXml accepts its absence.
    if (!variables.isEmpty()) {
        w.writeStartElement(QStringLiteral("variables"));
        for (const QString &v : variables) {
            w.writeEmptyElement(QStringLiteral("variable"));
            w.writeAttribute(QStringLiteral("name"), v);
        }
        w.writeEndElement();
    }
    for (const ReportBand &b : bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), ReportBand::typeName(b.type));
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        // Empty band strings and a false newpage are left out; fromXml reads them back as empty
        // and false.
        if (!b.dataSet.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataSet);
        if (!b.condition.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        if (!b.masterField.isEmpty())
            w.writeAttribute(QStringLiteral("masterfield"), b.masterField);
        if (!b.detailField.isEmpty())
            w.writeAttribute(QStringLiteral("detailfield"), b.detailField);
        if (b.startNewPage)
            w.writeAttribute(QStringLiteral("newpage"), QStringLiteral("1"));
        for (const ReportObject &o : b.objects) {
            // Indexed by ReportObject::Kind, so the order must match the enum. Text objects get a
            // start element to hold their text; the others are empty elements.
            static const char *const kinds[] = {"text", "line", "rect", "picture"};
            const QString tag = QString::fromLatin1(kinds[o.kind]);
            if (o.kind == ReportObject::Text)
                w.writeStartElement(tag);
            else
                w.writeEmptyElement(tag);
            if (!o.name.isEmpty())
                w.writeAttribute(QStringLiteral("name"), o.name);
            w.writeAttribute(QStringLiteral("x"), num(o.geometry.x()));
            w.writeAttribute(QStringLiteral("y"), num(o.geometry.y()));
            w.writeAttribute(QStringLiteral("w"), num(o.geometry.width()));
            w.writeAttribute(QStringLiteral("h"), num(o.geometry.height()));
            // Font, alignment, wrap and format attributes are written only for text objects; on
            // reload, other kinds get the defaults for these fields.
            if (o.kind == ReportObject::Text) {
                if (o.fontFamily != QLatin1String("WenQuanYi Micro Hei"))
                    w.writeAttribute(QStringLiteral("font"), o.fontFamily);
                if (o.fontSize != 10)
                    w.writeAttribute(QStringLiteral("size"), num(o.fontSize));
                if (o.bold)
                    w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
                if (o.italic)
                    w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
                if (o.hAlign != 0)
                    w.writeAttribute(QStringLiteral("align"), alignName(o.hAlign, false));
                if (o.vAlign != 1)
                    w.writeAttribute(QStringLiteral("valign"), alignName(o.vAlign, true));
                if (o.wordWrap)
                    w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
                if (o.autoHeight)
                    w.writeAttribute(QStringLiteral("autoheight"), QStringLiteral("1"));
                if (!o.format.isEmpty())
                    w.writeAttribute(QStringLiteral("format"), o.format);
            }
            if (!o.frame.isEmpty())
                w.writeAttribute(QStringLiteral("frame"), o.frame);
            // The comparison is against the same 0.2 literal used as the default, so an unchanged
            // width is left out.
            if (o.frameWidth != 0.2)
                w.writeAttribute(QStringLiteral("framewidth"), num(o.frameWidth));
            if (o.dashed)
                w.writeAttribute(QStringLiteral("style"), QStringLiteral("dash"));
            // Black is the default color and an invalid fill means none, so neither is written.
            if (o.color != QColor(Qt::black))
                w.writeAttribute(QStringLiteral("color"), o.color.name());
            if (o.fill.isValid())
                w.writeAttribute(QStringLiteral("fill"), o.fill.name());
            if (!o.picture.isEmpty())
                w.writeAttribute(QStringLiteral("src"), o.picture);
            // For text the content goes after all attributes, then the element is closed; empty
            // elements close at the next write.
            if (o.kind == ReportObject::Text) {
                w.writeCharacters(o.text);
                w.writeEndElement();
            }
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool ReportTemplate::save(const QString &file, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing template as it was.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(toXml());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace report
