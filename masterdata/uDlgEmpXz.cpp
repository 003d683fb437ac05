/*
 * Lists working employees (F_Flag 0 or null) in a searchable grid, in one of two modes. Pick sets
 * m_result from the current row on confirm and returns it, keeping the given value on cancel.
 * AddToWageSheet lists only employees without a salary row for the month; each double-click
 * appends a zero-wage row for the current employee to a wg_salaryREC set and refreshes the list.
 * The mode flag must be set before PrepareList, because it chooses the query.
 */
#include "masterdata/uDlgEmpXz.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgEmpXz::TDlgEmpXz(TdmData &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("员工选择"));
    QryTable = new platform::DataSet(dm.db(), this);
    DBGridEh1 = new platform::DBGrid(this);
    DBGridEh1->setDataSet(QryTable);
    DBGridEh1->setColumns(platform::GridColumns({{"F_Code", "员工编码", 60}, {"F_Name", "员工姓名", 85}, {"F_Sex", "性别", 37},
                    {"F_Dept", "部门", 66},     {"F_Duty", "职务", 72},     {"F_Phone", "联系电话", 75},
                    {"F_Mem", "备注", 75}}));
    DBGridEh1->setFooterVisible(true);

    edtCode = new QLineEdit(this);
    cbbDept = new QComboBox(this);
    cbbDept->setEditable(true);
    BitBtn3 = new QPushButton(QStringLiteral("查询"), this);
    edtName = new QLineEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    auto *search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("员工编码："), this), 0, 0);
    search->addWidget(edtCode, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("部    门："), this), 0, 2);
    search->addWidget(cbbDept, 0, 3);
    search->addWidget(BitBtn3, 0, 4);
    search->addWidget(new QLabel(QStringLiteral("员工姓名："), this), 1, 0);
    search->addWidget(edtName, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *v = new QVBoxLayout(this);
    v->addLayout(search);
    v->addWidget(DBGridEh1, 1);
    v->addLayout(buttons);
    resize(560, 420);
    setTabOrder(edtCode, cbbDept);
    setTabOrder(cbbDept, BitBtn3);
    setTabOrder(BitBtn3, edtName);

    connect(BitBtn1, &QPushButton::clicked, this, &TDlgEmpXz::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TDlgEmpXz::BitBtn3Click);
    connect(DBGridEh1, &platform::DBGrid::doubleClicked, this, &TDlgEmpXz::DBGridEh1DblClick);
    connect(DBGridEh1, &platform::DBGrid::titleClicked, DBGridEh1, &platform::DBGrid::sortByTitle);
}

void TDlgEmpXz::PrepareList(const QString &monthCode)
{
    m_dm.FillComboBox(QStringLiteral("select DISTINCT F_Dept from t_Employee Where COALESCE(F_Dept,'') <>'' "), cbbDept);
    // The department box starts blank so the first search is not narrowed by department.
    cbbDept->setEditText(QString());
    QString error;
    bool ok;
    // The not-in subquery leaves out employees already in the month; its "F_Code is not null"
    // matters because one NULL in a NOT IN list makes the test match no row.
    if (m_wageMode)
        ok = QryTable->open(QStringLiteral("select * from t_Employee where COALESCE(F_Flag,0) = 0 and F_Code not in "
                                           "(select F_Code from wg_salaryREC where F_Month = :month and F_Code is not null) "
                                           "order by F_Code"),
                            {{QStringLiteral("month"), monthCode}}, &error);
    else
        ok = QryTable->open(QStringLiteral("Select * from t_Employee Where COALESCE(F_Flag,0) = 0 Order by F_Code "), {}, &error);
    if (!ok)
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
}

QString TDlgEmpXz::Pick(const QString &initial)
{
    // The mode is reset before PrepareList, so a dialog used earlier for a wage sheet lists all
    // working employees again.
    m_wageMode = false;
    m_result = initial;
    PrepareList();
    exec();
    return m_result;
}

