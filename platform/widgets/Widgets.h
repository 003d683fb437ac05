#pragma once

#include "platform/data/Money.h"

#include <QDate>
#include <QLineEdit>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QToolButton;

namespace platform {

class DataSet;

// An amount with four decimals: shown with its display pattern, edited as a
// plain number. Text that is no number is refused and the old value kept.
class CurrencyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CurrencyEdit(QWidget *parent = nullptr);
    void setDisplayFormat(const QString &pattern);
    Money value() const { return m_value; }
    void setValue(Money value);
    // False while the typed text is not a number.
    bool isAcceptable() const;

signals:
    void valueChanged(Money value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commitText();
    void showFormatted();
    Money m_value;
    QString m_pattern = QStringLiteral(",0.00##");
};

// A number box that also takes arithmetic ("12*3+4", "(1.5+2)/2"): the
// expression is worked out when the box is left or Enter is pressed.
class CalcEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CalcEdit(QWidget *parent = nullptr);
    Money value() const { return m_value; }
    void setValue(Money value);
    // Evaluates + - * / and parentheses; false on anything else or a zero divisor.
    static bool evaluate(const QString &expression, Money *result);
    bool isAcceptable() const;

signals:
    void valueChanged(Money value);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void commitText();
    Money m_value;
};

// A date with its own check box: an unticked date means "no limit".
class DateCheckEdit : public QWidget
{
    Q_OBJECT

public:
    explicit DateCheckEdit(QWidget *parent = nullptr);
    bool isChecked() const;
    void setChecked(bool checked);
    QDate date() const;
    void setDate(const QDate &date);
    QDateEdit *dateEdit() const { return m_date; }
    QCheckBox *checkBox() const { return m_check; }

signals:
    void changed();

private:
    QCheckBox *m_check;
    QDateEdit *m_date;
};

// First, prior, next and last over another screen's data set.
class RecordNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit RecordNavigator(QWidget *parent = nullptr);
    void setDataSet(DataSet *dataSet) { m_dataSet = dataSet; }
    void first();
    void prior();
    void next();
    void last();

signals:
    void moved();

private:
    DataSet *m_dataSet = nullptr;
};

} // namespace platform
