/*
 * Turns a wage formula typed by users into SQL expression text for one of two back ends, or into
 * an error with a character position. ParseFormula first tokenizes the whole text, accepting only
 * ASCII numbers, numeric wage columns, a few keywords, parentheses and operators. A
 * recursive-descent Parser then builds the SQL while it reads: expr and term handle + - * /, unary
 * the minus sign, primary numbers, columns, parentheses and CASE, and condition with its helpers
 * the WHEN tests. The postgres flag changes only how division and columns are written.
 * DescribeFormulaError turns the position into a readable message with an excerpt.
 */
#include "wages/FormulaLanguage.h"

#include <QRegularExpression>

namespace wages {

namespace {

// pos is the character index of the token in the formula and becomes the error position; the End
// token's pos is the formula length.
struct Token
{
    enum Kind { Number, Column, Keyword, Op, LParen, RParen, End };
    Kind kind = End;
    QString text;
    int pos = 0;
};

// Only ASCII digits are digits here: QChar::isDigit also takes digits of
// other scripts, which the database would not read as numbers.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Stops at the first bad character, reporting its position. On success the list always ends with
// exactly one End token, which peek relies on.
bool tokenize(const QString &s, QList<Token> *out, FormulaError *error)
{
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (isAsciiDigit(c) || c == QLatin1Char('.')) {
            const int start = i;
            bool dot = false;
            // At most one dot is taken: 1.5, .5 and 5. are accepted, while 1.2.3, 12abc and a lone
            // dot are rejected by the check below.
            while (i < s.size() && (isAsciiDigit(s[i]) || (s[i] == QLatin1Char('.') && !dot))) {
                dot = dot || s[i] == QLatin1Char('.');
                ++i;
            }
            t.kind = Token::Number;
            t.text = s.mid(start, i - start);
            if (t.text == QLatin1String(".")
                || (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('.')))) {
                if (error)
                    *error = {start, QStringLiteral("数字写法不对")};
                return false;
            }
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            // Names are lower-cased, so keywords and column names match in any case and columns
            // reach the SQL in lower case.
            const QString word = s.mid(start, i - start).toLower();
            static const QStringList keywords = {QStringLiteral("case"), QStringLiteral("when"), QStringLiteral("then"),
                                                 QStringLiteral("else"), QStringLiteral("end"), QStringLiteral("and"),
                                                 QStringLiteral("or")};
            if (keywords.contains(word)) {
                t.kind = Token::Keyword;
                t.text = word;
            } else if (IsNumericWageColumn(word)) {
                t.kind = Token::Column;
                t.text = word;
            } else {
                // The message quotes the name as typed, not lower-cased; text columns get their
                // own message because IsWageColumn knows them even though they are never Column
                // tokens.
                if (error)
                    *error = {start, IsWageColumn(word) ? QStringLiteral("“%1”是文字项目，不能参与计算").arg(s.mid(start, i - start))
                                                        : QStringLiteral("不认识的名称“%1”").arg(s.mid(start, i - start))};
                return false;
            }
        } else if (c == QLatin1Char('(')) {
            t.kind = Token::LParen;
            t.text = c;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = Token::RParen;
            t.text = c;
            ++i;
        } else if (QStringLiteral("+-*/").contains(c)) {
            t.kind = Token::Op;
            t.text = c;
            ++i;
        } else if (c == QLatin1Char('=')) {
            t.kind = Token::Op;
            t.text = c;
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.kind = Token::Op;
            t.text = c;
            ++i;
            // Joins the two-character relations <=, >= and <>; >< stays two tokens, and == gives
            // two = tokens, for which the parser has no rule.
            if (i < s.size() && (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>')))) {
                t.text += s[i];
                ++i;
            }
        } else {
            if (error)
                *error = {i, QStringLiteral("不允许的字符“%1”").arg(c)};
            return false;
        }
        out->append(t);
    }
    Token end;
    end.pos = int(s.size());
    out->append(end);
    return true;
}

// Recursive descent producing the statement text as it goes.
class Parser
{
public:
    Parser(const QList<Token> &tokens, bool postgres) : m_t(tokens), m_pg(postgres) {}

