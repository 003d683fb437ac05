/*
 * Splits report text into literal runs and bracketed expressions, parses each expression into an
 * ExprNode tree, evaluates trees against an ExprContext, and formats the results as text.
 * ReportText::parse cuts out each "[...]" segment and hands its expression to the
 * recursive-descent Parser through parseExpression. Parsed texts are cached per source string
 * under a mutex. During evaluation, names, aggregates and function calls are routed to the
 * context, and formatReportValue converts each value using the part's pattern or the caller's
 * default pattern.
 */
#include "platform/report/ReportExpr.h"

#include "platform/data/DisplayFormat.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QTime>

#include <cmath>

namespace report {

namespace {

// Recursive descent parser: expr handles + and -, term handles * and /, and factor handles
// everything else, so multiplication binds tighter than addition. A failed step returns null, and
// a non-empty m_error marks the whole parse as failed.
class Parser
{
public:
    explicit Parser(const QString &s) : m_s(s) {}

    // Any recorded error discards the tree. Leftover input after a complete expression is also an
    // error; for example, "1 2" parses 1 and then fails on "2".
    std::shared_ptr<ExprNode> parse(QString *error)
    {
        auto n = expr();
        skip();
        if (n && m_i < m_s.size())
            m_error = QStringLiteral("多余的字符 “%1”").arg(m_s.mid(m_i));
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return nullptr;
        }
        return n;
    }

private:
    void skip()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    // Skips whitespace first, so operators and parentheses may be surrounded by spaces.
    bool take(QChar c)
    {
        skip();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    // A null operand makes the whole node null, so a failure deep inside a chain propagates up to
    // parse.
    std::shared_ptr<ExprNode> binary(ExprNode::Kind k, std::shared_ptr<ExprNode> a, std::shared_ptr<ExprNode> b)
    {
        if (!a || !b)
            return nullptr;
        auto n = std::make_shared<ExprNode>();
        n->kind = k;
        n->children = {a, b};
        return n;
    }
    // Operators are folded left to right, so "8-3-2" becomes (8-3)-2 = 3, not 8-(3-2).
    std::shared_ptr<ExprNode> expr()
    {
        auto n = term();
        for (;;) {
            if (take(QLatin1Char('+')))
                n = binary(ExprNode::Add, n, term());
            else if (take(QLatin1Char('-')))
                n = binary(ExprNode::Subtract, n, term());
            else
                return n;
        }
    }
    // Runs below expr, so "1+2*3" is parsed as 1+(2*3).
    std::shared_ptr<ExprNode> term()
    {
        auto n = factor();
        for (;;) {
            if (take(QLatin1Char('*')))
                n = binary(ExprNode::Multiply, n, factor());
            else if (take(QLatin1Char('/')))
                n = binary(ExprNode::Divide, n, factor());
            else
                return n;
        }
    }
    QString identifier()
    {
        const int start = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')))
            ++m_i;
        return m_s.mid(start, m_i - start);
    }
    std::shared_ptr<ExprNode> factor()
    {
        skip();
        if (m_i >= m_s.size()) {
            m_error = QStringLiteral("表达式不完整");
            return nullptr;
        }
        const QChar c = m_s[m_i];
        auto n = std::make_shared<ExprNode>();
        // Unary minus applies to a single factor and may repeat: "-2*3" is (-2)*3, and "--2" is
        // Negate(Negate(2)).
        if (c == QLatin1Char('-')) {
            ++m_i;
            n->kind = ExprNode::Negate;
            auto f = factor();
            if (!f)
                return nullptr;
            n->children = {f};
            return n;
        }
        // Parentheses add no node of their own; the inner tree is returned directly.
        if (c == QLatin1Char('(')) {
            ++m_i;
            auto e = expr();
            if (!take(QLatin1Char(')'))) {
                m_error = QStringLiteral("缺少右括号");
                return nullptr;
            }
            return e;
        }
        // A string may use either quote character but must end with the same one. There is no
        // escape, so a string cannot contain its own quote character.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++m_i;
            n->kind = ExprNode::String;
            while (m_i < m_s.size() && m_s[m_i] != c)
                n->text += m_s[m_i++];
            if (m_i >= m_s.size()) {
                m_error = QStringLiteral("引号不成对");
                return nullptr;
            }
            ++m_i;
            return n;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
                ++m_i;
            bool ok = false;
            n->number = m_s.mid(start, m_i - start).toDouble(&ok);
            if (!ok) {
                m_error = QStringLiteral("数字有误");
                return nullptr;
            }
            return n;
        }
        // A name may be wrapped in angle brackets and may contain one dot for data set and field.
        // A double-quoted field allows other characters: <ds."Unit Price"> gives the name ds.Unit
        // Price.
        if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('<')) {
            const bool angle = c == QLatin1Char('<');
            if (angle)
                ++m_i;
            QString name = identifier();
            skip();
            if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('.')) {
                ++m_i;
                QString field;
                if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('"')) {
                    ++m_i;
                    while (m_i < m_s.size() && m_s[m_i] != QLatin1Char('"'))
                        field += m_s[m_i++];
                    ++m_i;
                } else {
                    field = identifier();
                }
                name += QLatin1Char('.') + field;
            }
            if (angle && !take(QLatin1Char('>'))) {
                m_error = QStringLiteral("缺少 >");
                return nullptr;
            }
            // Catches input such as "<>", where nothing usable followed the bracket.
            if (name.isEmpty()) {
                m_error = QStringLiteral("无法识别 “%1”").arg(m_s.mid(m_i));
                return nullptr;
            }
            // A name followed by "(" is a call. An empty argument list is allowed; otherwise
            // arguments are full expressions separated by commas.
            if (take(QLatin1Char('('))) {
                n->kind = ExprNode::Call;
                n->text = name;
                if (!take(QLatin1Char(')'))) {
                    do {
                        auto a = expr();
                        if (!a)
                            return nullptr;
                        n->children << a;
                    } while (take(QLatin1Char(',')));
                    if (!take(QLatin1Char(')'))) {
                        m_error = QStringLiteral("函数 %1 缺少右括号").arg(name);
                        return nullptr;
                    }
                }
                return n;
            }
            n->kind = ExprNode::Name;
            n->text = name;
            return n;
        }
        m_error = QStringLiteral("无法识别 “%1”").arg(m_s.mid(m_i));
        return nullptr;
    }

    QString m_s;
    int m_i = 0;
    QString m_error;
};

