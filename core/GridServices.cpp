/*
 * Links the platform DBGrid to the cfg_Grid table, to printing and to file export. Column layouts
 * are read by key and field name into GridColumn values: LoadGridLayout rebuilds the column list,
 * while ApplyGridLayout only refreshes columns already there. SaveGridLayout writes them back in
 * display order. PaintGridPages lays the visible columns out on printer pages in two passes.
 * GridTable flattens the grid into a SheetTable, which ExportGrid and ExportGridToExcel hand to
 * the sheet writers.
 */
#include "core/GridServices.h"

#include "core/DataDm.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "platform/data/DisplayFormat.h"
#include "platform/sheet/SheetWriters.h"
#include "platform/widgets/Widgets.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVBoxLayout>

using platform::DBGrid;
using platform::GridColumn;

namespace {

// Footer type 1 is static text, 2 a sum and any other number no footer. An alignment that is NULL
// or outside 0 to 2 leaves the column's current alignment. With withCaption false the grid's own
// caption is kept.
void readColumn(const QSqlQuery &q, GridColumn &c, bool withCaption)
{
    if (withCaption)
        c.caption = q.value(QStringLiteral("F_Caption")).toString();
    c.width = q.value(QStringLiteral("F_Width")).toInt();
    c.visible = q.value(QStringLiteral("F_Visible")).toInt() != 0;
    c.readOnly = q.value(QStringLiteral("F_ReadOnly")).toInt() != 0;
    c.displayFormat = q.value(QStringLiteral("F_DisplayFormat")).toString();
    c.footerValue = q.value(QStringLiteral("F_FooterValue")).toString();
    const int footer = q.value(QStringLiteral("F_FooterType")).toInt();
    c.footerType = footer == 1 ? GridColumn::StaticText : footer == 2 ? GridColumn::Sum : GridColumn::NoFooter;
    const QVariant align = q.value(QStringLiteral("F_Alignment"));
    if (!align.isNull() && align.toInt() >= 0 && align.toInt() <= 2)
        c.alignment = align.toInt();
}

} // namespace

void LoadGridLayout(TdmData &dm, DBGrid *grid, const QString &key)
{
    QSqlQuery q(dm.db());
    // Rows with an empty or NULL field name are skipped, and F_Order sets the column order.
    if (!dm.OpenQuery(q,
                      QStringLiteral("select * from cfg_Grid where F_name = :key and COALESCE(F_FieldName,'') <> '' "
                                     "order by F_Order"),
                      {{QStringLiteral("key"), key}}))
        return;
    QList<GridColumn> columns;
    while (q.next()) {
        GridColumn c;
        c.fieldName = q.value(QStringLiteral("F_FieldName")).toString();
        readColumn(q, c, true);
        columns << c;
    }
    // With no stored rows the grid keeps its present columns. The footer is switched on when any
    // column has one, but never switched off here.
    if (columns.isEmpty())
        return;
    bool footer = false;
    for (const GridColumn &c : columns)
        footer = footer || c.footerType != GridColumn::NoFooter;
    grid->setColumns(columns);
    if (footer)
        grid->setFooterVisible(true);
}

void ApplyGridLayout(TdmData &dm, DBGrid *grid, const QString &key)
{
    // Runs one query per grid column. Columns without a matching row stay as they are, and
    // captions and column order never change. The first failure shows one message and leaves the
    // remaining columns untouched.
    for (int i = 0; i < grid->columnCount(); ++i) {
        QSqlQuery q(dm.db());
        if (!q.prepare(QStringLiteral("select * from cfg_Grid where F_name = :key and F_FieldName = :field"))) {
            dm.ShowMsg(TdmData::kOpFailed, MsgError);
            return;
        }
        q.bindValue(QStringLiteral(":key"), key);
        q.bindValue(QStringLiteral(":field"), grid->column(i).fieldName);
        if (!q.exec()) {
            dm.ShowMsg(TdmData::kOpFailed, MsgError);
            return;
        }
        if (q.next()) {
            readColumn(q, grid->column(i), false);
            grid->applyColumn(i);
        }
    }
}

