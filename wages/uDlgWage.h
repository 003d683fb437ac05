#pragma once

#include "platform/data/DataSet.h"
#include "platform/grid/DBGrid.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QWidget;
class TdmData;

// "打开工资表": pick a wage month; returns its code or an empty text.
class TDlgOpenWage : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgOpenWage(TdmData &dm, QWidget *parent = nullptr);
    QString Choose(); // shows the dialog modally
    // The month picked, or empty; shows nothing when no month exists.
    static QString ChooseExisting(TdmData &dm, QWidget *parent);
    QString chosen() const;
    platform::DataSet *QryTable;
    platform::DBGrid *DBGridEh1;

private:
    TdmData &m_dm;
};

// "新建工资表": creates a wage month from piecework, the register or a
// template month.
class TDlgNewWage : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgNewWage(TdmData &dm, QWidget *parent = nullptr);
    void FormShow();
    void dtpDateChange();
    void ChooseWay(int way); // 1 or 2
    void Button1Click();     // way 1
    void Button2Click();     // way 2
    void ChooseTemplate(const QString &month);
    QString createdMonth() const { return m_created; }
    // Called after a month was made, to switch the open wage sheet to it.
    std::function<void(const QString &)> onCreated;

    QDateEdit *dtpDate;
    QDateEdit *dtpFromDate;
    QDateEdit *dtpToDate;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *fromPiecework;
    QRadioButton *fromRegister;
    QPushButton *Button1;
    QPushButton *Button2;
    QLabel *Label9;
    QWidget *Panel2;
    platform::DataSet *items; // tempWageItem
    platform::DBGrid *itemGrid;

private:
    bool create();
    TdmData &m_dm;
    QString m_template;
    QString m_created;
};
