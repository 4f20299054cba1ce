/*
 * Drives the diary window's goto panel: the menu command starts Timer1, which moves the panel left
 * 180 twips per tick, and Command6 starts Timer2, which moves it back to the right. The tests call
 * each timer handler directly instead of waiting, so the position can be checked after every step.
 * Other cases check that only Command5 re-reads the panel's list, and that choosing a row, by a
 * call or by a real mouse click, makes that record current.
 */
#include "app_fixture.h"
#include "test_registry.h"

#include <QTest>

class TestGotoPanel : public QObject
{
    Q_OBJECT
private slots:
    void slidesInAndOutInTwentyTwoTicks()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        // 8520 twips is 568 pixels, which is right of the 554-pixel client width. The panel starts
        // out of sight.
        QCOMPARE(main.gotoBoxLeft(), 8520.0f);
        f.handle([&] { main.mnuGoto_Click(); });
        QVERIFY(main.Timer1->isActive());
        for (int tick = 1; tick <= 22; ++tick) {
            main.Timer1_Timer();
            // After tick 22 the left edge is 8520 - 180 × 22 = 4560, and Timer1 turns itself off
            // on that tick.
            QCOMPARE(main.gotoBoxLeft(), 8520.0f - 180.0f * tick);
            QCOMPARE(main.Timer1->isActive(), tick < 22);
        }
        // At 15 twips per pixel, 4560 twips is 304 pixels. The widget has moved, not just the
        // stored left value.
        QCOMPARE(main.GotoBox->x(), 4560 / 15);

        f.handle([&] { main.Command6_Click(); });
        QVERIFY(main.Timer2->isActive());
        for (int tick = 1; tick <= 22; ++tick) {
            main.Timer2_Timer();
            // Moving out mirrors moving in: tick 22 brings the panel back to 4560 + 3960 = 8520.
            QCOMPARE(main.gotoBoxLeft(), 4560.0f + 180.0f * tick);
            QCOMPARE(main.Timer2->isActive(), tick < 22);
        }
    }

    void gotoWhileInViewMovesNothingButReloadsTheList()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        // At 4560 the panel is already in view, so the later tick has nothing to move.
        main.setGotoBoxLeft(4560);
        f.handle([&] { main.newEntry(); });
        f.handle([&] { main.mnuSaveEntry_Click(); });
        f.handle([&] { main.newEntry(); });
        f.handle([&] { main.Data1->Recordset().Update(); }); // stored without a list reload
        QCOMPARE(main.DBList1->model()->rowCount(), 1);
        f.handle([&] { main.mnuGoto_Click(); }); // the menu never re-reads the list
        QCOMPARE(main.DBList1->model()->rowCount(), 1);
        // Command5 re-reads the list, so it now includes the record stored without a reload.
        f.handle([&] { main.Command5_Click(); });
        QCOMPARE(main.DBList1->model()->rowCount(), 2);
        // Timer1 was never started here. A direct tick with the panel in view leaves it at 4560
        // and the timer off.
        main.Timer1_Timer();
        QCOMPARE(main.gotoBoxLeft(), 4560.0f);
        QVERIFY(!main.Timer1->isActive());
    }

    void theOtherDirectionTurnsThePanelBack()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.mnuGoto_Click(); });
        for (int tick = 0; tick < 5; ++tick)
            main.Timer1_Timer();
        // After five ticks the panel is at 8520 - 900 = 7620. Reversing stops Timer1 and starts
        // Timer2.
        f.handle([&] { main.Command6_Click(); });
        QVERIFY(!main.Timer1->isActive());
        QVERIFY(main.Timer2->isActive());
        for (int tick = 0; tick < 5; ++tick)
            main.Timer2_Timer();
        // Five outward ticks bring it back to 8520, so Timer2 stops when it reaches the starting
        // position, not after a fixed 22 ticks.
        QCOMPARE(main.gotoBoxLeft(), 8520.0f);
        QVERIFY(!main.Timer2->isActive());
    }

    void choosingARowMakesItsRecordCurrentOnAnyPage()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        for (const char *text : { "first", "second" }) {
            f.handle([&] { main.newEntry(); });
            main.entrydate->setText("06-01-2026"); // the same date twice: two rows
            main.Entry->setPlainText(text);
            main.Entry->document()->setModified(true);
            f.handle([&] { main.mnuSaveEntry_Click(); });
        }
        f.app.ShowMenuView();
        QCOMPARE(main.DBList1->model()->rowCount(), 2);
        for (int row : { 0, 1, 0 }) {
            // The return to row 0 shows that each choice loads its own record rather than stepping
            // to the next one.
            f.handle([&] { main.DBList1->chooseRow(row); });
            QCOMPARE(main.Entry->toPlainText(), row == 0 ? QString("first") : QString("second"));
        }
        // Choosing rows neither changes the page nor raises a message.
        QCOMPARE(f.app.gView, quint8(app::ViewMenu));
        QVERIFY(f.scripted.messages.messages.empty());
    }

    void clickingARowChoosesIt()
    {
        AppFixture f;
        windows::Main &main = f.loadMain();
        f.handle([&] { main.newEntry(); });
        f.handle([&] { main.mnuSaveEntry_Click(); });
        f.handle([&] { main.newEntry(); });
        main.entrydate->setText("01-01-1999");
        f.handle([&] { main.mnuSaveEntry_Click(); });
        // The window is shown and the panel raised so the real click lands on the list where it
        // sits on screen.
        f.registry.show(runtime::WindowId::Main);
        main.setGotoBoxLeft(4560);
        main.GotoBox->raise();
        const QRect first = main.DBList1->visualRect(main.DBList1->model()->index(0, 0));
        QTest::mouseClick(main.DBList1->viewport(), Qt::LeftButton, {}, first.center());
        // The entry saved second, dated 1999, is in row 0, so the list is not in save order.
        QCOMPARE(main.entrydate->text(), QStringLiteral("01-01-1999"));
    }
};

NEVRIN_REGISTER_TEST(TestGotoPanel)
#include "tst_goto_panel.moc"
