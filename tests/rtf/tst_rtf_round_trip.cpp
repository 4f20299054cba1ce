#include "document_description.h"
#include "test_registry.h"

#include "rtf/rtf_reader.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

// A saved entry must read back as it was shown: every file of the shared RTF collection,
// read, written and read again, keeps its text, character formatting and pictures.
class RtfRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    void realFileKeepsEverything_data();
    void realFileKeepsEverything();

private:
    static QString dataDir() { return QStringLiteral(NEVRIN_TESTDATA_DIR "/rtf"); }
};

void RtfRoundTripTest::realFileKeepsEverything_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(dataDir()).entryList({ QStringLiteral("*.rtf") }, QDir::Files);
    QVERIFY2(!files.isEmpty(), qPrintable(QStringLiteral("no RTF files in ") + dataDir()));
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void RtfRoundTripTest::realFileKeepsEverything()
{
    QFETCH(QString, file);
    QFile rtfFile(dataDir() + QLatin1Char('/') + file);
    QVERIFY2(rtfFile.open(QIODevice::ReadOnly), qPrintable(rtfFile.fileName()));
    QTextDocument document;
    rtf::RtfReader::read(rtfFile.readAll(), &document);
    QCOMPARE(rtftest::describeAfterRoundTrip(document), rtftest::describe(document));
}

NEVRIN_REGISTER_TEST(RtfRoundTripTest)
#include "tst_rtf_round_trip.moc"
