/*
 * Declares a list screen over a TdmData that overrides the TListScreen show, refresh, toolbar and
 * export hooks and holds its filter widgets: a from/to date pair, two combo boxes, a text edit and
 * a button.
 */
#pragma once

#include "core/ListScreen.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
class DateCheckEdit;
}

// "员工生产计件管理": the piecework records of a period.
class TFrmSCJJcountGl : public TListScreen
{
    Q_OBJECT

public:
    explicit TFrmSCJJcountGl(TdmData &dm, QWidget *parent = nullptr);

    void FormShow() override;
    void RefreshList() override;
    void tbNewClick() override;
    void tbEditClick() override;
    void tbDelClick() override;
    void tbRefreshClick() override; // re-pricing
    void tbPrintClick() override;
    void tbsetClick() override;
    void tbExportClick() override;
    void ComboBox1Change();
    QString memoDate() const;

    // The enumerators run from 0 for ByOrder to 6 for BySpec, so code that treats one as a plain
    // int gets those values.
    enum SearchKind { ByOrder = 0, ByEmpName, ByDept, ByProcess, ByProduct, ByType, BySpec };

    platform::DateCheckEdit *dtpFromDate;
    platform::DateCheckEdit *dtpToDate;
    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QComboBox *ComboBox2;
    QPushButton *SpeedButton1;
};
