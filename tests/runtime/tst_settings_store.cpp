/*
 * Checks runtime::SettingsStore, which reads and writes keys in named sections of an INI file at a
 * given path. Each case builds its store on a file inside its own QTemporaryDir, so no case sees
 * another's file. The cases check that values come back exactly through a freshly opened store and
 * that the file holds plain [Section] headers. They also check that hand-written files are read as
 * written. A file that is not INI text must be refused with a RunTimeError numbered
 * SettingsAccess, both when the store opens it and on a later write, and its bytes must be left as
 * they were.
 */
#include "runtime/run_time_error.h"
#include "runtime/settings_store.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    // A missing key yields the default passed to read, or an empty QString when none is passed.
    // Once the key has been written with an empty value, read returns that empty value and not the
    // default, so a stored empty value is kept apart from an absent key.
    void missingKeyGivesDefaultEmptyValueDoesNot()
    {
        QTemporaryDir dir;
        runtime::SettingsStore store(dir.filePath("s.ini"));
        QCOMPARE(store.read("General", "DataPath", QString("fallback")), QString("fallback"));
        QCOMPARE(store.read("General", "DataPath"), QString());
        store.write("General", "DataPath", QString());
        QCOMPARE(store.read("General", "DataPath", QString("fallback")), QString());
    }

    // Each row holds text that INI writers commonly quote, escape or split: commas, both kinds of
    // quotes, leading and trailing blanks, non-ASCII text, a value full of dollar signs, equals
    // signs and commas, and backslashes.
    void valuesRoundTripExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("commas") << "a,b,c";
        QTest::newRow("quotes") << "say \"hi\", 'you'";
        QTest::newRow("blanks") << "  padded  ";
        QTest::newRow("utf8") << QString::fromUtf8("Tagebuch für Jürgen – 日記");
        QTest::newRow("argon2 string")
            << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";
        QTest::newRow("windows path") << "C:\\diary\\diary.mdb";
    }
    void valuesRoundTripExactly()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        {
            runtime::SettingsStore store(path);
            store.write("Security", "PassPhrase", value);
        }
        runtime::SettingsStore reopened(path);
        QCOMPARE(reopened.read("Security", "PassPhrase"), value);
    }

    // Reads the raw file to check that each write sits under its own [General] or [Security]
    // header with key=value on the next line. QSettings' INI format writes a group named General
    // as [%General], and the last check rules that form out.
    void sectionsAreRealIniSections()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        runtime::SettingsStore store(path);
        store.write("General", "Session", "yes");
        store.write("Security", "UserName", "Ann");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("[General]\nSession=yes"), text.constData());
        QVERIFY2(text.contains("[Security]\nUserName=Ann"), text.constData());
        QVERIFY(!text.contains("%General"));
    }

    // The file is written by hand with an unquoted comma in the value. That comma must not split
    // the value into a list or change it in any way.
    void handEditedCommaValueReadsAsWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nDataPath=/home/a,b/diary.mdb\n");
        file.close();
        runtime::SettingsStore store(path);
        QCOMPARE(store.read("General", "DataPath"), QString("/home/a,b/diary.mdb"));
    }

    void fileThatIsNotIniIsRefusedAndNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A linear congruential generator with a fixed seed gives the same 4096 bytes on every
        // run. Each byte is the top eight bits of the 32-bit state, which wraps modulo 2^32.
        QByteArray noise;
        quint32 seed = 12345;
        for (int i = 0; i < 4096; ++i) {
            seed = seed * 1103515245u + 12345u;
            noise.append(char(seed >> 24));
        }
        QTest::newRow("random bytes") << noise;
        // The explicit length keeps the bytes after the embedded NUL, which the single-pointer
        // constructor would drop.
        QTest::newRow("nul inside a value") << QByteArray("[General]\nSession=n\0o\n", 21);
        // A lone 0xFC byte is not valid UTF-8, so this row is Latin-1 text that a UTF-8 reader
        // must reject.
        QTest::newRow("latin-1 text") << QByteArray("[General]\nDataPath=/home/j\xfcrgen\n");
        QTest::newRow("a line that is no key") << QByteArray("[General]\nSession yes\n");
    }
    void fileThatIsNotIniIsRefusedAndNeverWritten()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        const auto writeFile = [&](const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const auto fileBytes = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Runs the action and fails the test if it returns normally. A RunTimeError must carry
        // SettingsAccess; any other exception type propagates out of the test.
        const auto expectAccessError = [](const auto &action) {
            try {
                action();
                QFAIL("the settings file was not refused");
            } catch (const runtime::RunTimeError &error) {
                QCOMPARE(error.number(), runtime::ErrorNumber::SettingsAccess);
            }
        };

        // The refusal must happen while the store is being built, and the bad file must come
        // through byte for byte unchanged.
        writeFile(content);
        expectAccessError([&] { runtime::SettingsStore store(path); });
        QCOMPARE(fileBytes(), content);

        // The file turns bad while the program runs: the next write refuses it too.
        writeFile("[General]\nSession=no\n");
        // The store opens a valid file, the file is then overwritten with the bad content behind
        // its back, and the next write must notice and refuse without touching the file.
        runtime::SettingsStore store(path);
        writeFile(content);
        expectAccessError([&] { store.write("General", "Session", "yes"); });
        QCOMPARE(fileBytes(), content);
    }

    // A comment line, CRLF line ends, blanks around the key and the '=', a blank line and UTF-8
    // bytes in a value must all be accepted. A write on top of that file must then read back.
    void handWrittenIniIsAccepted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; my settings\r\n[General]\r\n  Sound = False\r\n\r\n"
                   "DataPath=/home/j\xc3\xbcrgen/diary.mdb\r\n");
        file.close();
        runtime::SettingsStore store(path);
        QCOMPARE(store.read("General", "DataPath"), QString::fromUtf8("/home/jürgen/diary.mdb"));
        store.write("General", "Session", "yes");
        QCOMPARE(store.read("General", "Session"), QString("yes"));
    }

    void unwritableFileIsARunTimeError()
    {
        QTemporaryDir dir;
        // A path below a regular file cannot be created, even by root.
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        runtime::SettingsStore store(dir.filePath("blocker/s.ini"));
        // The store is built outside the try, so constructing it on a path that cannot be created
        // must not throw; only the write is expected to fail.
        try {
            store.write("General", "Session", "yes");
            QFAIL("the write did not fail");
        } catch (const runtime::RunTimeError &error) {
            QCOMPARE(error.number(), runtime::ErrorNumber::SettingsAccess);
        }
    }
};

NEVRIN_REGISTER_TEST(TestSettingsStore)
#include "tst_settings_store.moc"
