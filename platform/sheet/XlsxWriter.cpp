/*
 * Writes the table through libxlsxwriter. Header titles go into row 0 with a bold, centered,
 * filled format, and column widths come from pixels by the same rule the XLS writer uses. Each
 * non-null cell is then written either as a number with its column's converted format or as a
 * string with the text format "@". One lxw_format is made per distinct display pattern and looked
 * up again for every numeric cell, and workbook_close produces the file.
 */
#include "platform/sheet/SheetWriters.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QHash>

namespace Sheet {

bool WriteXlsx(const QString &file, const SheetTable &t, QString *error)
{
    // The path is converted to the local file-system encoding for the C library.
    const QByteArray path = QFile::encodeName(file);
    lxw_workbook *wb = workbook_new(path.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("无法创建文件 ") + file;
        return false;
    }
    QString sheetName = t.sheetName;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        sheetName.replace(c, QLatin1Char('_'));
    sheetName = sheetName.left(31);
    // An empty sanitized name passes nullptr, so the library picks its default sheet name.
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    format_set_align(bold, LXW_ALIGN_CENTER);
    format_set_bg_color(bold, 0xFFCD9B);
    lxw_format *text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    QHash<QString, lxw_format *> numberFormats;
    for (int c = 0; c < t.headers.size(); ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), t.headers[c].toUtf8().constData(), bold);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qBound(8, t.widths.value(c, 80) / 7 + 2, 100), nullptr);
        // Formats are keyed by the original pattern, not the converted one. Numeric columns with
        // the same pattern therefore share one format object, and the lookup at write time uses
        // the same key.
        if (t.numeric.value(c) && !numberFormats.contains(t.formats.value(c))) {
            lxw_format *f = workbook_add_format(wb);
            format_set_num_format(f, ExcelNumberFormat(t.formats.value(c)).toUtf8().constData());
            numberFormats.insert(t.formats.value(c), f);
        }
    }
    for (int r = 0; r < t.rows.size(); ++r) {
        for (int c = 0; c < t.headers.size(); ++c) {
            const QVariant &v = t.rows[r][c];
            if (v.isNull())
                continue;
            if (t.numeric.value(c))
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), numberFormats.value(t.formats.value(c)));
            else
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toString().toUtf8().constData(), text);
        }
    }
    // The file is produced only in this call, and earlier library calls are not checked, so this
    // return code is the only failure reported.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

} // namespace Sheet
