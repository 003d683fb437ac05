/*
 * Lets the user pick one process row from wg_workingProduct and returns its id. Pick stores the
 * fallback value and calls FormShow, which loads the saved grid layout, fills the product-name
 * combo and opens every row; then it runs the dialog. Confirm or a double-click takes the current
 * row's id. The filters rerun Search on every change, and the grid's popup opens the column
 * chooser or saves the layout under the key FormShow loads.
 */
#include "masterdata/uDlgGxXz.h"

#include "core/DataDm.h"
#include "core/GridServices.h"
#include "core/PubUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TDlggxXz::TDlggxXz(TdmData &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("产品选择"));
    QryTable = new platform::DataSet(dm.db(), this);
    DBGridEh1 = new platform::DBGrid(this);
    DBGridEh1->setDataSet(QryTable);
    QList<platform::GridColumn> cols = platform::GridColumns({
             {"F_gxcode", "工序编号", 57}, {"F_Name", "工序名称", 66}, {"F_goodName", "商品名称", 74}, {"F_type", "类型", 62},
             {"F_spec", "规格", 58}, {"F_unit", "单位", 58}, {"F_Price", "计件单价", 70}, {"F_Mem", "备注", 75}});
    // Column 6 is F_Price, shown as a currency amount.
    cols[6].displayFormat = QStringLiteral("￥,0.00##;-￥,0.00##");
    cols[6].alignment = 2;
    DBGridEh1->setColumns(cols);
    edtCode = new QLineEdit(this);
    cbbtype = new QComboBox(this);
    cbbtype->setEditable(true);
    edtName = new QLineEdit(this);
    for (QWidget *w : {static_cast<QWidget *>(edtCode), static_cast<QWidget *>(cbbtype), static_cast<QWidget *>(edtName)})
        w->setFocusPolicy(Qt::ClickFocus); // not reached by Tab
    BitBtn3 = new QPushButton(QStringLiteral("查询"), this);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    // Without auto-default, Enter in a search field does not confirm the dialog.
    for (QPushButton *b : {BitBtn3, ok, cancel})
        b->setAutoDefault(false);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("工序编码："), this));
    search->addWidget(edtCode);
    search->addWidget(new QLabel(QStringLiteral("产品名称："), this));
    search->addWidget(cbbtype);
    search->addWidget(new QLabel(QStringLiteral("工序名称："), this));
    search->addWidget(edtName);
    search->addWidget(BitBtn3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *v = new QVBoxLayout(this);
    v->addLayout(search);
    v->addWidget(DBGridEh1, 1);
    v->addLayout(buttons);
    resize(640, 420);
    auto *popup = new QMenu(this);
    popup->addAction(QStringLiteral("显示字段列表"), this, [this] { ShowColumnChooser(DBGridEh1); });
    // Saving asks first; "dlggxxz" is the key FormShow reads the layout back from.
    popup->addAction(QStringLiteral("保存当前设置"), this, [this] {
        if (m_dm.ShowMsg(QStringLiteral("真的要保存当前网格设置吗？"), MsgQuestion) == MsgOk)
            SaveGridLayout(m_dm, DBGridEh1, QStringLiteral("dlggxxz"));
    });
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, so it is mapped through the viewport for
    // the popup.
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &p) { popup->popup(DBGridEh1->view()->viewport()->mapToGlobal(p)); });
    connect(edtCode, &QLineEdit::textChanged, this, &TDlggxXz::Search);
    connect(edtName, &QLineEdit::textChanged, this, &TDlggxXz::Search);
    connect(cbbtype, &QComboBox::currentTextChanged, this, &TDlggxXz::Search);
    connect(BitBtn3, &QPushButton::clicked, this, &TDlggxXz::Search);
    connect(ok, &QPushButton::clicked, this, &TDlggxXz::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &platform::DBGrid::doubleClicked, this, &TDlggxXz::BitBtn1Click);
}

void TDlggxXz::FormShow()
{
    // FormShow is called only from Pick here, not from a show event, so a caller that runs the
    // dialog another way must call it first.
    LoadGridLayout(m_dm, DBGridEh1, QStringLiteral("dlggxxz"));
    // Signals are blocked so filling and clearing the combo does not run Search before the full
    // list is opened below.
    cbbtype->blockSignals(true);
    m_dm.FillComboBox(QStringLiteral("select DISTINCT f_goodname from wg_workingProduct Where COALESCE(F_goodname,'')<>'' "
                                     "order by F_goodname"),
                      cbbtype);
    cbbtype->setEditText(QString());
    cbbtype->blockSignals(false);
    if (!QryTable->open(QStringLiteral("Select * from wg_workingProduct Order by F_Code ")))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
}

void TDlggxXz::Search()
{
    // Example: code "A", name "cut" and product "Sh" bind "A%", "%cut%" and "Sh%", so code and
    // product match by prefix and the name anywhere.
    QString sql = QStringLiteral("select * from wg_workingProduct where 1=1");
    SqlParams p;
    if (!edtCode->text().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_gxCode,'') like :code escape '\\'");
        p.insert(QStringLiteral("code"), Dialect::escapeLike(edtCode->text()) + QLatin1Char('%'));
    }
    if (!edtName->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_Name,'') like :name escape '\\'");
        p.insert(QStringLiteral("name"), QLatin1Char('%') + Dialect::escapeLike(edtName->text()) + QLatin1Char('%'));
    }
    if (!cbbtype->currentText().trimmed().isEmpty()) {
        sql += QStringLiteral(" and COALESCE(F_goodname,'') like :good escape '\\'");
        p.insert(QStringLiteral("good"), Dialect::escapeLike(cbbtype->currentText()) + QLatin1Char('%'));
    }
    sql += QStringLiteral(" order by F_Code");
    if (!QryTable->open(sql, p))
        m_dm.ShowMsg(TdmData::kOpenFailed, MsgError);
}

void TDlggxXz::BitBtn1Click()
{
    // An empty grid leaves m_result unchanged, so Pick returns the initial value, as it does on
    // cancel.
    if (!QryTable->isEmpty())
        m_result = QryTable->id();
    accept();
}

// Returns the chosen id after a confirm, and initial otherwise.
qint64 TDlggxXz::Pick(qint64 initial)
{
    m_result = initial;
    FormShow();
    exec();
    return m_result;
}
