/*
 * Adds and changes processes of a product in wg_WorkingProduct, working on the row that the owning
 * TFrmGoodMan has current in QryDetail. The constructor builds the form and, in edit mode, fills
 * it from that row; the navigator refills it as the row moves. Button1Click checks the fields and
 * refuses a code already used under the same product. It then writes inside a transaction and asks
 * the screen to reload and locate the saved row. FindProcess is the duplicate lookup by product
 * and process code that the save uses both before and after writing.
 */
#include "masterdata/uFrmGoodEdit.h"

#include "core/DataDm.h"
#include "core/PubUnit.h"
#include "masterdata/uFrmGoodMan.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// Matches both columns exactly, so code A1 under product X and A1 under product Y are different
// processes. Callers treat a result above 0 as a hit.
qint64 FindProcess(TdmData &dm, const QString &product, const QString &code)
{
    return dm.QueryInteger(QStringLiteral("select F_ID from wg_WorkingProduct where F_GoodName = :good and F_gxCode = :code"),
                           {{QStringLiteral("good"), product}, {QStringLiteral("code"), code}});
}

TfrmGoodEdit::TfrmGoodEdit(TdmData &dm, Mode mode, TFrmGoodMan *screen)
    : TEditDialog(dm, mode, screen)
    , m_screen(screen)
{
    setWindowTitle(mode == NewMode ? QStringLiteral("产品工序 - 新增") : QStringLiteral("产品工序 - 修改"));
    edtcode = new QLineEdit(this);
    edtName = new QLineEdit(this);
    // Each combo is editable, so a new value can be typed in. The dialog filters each one, so its
    // list is refilled on focus.
    auto combo = [this] {
        auto *c = new QComboBox(this);
        c->setEditable(true);
        c->installEventFilter(this);
        return c;
    };
    cbbgoodname = combo();
    cbbspec = combo();
    cbbtype = combo();
    cbbUnit = combo();
    cePrice = new platform::CurrencyEdit(this);
    cePrice->setDisplayFormat(QStringLiteral("￥,0.00##;-￥,0.00##"));
    mem = new QPlainTextEdit(this);
    mem->setFixedHeight(54);
    mem->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    cbUseFlag = new QCheckBox(QStringLiteral("使用否"), this);
    cbUseFlag->setEnabled(false); // shown, never written here
    CheckBox1 = new QCheckBox(QStringLiteral("连续新增"), this);
    // Continuous adding is on by default; in new mode the form then clears and stays open after
    // each save.
    CheckBox1->setChecked(true);
    DBNavigator1 = new platform::RecordNavigator(this);
    // The navigator moves the screen's QryDetail, the same rows the process grid shows.
    DBNavigator1->setDataSet(screen->QryDetail);
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    // Neither button becomes the default, so pressing Enter does not trigger 确定.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *g = new QGridLayout;
    const std::pair<const char *, QWidget *> rows[] = {
        {"工序编号：", edtcode}, {"工序名称：", edtName}, {"产品名称：", cbbgoodname}, {"规    格：", cbbspec},
        {"类    型：", cbbtype}, {"计量单位：", cbbUnit}, {"单    价：", cePrice}, {"备注信息：", mem}};
    int r = 0;
    for (const auto &[label, w] : rows) {
        // Only the 备注信息 label, beside the multi-line memo, is aligned to the top. The comparison
        // is between pointers taken from the same rows array, so it holds only for that last row.
        g->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0, label == rows[7].first ? Qt::AlignTop : Qt::Alignment());
        g->addWidget(w, r++, 1);
    }
    // The use flag sits below the fields with no label of its own.
    g->addWidget(cbUseFlag, r++, 1);
    auto *bottom = bottomBar(CheckBox1, DBNavigator1, {Button1, Button2});
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bottom);
    if (mode == EditMode) {
        // The process code is locked when changing a process, and the update statement never
        // writes F_gxCode, so a process keeps its code.
        lockKeyField(edtcode);
        LoadFromRow();
    } else {
        // A new process starts under the product on screen.
        cbbgoodname->setEditText(screen->QryTable->text(QStringLiteral("F_goodname")));
    }
    // The dialog is at least 380 pixels wide, otherwise as large as its layout asks, and cannot be
    // resized.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
    connect(Button1, &QPushButton::clicked, this, &TfrmGoodEdit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Moving with the navigator reloads the fields from the new current row.
    connect(DBNavigator1, &platform::RecordNavigator::moved, this, &TfrmGoodEdit::LoadFromRow);
}

bool TfrmGoodEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The lists are refilled on every focus-in, so values saved since the dialog opened also
    // appear.
    if (event->type() == QEvent::FocusIn) {
        static const QHash<QString, QString> lists = {
            {QStringLiteral("good"), QStringLiteral("select distinct f_goodname from wg_WorkingProduct order by F_goodName")},
            {QStringLiteral("guige"), QStringLiteral("select distinct f_spec from wg_WorkingProduct ")},
            {QStringLiteral("type"), QStringLiteral("select distinct f_type from wg_WorkingProduct ")},
            {QStringLiteral("unit"), QStringLiteral("select distinct f_unit from wg_WorkingProduct ")}};
        auto *c = qobject_cast<QComboBox *>(watched);
        // The watched combo is mapped to its query key. Any other watched object gets an empty key
        // and passes straight to the base filter.
        const QString key = c == cbbgoodname ? QStringLiteral("good") : c == cbbspec ? QStringLiteral("guige")
                          : c == cbbtype   ? QStringLiteral("type") : c == cbbUnit ? QStringLiteral("unit") : QString();
        if (!key.isEmpty()) {
            const QString typed = c->currentText();
            // Refilling the list can replace the edit text, so the typed text is saved first and
            // put back afterwards.
            m_dm.FillComboBox(lists.value(key), c);
            c->setEditText(typed);
        }
    }
    return TEditDialog::eventFilter(watched, event);
}

