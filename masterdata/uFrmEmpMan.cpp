/*
 * Runs the employee register: a filter bar above a grid backed by t_employee, with tool buttons to
 * add, change, delete, print and design the report. The constructor builds the filter bar and
 * wires ComboBox1, SpeedButton1 and CheckBox2. ComboBox1Change swaps the free-text box for the
 * pick list when needed. RefreshList reads both inputs, builds a parameterised query with
 * ListFilter and reopens QryTable. The add and change buttons open TfrmEmpEdit modally and hand it
 * QryTable, the same data set the grid shows.
 */
#include "masterdata/uFrmEmpMan.h"

#include "core/DataDm.h"
#include "core/GridServices.h"
#include "core/ListFilter.h"
#include "core/PubUnit.h"
#include "core/ReportServices.h"
#include "masterdata/uFrmEmpEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TfrmEmpMan::TfrmEmpMan(TdmData &dm, QWidget *parent)
    : TListScreen(dm, parent)
{
    setWindowTitle(QStringLiteral("员工资料管理"));
    setLayoutKey(QStringLiteral("empman"));
    // tbQuery is in the set but is hidden right after; searching goes through SpeedButton1 on the
    // filter bar instead.
    addToolButtons({QStringLiteral("tbNew"), QStringLiteral("tbEdit"), QStringLiteral("tbDel"), QStringLiteral("tbFirst"),
                    QStringLiteral("tbPrior"), QStringLiteral("tbNext"), QStringLiteral("tbLast"),
                    QStringLiteral("tbQuery"), QStringLiteral("tbPrint"), QStringLiteral("tbset"),
                    QStringLiteral("tbExit")});
    setButtonVisible(QStringLiteral("tbQuery"), false);

    ComboBox1 = new QComboBox(filterPanel);
    ComboBox1->addItems({QStringLiteral("编    号"), QStringLiteral("姓    名"), QStringLiteral("性    别"),
                         QStringLiteral("部    门"), QStringLiteral("职    务")});
    // No search kind is selected at first, so RefreshList falls to its default case and filters
    // only on the CheckBox2 state.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setMinimumWidth(90);
    Edit1 = new QLineEdit(filterPanel);
    Edit1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(filterPanel);
    ComboBox2->setMinimumWidth(140);
    // ComboBox2 starts hidden; ComboBox1Change shows it in place of Edit1 for the kinds that pick
    // from a list.
    ComboBox2->hide();
    SpeedButton1 = new QPushButton(QStringLiteral("查询"), filterPanel);
    SpeedButton1->setAutoDefault(false);
    CheckBox2 = new QCheckBox(QStringLiteral("包含已离职"), filterPanel);
    auto *h = new QHBoxLayout(filterPanel);
    h->setContentsMargins(8, 6, 8, 6);
    h->addWidget(new QLabel(QStringLiteral("查询类型："), filterPanel));
    h->addWidget(ComboBox1);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("查询内容："), filterPanel));
    h->addWidget(Edit1);
    h->addWidget(ComboBox2);
    h->addWidget(SpeedButton1);
    h->addSpacing(12);
    h->addWidget(CheckBox2);
    h->addStretch();

    // The designed columns, replaced by the saved layout when there is one.
    DBGridEh1->setColumns(platform::GridColumns({{"F_Code", "编码", 62},   {"F_Name", "姓名", 59},       {"F_Sex", "性别", 39},
                    {"F_Dept", "部门", 72},   {"F_Duty", "职务", 70},       {"F_Phone", "联系电话", 85},
                    {"F_bank", "工资卡号", 122}, {"F_Mem", "备注信息", 133}}));
    QryTable->setBaseTable(QStringLiteral("t_employee"));
    setFlagColouring(true);

    // Changing the search kind only reshapes the input. The list is requeried only when
    // SpeedButton1 is clicked or CheckBox2 is toggled.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmEmpMan::ComboBox1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmEmpMan::RefreshList);
    connect(CheckBox2, &QCheckBox::clicked, this, &TfrmEmpMan::RefreshList);
}

