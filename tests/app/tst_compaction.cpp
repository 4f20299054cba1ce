/*
 * Tests compacting a diary, either by calling CompactDiary through the fixture's uncaught-error
 * path or by clicking Command1 in the Options window. Each test builds a thinned diary whose
 * summary and size are taken first. It then checks the shrunken file, the unchanged digest and
 * integrity, the absence of scratch files, and the windows' state and flags afterwards. Failures
 * are provoked with a cap on written file size, a second open connection, a folder without write
 * rights, and random kills. The last two run the compaction in the child program, so the rights
 * can be dropped or the process killed.
 */
#include "app_fixture.h"
#include "diary_filler.h"
#include "fast_password_hash.h"
#include "file_size_limit.h"
#include "test_registry.h"

#include "windows/compress_window.h"
#include "windows/main_window.h"
#include "windows/options_window.h"

#include "store/database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using runtime::WindowId;

// Goes through QFile::encodeName so the std::filesystem helpers get the same bytes the file system
// uses for the name.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Every file in a folder with its bytes, but for the diary's lock file: it holds nothing, and
// it comes and goes with the programs that have the diary open.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> files;
    // Hidden files are listed too, so a stray dot file also makes two snapshots differ.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (name.endsWith(QLatin1String(".lock")))
            continue;
        QFile file(QDir(folder).filePath(name));
        // A file that cannot be opened is left out, not recorded as empty.
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

QStringList scratchFiles(const QString &folder)
{
    // Matches the scratch copies a compaction leaves, such as "diary.mdb.compact-AAAAAA", but not
    // "temp.tmp".
    return QDir(folder).entryList({ QStringLiteral("*.compact-*") }, QDir::Files);
}

// A diary with many entries of which only every fourth is left, so that it holds free pages.
testsupport::DiarySummary fillAndThin(const QString &diary, int entries)
{
    // Entries of 4096 bytes take real pages, and keeping every fourth frees most of them. With 800
    // entries and ids running 1 to 800, ids 4, 8, …, 800 remain: 200 entries.
    testsupport::addEntries(fsPath(diary), entries, 4096);
    testsupport::deleteAllButEvery(fsPath(diary), 4);
    // The summary is taken after thinning; it is what a compaction must leave unchanged.
    return testsupport::summarise(fsPath(diary));
}

void tick(AppFixture &f)
{
    auto &compress = f.registry.get<windows::Compress>(WindowId::Compress);
    // Runs one timer tick by hand through the uncaught-error path, so tests step the bar exactly
    // instead of waiting on the timer.
    f.handle([&] { compress.Timer1_Timer(); });
}

void processDeferredDeletes()
{
    // Destroys objects scheduled with deleteLater, so a Main that was replaced really goes away
    // and a QPointer to it becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void typeEntry(windows::Main &main, const QString &text)
{
    main.Entry->setPlainText(text);
    // Marking the document modified is what makes it count as an unsaved change, which the
    // compaction tries to store first.
    main.Entry->document()->setModified(true);
}

// Counts the values that the Please Wait window's bar was painted with while a compaction
// was under way; once it has seen enough of them it lets the diary go, as another program
// would that held it open.
class BarPaintWatch : public QObject
{
public:
    BarPaintWatch(const app::AppModule &app, int enough, std::function<void()> letGo)
        : m_app(app)
        , m_enough(enough)
        , m_letGo(std::move(letGo))
    {
        // Installed on the application, so it sees paint events for every widget.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BarPaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    const std::set<int> &values() const { return m_values; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *bar = qobject_cast<QProgressBar *>(watched);
        // Only bars inside the window named "Compress" count, and only while gCompressing is true,
        // so paints after the compaction are ignored.
        if (event->type() == QEvent::Paint && bar && bar->window()->objectName() == "Compress"
            && m_app.gCompressing == runtime::BoolTrue) {
            // A set, so repeated paints of the same value count once.
            m_values.insert(bar->value());
            // An equality test, so letGo runs once, when the enough-th distinct value arrives, and
            // not on later ones.
            if (int(m_values.size()) == m_enough)
                m_letGo();
        }
        // Returning false lets the paint go ahead.
        return false;
    }

private:
    const app::AppModule &m_app;
    int m_enough;
    std::function<void()> m_letGo;
    std::set<int> m_values;
};

QString childProgram()
{
    return QStringLiteral(NEVRIN_BIN_DIR "/tst_app_compaction_child");
}

} // namespace

