// Exported files checked by readers that share no code with the writers:
// FreeXL for .xls, LibreOffice for .xls and .xlsx, Qt's HTML parser.
#include "platform/sheet/SheetWriters.h"

#include <freexl.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Four columns, with only the last one numeric and money-formatted. The rows mix codes with
// leading zeros and letters, a cell with a comma and quotes, one with a line break, one with quote
// and percent characters, an empty cell, a zero and a negative amount.
SheetTable fixture()
{
    SheetTable t;
    t.sheetName = QStringLiteral("员工资料");
    t.headers = {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("备注"), QStringLiteral("金额")};
    t.numeric = {false, false, false, true};
    t.formats = {QString(), QString(), QString(), QStringLiteral("￥,0.00##;-￥,0.00##")};
    t.widths = {60, 80, 120, 90};
    t.rows = {
        {QStringLiteral("001"), QStringLiteral("王小明"), QStringLiteral("含逗号,和\"引号\""), 1234.5},
        {QStringLiteral("01A"), QStringLiteral("李四"), QStringLiteral("两行\n备注"), -0.25},
        {QStringLiteral("003"), QStringLiteral("%_'; drop"), QString(), 0.0},
    };
    return t;
}

// LibreOffice's own CSV of a workbook, UTF-8, comma-separated.
QString convertedCsv(const QString &file, const QString &outDir)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // With no soffice on the path the result is an empty string. Callers check for soffice before
    // relying on the output.
    if (soffice.isEmpty())
        return {};
    QProcess p;
    // A separate user installation under outDir keeps the conversion from using or changing the
    // desktop user's LibreOffice profile.
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + outDir + QStringLiteral("/lo"),
                      QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                      QStringLiteral("--outdir"), outDir, file});
    // The wait is capped at 180000 ms, three minutes. Success is judged by whether the CSV file
    // exists, not by the exit status.
    p.waitForFinished(180000);
    const QString base = QFileInfo(file).completeBaseName();
    QFile f(outDir + QLatin1Char('/') + base + QStringLiteral(".csv"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("conversion failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestSheets : public QObject
{
    Q_OBJECT

private slots:
    void xlsReadByFreeXL()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("员工.xls"));
        QString error;
        QVERIFY2(Sheet::WriteXls(file, fixture(), &error), qPrintable(error));
        const void *handle = nullptr;
        // freexl_open receives the name in the local 8-bit file-name encoding, which matters for
        // this name made of non-ASCII characters.
        QCOMPARE(freexl_open(QFile::encodeName(file).constData(), &handle), FREEXL_OK);
        unsigned int sheets = 0;
        QCOMPARE(freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets), FREEXL_OK);
        QCOMPARE(sheets, 1u);
        const char *name = nullptr;
        QCOMPARE(freexl_get_worksheet_name(handle, 0, &name), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(name), QStringLiteral("员工资料"));
        QCOMPARE(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
        unsigned int rows = 0;
        unsigned short cols = 0;
        QCOMPARE(freexl_worksheet_dimensions(handle, &rows, &cols), FREEXL_OK);
        // Four rows means the header plus three data rows. Reading "001" back as text confirms the
        // codes were not written as numbers.
        QCOMPARE(rows, 4u);
        QCOMPARE(cols, quint16(4));
        auto text = [&](unsigned r, unsigned short c) {
            FreeXL_CellValue v;
            freexl_get_cell_value(handle, r, c, &v);
            // Both shared-string and inline text cells are accepted. Any other cell type gives an
            // empty string, so the comparison fails visibly.
            return v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_TEXT ? QString::fromUtf8(v.value.text_value)
                                                                                : QString();
        };
        auto number = [&](unsigned r, unsigned short c) {
            FreeXL_CellValue v;
            freexl_get_cell_value(handle, r, c, &v);
            // -999.0 marks a cell that is not numeric, so a text-written amount fails the
            // comparison instead of reading as 0.
            return v.type == FREEXL_CELL_DOUBLE ? v.value.double_value : v.type == FREEXL_CELL_INT ? v.value.int_value : -999.0;
        };
        QCOMPARE(text(0, 1), QStringLiteral("姓名"));
        QCOMPARE(text(1, 0), QStringLiteral("001"));
        QCOMPARE(text(1, 1), QStringLiteral("王小明"));
        QCOMPARE(text(1, 2), QStringLiteral("含逗号,和\"引号\""));
        QCOMPARE(text(3, 1), QStringLiteral("%_'; drop"));
        QCOMPARE(number(1, 3), 1234.5);
        QCOMPARE(number(2, 3), -0.25);
        freexl_close(handle);
    }

    void bigSharedStringTableSpansContinueRecords()
    {
        // Enough text to push the string table over several records.
        SheetTable t;
        t.sheetName = QStringLiteral("大表");
        t.headers = {QStringLiteral("名称")};
        t.numeric = {false};
        t.formats = {QString()};
        for (int i = 0; i < 3000; ++i)
            t.rows.push_back({QStringLiteral("员工%1号").arg(i)});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("big.xls"));
        QString error;
        QVERIFY2(Sheet::WriteXls(file, t, &error), qPrintable(error));
        const void *handle = nullptr;
        QCOMPARE(freexl_open(QFile::encodeName(file).constData(), &handle), FREEXL_OK);
        QCOMPARE(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
        FreeXL_CellValue v;
        QCOMPARE(freexl_get_cell_value(handle, 3000, 0, &v), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(v.value.text_value), QStringLiteral("员工2999号"));
        freexl_close(handle);

        // One text longer than a record, after thousands of others: the
        // string is split with its option byte repeated. FreeXL 1.0.6 gives
        // up on such a table, so LibreOffice checks it.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            return;
        // 5000 copies of one character, far more than a single record holds, appended after the
        // 3000 rows.
        t.rows.push_back({QString(5000, QChar(0x5DE5))});
        QVERIFY2(Sheet::WriteXls(file, t, &error), qPrintable(error));
        const QStringList lines = convertedCsv(file, dir.path()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The header, 3000 rows and the long string give 3002 lines. SkipEmptyParts drops the
        // empty piece after the final newline.
        QCOMPARE(lines.size(), 3002);
        QCOMPARE(lines[3000], QStringLiteral("员工2999号"));
        QCOMPARE(lines[3001], QString(5000, QChar(0x5DE5)));
    }

    void workbooksConvertedByLibreOffice_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("xls") << QStringLiteral("xls");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
    }
    void workbooksConvertedByLibreOffice()
    {
        QFETCH(QString, extension);
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("export.") + extension);
        QString error;
        const bool ok = extension == QLatin1String("xls") ? Sheet::WriteXls(file, fixture(), &error)
                                                         : Sheet::WriteXlsx(file, fixture(), &error);
        QVERIFY2(ok, qPrintable(error));
        const QString csv = convertedCsv(file, dir.path());
        QVERIFY2(csv.startsWith(QStringLiteral("编号,姓名,备注,金额")), qPrintable(csv.left(200)));
        // In LibreOffice's CSV, a field containing a comma is quoted and its inner quotes are
        // doubled.
        QVERIFY2(csv.contains(QStringLiteral("001,王小明,\"含逗号,和\"\"引号\"\"\",")), qPrintable(csv));
        // Either form is accepted, because the converter may write the formatted display text or
        // the stored number.
        QVERIFY2(csv.contains(QStringLiteral("1,234.50")) || csv.contains(QStringLiteral("1234.5")), qPrintable(csv));
        QVERIFY(csv.contains(QStringLiteral("%_'; drop")));
    }

    void csvRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.csv"));
        QVERIFY(Sheet::WriteCsv(file, fixture(), nullptr));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file must start with the UTF-8 byte-order mark. The reader below skips those three
        // bytes.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // A small RFC 4180 reader.
        const QString text = QString::fromUtf8(bytes.mid(3));
        QList<QStringList> records;
        QStringList rec;
        QString field;
        bool quoted = false;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (quoted) {
                // Inside quotes, a doubled quote is one literal quote, and a single quote ends the
                // quoted part.
                if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else if (c == QLatin1Char('"')) {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                rec << field;
                field.clear();
            } else if (c == QLatin1Char('\r')) {
            } else if (c == QLatin1Char('\n')) {
                // A record is stored only at '\n', so the last row counts only if the writer ends
                // it with a line break.
                rec << field;
                records << rec;
                rec.clear();
                field.clear();
            } else {
                field += c;
            }
        }
        // The header and three rows give 4 records. The amount is expected as 1234.5, so the CSV
        // carries raw numbers, not formatted text.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[1], QStringList({QStringLiteral("001"), QStringLiteral("王小明"), QStringLiteral("含逗号,和\"引号\""),
                                          QStringLiteral("1234.5")}));
        // The line break inside the quoted field stays in the field instead of ending the record.
        QCOMPARE(records[2][2], QStringLiteral("两行\n备注"));
        QCOMPARE(records[2][3], QStringLiteral("-0.25"));
    }

    void htmlAndText()
    {
        QTemporaryDir dir;
        const QString html = dir.filePath(QStringLiteral("a.htm"));
        QVERIFY(Sheet::WriteHtml(html, fixture(), nullptr));
        QFile f(html);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTextDocument doc;
        // QTextDocument's HTML parser reads the file independently of the writer. The entity and
        // quote handling is checked on the plain text it produces.
        doc.setHtml(QString::fromUtf8(f.readAll()));
        const QString plain = doc.toPlainText();
        QVERIFY(plain.contains(QStringLiteral("王小明")));
        // The HTML carries amounts formatted with the column's pattern, unlike the CSV.
        QVERIFY(plain.contains(QStringLiteral("￥1,234.50")));
        QVERIFY(plain.contains(QStringLiteral("%_'; drop")));
        QVERIFY(plain.contains(QStringLiteral("含逗号,和\"引号\"")));

        const QString rtf = dir.filePath(QStringLiteral("a.rtf"));
        QVERIFY(Sheet::WriteRtf(rtf, fixture(), nullptr));
        QFile r(rtf);
        QVERIFY(r.open(QIODevice::ReadOnly));
        const QByteArray rtfBytes = r.readAll();
        QVERIFY(rtfBytes.startsWith("{\\rtf1"));
        QVERIFY(rtfBytes.contains("\\u29579?")); // 王

        const QString txt = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(Sheet::WriteText(txt, fixture(), nullptr));
        QFile tf(txt);
        QVERIFY(tf.open(QIODevice::ReadOnly));
        // The text export separates cells with tabs.
        QVERIFY(QString::fromUtf8(tf.readAll()).contains(QStringLiteral("001\t王小明\t")));
    }

    void tooManyRowsForXls()
    {
        SheetTable t;
        t.headers = {QStringLiteral("a")};
        t.numeric = {true};
        t.formats = {QString()};
        // 65536 data rows plus the header exceed the 65536-row limit of an .xls sheet.
        t.rows.resize(65536);
        for (auto &r : t.rows)
            r = {1.0};
        QString error;
        QTemporaryDir dir;
        QVERIFY(!Sheet::WriteXls(dir.filePath(QStringLiteral("x.xls")), t, &error));
        QVERIFY(error.contains(QStringLiteral("xlsx")));
        // A failed write must leave no partial file behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.xls"))));
    }
};

// QTEST_MAIN runs every private slot. The moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