    // After one full expression any token left over is an error, for example "f_gz110 )" reports
    // the stray ).
    bool parse(QString *sql, FormulaError *error)
    {
        QString out;
        if (!expr(&out))
            return fail(error);
        if (peek().kind != Token::End) {
            m_error = {peek().pos, QStringLiteral("多余的“%1”").arg(peek().text)};
            return fail(error);
        }
        if (sql)
            *sql = out;
        return true;
    }

private:
    bool fail(FormulaError *error)
    {
        if (error)
            *error = m_error;
        return false;
    }
    // Reads past the end return the last token, End, so lookahead never indexes outside the list.
    const Token &peek(int ahead = 0) const { return m_t[qMin(m_i + ahead, int(m_t.size()) - 1)]; }
    bool isOp(const char *op, int ahead = 0) const
    {
        return peek(ahead).kind == Token::Op && peek(ahead).text == QLatin1String(op);
    }
    bool isKeyword(const char *k) const { return peek().kind == Token::Keyword && peek().text == QLatin1String(k); }
    // Records a message only while m_error.position is negative, so the first failure recorded is
    // the one reported; at End it says the formula is incomplete.
    bool expect(const char *what, bool ok)
    {
        if (!ok && m_error.position < 0)
            m_error = {peek().pos, peek().kind == Token::End ? QStringLiteral("公式不完整，缺少%1").arg(QString::fromUtf8(what))
                                                             : QStringLiteral("此处应为%1").arg(QString::fromUtf8(what))};
        return ok;
    }

    // Left-associative: a - b - c comes out as a - b - c. Operands keep their own parentheses from
    // primary, so SQL precedence matches the formula's.
    bool expr(QString *out)
    {
        QString left;
        if (!term(&left))
            return false;
        while (isOp("+") || isOp("-")) {
            const QString op = peek().text;
            ++m_i;
            QString right;
            if (!term(&right))
                return false;
            left = left + QLatin1Char(' ') + op + QLatin1Char(' ') + right;
        }
        *out = left;
        return true;
    }
    bool term(QString *out)
    {
        QString left;
        if (!unary(&left))
            return false;
        // Division example, f_gz110 / 2: PostgreSQL gets (COALESCE(f_gz110, 0)) / (2.0), the other
        // back end payroll_div(COALESCE(f_gz110, 0.0), 2.0). Multiplication is joined as it
        // stands.
        while (isOp("*") || isOp("/")) {
            const bool divide = peek().text == QLatin1String("/");
            ++m_i;
            QString right;
            if (!unary(&right))
                return false;
            // A zero divisor must fail the statement on both back ends.
            left = divide ? (m_pg ? QStringLiteral("(%1) / (%2)").arg(left, right)
                                  : QStringLiteral("payroll_div(%1, %2)").arg(left, right))
                          : left + QStringLiteral(" * ") + right;
        }
        *out = left;
        return true;
    }
    bool unary(QString *out)
    {
        // Only minus works as a sign. Its operand is wrapped, so -2 * 3 becomes -(2.0) * 3.0, and
        // primary rejects a leading +.
        if (isOp("-")) {
            ++m_i;
            QString inner;
            if (!unary(&inner))
                return false;
            *out = QStringLiteral("-(") + inner + QLatin1Char(')');
            return true;
        }
        return primary(out);
    }
    bool primary(QString *out)
    {
        const Token &t = peek();
        switch (t.kind) {
        case Token::Number: {
            ++m_i;
            // Decimal literals keep both back ends out of integer arithmetic.
            QString n = t.text;
            // Examples: 5 becomes 5.0, .5 becomes 0.5 and 5. becomes 5.0.
            if (n.startsWith(QLatin1Char('.')))
                n.prepend(QLatin1Char('0'));
            if (!n.contains(QLatin1Char('.')))
                n += QStringLiteral(".0");
            else if (n.endsWith(QLatin1Char('.')))
                n += QLatin1Char('0');
            *out = n;
            return true;
        }
        case Token::Column:
            ++m_i;
            *out = m_pg ? QStringLiteral("COALESCE(%1, 0)").arg(t.text) : QStringLiteral("COALESCE(%1, 0.0)").arg(t.text);
            return true;
        case Token::LParen: {
            ++m_i;
            QString inner;
            if (!expr(&inner))
                return false;
            if (!expect("“)”", peek().kind == Token::RParen))
                return false;
            ++m_i;
            *out = QLatin1Char('(') + inner + QLatin1Char(')');
            return true;
        }
        case Token::Keyword:
            // Any other keyword here, such as a stray then or end, falls through to the error
            // below.
            if (t.text == QLatin1String("case"))
                return caseExpr(out);
            break;
        default:
            break;
        }
        return expect("数字、工资项目或括号", false);
    }
    // Needs at least one WHEN, takes an optional ELSE and requires END; case when f_gz110 > 0 then
    // 1 else 0 end gives CASE WHEN COALESCE(f_gz110, 0) > 0.0 THEN 1.0 ELSE 0.0 END on PostgreSQL.
    bool caseExpr(QString *out)
    {
        ++m_i; // case
        QString s = QStringLiteral("CASE");
        if (!expect("when", isKeyword("when")))
            return false;
        while (isKeyword("when")) {
            ++m_i;
            QString cond, value;
            if (!condition(&cond))
                return false;
            if (!expect("then", isKeyword("then")))
                return false;
            ++m_i;
            if (!expr(&value))
                return false;
            s += QStringLiteral(" WHEN ") + cond + QStringLiteral(" THEN ") + value;
        }
        if (isKeyword("else")) {
            ++m_i;
            QString value;
            if (!expr(&value))
                return false;
            s += QStringLiteral(" ELSE ") + value;
        }
        if (!expect("end", isKeyword("end")))
            return false;
        ++m_i;
        *out = s + QStringLiteral(" END");
        return true;
    }
    // OR binds looser than AND, as in SQL, so the pieces are joined without added parentheses;
    // there is no NOT.
    bool condition(QString *out)
    {
        QString left;
        if (!conditionTerm(&left))
            return false;
        while (isKeyword("or")) {
            ++m_i;
            QString right;
            if (!conditionTerm(&right))
                return false;
            left += QStringLiteral(" OR ") + right;
        }
        *out = left;
        return true;
    }
    bool conditionTerm(QString *out)
    {
        QString left;
        if (!conditionFactor(&left))
            return false;
        while (isKeyword("and")) {
            ++m_i;
            QString right;
            if (!conditionFactor(&right))
                return false;
            left += QStringLiteral(" AND ") + right;
        }
        *out = left;
        return true;
    }
    bool conditionFactor(QString *out)
    {
        // "(" may open a grouped condition or an expression being compared:
        // try the condition first and fall back.
        if (peek().kind == Token::LParen) {
            // Example: (f_gz110 + 1) > 2 fails as a grouped condition for lack of a comparison
            // inside, so position and error are restored and it is reread as an expression.
            // m_error must be restored because expect keeps the first recorded error.
            const int save = m_i;
            const FormulaError savedError = m_error;
            ++m_i;
            QString inner;
            if (condition(&inner) && peek().kind == Token::RParen) {
                ++m_i;
                // A grouped condition followed by an operator, as in (f_gz110 > 0) = 1, is also
                // reread as an expression, which then fails at the inner comparison.
                const bool followedByOperator = peek().kind == Token::Op;
                if (!followedByOperator) {
                    *out = QLatin1Char('(') + inner + QLatin1Char(')');
                    return true;
                }
            }
            m_i = save;
            m_error = savedError;
        }
        QString left, right;
        if (!expr(&left))
            return false;
        static const QStringList relations = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                              QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
        // Each factor holds exactly one comparison: in 1 < 2 < 3 the second < is left unread and
        // then fails where then is expected.
        if (!expect("比较符号（= <> < <= > >=）", peek().kind == Token::Op && relations.contains(peek().text)))
            return false;
        const QString op = peek().text;
        ++m_i;
        if (!expr(&right))
            return false;
        *out = left + QLatin1Char(' ') + op + QLatin1Char(' ') + right;
        return true;
    }