class TestCompaction : public QObject
{
    Q_OBJECT
private slots:
    void shrinksTheDiaryAndKeepsEveryRemainingEntry()
    {
        AppFixture f;
        const testsupport::DiarySummary before = fillAndThin(f.diaryPath(), 800);
        const qint64 sizeBefore = QFileInfo(f.diaryPath()).size();
        windows::Main &main = f.loadMain();

        // CompactDiary(false) is called directly, as a handler would call it, with the program's
        // diary already open in Main.
        f.handle([&] { f.app.CompactDiary(false); });

        QVERIFY(f.scripted.messages.messages.empty());
        QVERIFY(!f.scripted.program.endedWith);
        QVERIFY(QFileInfo(f.diaryPath()).size() < sizeBefore / 2);
        QCOMPARE(testsupport::summarise(fsPath(f.diaryPath())), before);
        QCOMPARE(testsupport::integrityCheck(fsPath(f.diaryPath())), std::string("ok"));
        QVERIFY(scratchFiles(f.dir.path()).isEmpty());
        QCOMPARE(f.app.gCompressing, runtime::BoolFalse);
        // Main's data control is open on the same path again and sees every remaining entry.
        QCOMPARE(main.Data1->DatabaseName(), f.diaryPath());
        QCOMPARE(main.Data1->Recordset().RecordCount(), int(before.entries));

        // Main stays hidden until the timer's last tick shows it.
        QVERIFY(f.registry.isLoaded(WindowId::Compress));
        QVERIFY(!main.isVisible());
        tick(f);
        QVERIFY(!f.registry.isLoaded(WindowId::Compress));
        QVERIFY(main.isVisible());
    }

