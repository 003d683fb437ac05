#pragma once

#include "core/ListScreen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFrmGoodMan;
namespace platform {
class CurrencyEdit;
class RecordNavigator;
}

// "产品工序": one process of a product, new or changed.
class TfrmGoodEdit : public TEditDialog
{
    Q_OBJECT

public:
    TfrmGoodEdit(TdmData &dm, Mode mode, TFrmGoodMan *screen);

    void Button1Click(); // 确定
    void LoadFromRow();

    QLineEdit *edtcode;
    QLineEdit *edtName;
    QComboBox *cbbgoodname;
    QComboBox *cbbspec;
    QComboBox *cbbtype;
    QComboBox *cbbUnit;
    platform::CurrencyEdit *cePrice;
    QPlainTextEdit *mem;
    QCheckBox *cbUseFlag;
    QCheckBox *CheckBox1;
    platform::RecordNavigator *DBNavigator1;
    QPushButton *Button1;
    QPushButton *Button2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFrmGoodMan *m_screen;
};

// Looks for another process with this code under the product; its F_ID or 0.
qint64 FindProcess(TdmData &dm, const QString &product, const QString &code);
