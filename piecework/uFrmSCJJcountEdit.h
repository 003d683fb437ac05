#pragma once

#include "core/ListScreen.h"
#include "platform/data/Money.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace platform {
class CalcEdit;
class CurrencyEdit;
class RecordNavigator;
}

// "员工计件数据编辑": one piecework record, new or changed.
class TFrmSCJJcountEdit : public TEditDialog
{
    Q_OBJECT

public:
    // `list` is the register's list (view ShengChanRec).
    TFrmSCJJcountEdit(TdmData &dm, Mode mode, platform::DataSet *list, QWidget *parent = nullptr);

    void EmpCodeEnter();     // look the employee up by number
    void SpeedButton1Click(); // employee picker
    void GxCodeEnter();      // look the process up by code
    void SpeedButton2Click(); // process picker
    bool ShowProcess(qint64 id, bool bareCode);
    bool btnSaveClick();     // true when saved
    void PrepareNext();
    void LoadFromRow();
    qint64 processKey() const { return m_process; }

    // Pickers can be replaced (tests): return the chosen number / key.
    std::function<QString(const QString &)> pickEmployee;
    std::function<qint64(qint64)> pickProcess;

    QDateEdit *dtpDatetime;
    QLineEdit *edtShengChanCode;
    QLineEdit *edtEmpCode;
    QToolButton *SpeedButton1;
    QLineEdit *edtEmpName;
    QLineEdit *edtDept;
    QLineEdit *edtgxcode;
    QToolButton *SpeedButton2;
    QLineEdit *edtName;
    QLineEdit *edtgoodname;
    QLineEdit *edttype;
    QLineEdit *edtspec;
    QLineEdit *edtunit;
    platform::CurrencyEdit *cePrice;
    platform::CalcEdit *rceAmount;
    platform::CurrencyEdit *cetotalPrice;
    QPlainTextEdit *Memo1;
    QGroupBox *GroupBox3;
    QCheckBox *cbCode;
    QCheckBox *cbEmpcode;
    QCheckBox *cbgxcode;
    QCheckBox *CheckBox1; // 连续增加
    QPushButton *btnSave;
    QPushButton *btnCancel;
    platform::RecordNavigator *DBNavigator1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void recalc();
    void setDisplayOnly(QLineEdit *e);

    platform::DataSet *m_list;
    qint64 m_process = 0;
};