void SaveGridLayout(TdmData &dm, DBGrid *grid, const QString &key)
{
    const QList<int> order = grid->visualOrder();
    // Columns are walked in display order, so F_Order stores the on-screen position: a model
    // column 3 shown first is saved with F_Order 0. Only existing rows are updated, so a column
    // without a cfg_Grid row is not saved. A failed update shows its own messages and the loop
    // goes on.
    for (int position = 0; position < order.size(); ++position) {
        const GridColumn &c = grid->columns()[order[position]];
        dm.ExecStatement(QStringLiteral("update cfg_Grid set F_Caption = :caption, F_Width = :width, "
                                        "F_ReadOnly = :readOnly, F_Visible = :visible, F_Order = :ord, "
                                        "F_Alignment = :align, F_DisplayFormat = :format, F_FooterValue = :footer, "
                                        "F_FooterType = :footerType where F_name = :key and F_FieldName = :field"),
                         {{QStringLiteral("caption"), c.caption},
                          {QStringLiteral("width"), c.width},
                          {QStringLiteral("readOnly"), c.readOnly ? 1 : 0},
                          {QStringLiteral("visible"), c.visible ? 1 : 0},
                          {QStringLiteral("ord"), position},
                          {QStringLiteral("align"), c.alignment},
                          {QStringLiteral("format"), c.displayFormat},
                          {QStringLiteral("footer"), c.footerValue},
                          {QStringLiteral("footerType"), c.footerType == GridColumn::StaticText ? 1
                                                         : c.footerType == GridColumn::Sum    ? 2
                                                                                               : 0},
                          {QStringLiteral("key"), key.toLower()},
                          {QStringLiteral("field"), c.fieldName}});
    }
}

QString ColumnCaption(DBGrid *grid, const QString &fieldName)
{
    // A field the grid does not have gives an empty caption.
    const int i = grid->findColumn(fieldName);
    return i >= 0 ? grid->columns()[i].caption : QString();
}

