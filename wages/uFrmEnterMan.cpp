/*
 * A list screen for wg_EnterOut entries of one kind, deductions or payables, filtered by a date
 * range and by one chosen field. The constructor builds the toolbar with its print and design
 * menus, the filter panel, and the grid with a sum footer. FormShow sets the range from the
 * month's first day to today. RefreshList builds the statement with ListFilter and reopens
 * QryTable when a date changes or the query button is pressed. New and edit open TFrmEnterEdit on
 * QryTable, which reopens and repositions the list itself. All four report actions share
 * templateName and supply memoDate as the period text.
 */
#include "wages/uFrmEnterMan.h"

#include "core/DataDm.h"
#include "core/GridServices.h"
#include "core/ListFilter.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "core/ReportServices.h"
#include "platform/widgets/Widgets.h"
#include "wages/uFrmEnterEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

TFrmEnterMan::TFrmEnterMan(TdmData &dm, Kind kind, QWidget *parent)
    : TListScreen(dm, parent)
    , m_kind(kind)
{
    const bool out = kind == Deduction;
    setWindowTitle(out ? QStringLiteral("员工工资代扣记录管理") : QStringLiteral("员工工资应发记录管理"));
    // The two kinds keep their screen settings under separate layout keys.
    setLayoutKey(out ? QStringLiteral("enteroutman") : QStringLiteral("enterinman"));
    addToolButtons({QStringLiteral("tbNew"), QStringLiteral("tbEdit"), QStringLiteral("tbDel"), QStringLiteral("tbFirst"),
                    QStringLiteral("tbPrior"), QStringLiteral("tbNext"), QStringLiteral("tbLast"), QStringLiteral("tbPrint"),
                    QStringLiteral("tbset"), QStringLiteral("tbExport"), QStringLiteral("tbExit")});
    button(QStringLiteral("tbExport"))->setText(QStringLiteral("输出"));
    auto *printMenu = new QMenu(this);
    printMenu->addAction(out ? QStringLiteral("打印代扣凭证") : QStringLiteral("打印应发凭证"), this, &TFrmEnterMan::tbPrintClick);
    printMenu->addAction(out ? QStringLiteral("打印记录列表") : QStringLiteral("打印应发列表"), this, &TFrmEnterMan::PrintList);
    button(QStringLiteral("tbPrint"))->setMenu(printMenu);
    // With MenuButtonPopup, a click on the button runs its own action, and only the arrow opens
    // the menu.
    button(QStringLiteral("tbPrint"))->setPopupMode(QToolButton::MenuButtonPopup);
    auto *setMenu = new QMenu(this);
    setMenu->addAction(out ? QStringLiteral("设置代扣凭证") : QStringLiteral("设置应发凭证"), this, &TFrmEnterMan::tbsetClick);
    setMenu->addAction(out ? QStringLiteral("设置记录列表") : QStringLiteral("设置应发列表"), this, &TFrmEnterMan::DesignList);
    button(QStringLiteral("tbset"))->setMenu(setMenu);
    button(QStringLiteral("tbset"))->setPopupMode(QToolButton::MenuButtonPopup);

    dtpFromDate = new platform::DateCheckEdit(filterPanel);
    dtpToDate = new platform::DateCheckEdit(filterPanel);
    ComboBox1 = new QComboBox(filterPanel);
    ComboBox1->addItems({QStringLiteral("员工工号"), QStringLiteral("员工姓名"), QStringLiteral("项目名称"), QStringLiteral("项目类型"),
                         QStringLiteral("负 责 人"), QStringLiteral("备  注")});
    // No field is chosen at first, so RefreshList filters only by kind and dates.
    ComboBox1->setCurrentIndex(-1);
    Edit1 = new QLineEdit(filterPanel);
    ComboBox2 = new QComboBox(filterPanel);
    ComboBox2->setEditable(true);
    // Shown only for the item and type searches; see ComboBox1Change.
    ComboBox2->hide();
    SpeedButton1 = new QPushButton(QStringLiteral("查询"), filterPanel);
    SpeedButton1->setAutoDefault(false);
    auto *h = new QHBoxLayout(filterPanel);
    h->setContentsMargins(8, 6, 8, 6);
    h->addWidget(new QLabel(QStringLiteral("生产日期：自"), filterPanel));
    h->addWidget(dtpFromDate);
    h->addWidget(new QLabel(QStringLiteral("至"), filterPanel));
    h->addWidget(dtpToDate);
    h->addWidget(new QLabel(QStringLiteral("查询类型："), filterPanel));
    h->addWidget(ComboBox1);
    h->addWidget(new QLabel(QStringLiteral("查询内容："), filterPanel));
    h->addWidget(Edit1);
    h->addWidget(ComboBox2);
    h->addWidget(SpeedButton1);
    h->addStretch();

    QList<platform::GridColumn> cols = platform::GridColumns({
             {"F_Code", "员工编码", 70}, {"F_Name", "员工姓名", 70}, {"F_ItemName", out ? "代扣项目" : "应发项目", 90},
             {"F_Type", "项目类型", 80}, {"F_Price", "金额", 80}, {"F_Mem", "说明", 150}, {"F_MakeDate", out ? "支出日期" : "日期", 80},
             {"F_Maker", "负责人", 70}});
    // Index 4 is F_Price and index 0 is F_Code, as listed above. The amount column sums in the
    // footer, and the code column carries the 合计 label.
    cols[4].displayFormat = QStringLiteral("￥,0.00##;-￥,0.00##");
    cols[4].alignment = 2;
    cols[4].footerType = platform::GridColumn::Sum;
    cols[0].footerType = platform::GridColumn::StaticText;
    cols[0].footerValue = QStringLiteral("合计");
    DBGridEh1->setColumns(cols);
    DBGridEh1->setFooterVisible(true);
    QryTable->setBaseTable(QStringLiteral("wg_EnterOut"));

    // The date edits re-query at once, while the text search waits for the query button.
    connect(dtpFromDate, &platform::DateCheckEdit::changed, this, &TFrmEnterMan::RefreshList);
    connect(dtpToDate, &platform::DateCheckEdit::changed, this, &TFrmEnterMan::RefreshList);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmEnterMan::ComboBox1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmEnterMan::RefreshList);
}

