#pragma once

#include "app/diary_window.h"
#include "controls/bound_label.h"
#include "controls/common_dialog.h"
#include "controls/data_bound_list.h"
#include "controls/data_control.h"
#include "controls/printer.h"
#include "controls/rich_text_box.h"
#include "runtime/form.h"
#include "runtime/label.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <vector>

namespace app {
class AppModule;
}

namespace windows {

// The diary window: three page groups over one background picture, the goto panel, the
// data control and the menus. The record, page, goto and print commands live in files of
// their own beside this one.
class Main : public runtime::Form, public app::DiaryWindow
{
    Q_OBJECT
public:
    Main(runtime::WindowRegistry &registry, app::AppModule &app);

    void Load() override;

    // The page groups, each in the order in which its procedures show and hide it.
    std::vector<QWidget *> welcomePage() const override;
    std::vector<QWidget *> menuPage() const override;
    std::vector<QWidget *> entryEditor() const override;
    void setDataBarOn(bool on) override;
    controls::DataControl &dataControl() const override { return *Data1; }

    // Welcome page.
    runtime::Label *Label1;
    runtime::Label *Label2;
    runtime::Label *Label3;
    runtime::Label *Label4;
    runtime::Label *Label5;
    // Main-menu page: the control array Label40(0) to Label40(4).
    std::array<runtime::Label *, 5> Label40;
    // Entry editor.
    runtime::Label *Label6;
    controls::BoundLabel *entrydate;
    controls::RichTextBox *Entry;
    QPushButton *Command1;
    QPushButton *Command5;
    QPushButton *Command3;
    QPushButton *Command2;
    controls::DataControl *Data1;
    // Goto panel.
    QWidget *GotoBox;
    controls::DataBoundList *DBList1;
    QPushButton *Command6;
    QTimer *Timer1;
    QTimer *Timer2;
    // Save and printer dialogs, and the printer they choose.
    controls::CommonDialog *CommonDialog1;
    controls::Printer &printer() { return m_printer; }

    // Menus.
    QMenu *mnuFile;
    QAction *mnuNewEntry;
    QAction *mnuOpenEntry;
    QAction *mnuReturntoMain;
    QAction *mnuSaveEntry;
    QAction *mnuSaveAs;
    QAction *mnuDeleteEntry;
    QAction *mnuPrint;
    QAction *mnuExit;
    QMenu *mnuEdit;
    QAction *mnuCut;
    QAction *mnuCopy;
    QAction *mnuPaste;
    QAction *mnuDelete;
    QAction *mnuFind;
    QAction *mnuGoto;
    QMenu *mnuTools;
    std::array<QAction *, 4> mnuPlug;
    QAction *mnuOptions;
    QMenu *mnuHelp;
    QAction *mnuContents;
    QAction *mnuSearchHelp;
    QAction *mnuTechSupport;
    QAction *mnuAbout;

    // The three commands that only open a window or end the program.
    void mnuExit_Click();
    void mnuOptions_Click();
    void mnuAbout_Click();

    // Page commands.
    void mnuOpenEntry_Click();
    void mnuReturntoMain_Click();
    void Label5_Click();
    void Label40_Click(qint16 index);

    // Record commands.
    void openDiary();
    void newEntry();
    void mnuSaveEntry_Click();
    void Command3_Click();
    void deleteEntry();
    void entrydate_DblClick();

    // Goto panel.
    static constexpr float GotoBoxHiddenLeft = 8520;
    static constexpr float GotoBoxShownLeft = 4560;
    static constexpr float GotoBoxStep = 180;
    float gotoBoxLeft() const { return m_gotoBoxLeft; }
    void setGotoBoxLeft(float left);
    void mnuGoto_Click();
    void Command5_Click();
    void Command6_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void DBList1_RowChosen();

    // Printing and text export.
    static constexpr double PrintRightMargin = 7604.788;
    void mnuSaveAs_Click();
    void mnuPrint_Click();

private:
    void buildWelcomePage();
    void buildMenuPage();
    void buildEntryEditor();
    void buildGotoPanel();
    void buildMenus();
    void connectHandlers();
    void connectRecordHandlers();
    void connectPageHandlers();
    void connectGotoHandlers();
    void connectPrintHandlers();
    void saveAndShowStored();

    app::AppModule &m_app;
    float m_gotoBoxLeft = GotoBoxHiddenLeft;
    controls::Printer m_printer;
};

} // namespace windows
