/*
 * Input widgets for forms. CurrencyEdit shows a Money value through a display pattern while
 * unfocused and as plain editable digits while focused, and commits the text on editingFinished or
 * focus loss. CalcEdit accepts an arithmetic expression, which the local Calc parser evaluates to
 * Money when Enter is pressed or focus leaves. Both turn their background pink on bad input, keep
 * the previous value, and emit valueChanged only when the value differs. DateCheckEdit pairs a
 * checkbox with a date editor, and RecordNavigator drives a DataSet's cursor with four buttons.
 */
#include "platform/widgets/Widgets.h"

#include "platform/data/DataSet.h"
#include "platform/data/DisplayFormat.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace platform {

CurrencyEdit::CurrencyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showFormatted();
    connect(this, &QLineEdit::editingFinished, this, &CurrencyEdit::commitText);
}

// The new pattern is applied right away only when unfocused, so text the user is editing is not
// replaced.
void CurrencyEdit::setDisplayFormat(const QString &pattern)
{
    m_pattern = pattern;
    if (!hasFocus())
        showFormatted();
}

// While focused, shows the unformatted value so it stays editable, and otherwise shows the
// formatted text. Any error highlight is cleared, and valueChanged fires only if the value
// changed.
void CurrencyEdit::setValue(Money value)
{
    const bool changed = value != m_value;
    m_value = value;
    if (hasFocus())
        setText(value.toString());
    else
        showFormatted();
    setStyleSheet(QString());
    if (changed)
        emit valueChanged(m_value);
}

// Unfocused text always comes from a valid value, so only text being edited needs parsing.
bool CurrencyEdit::isAcceptable() const
{
    Money m;
    return hasFocus() ? Money::parse(text(), &m) : true;
}

void CurrencyEdit::focusInEvent(QFocusEvent *event)
{
    QString plain = m_value.toString();
    // Trailing zeros and a trailing dot are dropped only when a dot exists: 12.5000 becomes 12.5,
    // 100.00 becomes 100, and 100 stays as it is. selectAll runs after the base handler so that
    // typing replaces the whole number.
    while (plain.contains(QLatin1Char('.')) && (plain.endsWith(QLatin1Char('0')) || plain.endsWith(QLatin1Char('.'))))
        plain.chop(1);
    setText(plain);
    QLineEdit::focusInEvent(event);
    selectAll();
}

void CurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    commitText();
    QLineEdit::focusOutEvent(event);
}

// Empty text commits a default Money. Unparsable text only turns the background pink and leaves
// m_value and the text as they are, so the user can correct it. This can run twice, from
// editingFinished and from focus loss, and the second run finds no change and emits nothing.
void CurrencyEdit::commitText()
{
    Money m;
    if (text().trimmed().isEmpty()) {
        m = Money();
    } else if (!Money::parse(text(), &m)) {
        setStyleSheet(QStringLiteral("background: #ffe0e0;"));
        return;
    }
    setStyleSheet(QString());
    const bool changed = m != m_value;
    m_value = m;
    if (!hasFocus())
        showFormatted();
    if (changed)
        emit valueChanged(m_value);
}

void CurrencyEdit::showFormatted()
{
    setText(FormatNumber(m_pattern, m_value.toDouble()));
}

namespace {

// Recursive descent over + - * / ( ) and decimal numbers, in ten-thousandths
// with half-away rounding at each product and quotient.
class Calc
{
public:
    explicit Calc(const QString &s) : m_s(s) {}
    // The parse must consume the whole string, and a result beyond plus or minus 9e14 is rejected.
    // All arithmetic happens in long double, and the result becomes Money only here.
    bool run(Money *out)
    {
        long double v = 0;
        if (!expr(&v))
            return false;
        skip();
        if (m_i != m_s.size())
            return false;
        if (v > 9e14L || v < -9e14L)
            return false;
        *out = Money::fromDouble(double(v));
        return true;
    }

private:
    void skip()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    // Sums terms left to right. Because term binds * and / first, 2+3*4 evaluates 3*4 inside term
    // and yields 14.
    bool expr(long double *v)
    {
        if (!term(v))
            return false;
        for (;;) {
            skip();
            if (m_i >= m_s.size() || (m_s[m_i] != QLatin1Char('+') && m_s[m_i] != QLatin1Char('-')))
                return true;
            const QChar op = m_s[m_i++];
            long double r = 0;
            if (!term(&r))
                return false;
            *v = op == QLatin1Char('+') ? *v + r : *v - r;
        }
    }
    bool term(long double *v)
    {
        if (!factor(v))
            return false;
        for (;;) {
            skip();
            if (m_i >= m_s.size() || (m_s[m_i] != QLatin1Char('*') && m_s[m_i] != QLatin1Char('/')))
                return true;
            const QChar op = m_s[m_i++];
            long double r = 0;
            if (!factor(&r))
                return false;
            // Division by zero makes the whole expression invalid rather than producing infinity.
            if (op == QLatin1Char('/') && r == 0)
                return false;
            *v = op == QLatin1Char('*') ? *v * r : *v / r;
        }
    }
    bool factor(long double *v)
    {
        skip();
        if (m_i >= m_s.size())
            return false;
        // Signs are unary and recursive, so -(2), --3 and 2*-3 all parse.
        if (m_s[m_i] == QLatin1Char('-') || m_s[m_i] == QLatin1Char('+')) {
            const bool neg = m_s[m_i++] == QLatin1Char('-');
            if (!factor(v))
                return false;
            if (neg)
                *v = -*v;
            return true;
        }
        if (m_s[m_i] == QLatin1Char('(')) {
            ++m_i;
            if (!expr(v))
                return false;
            skip();
            if (m_i >= m_s.size() || m_s[m_i] != QLatin1Char(')'))
                return false;
            ++m_i;
            return true;
        }
        // A run of digits and dots, such as 1.2.3, is passed whole to Money::parse, which decides
        // whether it is valid. An empty run, such as an operator with nothing after it, fails.
        const int start = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
            ++m_i;
        Money m;
        if (start == m_i || !Money::parse(m_s.mid(start, m_i - start), &m))
            return false;
        *v = static_cast<long double>(m.raw()) / Money::Scale;
        return true;
    }
    QString m_s;
    int m_i = 0;
};

} // namespace

