/*
 * Edits one employee record, either a new one or the current row of the list data set. Edit mode
 * fills the fields from that row, and the record navigator moves the row and refills them. The
 * photo is held as a path plus a loaded image and shown in a label that has double-click and
 * right-click actions. The confirm button checks the code, copies the photo into the images folder
 * and writes the row in a transaction. It then reopens the list on the saved code and either
 * closes or clears the form for another new entry.
 */
#include "masterdata/uFrmEmpEdit.h"

#include "core/DataDm.h"
#include "core/Prompter.h"
#include "core/PubUnit.h"
#include "platform/widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

TfrmEmpEdit::TfrmEmpEdit(TdmData &dm, Mode mode, platform::DataSet *list, QWidget *parent)
    : TEditDialog(dm, mode, parent)
    , m_list(list)
{
    setWindowTitle(mode == NewMode ? QStringLiteral("员工档案信息 - 新增") : QStringLiteral("员工档案信息 - 修改"));
    edtcode = new QLineEdit(this);
    edtName = new QLineEdit(this);
    cbbsex = new QComboBox(this);
    cbbsex->setEditable(true);
    // Both choices are listed but none is selected, so a new record starts with a blank sex.
    cbbsex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    cbbsex->setCurrentIndex(-1);
    cbbduty = new QComboBox(this);
    cbbduty->setEditable(true);
    cbbdept = new QComboBox(this);
    cbbdept->setEditable(true);
    edtphone = new QLineEdit(this);
    edtbank = new QLineEdit(this);
    Mem = new QPlainTextEdit(this);
    Mem->setTabChangesFocus(true);
    Mem->setFixedHeight(64);
    cbFlag = new QCheckBox(QStringLiteral("停用"), this);
    Image1 = new QLabel(this);
    Image1->setFixedSize(102, 100);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(true);
    Image1->setToolTip(QStringLiteral("双击或右键载入相片"));
    // A label has no click signals of its own, so the event filter handles its double-click and
    // context menu.
    Image1->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("连续新增"), this);
    // Checked by default: after a new employee is saved, the form clears for the next one instead
    // of closing.
    CheckBox1->setChecked(true);
    DBNavigator1 = new platform::RecordNavigator(this);
    DBNavigator1->setDataSet(list);
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    auto label = [this](const char *t) { return new QLabel(QString::fromUtf8(t), this); };
    g->addWidget(label("员工编号："), 0, 0);
    g->addWidget(edtcode, 0, 1);
    g->addWidget(label("员工姓名："), 1, 0);
    g->addWidget(edtName, 1, 1);
    g->addWidget(label("性    别："), 2, 0);
    g->addWidget(cbbsex, 2, 1);
    g->addWidget(label("职    务："), 3, 0);
    g->addWidget(cbbduty, 3, 1);
    g->addWidget(label("部    门："), 4, 0);
    g->addWidget(cbbdept, 4, 1);
    g->addWidget(label("电    话："), 5, 0);
    g->addWidget(edtphone, 5, 1);
    g->addWidget(label("银行帐号："), 6, 0);
    g->addWidget(edtbank, 6, 1);
    g->addWidget(label("备注信息："), 7, 0, Qt::AlignTop);
    g->addWidget(Mem, 7, 1, 1, 3);
    auto *photo = new QVBoxLayout;
    photo->addWidget(label("相    片："));
    photo->addWidget(Image1);
    auto *hint = label("最佳大小：(102*100)");
    hint->setStyleSheet(QStringLiteral("color: #808080;"));
    photo->addWidget(hint);
    photo->addWidget(cbFlag);
    photo->addStretch();
    g->addLayout(photo, 0, 2, 7, 2);
    auto *bottom = bottomBar(CheckBox1, DBNavigator1, {Button1, Button2});
    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bottom);

    // Only edit mode loads the current row; new mode starts with blank fields.
    if (mode == EditMode) {
        lockKeyField(edtcode);
        LoadFromRow();
    }
    setFixedSize(sizeHint().expandedTo(QSize(440, 330)));

    connect(Button1, &QPushButton::clicked, this, &TfrmEmpEdit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Each navigator move refills the fields from the row that is now current.
    connect(DBNavigator1, &platform::RecordNavigator::moved, this, &TfrmEmpEdit::LoadFromRow);
    cbbdept->installEventFilter(this);
    cbbduty->installEventFilter(this);
}

