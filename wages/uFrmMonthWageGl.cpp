/*
 * Shows one wage month of wg_salaryREC as an editable grid, with a department filter, sum footers,
 * and print, export and staff actions. OpenMonth is the entry point: it stores the month, keys the
 * saved layout and the heading to it, loads the rows through RefreshList, fills the department
 * list, then builds the grid columns from that month's active Sys_wgcols rows. Deleting the month,
 * adding or removing staff, batch edits, recalculation and printing the sheet first check
 * monthExists, so they do nothing until a month is opened or created.
 */
#include "wages/uFrmMonthWageGl.h"

#include "core/DataDm.h"
#include "core/GridServices.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "core/ReportServices.h"
#include "masterdata/uDlgEmpXz.h"
#include "wages/InRowRules.h"
#include "wages/Recalculation.h"
#include "wages/WageMonths.h"
#include "wages/uDlgWage.h"
#include "wages/uFrmWageItemGl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

TFrmMonthWageGl::TFrmMonthWageGl(TdmData &dm, QWidget *parent)
    : TListScreen(dm, parent)
{
    setWindowTitle(QStringLiteral("月工资核算管理"));
    addToolButtons({QStringLiteral("tbEdit"), QStringLiteral("tbNew"), QStringLiteral("tbDel"), QStringLiteral("tbPrint"),
                    QStringLiteral("tbset"), QStringLiteral("tbExport"), QStringLiteral("tbExit")});
    button(QStringLiteral("tbEdit"))->setText(QStringLiteral("打开"));
    button(QStringLiteral("tbExport"))->setText(QStringLiteral("输出"));
    // With MenuButtonPopup the button face keeps its own click while the arrow opens the menu,
    // which adds slip printing; the set button below gets the same treatment.
    auto *printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("打印工资表"), this, &TFrmMonthWageGl::tbPrintClick);
    printMenu->addAction(QStringLiteral("打印工资条"), this, &TFrmMonthWageGl::PrintSlips);
    button(QStringLiteral("tbPrint"))->setMenu(printMenu);
    button(QStringLiteral("tbPrint"))->setPopupMode(QToolButton::MenuButtonPopup);
    auto *setMenu = new QMenu(this);
    setMenu->addAction(QStringLiteral("设置工资条"), this, &TFrmMonthWageGl::tbsetClick);
    button(QStringLiteral("tbset"))->setMenu(setMenu);
    button(QStringLiteral("tbset"))->setPopupMode(QToolButton::MenuButtonPopup);

    ComboBox1 = new QComboBox(filterPanel);
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(120);
    Label2 = new QLabel(filterPanel);
    Label2->setStyleSheet(QStringLiteral("color: navy; font-size: 18px; font-weight: bold;"));
    auto *add = new QPushButton(QStringLiteral("增人员"), filterPanel);
    auto *remove = new QPushButton(QStringLiteral("删人员"), filterPanel);
    Button2 = new QPushButton(QStringLiteral("刷新重新计算"), filterPanel);
    Button1 = new QPushButton(QStringLiteral("批量修改数据"), filterPanel);
    for (QPushButton *b : {add, remove, Button1, Button2})
        b->setAutoDefault(false);
    auto *h = new QHBoxLayout(filterPanel);
    h->setContentsMargins(8, 6, 8, 6);
    h->addWidget(new QLabel(QStringLiteral("部门："), filterPanel));
    h->addWidget(ComboBox1);
    h->addSpacing(16);
    h->addWidget(Label2, 1, Qt::AlignCenter);
    h->addWidget(add);
    h->addWidget(remove);
    h->addWidget(Button2);
    h->addWidget(Button1);

    QryTable->setBaseTable(QStringLiteral("wg_salaryREC"));
    DBGridEh1->setReadOnly(false);
    DBGridEh1->setFooterVisible(true);
    wages::AttachInRowRules(*QryTable);
    connect(QryTable, &platform::DataSet::postFailed, this,
            [this](const QString &error) { m_dm.ShowMsg(error, MsgError); });
    // Before the first OpenMonth the month is empty, so typing in the department box runs no
    // query.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] {
        if (!m_month.isEmpty())
            RefreshList();
    });
    connect(add, &QPushButton::clicked, this, &TFrmMonthWageGl::AddEmployees);
    connect(remove, &QPushButton::clicked, this, &TFrmMonthWageGl::RemoveEmployee);
    connect(Button2, &QPushButton::clicked, this, &TFrmMonthWageGl::Recalculate);
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (!monthExists())
            return;
        // The batch edit dialog updates this month's rows in the database, and the sheet is
        // reopened only when the dialog is accepted, so the new values appear.
        TDlgEditWages dlg(m_dm, m_month, this);
        PlaceForm(&dlg, 1, parentWidget());
        if (m_dm.prompter().showModal(&dlg) == QDialog::Accepted)
            QryTable->reopen(true);
    });
}