    void compressWindowCyclesItsBarAndRefusesToClose()
    {
        AppFixture f;
        f.loadMain();
        // Setting the flag by hand makes the window act as during a compaction without running
        // one.
        f.app.gCompressing = runtime::BoolTrue;
        f.handle([&] { f.registry.show(WindowId::Compress); });
        auto &compress = f.registry.get<windows::Compress>(WindowId::Compress);
        QCOMPARE(compress.windowTitle(), QStringLiteral("Please Wait"));
        QCOMPARE(compress.Text1->toPlainText(),
                 QStringLiteral("Please wait, the diary is being compress.  This process will "
                                "reduce the amount of disk space required by Nevrin 96.\n\n"
                                "Depending on your computer, this could take from a few "
                                "seconds to several minutes.  Please be paient.\n"));
        QCOMPARE(compress.Timer1->interval(), 50);
        QVERIFY(compress.Timer1->isActive());

        QList<int> values;
        for (int i = 0; i < 10; ++i) {
            tick(f);
            values.append(compress.ProgressBar1->value());
        }
        // Each tick moves the bar by 10, and the tick after 90 wraps it to 0.
        QCOMPARE(values, QList<int>({ 10, 20, 30, 40, 50, 60, 70, 80, 90, 0 }));

        // While gCompressing is true, closing is refused whether asked in code, by Escape or by
        // Alt+F4.
        QVERIFY(!compress.close());
        QTest::keyClick(compress.Text1, Qt::Key_Escape);
        QTest::keyClick(&compress, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(f.registry.isLoaded(WindowId::Compress));
        QVERIFY(compress.isVisible());
        QVERIFY(!f.scripted.program.endedWith);

        // With the flag cleared, the next tick fills the bar, stops the timer, unloads the window
        // and shows Main.
        f.app.gCompressing = runtime::BoolFalse;
        QPointer<QProgressBar> bar = compress.ProgressBar1;
        tick(f);
        QCOMPARE(bar->value(), 100);
        QVERIFY(!compress.Timer1->isActive());
        QVERIFY(!f.registry.isLoaded(WindowId::Compress));
        QVERIFY(f.main().isVisible());
    }

    void compressNowReloadsMainOnItsMainMenuPage()
    {
        AppFixture f;
        // The Options window is built with the cheapest hash, so loading it costs little.
        useMinimumHashCost(f);
        const testsupport::DiarySummary before = fillAndThin(f.diaryPath(), 200);
        QPointer<windows::Main> oldMain = &f.loadMain();
        f.handle([&] {
            f.registry.show(WindowId::Main);
            f.app.ShowEntryView();
            oldMain->mnuOptions_Click();
        });
        auto &options = f.registry.get<windows::Options>(WindowId::Options);

        // Clicking Command1 runs the compaction from the options dialog.
        QTest::mouseClick(options.Command1, Qt::LeftButton);
        // The old Main was scheduled for deletion; flushing it is what lets oldMain become null
        // below.
        processDeferredDeletes();

        QVERIFY(!f.scripted.program.endedWith);
        // A null pointer proves Main was reloaded, not reused.
        QVERIFY(oldMain.isNull());
        windows::Main &main = f.main();
        QVERIFY(main.isVisible());
        // The reloaded Main opens on its menu page with the entry fields hidden, though the entry
        // view was shown before.
        QCOMPARE(f.app.gView, quint8(app::ViewMenu));
        QVERIFY(main.Label40[1]->isVisibleTo(&main));
        QVERIFY(!main.entrydate->isVisibleTo(&main));
        QVERIFY(!main.Data1->DataBarOn());
        QCOMPARE(main.Data1->DatabaseName(), f.diaryPath());
        QVERIFY(main.Data1->isOpen());
        // The options dialog stays loaded and visible over the new Main.
        QVERIFY(f.registry.isLoaded(WindowId::Options));
        QVERIFY(options.isVisible());
        QCOMPARE(testsupport::summarise(fsPath(f.diaryPath())), before);

        tick(f);
        QVERIFY(!f.registry.isLoaded(WindowId::Compress));
        QVERIFY(f.registry.isLoaded(WindowId::Options));
        QVERIFY(main.isVisible());
    }

    void compressNowWorksOnTheSavedPathNotTheTypedOne()
    {
        AppFixture f;
        useMinimumHashCost(f);
        f.loadMain();
        const QString other = f.dir.filePath("other diary.mdb");
        store::createEmptyDiary(fsPath(other));
        const testsupport::DiarySummary otherBefore = fillAndThin(other, 400);
        const qint64 otherSize = QFileInfo(other).size();
        // The program's own diary must come through byte for byte, since only the saved path is
        // compacted.
        const auto firstDiary = snapshot(f.dir.path()).at("diary.mdb");

        f.handle([&] { f.registry.show(WindowId::Options); });
        auto *options = &f.registry.get<windows::Options>(WindowId::Options);
        options->Text1->setText(other);
        // Command2 closes the dialog with the other diary's path taken, so the dialog is fetched
        // again afterwards.
        QTest::mouseClick(options->Command2, Qt::LeftButton);
        f.handle([&] { f.registry.show(WindowId::Options); });
        options = &f.registry.get<windows::Options>(WindowId::Options);
        options->Text1->setText(f.dir.filePath("typed, not saved.mdb"));
        // A path typed but not taken is ignored: the compaction works on the other diary.
        QTest::mouseClick(options->Command1, Qt::LeftButton);

        QVERIFY(!f.scripted.program.endedWith);
        QVERIFY(QFileInfo(other).size() < otherSize / 2);
        QCOMPARE(testsupport::summarise(fsPath(other)), otherBefore);
        QCOMPARE(snapshot(f.dir.path()).at("diary.mdb"), firstDiary);
        // The typed path must never be created.
        QVERIFY(!QFileInfo::exists(f.dir.filePath("typed, not saved.mdb")));
        QCOMPARE(f.main().Data1->DatabaseName(), other);
        QCOMPARE(f.main().Data1->Recordset().RecordCount(), int(otherBefore.entries));
    }

    void aLeftoverScratchFileDoesNotBlock()
    {
        AppFixture f;
        const testsupport::DiarySummary before = fillAndThin(f.diaryPath(), 200);
        // One leftover has the scratch name pattern and one does not; neither may stop the
        // compaction or be touched by it.
        for (const char *name : { "diary.mdb.compact-AAAAAA", "temp.tmp" }) {
            QFile leftover(f.dir.filePath(name));
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write("left by a compaction that was stopped");
        }
        const auto leftovers = snapshot(f.dir.path());
        f.loadMain();

        f.handle([&] { f.app.CompactDiary(false); });

        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(testsupport::summarise(fsPath(f.diaryPath())), before);
        const auto after = snapshot(f.dir.path());
        for (const char *name : { "diary.mdb.compact-AAAAAA", "temp.tmp" })
            QCOMPARE(after.at(name), leftovers.at(name));
        // Only the planted leftover still matches the pattern, so the compaction's own scratch
        // file was removed.
        QCOMPARE(scratchFiles(f.dir.path()), QStringList({ "diary.mdb.compact-AAAAAA" }));
    }

    void aFailureLeavesTheDiaryAsItWas_data()
    {
        // Each row gives the file name to compact, bytes to write there first (none means leave it
        // as is), whether to cap written file size, and the run-time error number the single
        // message must begin with.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("error");
        QTest::newRow("no file at the path") << "missing.mdb" << QByteArray() << false << 3024;
        QTest::newRow("a file that is no diary")
            << "notes.mdb" << QByteArray("Dear diary, this is plain text.\n") << false << 3343;
        // A cap on the size of written files fails writes as a full disk does.
        QTest::newRow("no room for the copy") << "diary.mdb" << QByteArray() << true << 3043;
    }
    void aFailureLeavesTheDiaryAsItWas()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, content);
        QFETCH(bool, fullDisk);
        QFETCH(int, error);
        AppFixture f;
        fillAndThin(f.diaryPath(), 400);
        // More entries are added after thinning, so the file holds both live data and reused
        // pages.
        testsupport::addEntries(fsPath(f.diaryPath()), 200, 4096);
        // An empty content writes nothing, so "missing.mdb" stays absent and the "diary.mdb" row
        // uses the filled diary.
        if (!content.isEmpty()) {
            QFile file(f.dir.filePath(target));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        f.loadMain();
        // The path is changed after Main has loaded, so Main holds the program's diary while the
        // compaction targets the row's file.
        f.app.gDataPath = f.dir.filePath(target);
        const auto before = snapshot(f.dir.path());
        {
            std::optional<FileSizeLimit> limit;
            if (fullDisk)
                limit.emplace(QFileInfo(f.diaryPath()).size() / 2);
            f.handle([&] { f.app.CompactDiary(false); });
        }
        // The failure takes the uncaught path: exactly one message and an end with status 1.
        QCOMPARE(f.scripted.program.endedWith, std::optional<int>(1));
        QCOMPARE(f.scripted.messages.messages.size(), std::size_t(1));
        const QString prompt = f.scripted.messages.messages.front().prompt;
        QVERIFY2(prompt.startsWith(QStringLiteral("Run-time error '%1':").arg(error)),
                 qPrintable(prompt));
        QVERIFY(snapshot(f.dir.path()) == before);
    }

