/*
 * Checks how CommonDialog turns pipe-separated filters into Qt name filters, how it reports save
 * paths and copies through the scripted dialogs, and how it behaves over the real QFileDialog and
 * QPrintDialog. In the real-dialog tests, a WhenShown helper acts as the user. It is built before
 * the show call, so its timer is already polling while the dialog's modal loop runs. Every cancel
 * reaches the test as a RunTimeError, which cancelled() reduces to a bool. After a cancel,
 * FileName() and Copies() are checked to still hold their earlier values.
 */
#include "scripted_platform.h"
#include "test_registry.h"

#include "controls/common_dialog.h"
#include "runtime/qt_file_dialogs.h"
#include "runtime/run_time_error.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

// The common dialog over scripted dialogs, and the real Qt dialogs behind it driven as a user
// would under the offscreen platform.
class CommonDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void fileTypesAreGivenAsQtShowsThem_data();
    void fileTypesAreGivenAsQtShowsThem();
    void showSaveGivesThePathChosen();
    void showPrinterReportsCopiesAndLeavesOneOnThePrinter();
    void cancelIsARunTimeError();
    void realSaveDialogTakesTheNameAsTyped_data();
    void realSaveDialogTakesTheNameAsTyped();
    void realPrinterDialogGivesTheCopiesChosen_data();
    void realPrinterDialogGivesTheCopiesChosen();
};

namespace {

// Description and patterns alternate, separated by '|'; the expected Qt form of this one is "Text
// Document (*.txt)".
const QString TextFilter = QStringLiteral("Text Document (*.txt)|*.txt");

// True only for a RunTimeError numbered CancelSelected; a normal return or another error number
// gives false, and exceptions of other types pass through.
bool cancelled(const std::function<void()> &show)
{
    try {
        show();
    } catch (const runtime::RunTimeError &error) {
        return error.number() == runtime::ErrorNumber::CancelSelected;
    }
    return false;
}

// Acts on the first modal dialog of type Dialog once it shows. A message box that shows
// meanwhile (an overwrite question) is counted and answered No, and the dialog then closed.
template<typename Dialog> class WhenShown
{
public:
    // The lambda captures this, which holds because m_poll is a member and stops with the helper
    // at the end of the test's scope.
    explicit WhenShown(std::function<void(Dialog *)> act)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, act] {
            QWidget *modal = QApplication::activeModalWidget();
            // A message box is checked before the dialog: while it is up, it is the active modal
            // widget, so rejecting it answers No and leaves the dialog under it.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                ++otherBoxes;
                box->reject();
            } else if (auto *dialog = qobject_cast<Dialog *>(modal)) {
                // The act runs once; later polls that see the same dialog only close it if a box
                // came up in between.
                if (!acted) {
                    acted = true;
                    // Later, from the event loop: a box the act opens runs a loop of its own,
                    // in which this poll must go on.
                    QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
                } else if (otherBoxes > 0) {
                    dialog->reject(); // still open after the box: give up rather than hang
                }
            }
        });
        // Every 5 ms, from any event loop that runs, including the dialog's own modal one.
        m_poll.start(5);
    }

    bool acted = false;
    int otherBoxes = 0;

private:
    QTimer m_poll;
};

} // namespace

void CommonDialogTest::fileTypesAreGivenAsQtShowsThem_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    // Patterns already in the description are kept as they are; missing ones are appended in
    // parentheses. ';' between patterns becomes a space, and pairs are joined with ";;".
    QTest::newRow("patterns shown already") << TextFilter << "Text Document (*.txt)";
    QTest::newRow("patterns not shown") << "Text Document|*.txt"
                                        << "Text Document (*.txt)";
    QTest::newRow("several types and patterns") << "Pictures|*.png;*.jpg|All Files (*.*)|*.*"
                                                << "Pictures (*.png *.jpg);;All Files (*.*)";
    QTest::newRow("none") << ""
                          << "";
}

void CommonDialogTest::fileTypesAreGivenAsQtShowsThem()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(controls::CommonDialog::qtNameFilters(filter), qt);
}

void CommonDialogTest::showSaveGivesThePathChosen()
{
    testsupport::ScriptedFileDialogs dialogs;
    controls::CommonDialog dialog(dialogs, nullptr);
    dialog.setDialogTitle(QStringLiteral("Save Entry As"));
    dialog.setFilter(TextFilter);
    dialog.setFileName(QStringLiteral("Diary Entry.txt"));
    // The path comes back exactly as answered: "/somewhere/notes" gets no ".txt" from the filter.
    dialogs.saveAnswers.push_back(QStringLiteral("/somewhere/notes"));
    dialog.ShowSave();

    QCOMPARE(dialog.FileName(), QStringLiteral("/somewhere/notes"));
    QCOMPARE(dialogs.saveCalls.size(), size_t(1));
    QCOMPARE(dialogs.saveCalls[0].title, QStringLiteral("Save Entry As"));
    // The dialog receives the filter already converted to Qt's form.
    QCOMPARE(dialogs.saveCalls[0].filters, QStringLiteral("Text Document (*.txt)"));
    QCOMPARE(dialogs.saveCalls[0].proposedName, QStringLiteral("Diary Entry.txt"));
}

