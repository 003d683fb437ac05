/*
 * Table-driven tests of the wage formula language. ParseFormula must accept or refuse each formula
 * the same way for the SQLite and PostgreSQL dialects and give a refusal's zero-based position.
 * DescribeFormulaError must then name that position counting from one. Further cases check that
 * every default item formula parses and targets a numeric column, and that division and integer
 * literals are rewritten per dialect. BreakDown must split an amount into counts of thirteen
 * denominations after rounding to whole fen.
 */
#include "wages/Denominations.h"
#include "wages/FormulaLanguage.h"
#include "schema/DefaultWageItems.h"

#include <QTest>

using wages::BreakDown;
using wages::ParseFormula;

class TestFormula : public QObject
{
    Q_OBJECT

private slots:
    void acceptance_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("accepted");
        // Accepted rows carry -1, which is never compared.
        QTest::addColumn<int>("position"); // where a refusal points
        QTest::newRow("column plus number") << QStringLiteral("f_gz200 + 75") << true << -1;
        QTest::newRow("any letter case") << QStringLiteral("F_GZ102 * f_Gz103") << true << -1;
        QTest::newRow("fraction without leading digit") << QStringLiteral("f_gz117*.03") << true << -1;
        QTest::newRow("unary minus and parentheses") << QStringLiteral("-(f_gz116-f_gz118) * 2") << true << -1;
        QTest::newRow("case with else") << QStringLiteral("case when f_gz116 > 3500 then f_gz116 - 3500 else 0 end") << true << -1;
        QTest::newRow("case without else, several whens") << QStringLiteral("CASE WHEN f_gz100 = 0 THEN 1 when f_gz100<>0 then 2 END") << true << -1;
        QTest::newRow("and/or with grouped conditions")
            << QStringLiteral("case when (f_gz100 >= 1 and f_gz101 < 2) or f_gz102 <= 3 then 1 end") << true << -1;
        QTest::newRow("parenthesised expression compared") << QStringLiteral("case when (f_gz100 + 1) > 2 then 1 end") << true << -1;
        QTest::newRow("nested case in parentheses")
            << QStringLiteral("case when f_gz117<1500 then 1 else (case when f_gz117>=1500 then 2 end)end") << true << -1;
        // These three names have the shape of a column but are not numeric wage columns, so the
        // refusal points at index 0, the start of the name.
        QTest::newRow("no such column") << QStringLiteral("f_gz20 + 75") << false << 0;
        QTest::newRow("column out of range") << QStringLiteral("f_gz120 + 1") << false << 0;
        QTest::newRow("text column") << QStringLiteral("f_gzt01 + 1") << false << 0;
        // Positions are worked from the text. The quote is at index 10 and the semicolon at 7. For
        // the dangling operator and the unfinished case, the position equals the text length (9
        // and 28), the end of input.
        QTest::newRow("quote") << QStringLiteral("f_gz200 + '1'") << false << 10;
        QTest::newRow("semicolon") << QStringLiteral("f_gz200; delete from t_employee") << false << 7;
        QTest::newRow("comment") << QStringLiteral("f_gz200 -- x") << false << 11;
        QTest::newRow("function call") << QStringLiteral("abs(f_gz200)") << false << 0;
        QTest::newRow("other name") << QStringLiteral("F_Code") << false << 0;
        QTest::newRow("empty") << QStringLiteral("   ") << false << 0;
        QTest::newRow("dangling operator") << QStringLiteral("f_gz200 +") << false << 9;
        QTest::newRow("case without end") << QStringLiteral("case when f_gz200 > 1 then 2") << false << 28;
        // Index 18 is where then begins, at the point a comparison operator was expected. In the
        // next row, 8 is the > itself, which is not allowed outside a case.
        QTest::newRow("condition without comparison") << QStringLiteral("case when f_gz200 then 2 end") << false << 18;
        QTest::newRow("comparison outside case") << QStringLiteral("f_gz200 > 1") << false << 8;
        QTest::newRow("two dots") << QStringLiteral("1.2.3") << false << 0;
        // Only ASCII digits count as digits: both these rows are refused at position 0.
        QTest::newRow("digits of another script") << QStringLiteral("3\u0661 + f_gz200") << false << 0; // found by fuzzing
        QTest::newRow("full-width digits") << QStringLiteral("\uFF11 + 1") << false << 0;
    }
    void acceptance()
    {
        QFETCH(QString, formula);
        QFETCH(bool, accepted);
        QFETCH(int, position);
        // Each row runs in both dialects, so acceptance and the error position are required to
        // match between SQLite and PostgreSQL output.
        for (bool pg : {false, true}) {
            QString sql;
            wages::FormulaError error;
            QCOMPARE(ParseFormula(formula, pg, &sql, &error), accepted);
            if (!accepted) {
                QCOMPARE(error.position, position);
                QVERIFY(!error.message.isEmpty());
                // The description counts from 1, so a refusal at index 10 must mention character
                // 11.
                QVERIFY(wages::DescribeFormulaError(formula, error).contains(QStringLiteral("第 %1 个字符").arg(position + 1)));
            } else {
                // Accepted output must never hold a statement separator.
                QVERIFY(!sql.contains(QLatin1Char(';')));
            }
        }
    }

    void defaultFormulasAreInTheLanguage()
    {
        for (const DefaultWageItem &item : DefaultWageItems()) {
            // Items without an expression are skipped, and a failure names the item's code.
            if (!item.expression.isEmpty())
                QVERIFY2(ParseFormula(item.expression, false, nullptr) && wages::IsNumericWageColumn(item.code),
                         qPrintable(item.code));
        }
    }

    void divisionIsGuarded()
    {
        QString sqlite, pg;
        QVERIFY(ParseFormula(QStringLiteral("f_gz200 / f_gz201"), false, &sqlite));
        QVERIFY(ParseFormula(QStringLiteral("f_gz200 / f_gz201"), true, &pg));
        // The two dialects guard division differently: SQLite output calls payroll_div, while
        // PostgreSQL output divides parenthesised operands.
        QVERIFY(sqlite.contains(QStringLiteral("payroll_div(")));
        QVERIFY(pg.contains(QStringLiteral(") / (")));
        // Integer literals become decimals so 1/2 is a half on both.
        QVERIFY(ParseFormula(QStringLiteral("1/2"), true, &pg));
        QVERIFY(pg.contains(QStringLiteral("1.0")));
    }

    void denominations_data()
    {
        QTest::addColumn<QString>("amount");
        // Counts run from 100 down to .01, as in the header below, and are taken greedily from the
        // largest. So 1288.88 is 12 × 100 plus one of each from 50 down to .01.
        QTest::addColumn<QList<int>>("counts");
        //                               100 50 20 10  5  2  1 .5 .2 .1 .05 .02 .01
        QTest::newRow("1288.88") << QStringLiteral("1288.88") << QList<int>{12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("0.05") << QStringLiteral("0.05") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        // 0.75 is .5 + .2 + .05.
        QTest::newRow("0.75") << QStringLiteral("0.75") << QList<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0};
        // These rows fix how half a fen rounds: 12.5 fen becomes 12 (10 + .1 + .02) and 13.5 fen
        // becomes 14 (10 + .1 + 2 × .02).
        QTest::newRow("10.125: 12.5 fen to 12") << QStringLiteral("10.125") << QList<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0};
        QTest::newRow("10.135: 13.5 fen to 14") << QStringLiteral("10.135") << QList<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 2, 0};
        // Zero and negative amounts give all thirteen counts as zero.
        QTest::newRow("zero") << QStringLiteral("0") << QList<int>(13, 0);
        QTest::newRow("negative") << QStringLiteral("-25.5") << QList<int>(13, 0);
        QTest::newRow("0.995 rounds to a whole yuan of fen") << QStringLiteral("0.995") << QList<int>{0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};
    }
    void denominations()
    {
        QFETCH(QString, amount);
        QFETCH(QList<int>, counts);
        Money m;
        QVERIFY(Money::parse(amount, &m));
        const wages::Denominations d = BreakDown(m);
        // The Denominations value is copied into a list to compare element by element with the
        // expected counts.
        QCOMPARE(QList<int>(d.begin(), d.end()), counts);
    }
};

QTEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