    // Letting go of the diary stores what was typed first; when that store fails the user is
    // told, the diary stays open with the text in the editor, and nothing is compacted.
    void aTextThatCannotBeStoredFirstStopsTheCompaction_data()
    {
        // Each row picks whether a new entry is started, whether its date is emptied, whether
        // written file size is capped, and the start of the one message expected.
        QTest::addColumn<bool>("newEntry");
        QTest::addColumn<bool>("emptyDate");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("message");
        const QString emptyDate =
            QStringLiteral("Field 'Entry Date' can't be a zero-length string.");
        QTest::newRow("new entry, date emptied") << true << true << false << emptyDate;
        QTest::newRow("stored entry, date emptied") << false << true << false << emptyDate;
        // A cap on the size of written files fails writes as a full disk does.
        QTest::newRow("no room for the text")
            << false << false << true << "Disk or file error while writing the diary.";
    }
    void aTextThatCannotBeStoredFirstStopsTheCompaction()
    {
        QFETCH(bool, newEntry);
        QFETCH(bool, emptyDate);
        QFETCH(bool, fullDisk);
        QFETCH(QString, message);
        AppFixture f;
        useMinimumHashCost(f);
        const testsupport::DiarySummary entriesBefore = fillAndThin(f.diaryPath(), 40);
        const qint64 sizeBefore = QFileInfo(f.diaryPath()).size();
        windows::Main &main = f.loadMain();
        f.handle([&] {
            f.registry.show(WindowId::Main);
            main.mnuOpenEntry_Click();
            if (newEntry)
                main.newEntry();
        });
        const QString typed =
            fullDisk ? QString(300000, QLatin1Char('w')) : QStringLiteral("typed, not stored");
        typeEntry(main, typed);
        if (emptyDate)
            main.entrydate->setText(QString());
        f.handle([&] { main.mnuOptions_Click(); });
        auto &options = f.registry.get<windows::Options>(WindowId::Options);
        const auto before = snapshot(f.dir.path());

        {
            std::optional<FileSizeLimit> limit;
            // Capping at the current size means any growth of the diary fails.
            if (fullDisk)
                limit.emplace(QFileInfo(f.diaryPath()).size());
            // Only the click runs under the cap; the limit and signal handler are restored before
            // anything else.
            QTest::mouseClick(options.Command1, Qt::LeftButton);
        }
        processDeferredDeletes();

        QVERIFY(!f.scripted.program.endedWith);
        QCOMPARE(f.scripted.messages.messages.size(), std::size_t(1));
        const testsupport::ShownMessage &shown = f.scripted.messages.messages.front();
        QVERIFY2(shown.prompt.startsWith(message), qPrintable(shown.prompt));
        QCOMPARE(shown.style, runtime::MsgBoxStyle::Exclamation);
        // A write that failed midway may leave other bytes in free pages, which SQLite does
        // not journal; the entries and the file's size are as they were all the same.
        if (!fullDisk)
            QVERIFY(snapshot(f.dir.path()) == before);
        QCOMPARE(testsupport::summarise(fsPath(f.diaryPath())), entriesBefore);
        QCOMPARE(QFileInfo(f.diaryPath()).size(), sizeBefore);
        QVERIFY(scratchFiles(f.dir.path()).isEmpty());
        // The same Main object remains, since nothing was compacted and Main was not reloaded.
        QCOMPARE(&f.main(), &main);
        QVERIFY(main.Data1->isOpen());
        QCOMPARE(main.Entry->toPlainText(), typed);
        QCOMPARE(f.app.gView, quint8(app::ViewEntry));
        QCOMPARE(f.app.gCompressing, runtime::BoolFalse);

        // Even after the stop, one tick still removes the Please Wait window and leaves Main and
        // the options dialog up.
        tick(f);
        QVERIFY(!f.registry.isLoaded(WindowId::Compress));
        QVERIFY(main.isVisible());
        QVERIFY(f.registry.isLoaded(WindowId::Options));
    }

