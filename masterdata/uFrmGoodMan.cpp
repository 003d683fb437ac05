/*
 * Runs the product process screen: a list of distinct product names (QryTable) beside an editable
 * grid of the chosen product's processes (QryDetail), both read from wg_WorkingProduct.
 * RefreshList turns the filter bar into a where-clause suffix and parameters kept in m_conditions
 * and m_params. The same suffix then limits the product list, the process grid each time the
 * current product changes, and the print data. Adding and changing go through TfrmGoodEdit, which
 * calls Reload after a save to reopen both lists and locate the product and process. Two extra
 * buttons open the process copy and process helper dialogs.
 */
#include "masterdata/uFrmGoodMan.h"

#include "core/DataDm.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "core/ReportServices.h"
#include "masterdata/uDlgCopyGongXu.h"
#include "masterdata/uDlgGongXuXz.h"
#include "masterdata/uFrmGoodEdit.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

TFrmGoodMan::TFrmGoodMan(TdmData &dm, QWidget *parent)
    : TListScreen(dm, parent)
{
    setWindowTitle(QStringLiteral("产品工序定义"));
    addToolButtons({QStringLiteral("tbNew"), QStringLiteral("tbEdit"), QStringLiteral("tbDel"), QStringLiteral("tbFirst"),
                    QStringLiteral("tbPrior"), QStringLiteral("tbNext"), QStringLiteral("tbLast"), QStringLiteral("tbSave"),
                    QStringLiteral("tbCancel"), QStringLiteral("tbQuery"), QStringLiteral("tbPrint"),
                    QStringLiteral("tbset"), QStringLiteral("tbExit")});
    button(QStringLiteral("tbSave"))->setEnabled(false);
    button(QStringLiteral("tbCancel"))->setEnabled(false);
    setButtonVisible(QStringLiteral("tbQuery"), false);
    setEnterMovesGridColumn(true);

    ComboBox1 = new QComboBox(filterPanel);
    ComboBox1->addItems({QStringLiteral("工序编号"), QStringLiteral("工序名称"), QStringLiteral("产品名称"),
                         QStringLiteral("类型"), QStringLiteral("规格"), QStringLiteral("工价")});
    // With no search kind chosen, conditions adds only the stopped-use filter, and Edit1 is the
    // input shown.
    ComboBox1->setCurrentIndex(-1);
    Edit1 = new QLineEdit(filterPanel);
    ComboBox2 = new QComboBox(filterPanel);
    // ComboBox2 is editable, so product, type and spec can be matched by a typed prefix as well as
    // picked from the list.
    ComboBox2->setEditable(true);
    ComboBox2->hide();
    cePrice = new platform::CurrencyEdit(filterPanel);
    cePrice->setDisplayFormat(QStringLiteral("￥,0.00##;-￥,0.00##"));
    cePrice->hide();
    // The three alternative inputs share one minimum width, so swapping between them keeps the bar
    // about the same size.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(ComboBox2), static_cast<QWidget *>(cePrice)})
        w->setMinimumWidth(140);
    SpeedButton1 = new QPushButton(QStringLiteral("查询"), filterPanel);
    SpeedButton1->setAutoDefault(false);
    CheckBox2 = new QCheckBox(QStringLiteral("包含已停用"), filterPanel);
    auto *h = new QHBoxLayout(filterPanel);
    h->setContentsMargins(8, 6, 8, 6);
    h->addWidget(new QLabel(QStringLiteral("查询类型："), filterPanel));
    h->addWidget(ComboBox1);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("查询内容："), filterPanel));
    h->addWidget(Edit1);
    h->addWidget(ComboBox2);
    h->addWidget(cePrice);
    h->addWidget(SpeedButton1);
    h->addSpacing(12);
    h->addWidget(CheckBox2);
    h->addStretch();

    // The left grid shows only the product name, since QryTable holds distinct names rather than
    // process rows.
    DBGridEh1->setColumns(platform::GridColumns({{"f_goodname", "产品名称", 127}}));

    // QryDetail belongs to this screen and is the data set that TfrmGoodEdit reads and navigates.
    QryDetail = new platform::DataSet(dm.db(), this);
    QryDetail->setBaseTable(QStringLiteral("wg_WorkingProduct"));
    DBGridEh2 = new platform::DBGrid(this);
    DBGridEh2->setDataSet(QryDetail);
    auto cols = platform::GridColumns({{"F_gxCode", "工序编号", 65}, {"F_Name", "工序名称", 80}, {"F_spec", "规格", 67},
                         {"F_type", "类型", 69}, {"F_unit", "单位", 49}, {"F_Price", "工价", 80}, {"F_Mem", "备注", 103}});
    // Column 5 is the price, shown in money format with a footer sum. Column 0's footer carries
    // the 合计 label.
    cols[5].displayFormat = QStringLiteral("￥,0.00##;-￥,0.00##");
    cols[5].alignment = 2;
    cols[5].footerType = platform::GridColumn::Sum;
    cols[0].footerType = platform::GridColumn::StaticText;
    cols[0].footerValue = QStringLiteral("合计");
    cols[0].background = QColor(0, 255, 255); // the process code stands out in aqua
    DBGridEh2->setColumns(cols);
    // The process grid is writable, so rows can also be changed in place.
    DBGridEh2->setReadOnly(false);
    DBGridEh2->setFooterVisible(true);

    // The two grids side by side in place of the single list grid.
    auto *split = new QSplitter(this);
    // The splitter takes DBGridEh1's place in the body layout before the grid is moved into it, so
    // the grid keeps its position in the layout.
    bodyLayout()->replaceWidget(DBGridEh1, split);
    split->addWidget(DBGridEh1);
    split->addWidget(DBGridEh2);
    // Extra width goes to the process grid; the product list starts at 170 pixels.
    split->setStretchFactor(1, 1);
    split->setSizes({170, 600});
    Button1 = new QPushButton(QStringLiteral("工序复制"), this);
    Button2 = new QPushButton(QStringLiteral("工序辅助"), this);
    for (QPushButton *b : {Button1, Button2})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 4);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    bottom->addStretch();
    // The extra buttons are inserted directly below the splitter.
    bodyLayout()->insertLayout(bodyLayout()->indexOf(split) + 1, bottom);

    // A changed process code re-forms the full key: code followed by product.
    QryDetail->onFieldChange(QStringLiteral("F_gxCode"), [](platform::DataSet &ds, const QString &) {
        ds.setValue(QStringLiteral("F_Code"), ds.text(QStringLiteral("F_gxCode")).trimmed()
                                                  + ds.text(QStringLiteral("F_GoodName")).trimmed());
    });
    // A failed post from the grid shows the duplicate code message; the handler ignores the text
    // that comes with the signal.
    connect(QryDetail, &platform::DataSet::postFailed, this, [this](const QString &) {
        m_dm.ShowMsg(QStringLiteral("工序编码重复，请重新输入！"), MsgInfo);
    });
    // Moving to another product reopens the process grid for that product.
    connect(QryTable, &platform::DataSet::currentChanged, this, [this] { OpenProcesses(); });
    connect(DBGridEh2, &platform::DBGrid::doubleClicked, this, [this] { tbEditClick(); });
    // Clicking a column title sorts the process grid by that column.
    connect(DBGridEh2, &platform::DBGrid::titleClicked, DBGridEh2, &platform::DBGrid::sortByTitle);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmGoodMan::ComboBox1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmGoodMan::RefreshList);
    connect(CheckBox2, &QCheckBox::clicked, this, &TFrmGoodMan::RefreshList);
    connect(Button1, &QPushButton::clicked, this, &TFrmGoodMan::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmGoodMan::Button2Click);
}

