/*
 * Tests the two stored forms of an operator password. The first is a reversible encoded text that
 * puts a random filler around each hex digit of the GBK bytes; the second is a hash whose text
 * changes on every call. Round trips check the length rule and the printable range, and hand-built
 * strings show how decoding reads the digits. VerifyOperatorPassword is checked against both
 * forms, including an empty stored text, and encoded texts are shown never to be taken for hashes.
 */
#include "core/PubUnit.h"

#include <QTest>

class TestPasswords : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        // gbkBytes is the text's length in GBK: one byte per ASCII character and two per Chinese
        // one, so 工资Pay2024 is 2 × 2 + 7 = 11.
        QTest::addColumn<int>("gbkBytes");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("abc123") << 6;
        QTest::newRow("symbols") << QStringLiteral("!@#$%^&*()_+ ;") << 14;
        QTest::newRow("chinese, two bytes each") << QStringLiteral("中文密码") << 8;
        QTest::newRow("mixed") << QStringLiteral("工资Pay2024") << 11;
        QTest::newRow("blanks are kept") << QStringLiteral(" 空 格 ") << 7;
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        QFETCH(int, gbkBytes);
        // For abc123, 6 bytes give 4 × 6 + 1 = 25 characters, and a second encoding of the same
        // text uses new fillers.
        const QString a = EncodePassword(plain);
        const QString b = EncodePassword(plain);
        // 4n + 1 characters; an empty password encodes to nothing at all.
        QCOMPARE(a.size(), plain.isEmpty() ? 0 : 4 * gbkBytes + 1);
        QCOMPARE(DecodePassword(a), plain);
        QCOMPARE(DecodePassword(b), plain);
        if (!plain.isEmpty())
            QVERIFY(a != b); // random filler
        // Every character lies in 33..126, so the encoded text is printable ASCII with no blanks.
        for (int i = 0; i < a.size(); ++i)
            QVERIFY(a[i].unicode() > 32 && a[i].unicode() < 127);
    }

    void oneByteLayout()
    {
        // "a" is byte 0x61: filler, low digit 1, filler, high digit 6, filler.
        const QString s = EncodePassword(QStringLiteral("a"));
        QCOMPARE(s.size(), 5);
        // Digits sit at the odd indices, low digit first, so byte 0x61 puts 1 at index 1 and 6 at
        // index 3.
        QCOMPARE(s[1], QLatin1Char('1'));
        QCOMPARE(s[3], QLatin1Char('6'));
    }

    void decodeHandMadeTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        // Worked out by hand from the algorithm, with fillers of our choosing.
        QTest::newRow("ab: 6162 reversed") << QStringLiteral("x2y6z1w6v") << QStringLiteral("ab");
        QTest::newRow("中: GBK D6D0") << QStringLiteral("#0#D#6#D#") << QStringLiteral("中");
        QTest::newRow("密码: GBK C3DCC2EB") << QStringLiteral("!B!E!2!C!C!D!3!C!") << QStringLiteral("密码");
        // A lower-case letter reads as 0: #1#b# gives 1 and b, reversed to b1, read as 01.
        QTest::newRow("lower-case digit counts as 0") << QStringLiteral("#1#b#") << QString(QChar(0x01));
        QTest::newRow("upper-case same text") << QStringLiteral("#1#3#") << QStringLiteral("1");
        // The reversed digits 2,3,1 form the pair 23 (the '#' byte), and the unpaired 1 is
        // dropped.
        QTest::newRow("odd digit count drops the last") << QStringLiteral("#1#3#2#") << QStringLiteral("#");
        // A missing final filler does not matter, since only the odd indices are read.
        QTest::newRow("even length: last filler missing") << QStringLiteral("x2y6z1w6") << QStringLiteral("ab");
        QTest::newRow("empty") << QString() << QString();
    }
    void decodeHandMadeTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(DecodePassword(stored), plain);
    }

    void verifyBothForms()
    {
        const QString hashed = HashOperatorPassword(QStringLiteral("秘密Pw1"));
        QVERIFY(IsHashedOperatorPassword(hashed));
        QVERIFY(hashed.size() <= 255);
        QVERIFY(VerifyOperatorPassword(QStringLiteral("秘密Pw1"), hashed));
        QVERIFY(!VerifyOperatorPassword(QStringLiteral("秘密pw1"), hashed)); // case matters
        // Both forms compare the typed password exactly, with no trimming and no case folding.
        QVERIFY(!VerifyOperatorPassword(QStringLiteral("秘密Pw1 "), hashed)); // not trimmed

        const QString encoded = EncodePassword(QStringLiteral("秘密Pw1"));
        QVERIFY(!IsHashedOperatorPassword(encoded));
        QVERIFY(VerifyOperatorPassword(QStringLiteral("秘密Pw1"), encoded));
        QVERIFY(!VerifyOperatorPassword(QStringLiteral("秘密Pw1 "), encoded));

        // An empty stored text is the encoded empty password.
        QVERIFY(VerifyOperatorPassword(QString(), QString()));
        QVERIFY(!VerifyOperatorPassword(QStringLiteral("x"), QString()));
        const QString emptyHash = HashOperatorPassword(QString());
        QVERIFY(VerifyOperatorPassword(QString(), emptyHash));
        // A hashed empty password refuses a single blank, in line with the exact comparison.
        QVERIFY(!VerifyOperatorPassword(QStringLiteral(" "), emptyHash));
    }

    void hashingTwiceGivesDifferentTextsThatBothVerify()
    {
        const QString a = HashOperatorPassword(QStringLiteral("pw"));
        const QString b = HashOperatorPassword(QStringLiteral("pw"));
        // Two hashes of one text differ, so checking cannot be a plain string comparison with a
        // freshly made hash.
        QVERIFY(a != b);
        QVERIFY(VerifyOperatorPassword(QStringLiteral("pw"), a));
        QVERIFY(VerifyOperatorPassword(QStringLiteral("pw"), b));
    }

    void encodedTextsAreNeverTakenForHashes()
    {
        // Every even position of an encoded text is an upper-case hex digit,
        // while the hash form has a lower-case 'a' at position 2.
        for (int i = 0; i < 500; ++i) {
            // Plain texts that begin with $argon2id$ still encode to fillers and hex digits, so no
            // encoded form passes as a hash.
            const QString s = EncodePassword(QStringLiteral("$argon2id$%1").arg(i));
            QVERIFY(!IsHashedOperatorPassword(s));
        }
        // A text that merely looks like a hash but is not one never matches.
        QVERIFY(!VerifyOperatorPassword(QStringLiteral("x"), QStringLiteral("$argon2id$garbage")));
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