    // The copy runs off the GUI thread: the Please Wait window repaints and its bar moves
    // while the diary is compacted, and a request to close a window is refused meanwhile.
    // Another program holds the diary until the window has shown three values, so the
    // compaction cannot be over before it could have.
    void thePleaseWaitWindowRepaintsDuringTheCompaction()
    {
        AppFixture f;
        // More entries make the copy take long enough for the bar to be painted several times.
        const testsupport::DiarySummary before = fillAndThin(f.diaryPath(), 1600);
        const qint64 sizeBefore = QFileInfo(f.diaryPath()).size();
        windows::Main &main = f.loadMain();
        // Held in an optional so the callback can drop this connection, freeing the diary
        // mid-wait.
        std::optional<store::Database> otherProgram(std::in_place, fsPath(f.diaryPath()));
        // Starts true, so a false afterwards proves close() was called and refused.
        bool closed = true;
        const BarPaintWatch watch(f.app, 3, [&] {
            // Nothing may act on the diary window while the diary is let go.
            closed = main.close();
            otherProgram.reset();
        });

        f.handle([&] { f.app.CompactDiary(false); });

        // At least three distinct painted values show the GUI thread kept painting while the copy
        // ran.
        QVERIFY2(watch.values().size() >= 3, "the bar was not repainted as it moved");
        QVERIFY(!otherProgram);
        QVERIFY(!closed);
        QCOMPARE(&f.main(), &main);
        QVERIFY(f.scripted.messages.messages.empty());
        QVERIFY(!f.scripted.program.endedWith);
        QVERIFY(QFileInfo(f.diaryPath()).size() < sizeBefore / 2);
        QCOMPARE(testsupport::summarise(fsPath(f.diaryPath())), before);
        QCOMPARE(f.app.gCompressing, runtime::BoolFalse);
    }

