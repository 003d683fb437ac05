/*
 * Writes a SheetTable out as CSV, tab-separated text, HTML or RTF, and turns display patterns into
 * spreadsheet number formats for the Excel writers. Each writer builds the whole document in one
 * QString and reads cells through SheetTable::displayText, except that CSV keeps numbers plain.
 * The encoded bytes then go to save, which writes through QSaveFile, so a failed write leaves any
 * existing file in place. Every writer emits t.headers.size() cells per row, so each row in t.rows
 * must hold at least that many entries.
 */
#include "platform/sheet/SheetWriters.h"

#include "platform/data/DisplayFormat.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

// Precondition: row and column must be valid indexes into rows and into that row, because nothing
// checks the bounds. A column beyond the end of numeric is treated as text, and a missing pattern
// reaches FormatValue as an empty string.
QString SheetTable::displayText(int row, int column) const
{
    const QVariant &v = rows[row][column];
    if (numeric.value(column))
        return FormatValue(formats.value(column), v);
    return v.toString();
}

namespace Sheet {

namespace {

// QSaveFile writes to a temporary file and replaces the target only in commit, and commit also
// fails if an earlier write failed. Either failure copies the device's error text into error when
// error is non-null.
bool save(const QString &file, const QByteArray &bytes, QString *error)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(bytes);
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Quotes a field only when it holds a comma, a quote, CR or LF, and doubles the quotes inside it,
// so a"b,c becomes "a""b,c". Any other text passes through unchanged.
QString csvField(const QString &s)
{
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
        || s.contains(QLatin1Char('\r'))) {
        QString q = s;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return s;
}

QString rtfText(const QString &s)
{
    QString out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\line ");
        else if (u < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(short(u));
    }
    return out;
}

} // namespace

bool WriteCsv(const QString &file, const SheetTable &t, QString *error)
{
    QString out;
    QStringList line;
    for (const QString &h : t.headers)
        line << csvField(h);
    out += line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int r = 0; r < t.rows.size(); ++r) {
        line.clear();
        for (int c = 0; c < t.headers.size(); ++c) {
            // Numbers as plain numbers so that spreadsheets can add them up.
            const QVariant &v = t.rows[r][c];
            // Non-null numbers are written with four decimals, and then trailing zeros and a bare
            // dot are stripped: 12.5 gives 12.5000 and then 12.5, and 100 gives 100.0000 and then
            // 100. Null numbers and text columns fall back to the displayed text.
            line << csvField(t.numeric.value(c) && !v.isNull() ? QString::number(v.toDouble(), 'f', 4)
                                                                      .remove(QRegularExpression(QStringLiteral("\\.?0+$")))
                                                                : t.displayText(r, c));
        }
        out += line.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The UTF-8 byte-order mark is prepended to the encoded bytes, so it appears once, at the very
    // start of the file.
    return save(file, QByteArray("\xEF\xBB\xBF") + out.toUtf8(), error);
}

bool WriteText(const QString &file, const SheetTable &t, QString *error)
{
    // Header titles are joined as they stand. Only data cells have their tabs and line feeds
    // turned into spaces, so a cell value cannot split a row or a column.
    QString out = t.headers.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    for (int r = 0; r < t.rows.size(); ++r) {
        QStringList line;
        for (int c = 0; c < t.headers.size(); ++c)
            line << t.displayText(r, c).replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += line.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return save(file, QByteArray("\xEF\xBB\xBF") + out.toUtf8(), error);
}

bool WriteHtml(const QString &file, const SheetTable &t, QString *error)
{
    // The sheet name becomes the page title. It and every cell go through toHtmlEscaped, and
    // numeric cells get class n, which the embedded style right-aligns.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                 "<style>table{border-collapse:collapse;font-family:\"WenQuanYi Micro Hei\",sans-serif;font-size:10pt}"
                                 "th,td{border:1px solid #999;padding:2px 6px}th{background:#ffcd9b}td.n{text-align:right}</style>"
                                 "</head><body>\n<table>\n<tr>")
                      .arg(t.sheetName.toHtmlEscaped());
    for (const QString &h : t.headers)
        out += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (int r = 0; r < t.rows.size(); ++r) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < t.headers.size(); ++c)
            out += (t.numeric.value(c) ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>"))
                + t.displayText(r, c).toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body></html>\n");
    // No byte-order mark here, because the meta charset tag declares the encoding.
    return save(file, out.toUtf8(), error);
}

bool WriteRtf(const QString &file, const SheetTable &t, QString *error)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0\\fs20\n");
    // Emits one table row: first the cell definitions, each \cellx giving the running right edge,
    // then the cell contents in the same order. A width is pixels times 15 with a floor of 600,
    // and a missing width counts as 80 pixels, so widths 80 and 120 give edges 1200 and 3000.
    auto row = [&](const QStringList &cells, bool header) {
        out += QStringLiteral("\\trowd\\trgaph60");
        int x = 0;
        for (int c = 0; c < cells.size(); ++c) {
            x += qMax(600, t.widths.value(c, 80) * 15);
            out += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(x);
        }
        out += QLatin1Char('\n');
        // Header cells are bold, data cells reset bold with \b0, and numeric data cells are
        // right-aligned with \qr.
        for (int c = 0; c < cells.size(); ++c)
            out += QStringLiteral("\\pard\\intbl%1%2 %3\\cell").arg(t.numeric.value(c) && !header ? QStringLiteral("\\qr") : QString(),
                                                                   header ? QStringLiteral("\\b") : QStringLiteral("\\b0"),
                                                                   rtfText(cells[c]));
        out += QStringLiteral("\\row\n");
    };
    row(t.headers, true);
    for (int r = 0; r < t.rows.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.headers.size(); ++c)
            cells << t.displayText(r, c);
        row(cells, false);
    }
    out += QStringLiteral("}\n");
    // toLatin1 loses nothing, because the prologue is ASCII and rtfText escapes every non-ASCII
    // unit.
    return save(file, out.toLatin1(), error);
}

