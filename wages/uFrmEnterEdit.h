/*
 * Declares the entry edit dialog for wg_EnterOut rows, plus two subclasses that only fix its kind:
 * -1 for deductions and 1 for payables. The kind chooses the titles, the item category and the
 * type list, and it is saved as F_OperFlag on new entries. The list is the dataset the dialog
 * reads from, navigates, and reopens after a save.
 */
#pragma once

#include "core/ListScreen.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace platform {
class CurrencyEdit;
class RecordNavigator;
}

// One dated entry of a deduction or payable item.
class TFrmEnterEdit : public TEditDialog
{
    Q_OBJECT

public:
    TFrmEnterEdit(TdmData &dm, Mode mode, int kind, platform::DataSet *list, QWidget *parent = nullptr);

    void LoadFromRow();
    void ClearFields();
    void cbbItemChange();
    void EmpCodeEnter();
    void SpeedButton1Click();
    bool btnSaveClick();
    QString itemCode() const { return m_itemCode; }
    // Called with the typed code to choose an employee. The code it returns is then looked up in
    // t_employee.
    std::function<QString(const QString &)> pickEmployee;

    QDateEdit *dtpDatetime;
    QLineEdit *edtcode;
    QToolButton *SpeedButton1;
    QLineEdit *edtName;
    QComboBox *cbbItem;
    QComboBox *cbbType;
    platform::CurrencyEdit *cePrice;
    QLineEdit *edtMaker;
    QPlainTextEdit *Memo1;
    QCheckBox *CheckBox1;
    platform::RecordNavigator *DBNavigator1;
    QPushButton *btnSave;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showEmployee(const QString &code);
    int m_kind;
    platform::DataSet *m_list;
    QString m_itemCode;
};

class TFrmEnterOutEdit : public TFrmEnterEdit
{
public:
    TFrmEnterOutEdit(TdmData &dm, Mode mode, platform::DataSet *list, QWidget *parent = nullptr)
        : TFrmEnterEdit(dm, mode, -1, list, parent) {}
};

class TfrmEnterInEdit : public TFrmEnterEdit
{
public:
    TfrmEnterInEdit(TdmData &dm, Mode mode, platform::DataSet *list, QWidget *parent = nullptr)
        : TFrmEnterEdit(dm, mode, 1, list, parent) {}
};