void TFrmGoodMan::FormShow()
{
    ComboBox2->clear();
    TListScreen::FormShow();
    // Status panel 3 shows VendorCaption followed by padding spaces.
    setStatusText(3, QStringLiteral("制作：") + VendorCaption + QStringLiteral("       "));
}

void TFrmGoodMan::ComboBox1Change()
{
    const int kind = ComboBox1->currentIndex();
    // Edit1 is also shown for index -1, so the bar always has an input visible.
    Edit1->setVisible(kind == ByCode || kind == ByName || kind < 0);
    ComboBox2->setVisible(kind == ByProduct || kind == ByType || kind == BySpec);
    cePrice->setVisible(kind == ByPrice);
    // The typed text is kept across a change of kind: it is saved before the list is refilled and
    // put back afterwards.
    const QString typed = ComboBox2->currentText();
    if (kind == ByProduct)
        m_dm.FillComboBox(QStringLiteral("Select Distinct F_goodname From wg_WorkingProduct Where COALESCE(F_goodname,'')<>'' "
                                         "order by F_goodName"),
                          ComboBox2);
    else if (kind == ByType)
        m_dm.FillComboBox(QStringLiteral("Select Distinct F_type From wg_WorkingProduct Where COALESCE(F_type,'')<>'' "), ComboBox2);
    else if (kind == BySpec)
        m_dm.FillComboBox(QStringLiteral("Select Distinct F_spec From wg_WorkingProduct Where COALESCE(F_spec,'')<>'' "), ComboBox2);
    ComboBox2->setEditText(typed);
}

