#pragma once

#include "core/ListScreen.h"

class QComboBox;
class QLabel;

// "工资发放分钱管理": notes and coins to pay a wage month in cash.
class TFrmWagePutOutGl : public TListScreen
{
    Q_OBJECT

public:
    explicit TFrmWagePutOutGl(TdmData &dm, QWidget *parent = nullptr);

    void OpenMonth(const QString &month);
    void RefreshList() override; // load and count with the department filter
    void FormShow() override;
    void tbEditClick() override; // 打开
    void tbDelClick() override;  // 删人员: leaves the row out of this breakdown
    void tbPrintClick() override;
    void tbExportClick() override;

    QComboBox *ComboBox1;
    QLabel *Label2;

private:
    QString m_month;
};