// Only numeric variant types count as numbers; a string such as "12" does not, and null returns
// false. d is written only when the result is true.
bool isNumber(const QVariant &v, double *d)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *d = v.toDouble();
        return true;
    default:
        return false;
    }
}

// Walks the tree depth first and records the text of every Name and Call node;
// ReportText::mentions uses this list.
void collectNames(const ExprNode *n, QStringList *out)
{
    if (!n)
        return;
    if (n->kind == ExprNode::Name || n->kind == ExprNode::Call)
        out->append(n->text);
    for (const auto &c : n->children)
        collectNames(c.get(), out);
}

} // namespace

std::shared_ptr<ExprNode> parseExpression(const QString &text, QString *error)
{
    return Parser(text).parse(error);
}

// Tree-walking evaluator. Unresolved names and failed lookups produce a null QVariant rather than
// an error.
QVariant ExprNode::evaluate(ExprContext &ctx) const
{
    switch (kind) {
    case Number:
        return number;
    case String:
        return text;
    case Name: {
        QVariant v;
        const int dot = int(text.indexOf(QLatin1Char('.')));
        // A dot after the first character means data set and field. A bare name is tried as a
        // variable first, then as a field with an empty data set name.
        if (dot > 0) {
            if (ctx.field(text.left(dot), text.mid(dot + 1), &v))
                return v;
            return {};
        }
        if (ctx.variable(text, &v))
            return v;
        if (ctx.field(QString(), text, &v))
            return v;
        return {};
    }
    case Call: {
        const QString upper = text.toUpper();
        QVariant v;
        // Aggregate names match in any case. The context receives the upper-cased name and the
        // unevaluated first argument (null if there is none), so it can evaluate that argument
        // once per row.
        if (upper == QLatin1String("SUM") || upper == QLatin1String("COUNT") || upper == QLatin1String("AVG")
            || upper == QLatin1String("MIN") || upper == QLatin1String("MAX")) {
            ctx.aggregate(upper, children.value(0).get(), &v);
            return v;
        }
        // Other functions get all arguments evaluated left to right, and the name in its original
        // case.
        QVariantList args;
        for (const auto &c : children)
            args << c->evaluate(ctx);
        ctx.call(text, args, &v);
        return v;
    }
    case Negate: {
        const QVariant a = children[0]->evaluate(ctx);
        // A value that is not numeric converts to 0, so -'abc' gives -0.
        return -a.toDouble();
    }
    default: {
        const QVariant a = children[0]->evaluate(ctx);
        const QVariant b = children[1]->evaluate(ctx);
        double x = 0, y = 0;
        // Null counts as a number with value 0. If either side of + is non-numeric, the two
        // formatted values are joined: 'No. ' + 5 gives "No. 5".
        const bool na = isNumber(a, &x) || a.isNull();
        const bool nb = isNumber(b, &y) || b.isNull();
        if (kind == Add && !(na && nb))
            return formatReportValue(a, QString()) + formatReportValue(b, QString());
        if (!na)
            x = a.toString().toDouble();
        if (!nb)
            y = b.toString().toDouble();
        switch (kind) {
        case Add: return x + y;
        case Subtract: return x - y;
        case Multiply: return x * y;
        // Division by zero yields null, which formats as empty text.
        case Divide: return y == 0 ? QVariant() : QVariant(x / y);
        default: return {};
        }
    }
    }
}