// Builds a string of and-clauses plus the :v parameter, to be appended after an existing where
// clause. Code, product, type and spec match a prefix, while name matches anywhere; for example,
// typing AB gives AB% for code and %AB% for name. Dialect::escapeLike escapes the typed text for
// the backslash escape character the clauses declare.
QString TFrmGoodMan::conditions(SqlParams *params) const
{
    QString c;
    switch (ComboBox1->currentIndex()) {
    case ByCode:
        // COALESCE makes a null column compare as an empty string, so with an empty input the
        // pattern % still matches rows whose value is null.
        c += QStringLiteral(" and COALESCE(F_gxCode,'') like :v escape '\\'");
        params->insert(QStringLiteral("v"), Dialect::escapeLike(Edit1->text()) + QLatin1Char('%'));
        break;
    case ByName:
        c += QStringLiteral(" and COALESCE(F_Name,'') like :v escape '\\'");
        params->insert(QStringLiteral("v"), QLatin1Char('%') + Dialect::escapeLike(Edit1->text()) + QLatin1Char('%'));
        break;
    case ByProduct:
        c += QStringLiteral(" and COALESCE(F_goodname,'') like :v escape '\\'");
        params->insert(QStringLiteral("v"), Dialect::escapeLike(ComboBox2->currentText()) + QLatin1Char('%'));
        break;
    case ByType:
        c += QStringLiteral(" and COALESCE(F_type,'') like :v escape '\\'");
        params->insert(QStringLiteral("v"), Dialect::escapeLike(ComboBox2->currentText()) + QLatin1Char('%'));
        break;
    case BySpec:
        c += QStringLiteral(" and COALESCE(F_spec,'') like :v escape '\\'");
        params->insert(QStringLiteral("v"), Dialect::escapeLike(ComboBox2->currentText()) + QLatin1Char('%'));
        break;
    case ByPrice:
        // The price must equal the edit's value exactly; a null price counts as 0.
        c += QStringLiteral(" and COALESCE(F_Price,0) = :v");
        params->insert(QStringLiteral("v"), cePrice->value().toDouble());
        break;
    default:
        break;
    }
    // Unless 包含已停用 is ticked, processes with F_useFlag set are left out.
    if (!CheckBox2->isChecked())
        c += QStringLiteral(" and COALESCE(F_useFlag,0) = 0");
    return c;
}

void TFrmGoodMan::RefreshList()
{
    // The clause and parameters are kept in members because OpenProcesses and tbPrintClick reuse
    // them after this call.
    m_params.clear();
    m_conditions = conditions(&m_params);
    // Only products with at least one process that matches the filter appear, and blank product
    // names are left out.
    const QString sql = QStringLiteral("select distinct F_goodname from wg_WorkingProduct where (COALESCE(F_goodName,'') <> '') ")
        + m_conditions + QStringLiteral(" order by F_goodname ");
    if (!QryTable->open(sql, m_params))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    // The process grid is reopened here as well, so it follows the new filter.
    OpenProcesses();
}

