#pragma once

#include "platform/data/DataSet.h"
#include "platform/grid/DBGrid.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TdmData;
class TFrmGoodMan;

// "工序选择": existing processes added one at a time to a named product.
// The processes taken are remembered in the connection's tempWageItem.
class TDlgGongXuXz : public QDialog
{
    Q_OBJECT

public:
    TDlgGongXuXz(TdmData &dm, TFrmGoodMan *screen);

    void FormShow();
    void Search();
    void BitBtn1Click(); // 确定: take the current process

    QComboBox *cbbtype;
    QLineEdit *edtcode;
    QComboBox *cbbname;
    QLineEdit *edtname;
    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmData &m_dm;
    TFrmGoodMan *m_screen;
    bool m_shown = false;
};