TFrmDispFieldXZ::TFrmDispFieldXZ(DBGrid *grid, QWidget *parent)
    : QDialog(parent)
    , m_grid(grid)
{
    setWindowTitle(QStringLiteral("字段列表"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CheckListBox1 = new QListWidget(this);
    // Items are added in model column order, so list row i stands for column i; applyToGrid relies
    // on that pairing.
    for (const GridColumn &c : grid->columns()) {
        auto *item = new QListWidgetItem(c.caption, CheckListBox1);
        item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
    }
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(CheckListBox1);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(220, 320);
}

void TFrmDispFieldXZ::applyToGrid()
{
    // The loop stops at whichever is shorter, the list or the grid's column count.
    for (int i = 0; i < CheckListBox1->count() && i < m_grid->columnCount(); ++i)
        m_grid->setColumnVisible(i, CheckListBox1->item(i)->checkState() == Qt::Checked);
}

void ShowColumnChooser(DBGrid *grid)
{
    TFrmDispFieldXZ dlg(grid, grid->window());
    // Changes are applied only when the dialog is accepted; cancelling leaves the grid as it was.
    if (dlg.exec() == QDialog::Accepted)
        dlg.applyToGrid();
}

QString PeriodText(const platform::DateCheckEdit *from, const platform::DateCheckEdit *to, const QString &prefix)
{
    // A blank prefix falls back to a default word. An unchecked date edit prints open-ended
    // wording instead of a date.
    const QString p = prefix.trimmed().isEmpty() ? QStringLiteral("统计") : prefix;
    const QString start = from->isChecked() ? from->date().toString(QStringLiteral("yyyy年MM月dd日")) : QStringLiteral("启用系统");
    const QString end = to->isChecked() ? to->date().toString(QStringLiteral("yyyy年MM月dd日")) : QStringLiteral("记帐最后一天");
    return p + QStringLiteral("日期：自 ") + start + QStringLiteral(" 至 ") + end;
}

int PaintGridPages(QPrinter *printer, DBGrid *grid, const QString &title, const QString &header, const QString &footer,
                   int fitMode)
{
    QPainter p;
    // Returns 0 pages when painting on the printer cannot start.
    if (!p.begin(printer))
        return 0;
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // Printer pixels per millimetre. At 600 dpi this is about 23.6, so the 3.2 mm body font is 75
    // pixels high.
    const double mm = printer->resolution() / 25.4;
    QFont body(QStringLiteral("WenQuanYi Micro Hei"));
    body.setPixelSize(int(3.2 * mm));
    QFont bold = body;
    bold.setBold(true);
    QFont big = body;
    big.setPixelSize(int(5.5 * mm));
    big.setBold(true);

    const QList<int> order = grid->visualOrder();
    QList<int> cols;
    double totalWidth = 0;
    for (int c : order) {
        if (grid->columns()[c].visible) {
            cols << c;
            totalWidth += grid->columns()[c].width;
        }
    }
    // Fit modes 0 and 1 stretch or shrink the visible columns to the page width: widths 100, 200
    // and 100 on a 4000-pixel page give scale 10 and printed widths 1000, 2000 and 1000. Other
    // modes print each width unit as a third of a millimetre, so 90 becomes 30 mm and a wide grid
    // can run past the page edge.
    const double scale = totalWidth > 0 ? page.width() / totalWidth : 1.0;
    QVector<double> widths;
    for (int c : cols)
        widths << grid->columns()[c].width * (fitMode == 0 || fitMode == 1 ? scale : mm / 3.0);
    const double lineH = QFontMetricsF(body).height() + 1.5 * mm;
    // A footer of exactly "date" (ignoring blanks) is replaced by the printing date; any other
    // text prints as given.
    const QString footText = footer.trimmed() == QLatin1String("date")
        ? QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日"))
        : footer;

    platform::DataSet *ds = grid->dataSet();
    const int rows = ds ? ds->rowCount() : 0;
    // Row heights: fit mode 0 lets a row grow with its text.
    auto rowHeight = [&](int r) {
        if (fitMode != 0)
            return lineH;
        double h = lineH;
        QFontMetricsF fm(body);
        for (int i = 0; i < cols.size(); ++i) {
            // Each cell's text is wrapped within its column width less a millimetre of padding,
            // and the tallest cell sets the row height.
            const QRectF br = fm.boundingRect(QRectF(0, 0, widths[i] - mm, 1e6), Qt::TextWordWrap, grid->cellText(r, cols[i]));
            h = qMax(h, br.height() + 1.5 * mm);
        }
        return h;
    };
    const double top = page.top();
    // The lowest 1.5 line heights are kept free for the page-number band.
    const double bottom = page.bottom() - lineH * 1.5;
    // First pass counts pages; second draws them.
    int pages = 0;
    for (int pass = 0; pass < 2; ++pass) {
        int r = 0;
        int pageNo = 0;
        // The first pass only advances y and draws nothing. By the second pass, total holds the
        // page count used in the page numbers.
        const int total = pages;
        // A grid without a visible footer treats the footer row as already done.
        bool footerRowDone = !grid->footerVisible();
        do {
            ++pageNo;
            if (pass == 1 && pageNo > 1)
                printer->newPage();
            double y = top;
            // Only the first page carries the title band, 3.6 line heights tall in all. The header
            // line and the column titles repeat on every page.
            if (pageNo == 1) {
                y += lineH;
                if (pass == 1) {
                    p.setFont(big);
                    p.drawText(QRectF(page.left(), y, page.width(), lineH * 1.6), Qt::AlignCenter, title);
                }
                y += lineH * 2.6;
            }
            if (!header.trimmed().isEmpty()) {
                if (pass == 1) {
                    p.setFont(body);
                    p.drawText(QRectF(page.left(), y, page.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, header);
                }
                y += lineH;
            }
            auto drawRow = [&](const QStringList &texts, bool isTitle, double h) {
                double x = page.left();
                for (int i = 0; i < cols.size(); ++i) {
                    const QRectF cell(x, y, widths[i], h);
                    if (pass == 1) {
                        if (isTitle)
                            p.fillRect(cell, QColor(255, 205, 155));
                        p.setPen(QPen(Qt::black, 0.2 * mm));
                        p.drawRect(cell);
                        p.setFont(isTitle ? bold : body);
                        const int align = isTitle ? Qt::AlignCenter
                                                  : int(grid->columns()[cols[i]].alignment == 2   ? Qt::AlignRight
                                                        : grid->columns()[cols[i]].alignment == 1 ? Qt::AlignHCenter
                                                                                                  : Qt::AlignLeft)
                                | Qt::AlignVCenter;
                        p.drawText(cell.adjusted(0.8 * mm, 0, -0.8 * mm, 0), align | Qt::TextWordWrap, texts[i]);
                    }
                    x += widths[i];
                }
                y += h;
            };
            QStringList titles;
            for (int c : cols)
                titles << grid->columns()[c].caption;
            drawRow(titles, true, lineH);
            while (r < rows) {
                const double h = rowHeight(r);
                // A row that does not fit starts a new page, unless y is still within two line
                // heights of the top. On later pages the first row always starts there, so a row
                // taller than a page is drawn anyway instead of producing empty pages without end.
                if (y + h > bottom && y > top + lineH * 2)
                    break;
                QStringList texts;
                for (int c : cols)
                    texts << grid->cellText(r, c);
                drawRow(texts, false, h);
                ++r;
            }
            // The footer row follows the last data row only when it fits; otherwise the loop makes
            // one more page just for it.
            if (r >= rows && !footerRowDone && y + lineH <= bottom) {
                QStringList texts;
                for (int c : cols)
                    texts << grid->footerText(c);
                drawRow(texts, false, lineH);
                footerRowDone = true;
            }
            if (pass == 1) {
                p.setFont(body);
                const QRectF foot(page.left(), page.bottom() - lineH, page.width(), lineH);
                p.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("第 %1 页 共 %2 页").arg(pageNo).arg(total));
                if (!footText.trimmed().isEmpty())
                    p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, footText);
            }
        } while (r < rows || !footerRowDone);
        pages = pageNo;
    }
    p.end();
    return pages;
}

void PrintGrid(TdmData &dm, DBGrid *grid, const QString &title, const QString &header, const QString &footer, int fitMode)
{
    dm.prompter().printPreview(title, [&](QPrinter *printer) {
        PaintGridPages(printer, grid, title, header, footer, fitMode);
    });
}

SheetTable GridTable(DBGrid *grid, bool visibleOnly)
{
    SheetTable t;
    platform::DataSet *ds = grid->dataSet();
    QList<int> cols;
    // With visibleOnly, columns come in display order and hidden ones are dropped. Otherwise every
    // column is taken in model order, hidden ones included.
    for (int c : visibleOnly ? grid->visualOrder() : [&] {
             QList<int> all;
             for (int i = 0; i < grid->columnCount(); ++i)
                 all << i;
             return all;
         }()) {
        if (!visibleOnly || grid->columns()[c].visible)
            cols << c;
    }
    QVector<int> fields;
    for (int c : cols) {
        const GridColumn &gc = grid->columns()[c];
        const int f = ds ? ds->fieldIndex(gc.fieldName) : -1;
        const platform::FieldType type = ds ? ds->fieldType(f) : platform::FieldType::Text;
        t.headers << gc.caption;
        // A column counts as numeric only when it maps to a dataset field of integer, float or
        // money type.
        t.numeric << (f >= 0 && (type == platform::FieldType::Integer || type == platform::FieldType::Float
                                 || type == platform::FieldType::Money));
        t.formats << gc.displayFormat;
        t.widths << gc.width;
        fields << f;
    }
    const int rows = ds ? ds->rowCount() : 0;
    t.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> row;
        row.reserve(cols.size());
        for (int i = 0; i < cols.size(); ++i) {
            // Numeric columns carry the raw dataset value, so the writers get numbers; other
            // columns carry the grid's displayed text. A column with no matching field gives an
            // empty cell.
            if (fields[i] < 0)
                row << QVariant();
            else if (t.numeric[i])
                row << ds->value(r, fields[i]);
            else
                row << grid->cellText(r, cols[i]);
        }
        t.rows << row;
    }
    return t;
}