QString formatReportValue(const QVariant &value, const QString &pattern)
{
    // Null formats as an empty string.
    if (value.isNull())
        return {};
    double d = 0;
    if (isNumber(value, &d)) {
        if (!pattern.isEmpty())
            return FormatNumber(pattern, d);
        // Whole numbers below 1e15 print without decimals (42.0 gives "42"). Others get four
        // decimals with trailing zeros trimmed: 2.5 gives "2.5", and 1/3 gives "0.3333".
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        QString s = QString::number(d, 'f', 4);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s;
    }
    // A string that parses as a number still gets the pattern, for example "1234.5" with a numeric
    // pattern.
    if (!pattern.isEmpty() && value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double n = value.toString().toDouble(&ok);
        if (ok)
            return FormatNumber(pattern, n);
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

// The lookup and the insert are locked, but parsing happens outside the lock, so two threads may
// parse the same text and the later insert wins. Failed parses are never cached.
std::shared_ptr<const ReportText> ReportText::parse(const QString &text, QString *error)
{
    // The same texts come back for every row: parse each once.
    static QHash<QString, std::shared_ptr<const ReportText>> cache;
    static QMutex mutex;
    {
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(text);
        if (it != cache.constEnd())
            return *it;
    }
    auto result = std::make_shared<ReportText>();
    int i = 0;
    QString literal;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        // Find the matching ] outside quotes.
        int j = i + 1;
        // Nested brackets raise the depth and brackets inside quotes are ignored, so "[a + ']']"
        // closes at the last bracket. j ends one past the matching "]".
        int depth = 1;
        QChar quote;
        while (j < text.size() && depth > 0) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']')) {
                --depth;
            }
            ++j;
        }
        if (depth > 0) {
            if (error)
                *error = QStringLiteral("“[” 没有对应的 “]”");
            return nullptr;
        }
        // For "Total: [x]", i is 7 and j is 10, so the length is 10-7-2 = 1 and inner is "x".
        QString inner = text.mid(i + 1, j - i - 2);
        QString format;
        // "[expr:pattern]": the first colon outside quotes starts the pattern.
        quote = QChar();
        // "[Price:#,##0.00]" gives the expression Price and the pattern "#,##0.00". A colon inside
        // quotes does not split.
        for (int k = 0; k < inner.size(); ++k) {
            const QChar c = inner[k];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char(':')) {
                format = inner.mid(k + 1);
                inner = inner.left(k);
                break;
            }
        }
        QString why;
        auto node = parseExpression(inner, &why);
        if (!node) {
            if (error)
                *error = QStringLiteral("表达式 [%1] 有误：%2").arg(inner, why);
            return nullptr;
        }
        // Any pending literal is flushed before the expression part, so parts keep their order in
        // the source text.
        if (!literal.isEmpty())
            result->m_parts << Part{literal, nullptr, QString()};
        literal.clear();
        result->m_parts << Part{QString(), node, format};
        collectNames(node.get(), &result->m_names);
        i = j;
    }
    // Text after the last "]" becomes the final literal part.
    if (!literal.isEmpty())
        result->m_parts << Part{literal, nullptr, QString()};
    QMutexLocker lock(&mutex);
    cache.insert(text, result);
    return result;
}

// Joins the parts in order. A part's own pattern overrides defaultFormat.
QString ReportText::evaluate(ExprContext &context, const QString &defaultFormat) const
{
    QString out;
    for (const Part &p : m_parts) {
        if (!p.expr)
            out += p.literal;
        else
            out += formatReportValue(p.expr->evaluate(context), p.format.isEmpty() ? defaultFormat : p.format);
    }
    return out;
}

// Matches whole recorded names, ignoring case. A qualified name is stored as "ds.field", so asking
// for "field" alone does not match it.
bool ReportText::mentions(const QString &name) const
{
    return m_names.contains(name, Qt::CaseInsensitive);
}

} // namespace report
