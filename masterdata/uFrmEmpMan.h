/*
 * Declares the employee register screen, a TListScreen whose filter bar widgets are public
 * members. The chosen search kind is read as an index into ComboBox1 and compared with SearchKind,
 * so the enum must keep ComboBox1's item order.
 */
#pragma once

#include "core/ListScreen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "员工资料管理": the employee register.
class TfrmEmpMan : public TListScreen
{
    Q_OBJECT

public:
    explicit TfrmEmpMan(TdmData &dm, QWidget *parent = nullptr);

    void RefreshList() override;
    void tbNewClick() override;
    void tbEditClick() override;
    void tbDelClick() override;
    void tbPrintClick() override;
    void tbsetClick() override;
    void ComboBox1Change();

    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QComboBox *ComboBox2;
    QPushButton *SpeedButton1;
    QCheckBox *CheckBox2;

    // The search kinds in the order of ComboBox1.
    enum SearchKind { ByCode = 0, ByName, BySex, ByDept, ByDuty };
};
