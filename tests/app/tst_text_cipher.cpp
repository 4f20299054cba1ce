#include "app/ansi_code_page.h"
#include "app/text_cipher.h"
#include "runtime/run_time_error.h"
#include "test_registry.h"

#include <QTest>

#include <algorithm>
#include <optional>

namespace {

using runtime::BoolFalse;
using runtime::BoolTrue;

// Every character of the code page, in code order.
QString allCodes()
{
    QString text;
    for (int code = 0; code <= 255; ++code)
        text.append(app::ansiCharacter(code));
    return text;
}

// The number of the run-time error the call raises, or none when it returns.
template<typename Call> std::optional<int> errorOf(Call call)
{
    try {
        call();
    } catch (const runtime::RunTimeError &error) {
        return error.code();
    }
    return std::nullopt;
}

} // namespace

class TestTextCipher : public QObject
{
    Q_OBJECT
private slots:
    void codePageMapsEveryCodeBothWays()
    {
        for (int code = 0; code <= 255; ++code)
            QCOMPARE(app::ansiCode(app::ansiCharacter(code)), code);
        QCOMPARE(app::ansiCharacter(0x80), QChar(0x20AC)); // euro sign
        QCOMPARE(app::ansiCharacter(0x9F), QChar(0x0178)); // Y with diaeresis
        QCOMPARE(app::ansiCharacter(0x8D), QChar(0x008D)); // undefined: its control character
        QCOMPARE(app::ansiCharacter(0xE9), QChar(0x00E9));
        QCOMPARE(app::ansiCode(QChar(0x0080)), int('?')); // Latin-1 control not in the page
        QCOMPARE(app::ansiCode(QChar(0x0416)), int('?')); // Cyrillic
        QCOMPARE(app::ansiCode(QChar(0xD83D)), int('?')); // half of a surrogate pair
    }

