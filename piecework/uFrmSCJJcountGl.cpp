/*
 * Shows piecework records from the ShengChanREC view, filtered by production date and by one
 * search type with its text. RefreshList builds that query through ListFilter and opens it in
 * QryTable, and the grid shows it with a footer. New and edit open TFrmSCJJcountEdit on the same
 * QryTable, and the dialog updates the list itself. Delete removes a row from wg_ShengChanRec. The
 * refresh button re-prices the listed records from the current process prices instead of
 * reloading. Print and design pass the chosen period to the report as memoDate.
 */
#include "piecework/uFrmSCJJcountGl.h"

#include "core/DataDm.h"
#include "core/GridServices.h"
#include "core/ListFilter.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "core/ReportServices.h"
#include "piecework/uFrmSCJJcountEdit.h"
#include "platform/data/Money.h"
#include "platform/widgets/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

TFrmSCJJcountGl::TFrmSCJJcountGl(TdmData &dm, QWidget *parent)
    : TListScreen(dm, parent)
{
    setWindowTitle(QStringLiteral("员工生产计件管理"));
    setLayoutKey(QStringLiteral("shengchancountgl"));
    addToolButtons({QStringLiteral("tbNew"), QStringLiteral("tbEdit"), QStringLiteral("tbDel"), QStringLiteral("tbFirst"),
                    QStringLiteral("tbPrior"), QStringLiteral("tbNext"), QStringLiteral("tbLast"),
                    QStringLiteral("tbQuery"), QStringLiteral("tbRefresh"), QStringLiteral("tbPrint"),
                    QStringLiteral("tbset"), QStringLiteral("tbExport"), QStringLiteral("tbExit")});
    // The query tool button is hidden; searching is done with the button in the filter panel.
    setButtonVisible(QStringLiteral("tbQuery"), false);
    button(QStringLiteral("tbExport"))->setText(QStringLiteral("输出"));
    QryTable->setBaseTable(QStringLiteral("wg_ShengChanRec"));
    DBGridEh1->setFooterVisible(true);

    dtpFromDate = new platform::DateCheckEdit(filterPanel);
    dtpToDate = new platform::DateCheckEdit(filterPanel);
    ComboBox1 = new QComboBox(filterPanel);
    ComboBox1->addItems({QStringLiteral("生产单号"), QStringLiteral("员工姓名"), QStringLiteral("班    组"),
                         QStringLiteral("工序名称"), QStringLiteral("产品名称"), QStringLiteral("类    型"),
                         QStringLiteral("规    格")});
    // No search type is chosen at the start, so RefreshList falls to its default case and filters
    // by date only.
    ComboBox1->setCurrentIndex(-1);
    Edit1 = new QLineEdit(filterPanel);
    // The editable drop-down stays hidden until ComboBox1Change shows it, in place of Edit1, for
    // the search types that have fixed lists of values.
    ComboBox2 = new QComboBox(filterPanel);
    ComboBox2->setEditable(true);
    ComboBox2->hide();
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(ComboBox2)})
        w->setMinimumWidth(120);
    SpeedButton1 = new QPushButton(QStringLiteral("查询"), filterPanel);
    SpeedButton1->setAutoDefault(false);
    auto *h = new QHBoxLayout(filterPanel);
    h->setContentsMargins(8, 6, 8, 6);
    h->addWidget(new QLabel(QStringLiteral("生产日期：自"), filterPanel));
    h->addWidget(dtpFromDate);
    h->addWidget(new QLabel(QStringLiteral("至"), filterPanel));
    h->addWidget(dtpToDate);
    h->addSpacing(8);
    h->addWidget(new QLabel(QStringLiteral("查询类型："), filterPanel));
    h->addWidget(ComboBox1);
    h->addWidget(new QLabel(QStringLiteral("查询内容："), filterPanel));
    h->addWidget(Edit1);
    h->addWidget(ComboBox2);
    h->addWidget(SpeedButton1);
    h->addStretch();

    QList<platform::GridColumn> cols = platform::GridColumns({
             {"F_DateTime", "生产日期", 73}, {"F_ShengChanCode", "生产单号", 102}, {"F_EmpCode", "员工编号", 59},
             {"F_EmpName", "员工姓名", 64}, {"F_Dept", "班组", 82}, {"F_gxCode", "工序编号", 67}, {"F_Name", "工序名称", 71},
             {"F_goodName", "产品名称", 73}, {"F_type", "产品类型", 97}, {"F_spec", "产品规格", 95}, {"F_unit", "单位", 69},
             {"F_Amount", "数量", 60}, {"F_Price", "计件单价", 78}, {"F_TotalPrice", "计件金额", 78},
             {"F_EditDate", "制单日期", 78}, {"F_Mem", "备注信息", 177}});
    DBGridEh1->setColumns(cols);

    // Changing a date refreshes the list at once; a text search waits for the search button.
    connect(dtpFromDate, &platform::DateCheckEdit::changed, this, &TFrmSCJJcountGl::RefreshList);
    connect(dtpToDate, &platform::DateCheckEdit::changed, this, &TFrmSCJJcountGl::RefreshList);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmSCJJcountGl::ComboBox1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmSCJJcountGl::RefreshList);
}

