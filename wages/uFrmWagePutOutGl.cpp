/*
 * Lists, for one chosen wage month, the payout breakdown held in tempWagePutOut, with a department
 * filter. OpenMonth stores the month, sets the heading, rebuilds the list, fills the department
 * combo for that month, then loads the grid layout and sets the footers. Editing the department
 * text rebuilds the list, but only after a month has been opened. RefreshList runs
 * wages::BuildPayout first and reopens the table only if that succeeds, so a failed build leaves
 * the rows already shown. Delete, print and export all act on that table and its grid.
 */
#include "wages/uFrmWagePutOutGl.h"

#include "core/DataDm.h"
#include "core/GridServices.h"
#include "core/PubUnit.h"
#include "wages/Payout.h"
#include "wages/WageMonths.h"
#include "wages/uDlgWage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TFrmWagePutOutGl::TFrmWagePutOutGl(TdmData &dm, QWidget *parent)
    : TListScreen(dm, parent)
{
    setWindowTitle(QStringLiteral("工资发放分钱管理"));
    setLayoutKey(QStringLiteral("wageputout"));
    addToolButtons({QStringLiteral("tbEdit"), QStringLiteral("tbDel"), QStringLiteral("tbPrint"), QStringLiteral("tbExport"),
                    QStringLiteral("tbExit")});
    button(QStringLiteral("tbEdit"))->setText(QStringLiteral("打开"));
    button(QStringLiteral("tbDel"))->setText(QStringLiteral("删人员"));
    button(QStringLiteral("tbExport"))->setText(QStringLiteral("输出"));
    ComboBox1 = new QComboBox(filterPanel);
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(120);
    Label2 = new QLabel(filterPanel);
    Label2->setStyleSheet(QStringLiteral("color: navy; font-size: 18px; font-weight: bold;"));
    auto *h = new QHBoxLayout(filterPanel);
    h->setContentsMargins(8, 6, 8, 6);
    h->addWidget(new QLabel(QStringLiteral("部门："), filterPanel));
    h->addWidget(ComboBox1);
    h->addWidget(Label2, 1, Qt::AlignCenter);
    DBGridEh1->setFooterVisible(true);
    // m_month stays empty until OpenMonth runs, so typing in the filter before that does nothing.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] {
        if (!m_month.isEmpty())
            RefreshList();
    });
}

void TFrmWagePutOutGl::FormShow()
{
    setStatusText(3, QString());
}

void TFrmWagePutOutGl::OpenMonth(const QString &month)
{
    m_month = month;
    Label2->setText(wages::MonthHeading(month, QStringLiteral("月份工资发放零币兑换表")));
    // The list is built before the combo is refilled, so this first build uses whatever department
    // text the combo already holds.
    RefreshList();
    wages::FillMonthDepartments(m_dm, ComboBox1, month);
    LoadGridLayout(m_dm, DBGridEh1, layoutKey());
    // The first column says "合计"; every count and the amount show their sums.
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        platform::GridColumn &c = DBGridEh1->column(i);
        const QString f = c.fieldName.toLower();
        if (i == 0) {
            c.footerType = platform::GridColumn::StaticText;
            c.footerValue = QStringLiteral("合计");
        } else if (!f.contains(QLatin1String("code")) && !f.contains(QLatin1String("name")) && !f.contains(QLatin1String("dept"))) {
            c.footerType = platform::GridColumn::Sum;
        }
        DBGridEh1->applyColumn(i);
    }
}

void TFrmWagePutOutGl::RefreshList()
{
    if (!wages::BuildPayout(m_dm, m_month, ComboBox1->currentText().trimmed()))
        return; // rolled back: the list stays as it was
    if (!QryTable->open(QStringLiteral("select * from tempWagePutOut order by F_code")))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
}

void TFrmWagePutOutGl::tbEditClick()
{
    const QString month = TDlgOpenWage::ChooseExisting(m_dm, this);
    if (!month.isEmpty())
        OpenMonth(month);
}

void TFrmWagePutOutGl::tbDelClick()
{
    // On an empty list there is no current row to name or delete.
    if (QryTable->isEmpty())
        return;
    if (m_dm.ShowMsg(QStringLiteral("真的要删除员工") + QryTable->text(QStringLiteral("F_name")) + QStringLiteral("的工资记录吗？"),
                     MsgQuestion)
        != MsgOk)
        return;
    // Only this breakdown loses the row; the wage sheet is untouched.
    m_dm.ExecStatement(QStringLiteral("delete from tempWagePutOut where F_Code = :c"),
                       {{QStringLiteral("c"), QryTable->text(QStringLiteral("F_Code"))}});
    // The table is reopened so that the removed row disappears from the grid and from the footer
    // sums.
    QryTable->reopen(true);
}

void TFrmWagePutOutGl::tbPrintClick()
{
    // Nothing is printed unless wages::MonthExists accepts the month last opened.
    if (!wages::MonthExists(m_dm, m_month))
        return;
    PrintGrid(m_dm, DBGridEh1, Label2->text(), QString(), QStringLiteral("date"), 0);
}

void TFrmWagePutOutGl::tbExportClick()
{
    // Export runs only once the table has been opened.
    if (QryTable->isOpen())
        ExportGrid(m_dm, DBGridEh1, Label2->text(), 1);
}