    // m_i is the index of the next unread token; m_error holds the first recorded failure.
    QList<Token> m_t;
    int m_i = 0;
    bool m_pg;
    FormulaError m_error;
};

} // namespace

bool IsNumericWageColumn(const QString &code)
{
    // Matches f_gz followed by 100–119, 200–219 or 300–319, in any case.
    static const QRegularExpression re(QStringLiteral("^f_gz(1[01]\\d|2[01]\\d|3[01]\\d)$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(code).hasMatch();
}

bool IsWageColumn(const QString &code)
{
    // Text wage columns are f_gzt00 to f_gzt09; they are known names, but the tokenizer never
    // makes them Column tokens.
    static const QRegularExpression text(QStringLiteral("^f_gzt0\\d$"), QRegularExpression::CaseInsensitiveOption);
    return IsNumericWageColumn(code) || text.match(code).hasMatch();
}

bool ParseFormula(const QString &formula, bool postgres, QString *sql, FormulaError *error)
{
    QList<Token> tokens;
    if (!tokenize(formula, &tokens, error))
        return false;
    // A single token is only the End marker, so the formula was empty or all whitespace.
    if (tokens.size() == 1) {
        if (error)
            *error = {0, QStringLiteral("公式是空的")};
        return false;
    }
    return Parser(tokens, postgres).parse(sql, error);
}

QString DescribeFormulaError(const QString &formula, const FormulaError &error)
{
    // The position is clamped into the formula and shown 1-based with up to 16 characters starting
    // 8 before it: an error at index 20 shows position 21 and characters 12 to 27.
    const int pos = qBound(0, error.position, int(formula.size()));
    QString near = formula.mid(qMax(0, pos - 8), 16);
    return QStringLiteral("公式第 %1 个字符附近有误：%2\n…%3…").arg(pos + 1).arg(error.message, near);
}

} // namespace wages