    // Another copy of the program that has the diary open makes the compaction fail as any
    // failure of the copy does, with the diary left as it was.
    void aDiaryOpenInAnotherProgramIsNotCompacted()
    {
        AppFixture f;
        fillAndThin(f.diaryPath(), 200);
        f.loadMain();
        // This connection stays open for the whole test, so the diary is never free to compact.
        const store::Database otherProgram(fsPath(f.diaryPath()));
        const auto before = snapshot(f.dir.path());

        f.handle([&] { f.app.CompactDiary(false); });

        QCOMPARE(f.scripted.program.endedWith, std::optional<int>(1));
        QCOMPARE(f.scripted.messages.messages.size(), std::size_t(1));
        const QString prompt = f.scripted.messages.messages.front().prompt;
        QVERIFY2(prompt.contains(QStringLiteral("in use by another program")), qPrintable(prompt));
        QVERIFY(snapshot(f.dir.path()) == before);
        QCOMPARE(f.app.gCompressing, runtime::BoolFalse);
    }

    void aFolderThatCannotBeWrittenLeavesTheDiaryAsItWas()
    {
        QTemporaryDir base;
        // The base folder stays enterable by everyone, so the child, possibly running as another
        // user, can reach the folder below.
        QFile::setPermissions(base.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                  | QFile::ExeGroup);
        const QString folder = base.filePath("locked");
        QVERIFY(QDir().mkdir(folder));
        const QString diary = folder + "/diary.mdb";
        store::createEmptyDiary(fsPath(diary));
        fillAndThin(diary, 200);
        // The diary itself is writable by all, so the failure can only come from the folder.
        QFile::setPermissions(diary,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                  | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
        // No one has write rights on the folder, so no scratch file can be made beside the diary.
        QFile::setPermissions(folder,
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const auto before = snapshot(folder);
        QVERIFY2(QFileInfo(childProgram()).isExecutable(), "tst_app_compaction_child is missing");
        // Nobody may not reach the build folder (a clone below a private home): the child
        // runs from a copy in the folder made above, which everyone can enter.
        const QString program = base.filePath("compaction_child");
        QVERIFY(QFile::copy(childProgram(), program));
        QVERIFY(QFile::setPermissions(
            program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));

        QProcess child;
        child.setProcessEnvironment([] {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            return environment;
        }());
        // Root writes into any folder: the compaction runs as nobody instead.
        if (::geteuid() == 0) {
            child.setChildProcessModifier([] {
                // The group is dropped before the user, since after setuid the process could no
                // longer change its group. Exiting with 99 makes a failed drop fail the exit-code
                // check.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
        }
        // The folder serves as the child's program folder and the diary as the file to compact.
        child.start(program, { folder, diary });
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        // Write rights come back for the owner so the temporary folder can be removed afterwards.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(output.contains("Run-time error '3027':"), qPrintable(output));
        QVERIFY(snapshot(folder) == before);
    }

    // The compaction is killed at random moments; whatever the moment, the diary is whole
    // under its own name afterwards.
    void aKilledCompactionNeverLosesTheDiary()
    {
        QVERIFY2(QFileInfo(childProgram()).isExecutable(), "tst_app_compaction_child is missing");
        QTemporaryDir folder;
        const QString diary = folder.filePath("diary.mdb");
        store::createEmptyDiary(fsPath(diary));
        testsupport::addEntries(fsPath(diary), 12800, 4096);
        // 12800 entries of 4096 bytes come to 52428800 bytes at least, enough for a kill to land
        // midway.
        QVERIFY(QFileInfo(diary).size() >= 50 * 1000 * 1000);
        const testsupport::DiarySummary entries = testsupport::summarise(fsPath(diary));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        auto startChild = [&](QProcess &child) {
            child.setProcessEnvironment(environment);
            child.start(childProgram(), { folder.path(), diary });
            QVERIFY(child.waitForStarted());
            // Waiting for the "compacting" line starts each kill's clock only once the compaction
            // has begun.
            while (!child.canReadLine())
                QVERIFY(child.waitForReadyRead(60000));
            QCOMPARE(child.readLine().trimmed(), QByteArray("compacting"));
        };

        // One whole run tells how long a compaction takes here.
        qint64 wholeRunMs = 0;
        {
            QProcess child;
            startChild(child);
            QElapsedTimer timer;
            timer.start();
            QVERIFY(child.waitForFinished(120000));
            // At least 1 ms, so the range of sleep moments below is never empty.
            wholeRunMs = std::max<qint64>(timer.elapsed(), 1);
            QCOMPARE(child.exitCode(), 0);
        }

        std::mt19937 random(96);
        // Moments run in microseconds over the whole run: a 2400 ms compaction gives sleeps from 0
        // to 2.4 s.
        std::uniform_int_distribution<qint64> moment(0, wholeRunMs * 1000);
        // How many moments fall inside the compaction depends on the machine's load (a sanitizer
        // build, other builds beside it): after the first 32 runs, kills go on until eight were
        // caught midway, since a run of kills that all missed it would prove nothing.
        int killedMidway = 0;
        int runs = 0;
        // Runs at least 32 and at most 128 times; after 32, stops as soon as eight kills have
        // landed midway.
        for (; runs < 128 && (runs < 32 || killedMidway < 8); ++runs) {
            QProcess child;
            startChild(child);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            child.kill();
            QVERIFY(child.waitForFinished(60000));

            const QStringList leftovers = scratchFiles(folder.path());
            // A scratch file left behind means the kill caught the compaction under way.
            if (!leftovers.isEmpty())
                ++killedMidway;
            QVERIFY(QFileInfo::exists(diary));
            QCOMPARE(testsupport::integrityCheck(fsPath(diary)), std::string("ok"));
            // Whatever the moment, the diary is still at its name, sound, and holds every entry it
            // held before.
            QCOMPARE(testsupport::summarise(fsPath(diary)), entries);
            // Leftovers are removed so each run counts its own scratch files only.
            for (const QString &leftover : leftovers)
                QFile::remove(folder.filePath(leftover));
        }
        qInfo("compaction %lld ms; %d of %d kills left a scratch file", wholeRunMs, killedMidway,
              runs);
        QVERIFY(killedMidway >= 8);
    }
};

// Registers the test class with the shared test runner.
NEVRIN_REGISTER_TEST(TestCompaction)
#include "tst_compaction.moc"