    void digitCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::newRow("worked example") << QStringLiteral("abc") << QStringLiteral("097098099");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("code 0 inside")
            << QStringLiteral("A") + QChar(0) + QStringLiteral("B") << QStringLiteral("065000066");
        QTest::newRow("code page specials")
            << QStringLiteral("\u20AC\u2122\u00FF") << QStringLiteral("128153255");
    }

    void digitCodes()
    {
        QFETCH(QString, text);
        QFETCH(QString, digits);
        QCOMPARE(app::DigitCodes(text, true), digits);
        QCOMPARE(app::DigitCodes(digits, false), text);
    }

    void digitCodesRoundTripEveryCode()
    {
        const QString text = allCodes();
        const QString digits = app::DigitCodes(text, true);
        QCOMPARE(digits.size(), 3 * 256);
        for (int code = 0; code <= 255; ++code)
            QCOMPARE(digits.mid(3 * code, 3), QString::number(code).rightJustified(3, u'0'));
        QCOMPARE(app::DigitCodes(digits, false), text);
    }

    void digitCodesOutsideTheCodePage()
    {
        // No code stands for these, so they are written as '?' and come back as '?'.
        const QString text = QStringLiteral("\u0416\U0001F600");
        QCOMPARE(app::DigitCodes(text, true), QStringLiteral("063063063"));
    }

    void decodingLooseGroups_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("leading blanks") << QStringLiteral("  7") << QString(QChar(7));
        QTest::newRow("blanks inside") << QStringLiteral("6 5") << QStringLiteral("A");
        QTest::newRow("plus sign") << QStringLiteral("+65") << QStringLiteral("A");
        QTest::newRow("stops at a letter") << QStringLiteral("65x") << QStringLiteral("A");
        QTest::newRow("no number at all") << QStringLiteral("abc") << QString(QChar(0));
        QTest::newRow("fraction rounds up") << QStringLiteral("6.6") << QString(QChar(7));
        QTest::newRow("point with no fraction") << QStringLiteral("66.") << QStringLiteral("B");
        QTest::newRow("half goes to even, down") << QStringLiteral("2.5") << QString(QChar(2));
        QTest::newRow("half goes to even, up") << QStringLiteral("3.5") << QString(QChar(4));
        QTest::newRow("small negative rounds to 0") << QStringLiteral("-.4") << QString(QChar(0));
        QTest::newRow("exponent") << QStringLiteral("1e2") << QStringLiteral("d");
        QTest::newRow("hexadecimal") << QStringLiteral("&HA") << QString(QChar(10));
        QTest::newRow("octal") << QStringLiteral("&O7") << QString(QChar(7));
    }

    void decodingLooseGroups()
    {
        QFETCH(QString, digits);
        QFETCH(QString, text);
        QCOMPARE(app::DigitCodes(digits, false), text);
    }

    void decodingFailures_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::newRow("two characters") << QStringLiteral("65");
        QTest::newRow("one character after a group") << QStringLiteral("0970");
        QTest::newRow("above 255") << QStringLiteral("256");
        QTest::newRow("999 after good groups") << QStringLiteral("097098999");
        QTest::newRow("negative") << QStringLiteral("-01");
        QTest::newRow("rounds above 255") << QStringLiteral("9e9");
    }

    void decodingFailures()
    {
        QFETCH(QString, digits);
        const int invalidArgument = int(runtime::ErrorNumber::InvalidArgument);
        QCOMPARE(errorOf([&] { app::DigitCodes(digits, false); }), invalidArgument);
        // Deciphering reads the digits before it looks at the key, so an empty key fails alike.
        for (const QString &key : { QString(), QStringLiteral("key") })
            QCOMPARE(errorOf([&] { app::DecryptText(digits, key, BoolFalse); }), invalidArgument);
        // The raw form holds no digits to read.
        QCOMPARE(errorOf([&] { app::DecryptText(digits, QStringLiteral("k"), BoolTrue); }),
                 std::nullopt);
    }

    void encrypt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("digits");
        QTest::newRow("empty key leaves the text")
            << QStringLiteral("abc") << QString() << QStringLiteral("097098099");
        QTest::newRow("empty text") << QString() << QStringLiteral("key") << QString();
        // 'a' ^ ' ' = 'A' and so on: a one-character key meets every character.
        QTest::newRow("one-character key")
            << QStringLiteral("abc") << QStringLiteral(" ") << QStringLiteral("065066067");
        // The key repeats from its first character: A^1, B^2, C^1, D^2.
        QTest::newRow("key shorter than text")
            << QStringLiteral("ABCD") << QStringLiteral("12") << QStringLiteral("112112114118");
        QTest::newRow("key longer than text")
            << QStringLiteral("AB") << QStringLiteral("12xyz") << QStringLiteral("112112");
        QTest::newRow("equal characters give code 0")
            << QStringLiteral("kez") << QStringLiteral("key") << QStringLiteral("000000003");
        // 0xE9 ^ 0x80 = 0x69; the euro sign counts by its code page code, not its code point.
        QTest::newRow("code page characters")
            << QStringLiteral("\u00E9") << QStringLiteral("\u20AC") << QStringLiteral("105");
    }

    void encrypt()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, digits);
        QCOMPARE(app::EncryptText(text, key, BoolFalse), digits);
        const QString raw = app::EncryptText(text, key, BoolTrue);
        QCOMPARE(raw.size(), text.size());
        QCOMPARE(app::DigitCodes(raw, true), digits);
        QCOMPARE(app::DecryptText(digits, key, BoolFalse), text);
        QCOMPARE(app::DecryptText(raw, key, BoolTrue), text);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<runtime::Boolean>("raw");
        const QString allKeys = allCodes(); // holds code 0 and every special
        const QList<std::pair<const char *, QString>> keys = {
            { "one character", QStringLiteral("\u00FF") },
            { "short key", QStringLiteral("s3cr\u20ACt") },
            { "key of every code", allKeys },
            { "key longer than the text", allKeys + allKeys + QStringLiteral("x") },
            { "empty key", QString() },
        };
        for (const auto &[name, key] : keys) {
            QTest::addRow("%s, digits", name) << key << BoolFalse;
            QTest::addRow("%s, raw", name) << key << BoolTrue;
            // Any non-zero flag asks for the raw form, in both directions alike.
            QTest::addRow("%s, flag 1", name) << key << runtime::Boolean(1);
        }
    }

    void roundTrips()
    {
        QFETCH(QString, key);
        QFETCH(runtime::Boolean, raw);
        // Every code, in an order that meets each key character with many text characters.
        QString text = allCodes();
        std::reverse(text.begin() + 100, text.end());
        text += QStringLiteral("Dear diary,\r\nit rained.");
        const QString scrambled = app::EncryptText(text, key, raw);
        if (raw == BoolFalse)
            QCOMPARE(scrambled.size(), 3 * text.size());
        else
            QCOMPARE(scrambled.size(), text.size());
        if (!key.isEmpty())
            QVERIFY(scrambled != text);
        QCOMPARE(app::DecryptText(scrambled, key, raw), text);
    }

    void sameInputSameOutput()
    {
        // A key position carried from one call to the next would change the second result:
        // the text's length is no multiple of the key's.
        const QString text = QStringLiteral("Monday");
        const QString key = QStringLiteral("abcd");
        const QString first = app::EncryptText(text, key, BoolFalse);
        QCOMPARE(app::EncryptText(text, key, BoolFalse), first);
        QCOMPARE(app::DecryptText(first, key, BoolFalse), text);
        QCOMPARE(app::DecryptText(first, key, BoolFalse), text);
        QCOMPARE(app::EncryptText(text, key, BoolTrue), app::DigitCodes(first, false));
    }
};

NEVRIN_REGISTER_TEST(TestTextCipher)
#include "tst_text_cipher.moc"
