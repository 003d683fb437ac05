#pragma once

#include "platform/data/DataSet.h"
#include "platform/grid/DBGrid.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TdmData;
class TFrmGoodMan;

// "工序复制": a new product made from the processes of an existing one.
class TDlgCopyGongXu : public QDialog
{
    Q_OBJECT

public:
    TDlgCopyGongXu(TdmData &dm, TFrmGoodMan *screen);

    void FormShow();
    void cbbnameChange();
    void AppendRow();  // popup "新增"
    void DeleteRow();  // popup "删除"
    void BitBtn1Click(); // 确定复制

    QComboBox *cbbname;
    QLineEdit *edtname;
    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh2;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmData &m_dm;
    TFrmGoodMan *m_screen;
    bool m_shown = false;
};