// Both dates are set to today and checked with their signals blocked, so these four changes do not
// each trigger RefreshList before the base FormShow runs.
void TFrmSCJJcountGl::FormShow()
{
    for (platform::DateCheckEdit *d : {dtpFromDate, dtpToDate}) {
        d->blockSignals(true);
        d->setDate(QDate::currentDate());
        d->setChecked(true);
        d->blockSignals(false);
    }
    TListScreen::FormShow();
}

// Department, product, type and spec use the drop-down, filled with distinct values from the
// tables; the other types, and no choice at all, use the text field. Both inputs are emptied, and
// the edit text is blanked after filling so no value is preselected.
void TFrmSCJJcountGl::ComboBox1Change()
{
    Edit1->clear();
    ComboBox2->clear();
    const int kind = ComboBox1->currentIndex();
    const bool list = kind == ByDept || kind == ByProduct || kind == ByType || kind == BySpec;
    Edit1->setVisible(!list);
    ComboBox2->setVisible(list);
    if (kind == ByDept)
        m_dm.FillComboBox(QStringLiteral("select distinct F_dept from t_employee where f_dept <> '' "), ComboBox2);
    else if (kind == ByProduct)
        m_dm.FillComboBox(QStringLiteral("select distinct f_goodname from wg_WorkingProduct order by F_goodName"), ComboBox2);
    else if (kind == ByType)
        m_dm.FillComboBox(QStringLiteral("select distinct f_type from wg_WorkingProduct "), ComboBox2);
    else if (kind == BySpec)
        m_dm.FillComboBox(QStringLiteral("select distinct f_spec from wg_WorkingProduct "), ComboBox2);
    ComboBox2->setEditText(QString());
}

// The date range is always applied, plus at most one LIKE condition. The order code, department,
// type and spec match from the start of the value; the employee name, process name and product
// name match anywhere in it. Rows are sorted by date and then employee code.
void TFrmSCJJcountGl::RefreshList()
{
    ListFilter f(QStringLiteral("select * from ShengChanREC where 1=1"));
    f.dateRange(QStringLiteral("F_datetime"), dtpFromDate, dtpToDate);
    const QString text = Edit1->text().trimmed();
    const QString choice = ComboBox2->currentText().trimmed();
    switch (ComboBox1->currentIndex()) {
    case ByOrder: f.like(QStringLiteral("F_ShengChanCode"), text, ListFilter::Prefix); break;
    case ByEmpName: f.like(QStringLiteral("F_empname"), text, ListFilter::Contains); break;
    case ByDept: f.like(QStringLiteral("F_dept"), choice, ListFilter::Prefix); break;
    case ByProcess: f.like(QStringLiteral("F_name"), text, ListFilter::Contains); break;
    case ByProduct: f.like(QStringLiteral("F_goodname"), choice, ListFilter::Contains); break;
    case ByType: f.like(QStringLiteral("F_type"), choice, ListFilter::Prefix); break;
    case BySpec: f.like(QStringLiteral("F_spec"), choice, ListFilter::Prefix); break;
    default: break;
    }
    if (!QryTable->open(f.statement(QStringLiteral("F_datetime, F_EmpCode")), f.params()))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    showRecordCount(-1, QStringLiteral("计件记录："));
}