void TfrmEmpMan::ComboBox1Change()
{
    // Both inputs are emptied so that a value entered for one kind is never carried into another.
    Edit1->clear();
    ComboBox2->clear();
    const int kind = ComboBox1->currentIndex();
    // Sex, department and duty are picked from a list. Code and name, and no selection (index -1),
    // use the free-text box.
    const bool list = kind == BySex || kind == ByDept || kind == ByDuty;
    Edit1->setVisible(!list);
    ComboBox2->setVisible(list);
    if (kind == BySex)
        ComboBox2->addItems({QStringLiteral("男"), QStringLiteral("女")});
    else if (kind == ByDept)
        m_dm.FillComboBox(QStringLiteral("select distinct F_dept from t_employee where F_dept <> '' "), ComboBox2);
    else if (kind == ByDuty)
        m_dm.FillComboBox(QStringLiteral("select distinct F_duty from t_employee where F_duty <> '' "), ComboBox2);
    // Nothing is preselected, so RefreshList reads an empty choice until the user picks an item.
    ComboBox2->setCurrentIndex(-1);
}

void TfrmEmpMan::RefreshList()
{
    // The always-true where clause gives the conditions added below a base to join onto.
    ListFilter f(QStringLiteral("select * from t_employee where 1=1"));
    const QString text = Edit1->text().trimmed();
    const QString choice = ComboBox2->currentText().trimmed();
    switch (ComboBox1->currentIndex()) {
    // Code matches from the start and name anywhere in the text. The list kinds need an exact
    // match with the chosen item.
    case ByCode: f.like(QStringLiteral("F_Code"), text, ListFilter::Prefix); break;
    case ByName: f.like(QStringLiteral("F_Name"), text, ListFilter::Contains); break;
    case BySex: f.equals(QStringLiteral("F_Sex"), choice); break;
    case ByDept: f.equals(QStringLiteral("F_Dept"), choice); break;
    case ByDuty: f.equals(QStringLiteral("F_Duty"), choice); break;
    default: break;
    }
    // Unless 包含已离职 is ticked, rows with F_Flag set are left out; a null flag counts as 0.
    if (!CheckBox2->isChecked())
        f.raw(QStringLiteral("COALESCE(F_Flag,0) = 0"));
    // Rows are ordered by f_code. On failure an error is shown, but the record count is still
    // refreshed.
    if (!QryTable->open(f.statement(QStringLiteral("f_code")), f.params()))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
    showRecordCount();
}

void TfrmEmpMan::tbNewClick()
{
    // The dialog gets QryTable, the data set behind this screen's grid.
    TfrmEmpEdit dlg(m_dm, TEditDialog::NewMode, QryTable, this);
    PlaceForm(&dlg, 1, parentWidget());
    dlg.exec();
    // Only the count is refreshed after the dialog closes; with 连续新增 one dialog session can add
    // several employees.
    showRecordCount();
}

void TfrmEmpMan::tbEditClick()
{
    // An empty list has no current row to change, so the user is warned and no dialog opens.
    if (QryTable->isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("此表为空，没有记录需要修改！"), MsgError);
        return;
    }
    TfrmEmpEdit dlg(m_dm, TEditDialog::EditMode, QryTable, this);
    PlaceForm(&dlg, 1, parentWidget());
    // Changing a record leaves the row count as it was, so no count refresh follows here.
    dlg.exec();
}

void TfrmEmpMan::tbDelClick()
{
    // On an empty list this returns without any message, unlike the change button.
    if (QryTable->isEmpty())
        return;
    const QString text = QStringLiteral("真的要删除员工 \"") + QryTable->text(QStringLiteral("F_Name"))
        + QStringLiteral("\" 的资料吗？");
    // Only an explicit cancel stops the delete; any other answer goes on.
    if (m_dm.ShowMsg(text, MsgQuestion) == MsgCancel)
        return;
    // The delete targets the current row's id. If it fails, this method neither reopens the list
    // nor shows a message itself.
    if (m_dm.DeleteRecord(QStringLiteral("t_employee"), QryTable->id())) {
        QryTable->reopen(true);
        showRecordCount();
    }
}

// Printing and designing both use report frEmpMan with QryTable, so the report sees the same
// filtered rows as the grid.
void TfrmEmpMan::tbPrintClick()
{
    ShowReport(m_dm, QStringLiteral("frEmpMan"), QryTable);
}

void TfrmEmpMan::tbsetClick()
{
    DesignReport(m_dm, QStringLiteral("frEmpMan"), QryTable);
}
