#pragma once

#include "core/DataDm.h"
#include "core/ListScreen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
class CurrencyEdit;
}

// "产品工序定义": products on the left, the processes of the chosen product
// on the right, editable in place.
class TFrmGoodMan : public TListScreen
{
    Q_OBJECT

public:
    explicit TFrmGoodMan(TdmData &dm, QWidget *parent = nullptr);

    void FormShow() override;
    void RefreshList() override;
    void tbNewClick() override;
    void tbEditClick() override;
    void tbDelClick() override;
    void tbPrintClick() override;
    void tbsetClick() override;
    void ComboBox1Change();
    void Button1Click(); // 工序复制
    void Button2Click(); // 工序辅助
    // After the product list moved: the processes of the new product.
    void OpenProcesses();
    // Reopens both lists and goes to the product (and process key).
    void Reload(const QString &product, const QString &fullKey = QString());

    enum SearchKind { ByCode = 0, ByName, ByProduct, ByType, BySpec, ByPrice };

    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QComboBox *ComboBox2;
    platform::CurrencyEdit *cePrice;
    QPushButton *SpeedButton1;
    QCheckBox *CheckBox2;
    platform::DataSet *QryDetail;
    platform::DBGrid *DBGridEh2;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    QString conditions(SqlParams *params) const;
    QString m_conditions;
    SqlParams m_params;
};
