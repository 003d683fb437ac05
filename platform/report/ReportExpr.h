#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace report {

struct ExprNode;

// What an expression can ask for while it is worked out.
class ExprContext
{
public:
    virtual ~ExprContext() = default;
    // A field of a bound data set ("frxDM.F_Code"); an empty data set name
    // means the band's own.
    virtual bool field(const QString &dataSet, const QString &name, QVariant *value) = 0;
    // Page, TotalPages, Date, Time, Line and the screen's variables.
    virtual bool variable(const QString &name, QVariant *value) = 0;
    // SUM, COUNT, AVG, MIN, MAX over the rows the band in hand covers.
    virtual bool aggregate(const QString &function, const ExprNode *argument, QVariant *value) = 0;
    // User functions such as MoneyMinToBig.
    virtual bool call(const QString &function, const QVariantList &arguments, QVariant *value) = 0;
};

// A parsed expression: numbers, 'text', fields, variables, + - * /,
// parentheses and function calls.
struct ExprNode
{
    enum Kind { Number, String, Name, Call, Negate, Add, Subtract, Multiply, Divide };
    Kind kind = Number;
    double number = 0;
    QString text;      // String value, Name (possibly "set.field"), Call name
    QList<std::shared_ptr<ExprNode>> children;

    QVariant evaluate(ExprContext &context) const;
};

// A text with [expression] and [expression:pattern] parts.
class ReportText
{
public:
    static std::shared_ptr<const ReportText> parse(const QString &text, QString *error = nullptr);
    QString evaluate(ExprContext &context, const QString &defaultFormat) const;
    bool mentions(const QString &name) const; // a name used anywhere (TotalPages ...)
    bool isConstant() const { return m_parts.size() <= 1 && (m_parts.isEmpty() || !m_parts[0].expr); }

private:
    struct Part
    {
        QString literal;
        std::shared_ptr<ExprNode> expr;
        QString format;
    };
    QList<Part> m_parts;
    QStringList m_names;
};

std::shared_ptr<ExprNode> parseExpression(const QString &text, QString *error);
// The value as report text: numbers without needless decimals, or by pattern.
QString formatReportValue(const QVariant &value, const QString &pattern);

} // namespace report