bool TfrmEmpEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == cbbdept || watched == cbbduty)) {
        // The lists follow what the register holds now; the typed text stays.
        auto *combo = static_cast<QComboBox *>(watched);
        // Example: with "Sales" typed, focusing the department box refills it from t_employee and
        // then puts "Sales" back, because filling the list can replace the edit text.
        const QString typed = combo->currentText();
        m_dm.FillComboBox(watched == cbbdept ? QStringLiteral("select distinct F_dept from t_employee where f_dept <> '' ")
                                             : QStringLiteral("select distinct F_duty from t_employee where f_duty <> '' "),
                          combo);
        combo->setEditText(typed);
    } else if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        LoadPicture();
        // Returning true consumes the event, so the label does nothing else with it.
        return true;
    } else if (watched == Image1 && event->type() == QEvent::ContextMenu) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("载入图片"), this, &TfrmEmpEdit::LoadPicture);
        menu.addAction(QStringLiteral("清空显示"), this, &TfrmEmpEdit::ClearPicture);
        menu.exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return TEditDialog::eventFilter(watched, event);
}

void TfrmEmpEdit::LoadFromRow()
{
    // With no list, or an empty one, the fields keep what they show.
    if (!m_list || m_list->isEmpty())
        return;
    edtcode->setText(m_list->text(QStringLiteral("F_Code")));
    edtName->setText(m_list->text(QStringLiteral("F_Name")));
    cbbsex->setEditText(m_list->text(QStringLiteral("F_sex")));
    cbbdept->setEditText(m_list->text(QStringLiteral("F_dept")));
    edtphone->setText(m_list->text(QStringLiteral("F_phone")));
    cbbduty->setEditText(m_list->text(QStringLiteral("F_duty")));
    edtbank->setText(m_list->text(QStringLiteral("F_bank")));
    Mem->setPlainText(m_list->text(QStringLiteral("F_Mem")));
    cbFlag->setChecked(m_list->flag(QStringLiteral("F_Flag")));
    // The stored path is kept even when its file is missing; in that case only the picture stays
    // empty.
    m_photoPath = m_list->text(QStringLiteral("F_imagePath"));
    m_picture = QImage();
    if (!m_photoPath.trimmed().isEmpty() && QFileInfo::exists(m_photoPath))
        m_picture.load(m_photoPath); // an unreadable picture just shows nothing
    showPicture();
}

void TfrmEmpEdit::showPicture()
{
    // A null image clears any old pixmap and shows the placeholder text instead.
    if (m_picture.isNull()) {
        Image1->setPixmap(QPixmap());
        Image1->setText(QStringLiteral("无相片"));
    } else {
        Image1->setPixmap(QPixmap::fromImage(m_picture));
    }
}

void TfrmEmpEdit::LoadPicture()
{
    const QString file = m_dm.prompter().openFileName(
        QStringLiteral("载入图片"),
        QStringLiteral("Image Files (*.bmp *.jpg *.gif *.ico);;JPEG (*.jpg *.jpeg);;GIF (*.gif);;Bitmaps (*.bmp);;"
                       "Icons (*.ico);;Metafiles (*.wmf *.emf);;All files (*)"),
        QString());
    // An empty name from the prompt leaves the photo as it was.
    if (!file.isEmpty())
        LoadPictureFrom(file);
}

void TfrmEmpEdit::LoadPictureFrom(const QString &file)
{
    QImage image;
    if (!image.load(file))
        return; // a file that is no picture is ignored
    // Path and image change only after a successful load, so a failed load keeps the earlier
    // photo.
    m_photoPath = file;
    m_picture = image;
    showPicture();
}

void TfrmEmpEdit::ClearPicture()
{
    // An empty path makes the next save store an empty F_ImagePath.
    m_photoPath.clear();
    m_picture = QImage();
    showPicture();
}

// Resets every field, the code included, and the photo for the next new entry.
void TfrmEmpEdit::clearFields()
{
    for (QLineEdit *e : {edtcode, edtName, edtphone, edtbank})
        e->clear();
    for (QComboBox *c : {cbbsex, cbbduty, cbbdept})
        c->setEditText(QString());
    Mem->clear();
    cbFlag->setChecked(false);
    ClearPicture();
}