CalcEdit::CalcEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(QStringLiteral("0"));
}

bool CalcEdit::evaluate(const QString &expression, Money *result)
{
    return Calc(expression).run(result);
}

void CalcEdit::setValue(Money value)
{
    const bool changed = value != m_value;
    m_value = value;
    // Shows the value with trailing zeros and dot removed, the same way CurrencyEdit does on
    // focus.
    QString plain = value.toString();
    while (plain.contains(QLatin1Char('.')) && (plain.endsWith(QLatin1Char('0')) || plain.endsWith(QLatin1Char('.'))))
        plain.chop(1);
    setText(plain);
    setStyleSheet(QString());
    if (changed)
        emit valueChanged(m_value);
}

bool CalcEdit::isAcceptable() const
{
    Money m;
    // Empty text is acceptable because commitText turns it into a default Money.
    return text().trimmed().isEmpty() || evaluate(text(), &m);
}

void CalcEdit::commitText()
{
    Money m;
    if (text().trimmed().isEmpty()) {
        m = Money();
    } else if (!evaluate(text(), &m)) {
        setStyleSheet(QStringLiteral("background: #ffe0e0;"));
        return;
    }
    // setValue rewrites the text as the result, so 2+3*4 is replaced by 14.
    setValue(m);
}

void CalcEdit::focusOutEvent(QFocusEvent *event)
{
    commitText();
    QLineEdit::focusOutEvent(event);
}

void CalcEdit::keyPressEvent(QKeyEvent *event)
{
    // Commits before the base handler runs, so anything reacting to the key already sees the new
    // value.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commitText();
    QLineEdit::keyPressEvent(event);
}

DateCheckEdit::DateCheckEdit(QWidget *parent)
    : QWidget(parent)
{
    // Starts checked with today's date. Unchecking disables the date editor but does not clear it,
    // so callers must test isChecked before using date.
    m_check = new QCheckBox(this);
    m_check->setChecked(true);
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(m_check);
    h->addWidget(m_date, 1);
    // Both the checkbox and the date editor report through the single changed signal.
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_date->setEnabled(on);
        emit changed();
    });
    connect(m_date, &QDateEdit::dateChanged, this, &DateCheckEdit::changed);
}

bool DateCheckEdit::isChecked() const
{
    return m_check->isChecked();
}

void DateCheckEdit::setChecked(bool checked)
{
    m_check->setChecked(checked);
}

QDate DateCheckEdit::date() const
{
    return m_date->date();
}

void DateCheckEdit::setDate(const QDate &date)
{
    m_date->setDate(date);
}

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent)
{
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    // Button table: label, tooltip and the slot each button's clicked signal calls.
    const struct
    {
        const char *text;
        const char *tip;
        void (RecordNavigator::*slot)();
    } buttons[] = {{"|◀", "首项", &RecordNavigator::first},
                   {"◀", "前项", &RecordNavigator::prior},
                   {"▶", "后项", &RecordNavigator::next},
                   {"▶|", "末项", &RecordNavigator::last}};
    for (const auto &b : buttons) {
        auto *t = new QToolButton(this);
        t->setText(QString::fromUtf8(b.text));
        t->setToolTip(QString::fromUtf8(b.tip));
        t->setFixedSize(28, 24);
        connect(t, &QToolButton::clicked, this, b.slot);
        h->addWidget(t);
    }
}

void RecordNavigator::first()
{
    // With no m_dataSet nothing happens and moved is not emitted. Otherwise moved is emitted after
    // the call without checking whether the position changed; the other three slots work the same
    // way.
    if (m_dataSet) {
        m_dataSet->First();
        emit moved();
    }
}

void RecordNavigator::prior()
{
    if (m_dataSet) {
        m_dataSet->Prior();
        emit moved();
    }
}

void RecordNavigator::next()
{
    if (m_dataSet) {
        m_dataSet->Next();
        emit moved();
    }
}

void RecordNavigator::last()
{
    if (m_dataSet) {
        m_dataSet->Last();
        emit moved();
    }
}

} // namespace platform
