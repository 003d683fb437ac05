#pragma once

#include "core/ListScreen.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace platform {
class RecordNavigator;
}

// "员工档案信息": adds employees one after another, or changes the register's
// current one.
class TfrmEmpEdit : public TEditDialog
{
    Q_OBJECT

public:
    TfrmEmpEdit(TdmData &dm, Mode mode, platform::DataSet *list, QWidget *parent = nullptr);

    void Button1Click(); // 确定: save
    // Photo: load from a file (through the prompter's file dialog), or clear.
    void LoadPicture();
    void LoadPictureFrom(const QString &file);
    void ClearPicture();
    void LoadFromRow();
    QString photoPath() const { return m_photoPath; }
    bool hasPicture() const { return !m_picture.isNull(); }

    QLineEdit *edtcode;
    QLineEdit *edtName;
    QComboBox *cbbsex;
    QComboBox *cbbduty;
    QComboBox *cbbdept;
    QLineEdit *edtphone;
    QLineEdit *edtbank;
    QPlainTextEdit *Mem;
    QCheckBox *cbFlag;
    QLabel *Image1;
    QCheckBox *CheckBox1; // 连续新增
    platform::RecordNavigator *DBNavigator1;
    QPushButton *Button1;
    QPushButton *Button2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearFields();
    void showPicture();

    platform::DataSet *m_list;
    QString m_photoPath;
    QImage m_picture;
};
