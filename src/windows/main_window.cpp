/*
 * Builds the diary window: a menu bar, the file dialog, and four groups of controls on one client
 * area. The groups are the welcome page, the menu page, the entry editor with its data control,
 * and the goto panel. Controls of the three pages start hidden, and welcomePage, menuPage and
 * entryEditor return each group, so a page can be shown or hidden whole. Layout is in twips
 * through place. Handlers are connected only once every control they name exists, and each goes
 * through the application's error path. Load centres the window and then opens the diary.
 */
#include "main_window.h"

#include "app/app_module.h"
#include "runtime/uncaught_error_path.h"
#include "window_icons.h"

#include <QMenuBar>

namespace windows {

namespace {

// Used for headings, links and the entry date; body text is white.
const QColor PaleYellow(255, 255, 192);

const QString WelcomeText = QStringLiteral(
    "to Nevrin 96.  The diary program for everyone.  Thank you for using Nevrin.  Nevrin has "
    "more uses than you might have though when you downloaded it.  For instance, you can use "
    "Nevrin to keep track of your office meetings, so if you ever get into legal trouble, you "
    "will have the complete record of what took place.  You can also use Nevrin as a personal "
    "diary, for your home computer, to keep track of your personal life.  Nevrin can be used to "
    "keep track of any event, writting, or thing you can image.");

QFont fontOf(const QString &family, qreal points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Every label made here starts hidden; its page is shown later as a whole.
runtime::Label *makeLabel(QWidget *parent, const char *name, const QString &caption,
                          const QColor &color)
{
    auto *label = new runtime::Label(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextColor(color);
    label->hide();
    return label;
}

// Auto-default is off, so focusing one of these buttons does not make it the window's default
// button.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

Main::Main(runtime::WindowRegistry &registry, app::AppModule &app)
    : runtime::Form(registry, runtime::WindowId::Main,
                    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_app(app)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Nevrin 96"));
    setWindowIcon(diaryIcon());
    // Menus come first. Each item is also added to the window itself, so its shortcut works across
    // this window.
    buildMenus();
    setClientSizeTwips(8310, 6210);
    setBackgroundPicture(QPixmap(QStringLiteral(":/main_background.png")));
    // The goto panel is built after the entry editor because its list is bound to Data1, which
    // buildEntryEditor creates.
    buildWelcomePage();
    buildMenuPage();
    buildEntryEditor();
    buildGotoPanel();
    // One common dialog serves both Save As and Print. The title and filter set here are those of
    // Save As.
    CommonDialog1 = new controls::CommonDialog(m_app.platform().dialogs, this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    CommonDialog1->setDialogTitle(QStringLiteral("Save Entry As"));
    CommonDialog1->setFilter(QStringLiteral("Text Document (*.txt)|*.txt"));
    // Connecting comes after every control exists, since the connect helpers use each control's
    // pointer.
    connectHandlers();
    // Tab order runs New, Delete, Save, Goto, then into the goto panel with its list and OK, and
    // ends in the editor.
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command5);
    setTabOrder(Command5, GotoBox);
    setTabOrder(GotoBox, DBList1);
    setTabOrder(DBList1, Command6);
    setTabOrder(Command6, Entry);
}

void Main::buildWelcomePage()
{
    QWidget *area = client();
    Label1 = makeLabel(area, "Label1", QStringLiteral("Welcome"), PaleYellow);
    place(Label1, 720, 1200, 2295, 495);
    Label1->setFont(fontOf(QStringLiteral("MS Sans Serif"), 18));

    // The welcome body is white, while the headings and the link below use pale yellow.
    Label2 = makeLabel(area, "Label2", WelcomeText, Qt::white);
    Label2->setFont(fontOf(QStringLiteral("Times New Roman"), 11.25));
    place(Label2, 960, 1680, 6495, 2040);
    // This label keeps its width and takes the height its text needs.
    Label2->resize(Label2->width(), Label2->heightForWidth(Label2->width()));

    Label3 = makeLabel(area, "Label3", QStringLiteral("For More Information"), PaleYellow);
    place(Label3, 600, 4440, 4095, 495);
    Label3->setFont(fontOf(QStringLiteral("MS Sans Serif"), 18));

    Label4 = makeLabel(area, "Label4",
                       QStringLiteral("For even more information on uses of Nevrin, please see "
                                      "the only help file by pushing the F1 key at anytime."),
                       Qt::white);
    place(Label4, 960, 4920, 6495, 855);
    Label4->setFont(fontOf(QStringLiteral("Times New Roman"), 11.25));

    Label5 =
        makeLabel(area, "Label5", QStringLiteral("To start Nevrin 96, Click here"), PaleYellow);
    // The link that leads on to the menu page, handled by Label5_Click.
    place(Label5, 960, 5760, 6495, 255);
    Label5->setFont(fontOf(QStringLiteral("MS Sans Serif"), 9.75));
}

void Main::buildMenuPage()
{
    // Caption 0 is the page heading, drawn bold and larger. Captions 1 to 4 are the choices,
    // numbered the same way in Label40_Click.
    const QString captions[] = { QStringLiteral("Main Menu"), QStringLiteral("New Entry"),
                                 QStringLiteral("Read Entry"), QStringLiteral("Options"),
                                 QStringLiteral("Exit") };
    for (int index = 0; index < 5; ++index) {
        runtime::Label *label = makeLabel(client(), "Label40", captions[index], PaleYellow);
        // The shared name from makeLabel is replaced by an indexed one, Label40_0 to Label40_4, so
        // each object name is unique.
        label->setObjectName(QStringLiteral("Label40_%1").arg(index));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Rows are 360 twips apart. For example, index 0 sits at top 2400 and index 4 at 2400 + 4
        // × 360 = 3840.
        place(label, 3000, 2400 + 360 * index, 2535, 255);
        label->setFont(index == 0 ? fontOf(QStringLiteral("MS Sans Serif"), 12, true)
                                  : fontOf(QStringLiteral("MS Sans Serif"), 9.75));
        Label40[index] = label;
    }
}

void Main::buildEntryEditor()
{
    QWidget *area = client();
    Label6 = makeLabel(area, "Label6", QStringLiteral("Entry Date:"), PaleYellow);
    // Right-aligned, so the caption ends at 300 + 1215 = 1515 twips, just left of the date placed
    // at 1620.
    Label6->setAlignment(Qt::AlignRight | Qt::AlignTop);
    place(Label6, 300, 1245, 1215, 255);
    // A bound label rather than one from makeLabel, because Data1 moves the record's date through
    // its binding.
    entrydate = new controls::BoundLabel(area);
    entrydate->setObjectName(QStringLiteral("entrydate"));
    entrydate->setTextColor(PaleYellow);
    entrydate->hide();
    place(entrydate, 1620, 1245, 2175, 255);

    Entry = new controls::RichTextBox(area);
    Entry->setObjectName(QStringLiteral("Entry"));
    place(Entry, 240, 1515, 7815, 4260);
    Entry->hide();

    Command1 = makeButton(area, "Command1", QStringLiteral("New"));
    place(Command1, 5520, 600, 1215, 255);
    Command5 = makeButton(area, "Command5", QStringLiteral("Goto"));
    place(Command5, 6840, 600, 1215, 255);
    Command3 = makeButton(area, "Command3", QStringLiteral("Save"));
    place(Command3, 5520, 960, 1215, 255);
    Command2 = makeButton(area, "Command2", QStringLiteral("Delete"));
    place(Command2, 6840, 960, 1215, 255);
    // The four buttons belong to the entry editor and stay hidden until that group is shown.
    for (QPushButton *button : { Command1, Command5, Command3, Command2 })
        button->hide();

    // Data1 gets the system date order. It spans the full 8310-twip width at the bottom, and 5910
    // + 300 = 6210 is exactly the client height.
    Data1 = new controls::DataControl(area, controls::systemDateOrder());
    place(Data1, 0, 5910, 8310, 300);
    // Through these bindings, Data1 moves values between the current record and the date label and
    // editor.
    Data1->bindEntryDate(entrydate->binding());
    Data1->bindEntry(Entry->binding());
    // A failure that Data1 reports through stepFailed is shown as an exclamation box carrying its
    // message.
    connect(Data1, &controls::DataControl::stepFailed, this, [this](const QString &message) {
        m_app.platform().messages.msgBox(message, runtime::MsgBoxStyle::Exclamation);
    });
}

void Main::buildGotoPanel()
{
    // The goto panel is a black box whose children are the list and its OK button.
    GotoBox = new QWidget(client());
    GotoBox->setObjectName(QStringLiteral("GotoBox"));
    GotoBox->setAutoFillBackground(true);
    QPalette palette = GotoBox->palette();
    palette.setColor(QPalette::Window, Qt::black);
    GotoBox->setPalette(palette);
    // Tab focus lets the tab order stop on the panel itself, between Goto and the list.
    GotoBox->setFocusPolicy(Qt::TabFocus);
    // Its left edge of 8520 twips lies beyond the 8310-twip client width, so the panel is out of
    // sight until Timer1 slides it in.
    place(GotoBox, 8520, 480, 3975, 2415);

    // The list reads its rows from Data1, so Data1 must already exist here.
    DBList1 = new controls::DataBoundList(GotoBox, *Data1);
    place(DBList1, 120, 120, 3495, 1815);
    Command6 = makeButton(GotoBox, "Command6", QStringLiteral("OK"));
    place(Command6, 2640, 2040, 975, 255);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Both slide timers tick every 10 ms, and each tick moves the panel one step.
    Timer1->setInterval(10);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
}

void Main::buildMenus()
{
    auto *bar = new QMenuBar(this);
    // Adds an action to a menu and to this window with window-wide shortcut scope, so its shortcut
    // works from any control here. Items that start hidden get no shortcut at all.
    auto item = [this](QMenu *menu, const char *name, const QString &caption,
                       const QKeySequence &shortcut = QKeySequence(), bool visible = true) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        // Hidden items take no shortcut at all: their keys reach the focused control.
        if (!visible)
            action->setShortcut(QKeySequence());
        action->setVisible(visible);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    // Names the line and can hide it, so a separator between hidden items is hidden with them.
    auto separator = [](QMenu *menu, const char *name, bool visible = true) {
        QAction *line = menu->addSeparator();
        line->setObjectName(QLatin1String(name));
        line->setVisible(visible);
    };

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNewEntry = item(mnuFile, "mnuNewEntry", QStringLiteral("&New Entry"),
                       QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpenEntry = item(mnuFile, "mnuOpenEntry", QStringLiteral("&Open Entry..."));
    separator(mnuFile, "qwe");
    mnuReturntoMain = item(mnuFile, "mnuReturntoMain", QStringLiteral("&Close"));
    mnuSaveEntry = item(mnuFile, "mnuSaveEntry", QStringLiteral("&Save Entry"),
                        QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = item(mnuFile, "mnuSaveAs", QStringLiteral("Save Diary &As..."));
    mnuDeleteEntry = item(mnuFile, "mnuDeleteEntry", QStringLiteral("&Delete Entry"));
    separator(mnuFile, "q");
    mnuPrint =
        item(mnuFile, "mnuPrint", QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    separator(mnuFile, "qw");
    mnuExit = item(mnuFile, "mnuExit", QStringLiteral("Exit"));

    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    // Cut, Copy, Paste, Delete and Find start hidden; in the Edit menu only Goto is shown.
    mnuCut =
        item(mnuEdit, "mnuCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), false);
    mnuCopy = item(mnuEdit, "mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                   false);
    mnuPaste = item(mnuEdit, "mnuPaste", QStringLiteral("&Paste"),
                    QKeySequence(Qt::CTRL | Qt::Key_V), false);
    mnuDelete =
        item(mnuEdit, "mnuDelete", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete), false);
    separator(mnuEdit, "qwer", false);
    mnuFind = item(mnuEdit, "mnuFind", QStringLiteral("&Find..."),
                   QKeySequence(Qt::CTRL | Qt::Key_F), false);
    mnuGoto =
        item(mnuEdit, "mnuGoto", QStringLiteral("&Goto..."), QKeySequence(Qt::CTRL | Qt::Key_G));

    mnuTools = bar->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    // Four hidden items, mnuPlug1 to mnuPlug4 with captions Plugin 1 to Plugin 4, stored at
    // mnuPlug[0] to mnuPlug[3].
    for (int index = 0; index < 4; ++index) {
        const QByteArray name = "mnuPlug" + QByteArray::number(index + 1);
        mnuPlug[index] = item(mnuTools, name.constData(),
                              QStringLiteral("Plugin %1").arg(index + 1), QKeySequence(), false);
    }
    separator(mnuTools, "qwert", false);
    mnuOptions = item(mnuTools, "mnuOptions", QStringLiteral("&Options..."));

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuContents =
        item(mnuHelp, "mnuContents", QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1));
    mnuSearchHelp = item(mnuHelp, "mnuSearchHelp", QStringLiteral("&Search For Help On.."));
    mnuTechSupport =
        item(mnuHelp, "mnuTechSupport", QStringLiteral("&Obtaining Technical Support.."));
    separator(mnuHelp, "qwerty");
    mnuAbout = item(mnuHelp, "mnuAbout", QStringLiteral("&About Nevrin 96"));

    setMenuBar(bar);
}

void Main::connectHandlers()
{
    // Exit, Options and About are connected here. The rest go through the record, page, goto and
    // print helpers.
    runtime::UncaughtErrorPath &errors = m_app.errors();
    errors.connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    errors.connect(mnuOptions, &QAction::triggered, this, [this] { mnuOptions_Click(); });
    errors.connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
    connectRecordHandlers();
    connectPageHandlers();
    connectGotoHandlers();
    connectPrintHandlers();
}

std::vector<QWidget *> Main::welcomePage() const
{
    // Each of these lists returns the controls of one page. The goto panel and Data1 belong to
    // none of them.
    return { Label1, Label2, Label3, Label4, Label5 };
}

std::vector<QWidget *> Main::menuPage() const
{
    // Read from Label40, so this is valid only after buildMenuPage has filled all five.
    return { Label40[0], Label40[1], Label40[2], Label40[3], Label40[4] };
}

std::vector<QWidget *> Main::entryEditor() const
{
    return { Label6, entrydate, Entry, Command1, Command2, Command3, Command5 };
}

void Main::setDataBarOn(bool on)
{
    Data1->setDataBarOn(on);
}

void Main::Load()
{
    m_app.CenterForm(*this);
    // Centring comes first. openDiary then tries the stored path and falls back to the default
    // path for this run.
    openDiary();
}

void Main::mnuExit_Click()
{
    // Ends the program at once with code 0, as Login's Exit does.
    m_app.platform().program.endNow(0);
}

void Main::mnuOptions_Click()
{
    // Options and About are shown through the registry by WindowId; this window holds no pointer
    // to either.
    registry().show(runtime::WindowId::Options);
}

void Main::mnuAbout_Click()
{
    registry().show(runtime::WindowId::About);
}

} // namespace windows
