/*
 * Copies the process rows of a chosen product under a new product name. Choosing a product loads
 * its rows into a batch-mode data set shown in an editable grid, where rows can be added, deleted
 * or changed first. The confirm button checks the new name and the process codes, then inserts
 * every row under the new name in one transaction. After that the owning product screen refreshes
 * its list and reloads onto the new product. FormShow runs once, on first show, to fill the
 * product combo.
 */
#include "masterdata/uDlgCopyGongXu.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "masterdata/uFrmGoodMan.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

TDlgCopyGongXu::TDlgCopyGongXu(TdmData &dm, TFrmGoodMan *screen)
    : QDialog(screen)
    , m_dm(dm)
    , m_screen(screen)
{
    setWindowTitle(QStringLiteral("工序复制"));
    cbbname = new QComboBox(this);
    QryTable = new platform::DataSet(dm.db(), this);
    QryTable->setBatchMode(true); // edits here never touch the source product
    DBGridEh2 = new platform::DBGrid(this);
    DBGridEh2->setDataSet(QryTable);
    DBGridEh2->setReadOnly(false);
    QList<platform::GridColumn> cols = platform::GridColumns({
             {"F_gxCode", "工序编号", 60}, {"F_Name", "工序名称", 96}, {"F_Price", "工价", 80}, {"F_spec", "规格", 67},
             {"F_type", "类型", 69}, {"F_unit", "单位", 49}, {"F_Mem", "备注", 103}});
    // Column 2 is F_Price; its footer sums the prices of the loaded rows.
    cols[2].displayFormat = QStringLiteral("￥,0.00##;-￥,0.00##");
    cols[2].alignment = 2;
    cols[2].footerType = platform::GridColumn::Sum;
    DBGridEh2->setColumns(cols);
    DBGridEh2->setFooterVisible(true);
    edtname = new QLineEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("确定复制"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    // Without auto-default, pressing Enter in the name field does not trigger the copy or close
    // the dialog.
    BitBtn1->setAutoDefault(false);
    close->setAutoDefault(false);
    auto *note = new QLabel(QStringLiteral("工序编号不能重复"), this);
    note->setStyleSheet(QStringLiteral("color: red;"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("请选择要复制的产品名称："), this));
    v->addWidget(cbbname);
    v->addWidget(new QLabel(QStringLiteral("要复制的工序代码工价如下："), this));
    v->addWidget(DBGridEh2, 1);
    v->addWidget(note);
    v->addWidget(new QLabel(QStringLiteral("如果两个产品的工序相同或接近，可将某产品的工序复制到新产品，再在新产品中局部修改"), this));
    v->addWidget(new QLabel(QStringLiteral("输入新的产品名称："), this));
    v->addWidget(edtname);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(close);
    v->addLayout(buttons);
    resize(600, 480);
    auto *popup = new QMenu(this);
    popup->addAction(QStringLiteral("新增"), this, &TDlgCopyGongXu::AppendRow);
    popup->addAction(QStringLiteral("删除"), this, &TDlgCopyGongXu::DeleteRow);
    // For a scroll-area view the requested position is in viewport coordinates, hence the mapping
    // through the viewport.
    DBGridEh2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2->view(), &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &p) { popup->popup(DBGridEh2->view()->viewport()->mapToGlobal(p)); });
    connect(cbbname, &QComboBox::currentTextChanged, this, &TDlgCopyGongXu::cbbnameChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TDlgCopyGongXu::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgCopyGongXu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag keeps a later show from refilling the combo and losing the chosen product.
    if (!m_shown)
        FormShow();
}

void TDlgCopyGongXu::FormShow()
{
    m_shown = true;
    // Signals are blocked so filling the combo does not run cbbnameChange; index -1 leaves nothing
    // chosen and the grid empty until the user picks a product.
    cbbname->blockSignals(true);
    m_dm.FillComboBox(QStringLiteral("select distinct F_goodname from wg_WorkingProduct where COALESCE(F_goodname,'') <> '' "
                                     "order by F_goodName"),
                      cbbname);
    cbbname->setCurrentIndex(-1);
    cbbname->blockSignals(false);
}