// Splits the pattern at ';' and rebuilds each section as a quoted literal prefix, the integer
// digits, the decimal part copied as it is, and a quoted literal suffix. The prefix runs up to the
// first 0, #, comma or dot, the body spans those characters, and whatever follows is the suffix. A
// blank pattern maps to General.
QString ExcelNumberFormat(const QString &pattern)
{
    if (pattern.trimmed().isEmpty())
        return QStringLiteral("General");
    QStringList outSections;
    for (const QString &section : pattern.split(QLatin1Char(';'))) {
        QString prefix, body, suffix;
        int i = 0;
        auto isDigitChar = [](QChar c) {
            return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
        };
        while (i < section.size() && !isDigitChar(section[i]))
            prefix += section[i++];
        while (i < section.size() && isDigitChar(section[i]))
            body += section[i++];
        suffix = section.mid(i);
        // Example: ￥,0.00## has prefix ￥ and body ,0.00##. The comma before the dot turns on
        // grouping, giving "￥"#,##0.00##, and the negative section gives "-￥"#,##0.00##. Without
        // grouping, the integer part keeps as many zeros as the pattern had, with a minimum of
        // one.
        const bool grouping = body.section(QLatin1Char('.'), 0, 0).contains(QLatin1Char(','));
        QString intPart = body.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char(','));
        const QString decPart = body.contains(QLatin1Char('.')) ? QLatin1Char('.') + body.section(QLatin1Char('.'), 1) : QString();
        const int zeros = intPart.count(QLatin1Char('0'));
        intPart = QString(qMax(zeros, 1), QLatin1Char('0'));
        if (grouping)
            intPart = QStringLiteral("#,##") + QString(qMax(zeros, 1), QLatin1Char('0')).right(1).rightJustified(1, QLatin1Char('0'));
        // Literal text is wrapped in double quotes after any quotes inside it are removed, and
        // empty text yields nothing.
        auto quoted = [](const QString &s) {
            QString q = s;
            q.remove(QLatin1Char('"'));
            return s.isEmpty() ? QString() : QLatin1Char('"') + q + QLatin1Char('"');
        };
        outSections << quoted(prefix) + intPart + decPart + quoted(suffix);
    }
    return outSections.join(QLatin1Char(';'));
}

} // namespace Sheet
