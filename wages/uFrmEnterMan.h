/*
 * Declares one screen that serves both registers of dated wage entries. Its behaviour is chosen by
 * the Kind passed at construction. The two subclasses below fix that Kind, so callers pass only
 * the data module and the parent.
 */
#pragma once

#include "core/ListScreen.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
class DateCheckEdit;
}

// The twin registers of dated entries: deductions (kind -1, "员工工资代扣
// 记录管理") and payables (kind 1, "员工工资应发记录管理").
class TFrmEnterMan : public TListScreen
{
    Q_OBJECT

public:
    enum Kind { Deduction = -1, Payable = 1 };
    TFrmEnterMan(TdmData &dm, Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void FormShow() override;
    void RefreshList() override;
    void tbNewClick() override;
    void tbEditClick() override;
    void tbDelClick() override;
    void tbPrintClick() override; // the voucher template
    void tbsetClick() override;
    void tbExportClick() override;
    void PrintList();
    void DesignList();
    void ComboBox1Change();
    QString memoDate() const;

    enum SearchKind { ByCode = 0, ByName, ByItem, ByType, ByMaker, ByMem };

    platform::DateCheckEdit *dtpFromDate;
    platform::DateCheckEdit *dtpToDate;
    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QComboBox *ComboBox2;
    QPushButton *SpeedButton1;

private:
    QString templateName(bool list) const;
    Kind m_kind;
};

class TFrmEnterOutMan : public TFrmEnterMan
{
public:
    // Deduction is -1 and Payable is 1, so this subclass always builds the deduction register and
    // TFrmEnterInMan always builds the payable one.
    explicit TFrmEnterOutMan(TdmData &dm, QWidget *parent = nullptr) : TFrmEnterMan(dm, Deduction, parent) {}
};

class TFrmEnterInMan : public TFrmEnterMan
{
public:
    explicit TFrmEnterInMan(TdmData &dm, QWidget *parent = nullptr) : TFrmEnterMan(dm, Payable, parent) {}
};