void TfrmGoodEdit::LoadFromRow()
{
    platform::DataSet *ds = m_screen->QryDetail;
    // With no current process there is nothing to load, and the fields keep what they already
    // hold.
    if (ds->isEmpty())
        return;
    edtcode->setText(ds->text(QStringLiteral("F_gxCode")));
    edtName->setText(ds->text(QStringLiteral("F_Name")));
    cbbgoodname->setEditText(ds->text(QStringLiteral("F_goodName")));
    cbbspec->setEditText(ds->text(QStringLiteral("F_spec")));
    cbbtype->setEditText(ds->text(QStringLiteral("F_type")));
    cbbUnit->setEditText(ds->text(QStringLiteral("F_unit")));
    mem->setPlainText(ds->text(QStringLiteral("F_Mem")));
    cePrice->setValue(Money::fromVariant(ds->value(QStringLiteral("F_price"))));
    cbUseFlag->setChecked(ds->flag(QStringLiteral("F_UseFlag")));
}

void TfrmGoodEdit::Button1Click()
{
    // A new record has no id yet, so 0 makes any hit in the duplicate check below count as a
    // clash.
    const qint64 editedId = m_mode == EditMode ? m_screen->QryDetail->id() : 0;
    const QString code = edtcode->text().trimmed();
    const QString product = cbbgoodname->currentText().trimmed();
    if (code.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("当前工序编码不能为空！"), MsgInfo);
        edtcode->setFocus();
        return;
    }
    if (product.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("当前产品名称不能为空！"), MsgInfo);
        cbbgoodname->setFocus();
        return;
    }
    // The same process code twice under one product is refused; the unique
    // index stops a second workstation racing this check.
    const qint64 found = FindProcess(m_dm, product, code);
    // A hit on the row being changed is not a clash. Saving A1 under X again finds that row's own
    // F_ID, which equals editedId.
    if (found > 0 && found != editedId) {
        m_dm.ShowMsg(QStringLiteral("工序编码重复，请重新输入！"), MsgInfo);
        edtcode->setFocus();
        return;
    }
    bool ok = false;
    {
        TransactionGuard tx(m_dm.db());
        QSqlQuery q(m_dm.db());
        // The statement is prepared and run only when the transaction has started; otherwise ok
        // stays false.
        const bool prepared = tx.active()
            && q.prepare(m_mode == NewMode
                             ? QStringLiteral("Insert into wg_WorkingProduct(F_Code,F_Name,F_goodname,F_gxCode, F_spec,F_type,F_unit,"
                                              "F_price,F_mem) Values(:code,:Name,:goodName, :gxCode,:spec,:type,:unit,:Price,:mem) ")
                             : QStringLiteral("Update wg_WorkingProduct Set F_code = :code,F_Name = :Name,F_goodname = :goodName, "
                                              "F_spec = :spec,F_type = :type,F_unit = :unit,F_price = :Price, F_mem = :mem "
                                              "Where F_ID = :ID"));
        if (prepared) {
            // F_Code stores the product followed by the process code. For example, product X with
            // code A1 gives XA1, the key Reload later uses to locate the row.
            q.bindValue(QStringLiteral(":code"), product + code);
            q.bindValue(QStringLiteral(":Name"), edtName->text().trimmed());
            q.bindValue(QStringLiteral(":goodName"), product);
            // Only an insert sets F_gxCode; an update keeps the stored value.
            if (m_mode == NewMode)
                q.bindValue(QStringLiteral(":gxCode"), code);
            q.bindValue(QStringLiteral(":spec"), cbbspec->currentText().trimmed());
            q.bindValue(QStringLiteral(":type"), cbbtype->currentText().trimmed());
            q.bindValue(QStringLiteral(":unit"), cbbUnit->currentText().trimmed());
            q.bindValue(QStringLiteral(":Price"), cePrice->value().toDouble());
            q.bindValue(QStringLiteral(":mem"), mem->toPlainText());
            if (m_mode == EditMode)
                q.bindValue(QStringLiteral(":ID"), editedId);
            // ok is true only when both the statement and the commit succeed.
            ok = q.exec() && tx.commit();
        }
    }
    // A failed new save whose code now exists is reported as a duplicate. Any other failure,
    // including every failed change, is reported as a connection problem.
    if (!ok) {
        // Another workstation may have saved the same code a moment ago.
        if (FindProcess(m_dm, product, code) > 0 && m_mode == NewMode)
            m_dm.ShowMsg(QStringLiteral("工序编码重复，请重新输入！"), MsgInfo);
        else
            m_dm.ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), MsgError);
        return;
    }
    // The screen reopens both lists, then moves to the product and, through the product-plus-code
    // key, to the saved process.
    m_screen->Reload(product, product + code);
    // Changing a process closes the dialog after one save; adding closes it only when 连续新增 is off.
    if (m_mode == EditMode || !CheckBox1->isChecked()) {
        accept();
        return;
    }
    // For the next process, product, spec, type and unit are kept, and only the per-process fields
    // are cleared.
    edtcode->clear();
    edtName->clear();
    cePrice->setValue(Money());
    mem->clear();
    cbUseFlag->setChecked(false);
    edtcode->setFocus();
}
