/*
 * Declares a modal picker over process rows: Pick fills the list, runs the dialog and returns the
 * chosen row id, or initial when nothing was confirmed; result() reads the same value.
 */
#pragma once

#include "platform/data/DataSet.h"
#include "platform/grid/DBGrid.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TdmData;

// "产品选择": choose one process; returns its row key.
class TDlggxXz : public QDialog
{
    Q_OBJECT

public:
    explicit TDlggxXz(TdmData &dm, QWidget *parent = nullptr);
    qint64 Pick(qint64 initial);
    void FormShow();
    void Search();
    void BitBtn1Click();
    qint64 result() const { return m_result; }

    QLineEdit *edtCode;
    QComboBox *cbbtype; // product names
    QLineEdit *edtName;
    QPushButton *BitBtn3;
    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh1;

private:
    TdmData &m_dm;
    qint64 m_result = 0;
};
