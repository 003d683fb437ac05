/*
 * Data-driven Qt tests for the money helpers: amounts written out in capital characters,
 * pattern-based number display, parsing and rounding of the fixed-point Money type, and the
 * calculator expression evaluator. Each _data slot builds a table of named rows, and the slot of
 * the same name without _data runs once per row, reading its columns with QFETCH. Adding a case
 * therefore needs only one more newRow line.
 */
#include "platform/data/DisplayFormat.h"
#include "platform/data/Money.h"
#include "platform/widgets/Widgets.h"

#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // Every place below the highest digit keeps its unit even when the digit is zero, as the 100
    // and 10.10 rows show. A whole amount ends with 整 instead of jiao and fen, while any fraction
    // prints both jiao and fen.
    void capitals_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("123.45") << 123.45 << QStringLiteral("壹佰贰拾叁元肆角伍分");
        QTest::newRow("100: zeros keep their units") << 100.0 << QStringLiteral("壹佰零拾零元整");
        QTest::newRow("0.5") << 0.5 << QStringLiteral("零元伍角零分");
        QTest::newRow("0") << 0.0 << QStringLiteral("零元整");
        QTest::newRow("10.10") << 10.10 << QStringLiteral("壹拾零元壹角零分");
        // The sign is dropped, so -3 and 3 give the same text.
        QTest::newRow("-3 like 3") << -3.0 << QStringLiteral("叁元整");
        // The double nearest 2.005 lies just below it, yet the expected text carries one fen. Half
        // a fen has to round away from zero even for this input.
        QTest::newRow("half away from zero") << 2.005 << QStringLiteral("贰元零角壹分");
        QTest::newRow("thousands use 千") << 1234.0 << QStringLiteral("壹千贰佰叁拾肆元整");
        QTest::newRow("twelfth place uses 十")
            << 123456789012.0 << QStringLiteral("壹千贰佰叁十肆亿伍千陆佰柒拾捌万玖千零佰壹拾贰元整");
    }
    // QCOMPARE prints both strings on a mismatch, which shows the exact character where a place or
    // unit went wrong.
    void capitals()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(MoneyToCapitals(amount), text);
    }

    // Sections split by ';' are positive, negative and zero. A ',' turns on thousands grouping,
    // '0' is a required digit and '#' is an optional one. For example, 0.00## prints 1234567.5
    // with two decimals but 12.3456 with four.
    void displayFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const QString money4 = QStringLiteral("￥,0.00##;-￥,0.00##");
        QTest::newRow("grouping, two to four decimals") << money4 << 1234567.5 << QStringLiteral("￥1,234,567.50");
        QTest::newRow("optional decimals shown") << money4 << 12.3456 << QStringLiteral("￥12.3456");
        QTest::newRow("negative section") << money4 << -1234.5 << QStringLiteral("-￥1,234.50");
        QTest::newRow("two decimals, half away") << QStringLiteral("￥,0.00;-￥,0.00") << 2.345 << QStringLiteral("￥2.35");
        // -0.001 rounds to zero and is printed through the positive section, so no minus sign
        // appears.
        QTest::newRow("negative rounds to zero") << QStringLiteral("0.00") << -0.001 << QStringLiteral("0.00");
        QTest::newRow("plain") << QStringLiteral("0.00") << 3.0 << QStringLiteral("3.00");
        // 2.5 becomes 3, so halves round away from zero here as well.
        QTest::newRow("integer") << QStringLiteral("0") << 2.5 << QStringLiteral("3");
        // A '#' before the point drops the integer zero, so 0.5 prints as .5.
        QTest::newRow("no integer zero") << QStringLiteral("#.##") << 0.5 << QStringLiteral(".5");
        // The third section is used only for exactly zero, and its quoted text is printed
        // literally.
        QTest::newRow("zero section") << QStringLiteral("0.00;-0.00;'—'") << 0.0 << QStringLiteral("—");
        // Text after the digit pattern is kept as a suffix, and 7.25 rounds to one decimal as 7.3.
        QTest::newRow("suffix") << QStringLiteral("0.0元") << 7.25 << QStringLiteral("7.3元");
    }
    void displayFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatNumber(pattern, value), text);
    }

    // The raw value holds four decimals: 1234.5 × 10000 = 12345000. Surrounding spaces and
    // grouping commas are accepted, and toString always shows four places.
    void parsingAndRounding()
    {
        Money m;
        QVERIFY(Money::parse(QStringLiteral(" 1,234.5 "), &m));
        QCOMPARE(m.raw(), 12345000);
        QVERIFY(Money::parse(QStringLiteral("-.25"), &m));
        QCOMPARE(m.toString(), QStringLiteral("-0.2500"));
        // 0.00005 is half of the smallest raw unit and rounds up to raw 1.
        QVERIFY(Money::parse(QStringLiteral("0.00005"), &m)); // fifth decimal rounds away
        QCOMPARE(m.raw(), 1);
        // Each string is passed as the failure message, so a wrongly accepted input is named in
        // the test log.
        for (const char *bad : {"", "abc", "1.2.3", "12a", "--1", "1e5"})
            QVERIFY2(!Money::parse(QString::fromLatin1(bad), &m), bad);
        // Half to even at the cent, half away for the capitals.
        QCOMPARE(Money::fromRaw(12250).roundedHalfEven(2).raw(), 12200);
        // 12250 is 1.2250. Half-even keeps 1.22 because 2 is even, while 12350 moves up to the
        // even 1.24. Half-away gives 1.23 and -1.23 whatever the parity.
        QCOMPARE(Money::fromRaw(12350).roundedHalfEven(2).raw(), 12400);
        QCOMPARE(Money::fromRaw(12250).roundedHalfAway(2).raw(), 12300);
        QCOMPARE(Money::fromRaw(-12250).roundedHalfAway(2).raw(), -12300);
        // 0.1 + 0.2 is 0.30000000000000004 as a double. The expected raw 3000 shows that
        // fromDouble rounds to four decimals instead of truncating.
        QCOMPARE(Money::fromDouble(0.1 + 0.2).raw(), 3000);
    }

    // Valid rows cover precedence, parentheses and unary minus, with results in Money's
    // four-decimal text. Failing rows cover division by zero, unknown names and an unclosed
    // parenthesis, and leave the value column empty.
    void calculatorExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::newRow("12*3+4") << QStringLiteral("12*3+4") << true << QStringLiteral("40.0000");
        QTest::newRow("precedence and parens") << QStringLiteral("(1.5+2)/2") << true << QStringLiteral("1.7500");
        QTest::newRow("unary minus") << QStringLiteral("-3 * -2") << true << QStringLiteral("6.0000");
        QTest::newRow("price times quantity") << QStringLiteral("1.25*40") << true << QStringLiteral("50.0000");
        QTest::newRow("divide by zero") << QStringLiteral("1/0") << false << QString();
        QTest::newRow("letters") << QStringLiteral("2+x") << false << QString();
        QTest::newRow("open paren") << QStringLiteral("(2+3") << false << QString();
    }
    void calculatorExpressions()
    {
        QFETCH(QString, expression);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        Money m;
        // The result is compared only when evaluation succeeds, because a failing row has no
        // expected value.
        QCOMPARE(platform::CalcEdit::evaluate(expression, &m), ok);
        if (ok)
            QCOMPARE(m.toString(), value);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMoney)
#include "tst_money.moc"