void ExportGrid(TdmData &dm, DBGrid *grid, const QString &suggestedName, int initialType)
{
    static const QStringList filters = {
        QStringLiteral("Excel 文档 (*.xls)"), QStringLiteral("Text files (*.txt)"), QStringLiteral("HTML file (*.htm)"),
        QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("Comma separated values (*.csv)"),
        QStringLiteral("Excel 2007 文档 (*.xlsx)")};
    static const QStringList extensions = {QStringLiteral("xls"), QStringLiteral("txt"), QStringLiteral("htm"),
                                           QStringLiteral("rtf"), QStringLiteral("csv"), QStringLiteral("xlsx")};
    // type is the 1-based filter index. Out-of-range values are clamped before and after the
    // dialog, so 0 becomes 1 and 9 becomes 6.
    int type = qBound(1, initialType, int(filters.size()));
    QString file = dm.prompter().saveFileNameTyped(QStringLiteral("导出"), filters, &type, suggestedName);
    if (file.isEmpty())
        return;
    type = qBound(1, type, int(filters.size()));
    const QString ext = extensions[type - 1];
    // The extension is appended unless the name already ends with it, in any case: "pay" becomes
    // "pay.xls" for type 1, while "pay.XLS" is kept.
    if (file.right(ext.size()).compare(ext, Qt::CaseInsensitive) != 0)
        file += QLatin1Char('.') + ext;
    SheetTable table = GridTable(grid, true);
    table.sheetName = QFileInfo(file).completeBaseName();
    QString error;
    bool ok = false;
    switch (type) {
    case 1: ok = Sheet::WriteXls(file, table, &error); break;
    case 2: ok = Sheet::WriteText(file, table, &error); break;
    case 3: ok = Sheet::WriteHtml(file, table, &error); break;
    case 4: ok = Sheet::WriteRtf(file, table, &error); break;
    case 5: ok = Sheet::WriteCsv(file, table, &error); break;
    default: ok = Sheet::WriteXlsx(file, table, &error); break;
    }
    if (!ok) {
        dm.ShowMsg(QStringLiteral("导出失败：") + error, MsgError);
        return;
    }
    // Answering OK opens the written file with the system's default program.
    if (dm.ShowMsg(QStringLiteral("导出 “") + QFileInfo(file).fileName() + QStringLiteral("” 成功，打开该文件吗？"), MsgQuestion)
        == MsgOk)
        dm.prompter().openWithDefaultProgram(file);
}

void ExportGridToExcel(TdmData &dm, DBGrid *grid, const QString &sheetName, bool)
{
    // Exports every column in model order, hidden ones included; the last argument is not used.
    SheetTable table = GridTable(grid, false);
    table.sheetName = sheetName;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used when it exists or can be created, otherwise the temporary
    // folder.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    // The time-stamp suffix gives each export its own file name: sheet "Pay" becomes "Pay_"
    // followed by date and time digits and ".xlsx".
    const QString file = QDir(folder).filePath(sheetName + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_hhmmss"))
                                               + QStringLiteral(".xlsx"));
    QString error;
    if (!Sheet::WriteXlsx(file, table, &error)) {
        dm.ShowMsg(QStringLiteral("导出失败：") + error, MsgError);
        return;
    }
    // A file that cannot be opened is reported as missing spreadsheet software.
    if (!dm.prompter().openWithDefaultProgram(file))
        dm.ShowMsg(QStringLiteral("系统中的MS Excel软件没有安装或安装不正确！"), MsgError);
}