void TfrmEmpEdit::Button1Click()
{
    // In new mode editedId is 0, so any existing row with the code counts as a duplicate; in edit
    // mode the row's own id is allowed. Example: editing id 7 passes when the code is found at id
    // 7 and is refused when it is found at id 9.
    const qint64 editedId = m_mode == EditMode && m_list ? m_list->id() : 0;
    const QString code = edtcode->text().trimmed();
    if (code.isEmpty()) {
        m_dm.ShowMsg(QStringLiteral("当前员工编号不能为空！"), MsgInfo);
        edtcode->setFocus();
        return;
    }
    const qint64 found = m_dm.QueryInteger(QStringLiteral("select F_ID from t_employee where F_Code = :code"),
                                           {{QStringLiteral("code"), code}});
    if (found > 0 && !(m_mode == EditMode && found == editedId)) {
        m_dm.ShowMsg(QStringLiteral("员工编号重复，请重新输入！"), MsgInfo);
        edtcode->setFocus();
        return;
    }

    // The photo is copied into images/ under its own file name; a file of
    // that name already there is kept as it is.
    QString stored;
    if (!m_photoPath.trimmed().isEmpty()) {
        const QString folder = m_dm.paths().imagesDir();
        QDir().mkpath(folder);
        // Example: a photo at C:/pics/a.jpg is stored as a.jpg inside the images folder, and that
        // full path goes into F_ImagePath.
        stored = QDir(folder).filePath(QFileInfo(m_photoPath).fileName());
        if (!QFileInfo::exists(stored) && !m_picture.isNull()) {
            // The format is detected from the source file; when it cannot be told, null lets
            // QImage::save choose by the target's file suffix.
            const QByteArray format = QImageReader::imageFormat(m_photoPath);
            m_picture.save(stored, format.isEmpty() ? nullptr : format.constData());
        }
    }

    // The insert or update runs in one transaction, and commit is tried only after the statement
    // succeeded.
    TransactionGuard tx(m_dm.db());
    QSqlQuery q(m_dm.db());
    const QString sql = m_mode == NewMode
        ? QStringLiteral("Insert into t_employee(F_Code,F_Name,F_Sex,F_dept,F_phone, F_bank,F_duty,F_Mem,F_Flag,F_ImagePath) "
                         "Values(:Code, :Name,:Sex,:dept,:phone,:bank,:duty,:Mem,:Flag,:ImagePath) ")
        : QStringLiteral("update t_employee set F_Code = :Code, F_Name = :Name, F_Sex = :Sex, F_dept = :dept, "
                         "F_phone = :phone, F_bank = :bank, F_duty = :duty, F_Mem = :Mem, F_Flag = :Flag, "
                         "F_ImagePath = :ImagePath where F_ID = :ID");
    bool ok = tx.active() && q.prepare(sql);
    if (ok) {
        q.bindValue(QStringLiteral(":Code"), code);
        q.bindValue(QStringLiteral(":Name"), edtName->text().trimmed());
        q.bindValue(QStringLiteral(":Sex"), cbbsex->currentText().trimmed());
        q.bindValue(QStringLiteral(":dept"), cbbdept->currentText().trimmed());
        q.bindValue(QStringLiteral(":phone"), edtphone->text().trimmed());
        q.bindValue(QStringLiteral(":bank"), edtbank->text().trimmed());
        q.bindValue(QStringLiteral(":duty"), cbbduty->currentText().trimmed());
        q.bindValue(QStringLiteral(":Mem"), Mem->toPlainText());
        q.bindValue(QStringLiteral(":Flag"), cbFlag->isChecked() ? 1 : 0);
        q.bindValue(QStringLiteral(":ImagePath"), stored);
        // The update finds the row by F_ID, so the code itself may be changed.
        if (m_mode == EditMode)
            q.bindValue(QStringLiteral(":ID"), editedId);
        ok = q.exec() && tx.commit();
    }
    if (!ok) {
        m_dm.ShowMsg(QStringLiteral("保存失败，请检测数据库连接！"), MsgError);
        return;
    }
    if (m_list) {
        // The list is reloaded and its cursor placed on the saved code, so the navigator shows the
        // saved row.
        m_list->reopen(false);
        m_list->Locate(QStringLiteral("F_code"), code);
    }
    // Edit mode always closes; new mode closes only when 连续新增 is unchecked.
    if (m_mode == EditMode || !CheckBox1->isChecked()) {
        accept();
        return;
    }
    clearFields();
    edtName->setFocus();
}