void TFrmMonthWageGl::FormShow()
{
    // The sheet builds its columns from the month: no saved layout here.
    setStatusText(3, QString());
}

bool TFrmMonthWageGl::monthExists()
{
    return wages::MonthExists(m_dm, m_month);
}

void TFrmMonthWageGl::OpenMonth(const QString &month)
{
    // RefreshList runs before buildColumns, so the columns are laid over a data set already opened
    // for this month, with its wage fields already typed as money.
    m_month = month;
    setLayoutKey(month); // "保存当前显示" saves under the month code
    Label2->setText(wages::MonthHeading(month, QStringLiteral("月份工资汇总表")));
    RefreshList();
    wages::FillMonthDepartments(m_dm, ComboBox1, month);
    buildColumns();
}

void TFrmMonthWageGl::RefreshList()
{
    QString sql = QStringLiteral("select * from wg_salaryREC where F_Month = :m");
    SqlParams p = {{QStringLiteral("m"), m_month}};
    // The department filter is a prefix match on the trimmed text. LIKE wildcards that the user
    // types are escaped and taken literally, a trailing % is added, and a null F_Dept compares as
    // empty. Typing Sales matches Sales East; empty text shows every row of the month.
    if (!ComboBox1->currentText().trimmed().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_Dept,'') like :d escape '\\'");
        p.insert(QStringLiteral("d"), Dialect::escapeLike(ComboBox1->currentText().trimmed()) + QLatin1Char('%'));
    }
    sql += QStringLiteral(" order by F_code");
    if (!QryTable->open(sql, p))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    // Runs even when the open failed. Every field whose name starts with f_gz, except those
    // starting with f_gzt, becomes money, case ignored: F_GZ200 turns to money, F_GZT00 keeps its
    // type.
    for (int i = 0; i < QryTable->fieldCount(); ++i) {
        if (QryTable->fieldName(i).toLower().startsWith(QLatin1String("f_gz"))
            && !QryTable->fieldName(i).toLower().startsWith(QLatin1String("f_gzt")))
            QryTable->setFieldType(QryTable->fieldName(i), platform::FieldType::Money);
    }
}

void TFrmMonthWageGl::buildColumns()
{
    // Only this month's rows with F_flag = 1 become columns, in F_Order order; if the query fails,
    // the grid keeps its current columns.
    QSqlQuery q(m_dm.db());
    if (!m_dm.OpenQuery(q, QStringLiteral("select * from Sys_wgcols where F_tblName = :m and F_flag = 1 order by F_Order"),
                        {{QStringLiteral("m"), m_month}}))
        return;
    QList<platform::GridColumn> cols;
    auto fixed = [&](const char *field, const char *caption, bool visible) {
        platform::GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.caption = QString::fromUtf8(caption);
        c.width = 60;
        c.readOnly = true;
        c.visible = visible;
        cols << c;
    };
    fixed("F_Code", "员工编码", true);
    fixed("F_Name", "员工姓名", true);
    fixed("F_Dept", "所属部门", false);
    int items = 0;
    while (q.next()) {
        platform::GridColumn c;
        c.fieldName = q.value(QStringLiteral("F_Code")).toString();
        c.caption = q.value(QStringLiteral("F_Name")).toString();
        // Width is at least 30, so a zero or missing F_Width gives 30; alignment is clamped to the
        // range 0 to 2.
        c.width = qMax(30, q.value(QStringLiteral("F_Width")).toInt());
        c.alignment = qBound(0, q.value(QStringLiteral("F_Alignment")).toInt(), 2);
        const QString lower = c.fieldName.toLower();
        // A column whose name contains gz but not gzt gets a sum footer and a format with two to
        // four decimals; this test uses contains, where RefreshList tests the prefix.
        if (lower.contains(QLatin1String("gz")) && !lower.contains(QLatin1String("gzt"))) {
            c.footerType = platform::GridColumn::Sum;
            c.displayFormat = QStringLiteral(",0.00##;-,0.00##");
        }
        cols << c;
        ++items;
    }
    if (items == 0)
        return; // the grid keeps its columns
    // cols[0] is always the fixed F_Code column, so its footer carries the total caption instead
    // of a sum.
    cols[0].footerType = platform::GridColumn::StaticText;
    cols[0].footerValue = QStringLiteral("合计");
    DBGridEh1->setColumns(cols);
}

