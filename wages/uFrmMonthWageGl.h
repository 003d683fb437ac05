#pragma once

#include "core/ListScreen.h"

class QComboBox;
class QLabel;
class QPushButton;

// "月工资核算管理": one wage month as an editable sheet.
class TFrmMonthWageGl : public TListScreen
{
    Q_OBJECT

public:
    explicit TFrmMonthWageGl(TdmData &dm, QWidget *parent = nullptr);

    void OpenMonth(const QString &month);
    QString month() const { return m_month; }
    bool monthExists();
    void RefreshList() override; // reload the rows with the department filter
    void FormShow() override;
    void tbEditClick() override;  // 打开
    void tbNewClick() override;   // 新增
    void tbDelClick() override;   // 删除 (the month)
    void tbPrintClick() override; // 打印工资表
    void tbsetClick() override;   // 设置工资条
    void tbExportClick() override;
    void AddEmployees();          // 增人员
    void RemoveEmployee();        // 删人员
    void PrintSlips();            // 打印工资条
    void Recalculate();           // 刷新重新计算
    bool variable(const QString &name, QVariant *value);

    QComboBox *ComboBox1;
    QLabel *Label2;
    QPushButton *Button1;
    QPushButton *Button2;

private:
    void buildColumns();
    QString m_month;
};
