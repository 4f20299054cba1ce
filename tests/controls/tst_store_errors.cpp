/*
 * Checks the text that controls::toRunTimeError builds for a store error: the text for its kind,
 * then the store's detail on a new line only when it adds something. Each row gives a kind and a
 * detail with the exact text expected.
 */
#include "test_registry.h"

#include "controls/store_errors.h"

#include <QTest>

// A store failure reaches the user as the table's text, followed by the store's detail only
// when that detail says more than the text does.
class StoreErrorsTest : public QObject
{
    Q_OBJECT

private slots:
    void textIsShownOnceWithDetailThatSaysMore_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("text");
        // A detail that only repeats the kind's text, without the full stop, is dropped.
        QTest::newRow("detail repeats the text")
            << int(store::StoreErrorKind::NoCurrentRecord) << QStringLiteral("No current record")
            << QStringLiteral("No current record.");
        // The comparison ignores letter case and the punctuation at the end.
        QTest::newRow("detail repeats it in other case")
            << int(store::StoreErrorKind::InvalidBookmark)
            << QStringLiteral("not a VALID bookmark!") << QStringLiteral("Not a valid bookmark.");
        // With no detail the kind's text stands alone.
        QTest::newRow("no detail") << int(store::StoreErrorKind::NoCurrentRecord) << QString()
                                   << QStringLiteral("No current record.");
        // A detail that adds something follows on a new line.
        QTest::newRow("detail names the cause")
            << int(store::StoreErrorKind::NoCurrentRecord)
            << QStringLiteral("The current record was deleted by another program")
            << QStringLiteral(
                   "No current record.\nThe current record was deleted by another program");
        QTest::newRow("detail names the file")
            << int(store::StoreErrorKind::DatabaseNotFound)
            << QStringLiteral("The diary \"/x/diary.mdb\" does not exist")
            << QStringLiteral(
                   "Couldn't find the diary file.\nThe diary \"/x/diary.mdb\" does not exist");
    }
    void textIsShownOnceWithDetailThatSaysMore()
    {
        QFETCH(int, kind);
        QFETCH(QString, detail);
        QFETCH(QString, text);
        // The kind travels through the test data as an int and is cast back here; the detail is
        // handed over as a std::string.
        const store::StoreError error(static_cast<store::StoreErrorKind>(kind),
                                      detail.toStdString());
        QCOMPARE(controls::toRunTimeError(error).text(), text);
    }
};

NEVRIN_REGISTER_TEST(StoreErrorsTest)
#include "tst_store_errors.moc"