// The dialog writes the new records itself and may append them to QryTable, so only the count
// needs refreshing afterwards.
void TFrmSCJJcountGl::tbNewClick()
{
    TFrmSCJJcountEdit dlg(m_dm, TEditDialog::NewMode, QryTable, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
    showRecordCount(-1, QStringLiteral("计件记录："));
}

// An edit does not change the number of rows, so the count is left as it is.
void TFrmSCJJcountGl::tbEditClick()
{
    if (QryTable->isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("此表为空，没有记录需要修改！"), MsgError);
        return;
    }
    TFrmSCJJcountEdit dlg(m_dm, TEditDialog::EditMode, QryTable, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
}

void TFrmSCJJcountGl::tbDelClick()
{
    if (QryTable->isEmpty())
        return;
    // The confirmation names the employee and the process, so the user can check the right row is
    // selected; cancelling leaves everything as it is.
    const QString text = QStringLiteral("真的要删除员工\"") + QryTable->text(QStringLiteral("F_empName"))
        + QStringLiteral("\"的当前计件记录\"") + QryTable->text(QStringLiteral("F_Name")) + QStringLiteral("\"吗？");
    if (m_dm.ShowMsg(text, MsgQuestion) == MsgCancel)
        return;
    if (m_dm.DeleteRecord(QStringLiteral("wg_ShengChanRec"), QryTable->id())) {
        QryTable->reopen(true);
        showRecordCount(-1, QStringLiteral("计件记录："));
    }
}

// Re-prices every listed record whose price differs from its process's current price, in both the
// database and the loaded rows. Example: a row with price 0.50 and quantity 200, whose process now
// costs 0.60, gets price 0.60 and total 120.00.
void TFrmSCJJcountGl::tbRefreshClick()
{
    if (QryTable->isEmpty())
        return;
    // Current prices by product and process code, read once.
    QHash<QString, QVariant> prices;
    {
        QSqlQuery q(m_dm.db());
        q.setForwardOnly(true);
        if (!m_dm.OpenQuery(q, QStringLiteral("select COALESCE(F_goodName,''), COALESCE(F_gxCode,''), F_price from wg_WorkingProduct")))
            return;
        while (q.next())
            prices.insert(q.value(0).toString().toLower() + QChar(1) + q.value(1).toString().toLower(), q.value(2));
    }
    const int good = QryTable->fieldIndex(QStringLiteral("F_goodName"));
    const int gx = QryTable->fieldIndex(QStringLiteral("F_gxCode"));
    const int price = QryTable->fieldIndex(QStringLiteral("F_price"));
    const int amount = QryTable->fieldIndex(QStringLiteral("F_amount"));
    const int total = QryTable->fieldIndex(QStringLiteral("F_totalprice"));
    QSqlQuery update(m_dm.db());
    update.prepare(QStringLiteral("update wg_ShengChanRec set F_price = :price, F_totalprice = :total where F_ID = :id"));
    // One transaction: all listed records are re-priced, or none.
    TransactionGuard tx(m_dm.db());
    for (int r = 0; r < QryTable->rowCount(); ++r) {
        const QString key = QryTable->value(r, good).toString().toLower() + QChar(1) + QryTable->value(r, gx).toString().toLower();
        const auto it = prices.constFind(key);
        // A record whose process is gone keeps its price and amount.
        if (it == prices.constEnd() || it->isNull())
            continue;
        const Money now = Money::fromVariant(*it);
        // A row whose stored price already equals the current one is skipped.
        if (now == Money::fromVariant(QryTable->value(r, price)))
            continue;
        const Money qty = Money::fromVariant(QryTable->value(r, amount));
        const double newTotal = Money::product(now, qty).toDouble();
        update.bindValue(QStringLiteral(":price"), now.toDouble());
        update.bindValue(QStringLiteral(":total"), newTotal);
        update.bindValue(QStringLiteral(":id"), QryTable->value(r, QryTable->fieldIndex(QStringLiteral("F_ID"))));
        // Processing stops at the first failed update, before the commit.
        if (!update.exec()) {
            m_dm.ShowMsg(TdmData::kOpFailed, MsgError);
            return;
        }
        // The loaded rows are patched directly, so the grid shows the new values without reopening
        // the query.
        QryTable->setLoadedValue(r, price, now.toDouble());
        QryTable->setLoadedValue(r, total, newTotal);
    }
    if (!tx.commit())
        m_dm.ShowMsg(TdmData::kOpFailed, MsgError);
    // The list moves to its last row in every case, whether or not the commit succeeded.
    QryTable->Last();
}

QString TFrmSCJJcountGl::memoDate() const
{
    // This is the period shown on the report, built from the two date filters.
    return PeriodText(dtpFromDate, dtpToDate, QStringLiteral("统计"));
}

void TFrmSCJJcountGl::tbPrintClick()
{
    // The callback answers only the report variable memoDate, matched without regard to case, and
    // returns false for any other name.
    ShowReport(m_dm, QStringLiteral("frSCJJcountGL"), QryTable, [this](const QString &name, QVariant *v) {
        if (name.compare(QLatin1String("memoDate"), Qt::CaseInsensitive) != 0)
            return false;
        *v = memoDate();
        return true;
    });
}

void TFrmSCJJcountGl::tbsetClick()
{
    // The report designer gets the same memoDate callback as printing, so the variable also works
    // while a layout is being designed.
    DesignReport(m_dm, QStringLiteral("frSCJJcountGL"), QryTable, [this](const QString &name, QVariant *v) {
        if (name.compare(QLatin1String("memoDate"), Qt::CaseInsensitive) != 0)
            return false;
        *v = memoDate();
        return true;
    });
}

void TFrmSCJJcountGl::tbExportClick()
{
    // The export is titled with the list's name and passes option 1 to ExportGrid.
    ExportGrid(m_dm, DBGridEh1, QStringLiteral("员工生产计件管理列表"), 1);
}
