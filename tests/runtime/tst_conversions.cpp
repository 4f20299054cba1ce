/*
 * Runs table-driven checks of runtime::textToBoolean and runtime::textToInteger. Each row names
 * either the value the text converts to or the ErrorNumber of the runtime::RunTimeError the
 * conversion must raise, and each test catches that error to compare its code.
 * booleanTextRoundTrips checks booleanToText and that its output reads back.
 */
#include "runtime/conversions.h"
#include "runtime/run_time_error.h"
#include "test_registry.h"

#include <QTest>

using runtime::ErrorNumber;

class TestConversions : public QObject
{
    Q_OBJECT
private slots:
    void booleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1, 0, or the error number
        QTest::newRow("True") << "True" << -1;
        QTest::newRow("False") << "False" << 0;
        QTest::newRow("lower case") << "true" << -1;
        QTest::newRow("number zero") << "0" << 0;
        QTest::newRow("other number") << "-1" << -1;
        QTest::newRow("empty") << "" << int(ErrorNumber::TypeMismatch);
        QTest::newRow("word") << "yes" << int(ErrorNumber::TypeMismatch);
        // 400 nines is far above a double's largest value, near 1.8e308, so this fails as overflow
        // rather than as a word.
        QTest::newRow("beyond a double") << QString(400, '9') << int(ErrorNumber::Overflow);
    }
    void booleans()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        try {
            QCOMPARE(int(runtime::textToBoolean(text)), expected);
            // When the conversion returns instead of raising, the row must have expected a value,
            // -1 or 0, and not an error number.
            QVERIFY(expected == -1 || expected == 0);
        } catch (const runtime::RunTimeError &error) {
            QCOMPARE(error.code(), expected);
        }
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error"); // 0 when the text converts
        QTest::newRow("zero") << "0" << 0 << 0;
        QTest::newRow("threshold") << "41" << 41 << 0;
        // textToInteger returns a qint16, so 32767 and -32768 are the ends of its range, and one
        // more either way overflows.
        QTest::newRow("upper bound") << "32767" << 32767 << 0;
        QTest::newRow("lower bound") << "-32768" << -32768 << 0;
        QTest::newRow("blanks") << " 12 " << 12 << 0;
        // Halves round to the even neighbour, so 2.5 gives 2.
        QTest::newRow("half to even") << "2.5" << 2 << 0;
        QTest::newRow("overflow") << "32768" << 0 << int(ErrorNumber::Overflow);
        QTest::newRow("underflow") << "-32769" << 0 << int(ErrorNumber::Overflow);
        QTest::newRow("huge") << "1e30" << 0 << int(ErrorNumber::Overflow);
        // However long the number, it is a number: past a double's range it still overflows.
        QTest::newRow("300 digits") << QString(300, '9') << 0 << int(ErrorNumber::Overflow);
        // 309 nines is about 1e309, just above a double's largest value, while 300 nines still
        // fits a double but not a qint16.
        QTest::newRow("309 digits") << QString(309, '9') << 0 << int(ErrorNumber::Overflow);
        QTest::newRow("5000 digits") << QString(5000, '9') << 0 << int(ErrorNumber::Overflow);
        QTest::newRow("negative, 400 digits")
            << QLatin1Char('-') + QString(400, '9') << 0 << int(ErrorNumber::Overflow);
        QTest::newRow("exponent beyond a double") << "1e999" << 0 << int(ErrorNumber::Overflow);
        // A trailing letter turns even an overflowing number into a type mismatch, so the mismatch
        // takes precedence over the overflow.
        QTest::newRow("digits then a word")
            << QString(400, '9') + QLatin1Char('x') << 0 << int(ErrorNumber::TypeMismatch);
        QTest::newRow("word") << "forty" << 0 << int(ErrorNumber::TypeMismatch);
        QTest::newRow("empty") << "" << 0 << int(ErrorNumber::TypeMismatch);
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(int, error);
        try {
            const qint16 value = runtime::textToInteger(text);
            // Checking error first makes a row that should have raised fail when its text converts
            // instead.
            QCOMPARE(error, 0);
            QCOMPARE(int(value), expected);
        } catch (const runtime::RunTimeError &raised) {
            QCOMPARE(raised.code(), error);
        }
    }

    void booleanTextRoundTrips()
    {
        QCOMPARE(runtime::booleanToText(runtime::BoolTrue), QStringLiteral("True"));
        QCOMPARE(runtime::booleanToText(runtime::BoolFalse), QStringLiteral("False"));
        // The text booleanToText writes for True reads back as BoolTrue.
        QCOMPARE(runtime::textToBoolean(runtime::booleanToText(runtime::BoolTrue)),
                 runtime::BoolTrue);
    }
};

NEVRIN_REGISTER_TEST(TestConversions)
#include "tst_conversions.moc"