void TFrmMonthWageGl::tbEditClick()
{
    // An empty result means no month was chosen, and the current month stays open.
    const QString month = TDlgOpenWage::ChooseExisting(m_dm, this);
    if (!month.isEmpty())
        OpenMonth(month);
}

void TFrmMonthWageGl::tbNewClick()
{
    TDlgNewWage dlg(m_dm, this);
    dlg.onCreated = [this](const QString &month) { OpenMonth(month); };
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
}

void TFrmMonthWageGl::tbDelClick()
{
    if (!monthExists())
        return;
    if (m_dm.ShowMsg(QStringLiteral("真的要删除") + wages::MonthHeading(m_month, QStringLiteral("月的工资表吗？")), MsgQuestion)
        != MsgOk)
        return;
    // The sheet is closed before its month is deleted, and it stays closed when the delete fails.
    QryTable->close();
    if (!wages::DeleteWageMonth(m_dm, m_month)) {
        m_dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
        return;
    }
    // Signals are blocked so that emptying the department list does not fire a reload; the typed
    // filter text is put back, and the grid loses its columns.
    const QString typed = ComboBox1->currentText();
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->setEditText(typed);
    ComboBox1->blockSignals(false);
    DBGridEh1->setColumns({});
}

void TFrmMonthWageGl::AddEmployees()
{
    if (!monthExists())
        return;
    TDlgEmpXz dlg(m_dm, this);
    PlaceForm(&dlg, 1, parentWidget());
    dlg.AddToWageSheet(m_month, QryTable);
}

void TFrmMonthWageGl::RemoveEmployee()
{
    // Needs an open month and a current row; the question names the current row's employee, and
    // only that record is deleted.
    if (!monthExists() || QryTable->isEmpty())
        return;
    if (m_dm.ShowMsg(QStringLiteral("真的要删除员工") + QryTable->text(QStringLiteral("F_Name")) + QStringLiteral("的工资记录吗？"),
                     MsgQuestion)
        != MsgOk)
        return;
    QString error;
    if (!QryTable->Delete(&error))
        m_dm.ShowMsg(TdmData::kDeleteFailed, MsgError);
}

void TFrmMonthWageGl::Recalculate()
{
    if (!monthExists())
        return;
    // The pending grid edit is posted first so the month recalculation works on it; the sheet is
    // then reopened to show the computed values.
    QryTable->Post();
    wages::RecalculateMonth(m_dm, m_month);
    QryTable->reopen(true);
}

// Resolves report variables. MemCaption gives the heading text. A name starting with sGZ, in any
// case, passes f_gz plus the rest of the name, lowercased, to ColumnCaption: sGZ200 asks for
// f_gz200. Other names return false and leave value unchanged.
bool TFrmMonthWageGl::variable(const QString &name, QVariant *value)
{
    if (name.compare(QLatin1String("MemCaption"), Qt::CaseInsensitive) == 0) {
        *value = Label2->text();
        return true;
    }
    if (name.startsWith(QLatin1String("sGZ"), Qt::CaseInsensitive)) {
        *value = ColumnCaption(DBGridEh1, QStringLiteral("f_gz") + name.mid(3).toLower());
        return true;
    }
    return false;
}

void TFrmMonthWageGl::tbPrintClick()
{
    if (!monthExists())
        return;
    PrintGrid(m_dm, DBGridEh1, QStringLiteral("月工资核算管理"), QString(), QStringLiteral("date"), 0);
}

void TFrmMonthWageGl::PrintSlips()
{
    // Slip printing and slip design use the same template and the same variable resolver, so names
    // used in the design resolve the same way when the slips are printed.
    ShowReport(m_dm, QStringLiteral("frMonthWageGL1"), QryTable,
               [this](const QString &name, QVariant *value) { return variable(name, value); });
}

void TFrmMonthWageGl::tbsetClick()
{
    DesignReport(m_dm, QStringLiteral("frMonthWageGL1"), QryTable,
                 [this](const QString &name, QVariant *value) { return variable(name, value); });
}

void TFrmMonthWageGl::tbExportClick()
{
    if (QryTable->isOpen())
        ExportGrid(m_dm, DBGridEh1, Label2->text(), 1);
}