void TFrmEnterMan::FormShow()
{
    // Signals are blocked while the defaults are set, so the four setters do not each trigger
    // RefreshList; the edits are unblocked before the base FormShow runs.
    for (platform::DateCheckEdit *d : {dtpFromDate, dtpToDate})
        d->blockSignals(true);
    dtpFromDate->setDate(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    dtpToDate->setDate(QDate::currentDate());
    dtpFromDate->setChecked(true);
    dtpToDate->setChecked(true);
    for (platform::DateCheckEdit *d : {dtpFromDate, dtpToDate})
        d->blockSignals(false);
    TListScreen::FormShow();
    setStatusText(3, QString()); // no vendor caption on these screens
    // Only the sort marker is set on the code column; the rows themselves come ordered by date and
    // then code.
    DBGridEh1->column(0).marker = platform::GridColumn::Ascending;
    DBGridEh1->applyColumn(0);
}

void TFrmEnterMan::ComboBox1Change()
{
    Edit1->clear();
    ComboBox2->clear();
    // Item and type are chosen from a list, while the other fields are typed. Switching the field
    // clears both inputs so old text cannot filter the new field.
    const bool list = ComboBox1->currentIndex() == ByItem || ComboBox1->currentIndex() == ByType;
    Edit1->setVisible(!list);
    ComboBox2->setVisible(list);
    // The names and types used before by entries of this kind.
    if (ComboBox1->currentIndex() == ByItem)
        m_dm.FillComboBox(QStringLiteral("select distinct F_itemName from wg_EnterOut where F_itemName <> '' and COALESCE(F_operFlag,0) = :k"),
                          ComboBox2, {{QStringLiteral("k"), int(m_kind)}});
    else if (ComboBox1->currentIndex() == ByType)
        m_dm.FillComboBox(QStringLiteral("select distinct F_type from wg_EnterOut where F_type <> '' and COALESCE(F_operFlag,0) = :k"),
                          ComboBox2, {{QStringLiteral("k"), int(m_kind)}});
    ComboBox2->setEditText(QString());
}

void TFrmEnterMan::RefreshList()
{
    ListFilter f(QStringLiteral("select * from wg_EnterOut where 1=1"));
    // A null F_OperFlag is compared as 0.
    f.raw(QStringLiteral("COALESCE(F_OperFlag,0) = :kind"), {{QStringLiteral("kind"), int(m_kind)}});
    f.dateRange(QStringLiteral("F_makeDate"), dtpFromDate, dtpToDate);
    const QString text = Edit1->text().trimmed();
    const QString choice = ComboBox2->currentText().trimmed();
    switch (ComboBox1->currentIndex()) {
    // Code, name, person in charge and memo match anywhere in the field; item and type match as a
    // prefix of the chosen text.
    case ByCode: f.like(QStringLiteral("F_Code"), text, ListFilter::Contains); break;
    case ByName: f.like(QStringLiteral("F_Name"), text, ListFilter::Contains); break;
    case ByItem: f.like(QStringLiteral("F_ItemName"), choice, ListFilter::Prefix); break;
    case ByType: f.like(QStringLiteral("F_Type"), choice, ListFilter::Prefix); break;
    case ByMaker: f.like(QStringLiteral("F_Maker"), text, ListFilter::Contains); break;
    case ByMem: f.like(QStringLiteral("F_Mem"), text, ListFilter::Contains); break;
    default: break;
    }
    // Ordered by make date, then employee code.
    if (!QryTable->open(f.statement(QStringLiteral("F_makeDate, F_code")), f.params()))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    // The record count in status slot 1 is refreshed after every query, and also after an add or a
    // delete.
    setStatusText(1, QStringLiteral("记录数：") + QString::number(QryTable->rowCount()));
}

void TFrmEnterMan::tbNewClick()
{
    // m_kind becomes the dialog's kind and is compared with F_OperFlag. The Deduction value must
    // therefore be negative for the dialog to use deduction wording and the deduction category.
    TFrmEnterEdit dlg(m_dm, TEditDialog::NewMode, m_kind, QryTable, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
    // The count is refreshed because new-mode saves reopen QryTable.
    setStatusText(1, QStringLiteral("记录数：") + QString::number(QryTable->rowCount()));
}

void TFrmEnterMan::tbEditClick()
{
    if (QryTable->isEmpty())
        return;
    TFrmEnterEdit dlg(m_dm, TEditDialog::EditMode, m_kind, QryTable, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
}

void TFrmEnterMan::tbDelClick()
{
    if (QryTable->isEmpty())
        return;
    if (m_dm.ShowMsg(QStringLiteral("真的要删除当前员工\"") + QryTable->text(QStringLiteral("F_Name")) + QStringLiteral("\"的项目记录吗？"),
                     MsgQuestion)
        != MsgOk)
        return;
    // The current row is deleted by its id. Only on success is the list reopened and the count
    // updated.
    if (m_dm.DeleteRecord(QStringLiteral("wg_EnterOut"), QryTable->id())) {
        QryTable->reopen(true);
        setStatusText(1, QStringLiteral("记录数：") + QString::number(QryTable->rowCount()));
    }
}

QString TFrmEnterMan::memoDate() const
{
    // The report's period text is built from the two checkable date edits.
    return PeriodText(dtpFromDate, dtpToDate, QString());
}

QString TFrmEnterMan::templateName(bool list) const
{
    // For example, the deductions list report is "frEnterOutMan1" and its voucher is
    // "frEnterOutMan".
    return (m_kind == Deduction ? QStringLiteral("frEnterOutMan") : QStringLiteral("frEnterInMan")) + (list ? QStringLiteral("1") : QString());
}

void TFrmEnterMan::tbPrintClick()
{
    // The callback answers only the variable memoDate, matched in any letter case, and returns
    // false for every other name.
    ShowReport(m_dm, templateName(false), QryTable, [this](const QString &n, QVariant *v) {
        if (n.compare(QLatin1String("memoDate"), Qt::CaseInsensitive) != 0)
            return false;
        *v = memoDate();
        return true;
    });
}

void TFrmEnterMan::PrintList()
{
    ShowReport(m_dm, templateName(true), QryTable, [this](const QString &n, QVariant *v) {
        if (n.compare(QLatin1String("memoDate"), Qt::CaseInsensitive) != 0)
            return false;
        *v = memoDate();
        return true;
    });
}

void TFrmEnterMan::tbsetClick()
{
    DesignReport(m_dm, templateName(false), QryTable, [this](const QString &n, QVariant *v) {
        if (n.compare(QLatin1String("memoDate"), Qt::CaseInsensitive) != 0)
            return false;
        *v = memoDate();
        return true;
    });
}

void TFrmEnterMan::DesignList()
{
    DesignReport(m_dm, templateName(true), QryTable, [this](const QString &n, QVariant *v) {
        if (n.compare(QLatin1String("memoDate"), Qt::CaseInsensitive) != 0)
            return false;
        *v = memoDate();
        return true;
    });
}

void TFrmEnterMan::tbExportClick()
{
    // The export title follows the kind: 应扣 for deductions, 应发 for payables.
    ExportGrid(m_dm, DBGridEh1, m_kind == Deduction ? QStringLiteral("员工应扣项目统计列表") : QStringLiteral("员工应发项目统计列表"), 1);
}