void TFrmGoodMan::OpenProcesses()
{
    // This works on a copy of the filter parameters with :good added, so m_params itself never
    // carries the product.
    SqlParams p = m_params;
    p.insert(QStringLiteral("good"), QryTable->text(QStringLiteral("F_goodname")));
    // The same filter applies to processes, so the grid shows only the chosen product's processes
    // that match it.
    if (!QryDetail->open(QStringLiteral("select * from wg_WorkingProduct where (1=1) ") + m_conditions
                             + QStringLiteral(" and F_goodname = :good order by F_code"),
                         p))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    // Panel 2 counts the processes of the chosen product.
    showRecordCount(QryDetail->rowCount());
}

void TFrmGoodMan::Reload(const QString &product, const QString &fullKey)
{
    // The product list is reopened, moved to the given product, and its processes reopened before
    // one of them is located.
    QryTable->reopen(false);
    QryTable->Locate(QStringLiteral("F_goodname"), product);
    OpenProcesses();
    // An empty key, as after a delete, leaves the process grid on whichever row opening made
    // current.
    if (!fullKey.isEmpty())
        QryDetail->Locate(QStringLiteral("F_code"), fullKey);
}

void TFrmGoodMan::tbNewClick()
{
    TfrmGoodEdit dlg(m_dm, TEditDialog::NewMode, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
}

void TFrmGoodMan::tbEditClick()
{
    // Changing needs a current process; when there is none, nothing happens.
    if (QryDetail->isEmpty())
        return;
    TfrmGoodEdit dlg(m_dm, TEditDialog::EditMode, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
}

void TFrmGoodMan::tbDelClick()
{
    if (QryDetail->isEmpty())
        return;
    // The product is read before the delete so that the list can return to it afterwards.
    const QString product = QryDetail->text(QStringLiteral("F_GoodName"));
    // Only the current process row is deleted, by F_ID. Once a product has no processes left, it
    // drops out of the reopened product list.
    const QString text = QStringLiteral("删除当前产品，将同时删除当前产品\"") + product + QStringLiteral("\"下的工序\"")
        + QryDetail->text(QStringLiteral("F_Name")) + QStringLiteral("\"吗？");
    if (m_dm.ShowMsg(text, MsgQuestion) == MsgCancel)
        return;
    TransactionGuard tx(m_dm.db());
    // The delete runs only inside a started transaction, and ok needs both the delete and the
    // commit to succeed.
    const bool ok = tx.active()
        && m_dm.ExecStatement(QStringLiteral("delete from wg_WorkingProduct where F_ID = :id"),
                              {{QStringLiteral("id"), QryDetail->id()}})
        && tx.commit();
    if (!ok) {
        m_dm.ShowMsg(QStringLiteral("操作失败，请检查数据连接..."), MsgError);
        return;
    }
    Reload(product);
}

void TFrmGoodMan::tbPrintClick()
{
    if (QryTable->isEmpty())
        return;
    // The report lists every listed product with all of its listed processes.
    platform::DataSet all(m_dm.db());
    all.open(QStringLiteral("select * from wg_WorkingProduct where (1=1) ") + m_conditions
                 + QStringLiteral(" and COALESCE(F_goodName,'') <> '' order by F_goodname, F_code"),
             m_params);
    ShowReport(m_dm, QStringLiteral("frGongXuLeiBiao"), QryTable, {}, &all);
}

void TFrmGoodMan::tbsetClick()
{
    if (QryTable->isEmpty())
        return;
    // The designer gets the current product's processes as its detail data.
    DesignReport(m_dm, QStringLiteral("frGongXuLeiBiao"), QryTable, {}, QryDetail);
}

void TFrmGoodMan::Button1Click()
{
    TDlgCopyGongXu dlg(m_dm, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
}

void TFrmGoodMan::Button2Click()
{
    TDlgGongXuXz dlg(m_dm, this);
    PlaceForm(&dlg, 1, parentWidget());
    m_dm.prompter().showModal(&dlg);
}
