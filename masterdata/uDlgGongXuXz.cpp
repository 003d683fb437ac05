/*
 * Adds existing process rows, one at a time, to the product named in the target field. Each taken
 * row is inserted as a new wg_WorkingProduct row under that product, and its source F_ID is stored
 * in tempWageItem in the same transaction. Search leaves out every id stored there, so a taken row
 * drops out of later results. The constructor empties tempWageItem, so each dialog starts with
 * nothing taken, and the dialog stays open after each take so several rows can be added.
 */
#include "masterdata/uDlgGongXuXz.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "masterdata/uFrmGoodMan.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

TDlgGongXuXz::TDlgGongXuXz(TdmData &dm, TFrmGoodMan *screen)
    : QDialog(screen)
    , m_dm(dm)
    , m_screen(screen)
{
    setWindowTitle(QStringLiteral("工序选择"));
    // The scratch table is created if needed and then emptied, so ids taken by an earlier dialog
    // do not hide rows here.
    m_dm.EnsureScratchTable(QStringLiteral("tempWageItem"));
    m_dm.ExecStatement(QStringLiteral("delete from tempWageItem"));
    cbbtype = new QComboBox(this);
    cbbtype->setEditable(true);
    auto *query = new QPushButton(QStringLiteral("查询"), this);
    edtcode = new QLineEdit(this);
    cbbname = new QComboBox(this);
    cbbname->setEditable(true);
    QryTable = new platform::DataSet(dm.db(), this);
    DBGridEh1 = new platform::DBGrid(this);
    DBGridEh1->setDataSet(QryTable);
    QList<platform::GridColumn> cols = platform::GridColumns({
             {"F_gxCode", "工序编号", 60}, {"F_Name", "工序名称", 83}, {"F_Price", "工价", 80}, {"F_GoodName", "产品名称", 75},
             {"F_spec", "规格", 67}, {"F_type", "类型", 69}, {"F_unit", "单位", 50}, {"F_Mem", "备注", 86}});
    // Column 2 is F_Price, summed in the footer.
    cols[2].displayFormat = QStringLiteral("￥,0.00##;-￥,0.00##");
    cols[2].alignment = 2;
    cols[2].footerType = platform::GridColumn::Sum;
    DBGridEh1->setColumns(cols);
    DBGridEh1->setFooterVisible(true);
    edtname = new QLineEdit(this);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton *b : {query, ok, cancel})
        b->setAutoDefault(false);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("类型："), this));
    filters->addWidget(cbbtype);
    filters->addWidget(query);
    filters->addWidget(new QLabel(QStringLiteral("工序编号："), this));
    filters->addWidget(edtcode);
    filters->addWidget(new QLabel(QStringLiteral("产品名称："), this));
    filters->addWidget(cbbname);
    auto *target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("指定生成工序的产品名称："), this));
    target->addWidget(edtname, 1);
    target->addWidget(ok);
    target->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->addLayout(filters);
    v->addWidget(DBGridEh1, 1);
    v->addLayout(target);
    resize(680, 460);
    connect(query, &QPushButton::clicked, this, &TDlgGongXuXz::Search);
    // Every keystroke or combo change reruns the search.
    connect(edtcode, &QLineEdit::textChanged, this, &TDlgGongXuXz::Search);
    connect(cbbname, &QComboBox::currentTextChanged, this, &TDlgGongXuXz::Search);
    connect(cbbtype, &QComboBox::currentTextChanged, this, &TDlgGongXuXz::Search);
    connect(ok, &QPushButton::clicked, this, &TDlgGongXuXz::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &platform::DBGrid::doubleClicked, this, &TDlgGongXuXz::BitBtn1Click);
}

void TDlgGongXuXz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TDlgGongXuXz::FormShow()
{
    m_shown = true;
    // With signals blocked, filling and clearing the combos does not run Search; the grid stays
    // empty until the user filters or presses 查询.
    for (QComboBox *c : {cbbname, cbbtype})
        c->blockSignals(true);
    m_dm.FillComboBox(QStringLiteral("select distinct F_goodname from wg_workingProduct where F_goodname <> '' "), cbbname);
    m_dm.FillComboBox(QStringLiteral("select distinct F_type from wg_workingProduct where F_type <> '' "), cbbtype);
    for (QComboBox *c : {cbbname, cbbtype}) {
        c->setEditText(QString());
        c->blockSignals(false);
    }
}

