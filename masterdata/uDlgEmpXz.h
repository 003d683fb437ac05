#pragma once

#include "platform/data/DataSet.h"
#include "platform/grid/DBGrid.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TdmData;

// "员工选择": find an employee and take it (pick mode), or add employees
// to a wage month (wage-sheet mode).
class TDlgEmpXz : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgEmpXz(TdmData &dm, QWidget *parent = nullptr);

    // Pick mode: lists the working employees; returns the chosen number, or
    // `initial` when cancelled or the list is empty.
    QString Pick(const QString &initial);
    // Wage-sheet mode: lists working employees without a row in the month;
    // each double-click appends a row to `sheetRows` (a data set over
    // wg_salaryREC, or one of the dialog's own when null).
    int AddToWageSheet(const QString &monthCode, platform::DataSet *sheetRows = nullptr);

    // What the buttons and the list do; tests call these directly.
    void PrepareList(const QString &monthCode = QString());
    void BitBtn1Click(); // 确定
    void BitBtn3Click(); // 查询
    void DBGridEh1DblClick();
    QString result() const { return m_result; }

    QLineEdit *edtCode;
    QComboBox *cbbDept;
    QLineEdit *edtName;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh1;

private:
    void addCurrentToSheet();

    TdmData &m_dm;
    bool m_wageMode = false;
    QString m_month;
    QString m_result;
    platform::DataSet *m_sheetRows = nullptr;
    platform::DataSet *m_ownSheetRows = nullptr;
};