// The dialog reports the copies; how many the printer makes is its caller's to set.
void CommonDialogTest::showPrinterReportsCopiesAndLeavesOneOnThePrinter()
{
    testsupport::ScriptedFileDialogs dialogs;
    controls::CommonDialog dialog(dialogs, nullptr);
    QPrinter printer;
    dialogs.printerAnswers.push_back({ QStringLiteral("/tmp/unused.pdf"), 4 });
    dialog.ShowPrinter(&printer);
    QCOMPARE(dialog.Copies(), qint16(4));
    // After the dialog, the printer is set back to one copy, while Copies() keeps the 4 chosen.
    QCOMPARE(printer.copyCount(), 1);
    QCOMPARE(printer.outputFileName(), QStringLiteral("/tmp/unused.pdf")); // the choice holds

    dialogs.printerAnswers.push_back({ QStringLiteral("/tmp/unused.pdf"), 2 });
    dialog.ShowPrinter(&printer);
    // The second dialog opened with 4, not the printer's 1, so the count offered comes from
    // Copies(), which is written onto the printer before asking.
    QCOMPARE(dialogs.copiesOffered, (std::vector<int> { 1, 4 }));
    QCOMPARE(dialog.Copies(), qint16(2));
}

void CommonDialogTest::cancelIsARunTimeError()
{
    testsupport::ScriptedFileDialogs dialogs;
    controls::CommonDialog dialog(dialogs, nullptr);
    dialog.setFileName(QStringLiteral("Diary Entry.txt"));
    dialog.setCopies(2);
    QPrinter printer;
    // Both answer queues are empty, so each scripted dialog returns nullopt, its Cancel.
    QVERIFY(cancelled([&] { dialog.ShowSave(); }));
    QVERIFY(cancelled([&] { dialog.ShowPrinter(&printer); }));
    QCOMPARE(dialog.FileName(), QStringLiteral("Diary Entry.txt"));
    QCOMPARE(dialog.Copies(), qint16(2));
}

void CommonDialogTest::realSaveDialogTakesTheNameAsTyped_data()
{
    // An empty name means the user presses Cancel.
    QTest::addColumn<QString>("typed"); // empty: Cancel
    QTest::addColumn<bool>("exists");
    QTest::newRow("no extension") << QStringLiteral("notes") << false;
    QTest::newRow("existing file") << QStringLiteral("Diary Entry.txt") << true;
    QTest::newRow("cancel") << QString() << false;
}

void CommonDialogTest::realSaveDialogTakesTheNameAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    // An empty file with the typed name lets the row show that replacing it raises no overwrite
    // question.
    if (exists) {
        QFile file(dir.filePath(typed));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    runtime::QtFileDialogs dialogs;
    controls::CommonDialog dialog(dialogs, nullptr);
    dialog.setDialogTitle(QStringLiteral("Save Entry As"));
    dialog.setFilter(TextFilter);
    dialog.setFileName(QStringLiteral("Diary Entry.txt"));

    QString title, proposed;
    QStringList filters;
    WhenShown<QFileDialog> user([&](QFileDialog *shown) {
        title = shown->windowTitle();
        filters = shown->nameFilters();
        // The name field is found by its object name; without it, proposed stays empty and the
        // dialog is rejected, so the comparisons below fail.
        auto *name = shown->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name)
            proposed = name->text();
        if (!name || typed.isEmpty()) {
            shown->reject();
            return;
        }
        // A bare name then resolves in the temporary folder: "notes" is expected back as
        // dir.filePath("notes"), with no extension added.
        shown->setDirectory(dir.path());
        name->setText(typed);
        static_cast<QDialog *>(shown)->accept(); // the dialog's own accept() is protected
    });
    const bool wasCancelled = cancelled([&] { dialog.ShowSave(); });

    QVERIFY(user.acted);
    QCOMPARE(user.otherBoxes, 0); // no question before replacing a file
    QCOMPARE(title, QStringLiteral("Save Entry As"));
    QCOMPARE(filters, QStringList { QStringLiteral("Text Document (*.txt)") });
    QCOMPARE(proposed, QStringLiteral("Diary Entry.txt"));
    QCOMPARE(wasCancelled, typed.isEmpty());
    // On Cancel, the name set before the dialog stays.
    QCOMPARE(dialog.FileName(),
             typed.isEmpty() ? QStringLiteral("Diary Entry.txt") : dir.filePath(typed));
}

void CommonDialogTest::realPrinterDialogGivesTheCopiesChosen_data()
{
    QTest::addColumn<int>("copies"); // 0: Cancel
    QTest::newRow("three copies") << 3;
    QTest::newRow("cancel") << 0;
}

void CommonDialogTest::realPrinterDialogGivesTheCopiesChosen()
{
    QFETCH(int, copies);
    QTemporaryDir dir;
    runtime::QtFileDialogs dialogs;
    controls::CommonDialog dialog(dialogs, nullptr);
    // The output file points at a PDF in the temporary folder.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));

    // This starts true, so the check at the end passes only if the act ran and found the
    // page-range option off.
    bool offersPageRange = true;
    bool foundCopies = false;
    WhenShown<QPrintDialog> user([&](QPrintDialog *shown) {
        offersPageRange = shown->testOption(QAbstractPrintDialog::PrintPageRange);
        if (copies == 0) {
            shown->reject();
            return;
        }
        // The copies field is found by its object name; foundCopies records whether it was there,
        // and it is required only when the row does not cancel.
        if (auto *spin = shown->findChild<QSpinBox *>(QStringLiteral("copies"))) {
            foundCopies = true;
            spin->setValue(copies);
        }
        static_cast<QDialog *>(shown)->accept(); // the dialog's own accept() is protected
    });
    const bool wasCancelled = cancelled([&] { dialog.ShowPrinter(&printer); });

    QVERIFY(user.acted);
    QVERIFY(!offersPageRange);
    QCOMPARE(wasCancelled, copies == 0);
    if (copies != 0) {
        QVERIFY2(foundCopies, "the dialog has no copies field");
        QCOMPARE(dialog.Copies(), qint16(copies));
    }
}

// Adds a factory for this class to the list that the shared main() runs.
NEVRIN_REGISTER_TEST(CommonDialogTest)
#include "tst_common_dialog.moc"