void TDlgGongXuXz::Search()
{
    // tempWageItem holds ids as text, hence the cast; the not-null condition matters because one
    // NULL in a NOT IN list makes the test match no row.
    QString sql = QStringLiteral("select * from wg_WorkingProduct where F_ID not in (select CAST(F_code AS integer) from tempWageItem "
                                 "where F_code is not null)");
    SqlParams p;
    if (!edtcode->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_Code,'') like :code escape '\\'");
        // Example: code "A" and type "cut" bind "A%" and "cut%" as prefixes, while the product
        // name must match exactly.
        p.insert(QStringLiteral("code"), Dialect::escapeLike(edtcode->text().trimmed()) + QLatin1Char('%'));
    }
    if (!cbbname->currentText().trimmed().isEmpty()) {
        sql += QStringLiteral(" and F_goodName = :good");
        p.insert(QStringLiteral("good"), cbbname->currentText().trimmed());
    }
    if (!cbbtype->currentText().trimmed().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_type,'') like :type escape '\\'");
        p.insert(QStringLiteral("type"), Dialect::escapeLike(cbbtype->currentText().trimmed()) + QLatin1Char('%'));
    }
    sql += QStringLiteral(" order by F_Code");
    if (!QryTable->open(sql, p))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
}

void TDlgGongXuXz::BitBtn1Click()
{
    const QString target = edtname->text().trimmed();
    if (target.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("新产品名称不能为空，请输入！"), MsgError);
        edtname->setFocus();
        return;
    }
    // An empty grid has nothing to take, so this returns without a message.
    if (QryTable->isEmpty())
        return;
    auto v = [this](const char *f) { return QryTable->value(QString::fromLatin1(f)); };
    bool ok = false;
    {
        TransactionGuard tx(m_dm.db());
        QSqlQuery q(m_dm.db());
        ok = tx.active()
            && q.prepare(QStringLiteral("insert into wg_WorkingProduct (F_Code, F_GoodName, F_Name, F_gxCode, F_unit, F_type, "
                                        "F_spec, F_Price) values (:code, :good, :name, :gx, :unit, :type, :spec, :price)"));
        if (ok) {
            // Example: target "Shirt" with process code "01" gives F_Code "Shirt01"; the name,
            // code, unit, type, spec and price come from the current row.
            q.bindValue(QStringLiteral(":code"), target + v("F_gxCode").toString());
            q.bindValue(QStringLiteral(":good"), target);
            q.bindValue(QStringLiteral(":name"), v("F_Name"));
            q.bindValue(QStringLiteral(":gx"), v("F_gxCode"));
            q.bindValue(QStringLiteral(":unit"), v("F_unit"));
            q.bindValue(QStringLiteral(":type"), v("F_type"));
            q.bindValue(QStringLiteral(":spec"), v("F_spec"));
            q.bindValue(QStringLiteral(":price"), v("F_Price"));
            ok = q.exec();
        }
        if (ok) {
            // Recording the source id is part of the same transaction, so a row is marked taken
            // only when its copy was inserted, and commit follows both inserts.
            q.prepare(QStringLiteral("insert into tempWageItem (F_Check, F_code) values (1, :id)"));
            q.bindValue(QStringLiteral(":id"), QString::number(QryTable->id()));
            ok = q.exec() && tx.commit();
        }
    }
    if (!ok)
        m_dm.ShowMsg(QStringLiteral("工序编号重复！"), MsgError);
    // Back to the row below the one taken.
    const int next = QryTable->recNo() + 1;
    // The id of the row below is read before reopening, because reopening reloads the rows.
    // Example: taking row 3 of 10 reads row 4's id; taking the last row gives next = 10, which is
    // not below 10, so nextId stays 0 and no row is located.
    const qint64 nextId = next < QryTable->rowCount() ? QryTable->value(next, QryTable->fieldIndex(QStringLiteral("F_ID"))).toLongLong() : 0;
    QryTable->reopen(false);
    if (nextId > 0)
        QryTable->Locate(QStringLiteral("F_ID"), nextId);
    // Runs after every attempt, so the product screen shows the target product's processes as they
    // now stand.
    m_screen->Reload(target);
}
