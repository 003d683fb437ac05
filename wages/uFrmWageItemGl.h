#pragma once

#include "platform/data/DataSet.h"
#include "platform/grid/DBGrid.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class TdmData;

// "自定义工资栏目": the default wage item set by category.
class TFrmWageItemGl : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmWageItemGl(TdmData &dm, QWidget *parent = nullptr);

    void RadioGroup1Click(int index); // 0 payable, 1 deduction, 2 neither, 3 text
    bool Button4Click();              // 工资表启用此设置: write the edits
    void Button1Click();              // 恢复默认
    void Button3Click();              // 打印工资项目表
    void BitBtn1Click();              // 设置工资项目表
    void Button2Click();              // 设置公式计算次序
    int category() const { return m_category; }

    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh1;
    QButtonGroup *RadioGroup1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TdmData &m_dm;
    int m_category = 2;
};

// "显示计算顺序调整": display and calculation order of the items in use.
class TFrmEditWageOrder : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmEditWageOrder(TdmData &dm, QWidget *parent = nullptr);
    void Open();
    void Button1Click(); // 设置生效
    void Button3Click(); // 默认设置
    void Button2Click(); // 关闭
    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh1;

private:
    bool write();
    TdmData &m_dm;
};

// "批量修改工资数据": one column of every row of a month set to an
// expression of the language.
class TDlgEditWages : public QDialog
{
    Q_OBJECT

public:
    TDlgEditWages(TdmData &dm, const QString &month, QWidget *parent = nullptr);
    void ComboBox1Change();
    void Button1Click();
    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QLineEdit *Edit2;

private:
    TdmData &m_dm;
    QString m_month;
};