void TDlgCopyGongXu::cbbnameChange()
{
    // Each change of product reloads the grid from the stored rows, replacing whatever was edited
    // for the previous choice.
    if (!QryTable->open(QStringLiteral("select * from wg_WorkingProduct where F_goodname = :good order by F_Code"),
                        {{QStringLiteral("good"), cbbname->currentText().trimmed()}}))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
}

void TDlgCopyGongXu::AppendRow()
{
    if (QryTable->isOpen())
        QryTable->Append();
}

void TDlgCopyGongXu::DeleteRow()
{
    if (QryTable->isEmpty())
        return;
    // An empty set returns without asking; otherwise the row is deleted only after the user
    // answers MsgOk to the question naming it.
    if (m_dm.ShowMsg(QStringLiteral("真的要删除当前工序 \"") + QryTable->text(QStringLiteral("F_name")) + QStringLiteral("\" 吗？"),
                     MsgQuestion)
        == MsgOk)
        QryTable->Delete();
}

void TDlgCopyGongXu::BitBtn1Click()
{
    const QString name = edtname->text().trimmed();
    if (name.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("请填写新的产品名称！"), MsgInfo);
        edtname->setFocus();
        return;
    }
    // Any positive id means some process row already carries this product name, so the copy is
    // refused.
    if (m_dm.QueryInteger(QStringLiteral("select F_ID from wg_WorkingProduct where COALESCE(F_goodname,'') = :name"),
                          {{QStringLiteral("name"), name}})
        > 0) {
        m_dm.ShowMsg(QStringLiteral("该产品已经存在，请重新输入！"), MsgWarning);
        edtname->selectAll();
        edtname->setFocus();
        return;
    }
    // Posting first moves a row still being edited in the grid into the set, so the checks and the
    // loop below see its values.
    QryTable->Post();
    for (int r = 0; r < QryTable->rowCount(); ++r) {
        if (QryTable->value(r, QryTable->fieldIndex(QStringLiteral("F_gxCode"))).toString().trimmed().isEmpty()) {
            // The cursor goes to the first row with a blank code so the user sees which one to
            // fill; nothing is written.
            QryTable->setRecNo(r);
            m_dm.ShowMsg(QStringLiteral("当前工序编号不能为空！"), MsgInfo);
            return;
        }
    }
    // One transaction: a failure leaves no half-copied product.
    bool ok = false;
    {
        TransactionGuard tx(m_dm.db());
        QSqlQuery q(m_dm.db());
        ok = tx.active()
            && q.prepare(QStringLiteral("insert into wg_WorkingProduct (F_Code, F_Name, F_GoodName, F_gxCode, F_spec, F_type, "
                                        "F_unit, F_Price, F_Mem, F_UseFlag) values (:code, :name, :good, :gx, :spec, :type, "
                                        ":unit, :price, :mem, 0)"));
        auto v = [this](int r, const char *f) { return QryTable->value(r, QryTable->fieldIndex(QString::fromLatin1(f))); };
        // The loop stops at the first failed insert, and commit is tried only when every row went
        // in.
        for (int r = 0; ok && r < QryTable->rowCount(); ++r) {
            const QString gx = v(r, "F_gxCode").toString().trimmed();
            // The full key of the copy is the new product's own: name + code.
            q.bindValue(QStringLiteral(":code"), name + gx);
            q.bindValue(QStringLiteral(":name"), v(r, "F_Name"));
            q.bindValue(QStringLiteral(":good"), name);
            q.bindValue(QStringLiteral(":gx"), gx);
            q.bindValue(QStringLiteral(":spec"), v(r, "F_spec"));
            q.bindValue(QStringLiteral(":type"), v(r, "F_type"));
            q.bindValue(QStringLiteral(":unit"), v(r, "F_unit"));
            q.bindValue(QStringLiteral(":price"), v(r, "F_Price"));
            q.bindValue(QStringLiteral(":mem"), v(r, "F_Mem"));
            ok = q.exec();
        }
        ok = ok && tx.commit();
    }
    if (!ok) {
        m_dm.ShowMsg(QStringLiteral("工序复制失败：工序编号重复或数据连接有误，没有复制任何工序。"), MsgError);
        return;
    }
    // Reached only after a successful commit: the product screen refreshes and reloads on the new
    // product before the dialog closes.
    m_screen->RefreshList();
    m_screen->Reload(name);
    accept();
}