int TDlgEmpXz::AddToWageSheet(const QString &monthCode, platform::DataSet *sheetRows)
{
    m_wageMode = true;
    m_month = monthCode;
    m_sheetRows = sheetRows;
    PrepareList(monthCode);
    // Returns exec's QDialog::Accepted or Rejected; the rows themselves are added by double-clicks
    // while the dialog is open.
    return exec();
}

void TDlgEmpXz::BitBtn1Click()
{
    // In wage mode confirm only closes; in pick mode an empty list leaves m_result at the initial
    // value.
    if (!m_wageMode && !QryTable->isEmpty())
        m_result = QryTable->text(QStringLiteral("F_Code"));
    accept();
}

void TDlgEmpXz::BitBtn3Click()
{
    // The base "1=1" lets every filter append with "and". Example: code "A1" and name "li" bind
    // "A1%" and "%li%", so code and department match by prefix and the name anywhere. Unlike
    // PrepareList, this query has no F_Flag or month condition.
    QString sql = QStringLiteral("select * from t_Employee where 1=1");
    SqlParams params;
    if (!edtCode->text().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_Code,'') like :code escape '\\'");
        params.insert(QStringLiteral("code"), Dialect::escapeLike(edtCode->text()) + QLatin1Char('%'));
    }
    if (!edtName->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_Name,'') like :name escape '\\'");
        params.insert(QStringLiteral("name"), QLatin1Char('%') + Dialect::escapeLike(edtName->text()) + QLatin1Char('%'));
    }
    if (!cbbDept->currentText().trimmed().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_Dept,'') like :dept escape '\\'");
        params.insert(QStringLiteral("dept"), Dialect::escapeLike(cbbDept->currentText()) + QLatin1Char('%'));
    }
    sql += QStringLiteral(" order by F_Code");
    if (!QryTable->open(sql, params))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
}

void TDlgEmpXz::DBGridEh1DblClick()
{
    if (m_wageMode)
        addCurrentToSheet();
    else
        BitBtn1Click();
}

void TDlgEmpXz::addCurrentToSheet()
{
    if (QryTable->isEmpty())
        return;
    // Without a caller's set, a set over wg_salaryREC is created on first use; its "where 1=0"
    // query opens it with the table's columns and no rows, ready for appends.
    platform::DataSet *rows = m_sheetRows;
    if (!rows) {
        if (!m_ownSheetRows) {
            m_ownSheetRows = new platform::DataSet(m_dm.db(), this);
            m_ownSheetRows->setBaseTable(QStringLiteral("wg_salaryREC"));
            m_ownSheetRows->open(QStringLiteral("select * from wg_salaryREC where 1=0"));
        }
        rows = m_ownSheetRows;
    }
    rows->Append();
    rows->setValue(QStringLiteral("F_Code"), QryTable->text(QStringLiteral("F_Code")));
    rows->setValue(QStringLiteral("F_Name"), QryTable->text(QStringLiteral("F_Name")));
    rows->setValue(QStringLiteral("F_dept"), QryTable->text(QStringLiteral("F_Dept")));
    rows->setValue(QStringLiteral("F_bank"), QryTable->text(QStringLiteral("F_bank")));
    rows->setValue(QStringLiteral("F_month"), m_month);
    // Sets the three families F_gz100 to 119, 200 to 219 and 300 to 319 to 0, 60 columns; for
    // example family 200 with i 5 gives F_gz205.
    for (int family : {100, 200, 300}) {
        for (int i = 0; i < 20; ++i)
            rows->setValue(QStringLiteral("F_gz%1").arg(family + i), 0);
    }
    QString error;
    // On a failed post the appended row is cancelled, so the set keeps no half-made row.
    if (!rows->Post(&error)) {
        rows->Cancel();
        m_dm.ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), MsgError);
        return;
    }
    // Rerunning the list query drops the employee just added, who now has a row for the month.
    QryTable->reopen(true);
}
