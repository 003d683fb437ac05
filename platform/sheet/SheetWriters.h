#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A grid's rows prepared for a file: titles, and per column whether it is a
// number (then the cells hold doubles and `formats` the display pattern) or
// text (cells hold the text as shown).
struct SheetTable
{
    QString sheetName;
    QStringList headers;
    QVector<bool> numeric;
    QStringList formats;
    QVector<int> widths; // pixels
    QVector<QVector<QVariant>> rows;

    // The cell as the grid shows it (display pattern applied).
    QString displayText(int row, int column) const;
};

namespace Sheet {

// Excel 97-2003 workbook (BIFF8 in a compound file). At most 65,535 rows.
bool WriteXls(const QString &file, const SheetTable &table, QString *error);
// Excel 2007 workbook.
bool WriteXlsx(const QString &file, const SheetTable &table, QString *error);
// Comma-separated values (RFC 4180), UTF-8 with a byte-order mark so that
// spreadsheet programs read Chinese text correctly.
bool WriteCsv(const QString &file, const SheetTable &table, QString *error);
// Tab-separated plain text, UTF-8.
bool WriteText(const QString &file, const SheetTable &table, QString *error);
bool WriteHtml(const QString &file, const SheetTable &table, QString *error);
bool WriteRtf(const QString &file, const SheetTable &table, QString *error);

// A display pattern ("￥,0.00##;-￥,0.00##") as a spreadsheet number format.
QString ExcelNumberFormat(const QString &pattern);

} // namespace Sheet
