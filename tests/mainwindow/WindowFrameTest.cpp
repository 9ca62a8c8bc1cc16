// The borderless frame, the tray icon, minimizing and leaving, driven through the real window.
#include "MainWindowFixture.h"
#include "common/LockOwners.h"
#include "common/ReminderEntries.h"

#include "appointments/Appointments.h"
#include "appointments/ReminderList.h"
#include "platform/Clock.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/WindowFrame.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "platform/FileSystem.h"
#include "platform/TaskbarEntry.h"
#include "platform/TrayIcon.h"
#include "platform/HotKeys.h"
#include "platform/MenuPopup.h"
#include "platform/ShellLauncher.h"
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"

#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <map>
#include <utility>

namespace {

using platform::FileOp;
using platform::MessageAnswer;

// A mouse event as the X server delivers it: local and screen position, the button that changed and
// the ones held.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
    Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press at local, move by delta in steps, release: a drag on one frame picture.
void drag(QWidget* widget, QPoint local, QPoint delta)
{
    const QPoint global = widget->mapToGlobal(local);
    sendMouse(widget, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        const QPoint d = delta * step / 4;
        sendMouse(widget, QEvent::MouseMove, local + d, global + d, Qt::NoButton, Qt::LeftButton);
    }
    sendMouse(widget, QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint local = QPoint(5, 5))
{
    sendMouse(widget, QEvent::MouseButtonPress, local, widget->mapToGlobal(local), button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), button, Qt::NoButton);
}

struct WindowFrameTest : MainWindowTest {
    platform::RecordingTray tray;

    TFramePicture* picture(TForm1& form, const char* name) { return form.frame()->picture(QLatin1String(name)); }
    TTextFieldControl* firstField(TForm1& form) { return form.pages()->elements().findTextField(1, 1); }
    QByteArray category() { return bytesOf(path("01-01-Category.cvw")); }
};

TEST_F(WindowFrameTest, WindowIsBorderlessWithItsFramePicturesAndMinimumSize)
{
    std::unique_ptr<TForm1> form = start();
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->minimumSize(), QSize(400, 345));
    for (const char* name : {"imgTop", "imgDown", "imgLeft", "imgRight", "imgTopLeft", "imgTopRight", "imgDownLeft",
             "imgDownRight", "imgMinimizeIcon", "imgMaximizeIcon", "imgExitIcon", "imgMenu"}) {
        TFramePicture* p = picture(*form, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->isVisibleTo(form.get())) << name;
    }
    EXPECT_EQ(picture(*form, "imgTop")->geometry(), QRect(0, 0, form->width(), 30));
    EXPECT_EQ(picture(*form, "imgRight")->geometry(), QRect(form->width() - 180, 30, 180, form->height() - 60));
    EXPECT_EQ(picture(*form, "imgExitIcon")->geometry(), QRect(form->width() - 22, 5, 19, 19));
    // Nothing fails while a picture of the skin is missing: a stand-in is drawn.
    EXPECT_FALSE(frameFallbackPicture(QStringLiteral("imgExitIcon"), QSize(19, 19)).toImage().isNull());

    form->freezeFormSize();
    EXPECT_EQ(form->maximumSize(), form->size());
    form->unfreezeFormSize();
    EXPECT_EQ(form->minimumSize(), QSize(400, 345));
    EXPECT_EQ(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

struct RecordingDesktop : platform::ShellLauncher {
    QList<QUrl> urls;
    RecordingDesktop() { platform::setShellLauncher(this); }
    ~RecordingDesktop() override { platform::setShellLauncher(nullptr); }
    bool openUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return true; }
    bool showInFileManager(const QUrl&, bool) override { return true; }
};

// The help command opens the manual, the logo the about box; the rename editor and the scroll bar open
// no context menu; closing the window gives the global hot key back.
TEST_F(WindowFrameTest, HelpLogoAndClosingReachTheirOperations)
{
    std::unique_ptr<TForm1> form = start();
    RecordingDesktop desktop;
    form->commands()->trigger(QStringLiteral("mnuOnlineHelpClick"));
    EXPECT_EQ(desktop.urls.size(), 1);

    int abouts = 0;
    form->libraryCalls.showAbout = [&](bool, uint64_t) { ++abouts; };
    press(picture(*form, "imgTopRight"), Qt::LeftButton, QPoint(120, 50));
    EXPECT_EQ(abouts, 1);

    EXPECT_EQ(form->pages()->edtRename->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(form->pages()->scbScrollBar->contextMenuPolicy(), Qt::NoContextMenu);

    platform::RecordingHotKeys hotKeys;
    const quint64 window = quint64(form->winId());
    EXPECT_TRUE(form->close());
    ASSERT_FALSE(hotKeys.calls.empty());
    EXPECT_FALSE(hotKeys.calls.back().registering);
    EXPECT_EQ(hotKeys.calls.back().window, window);
    EXPECT_EQ(hotKeys.calls.back().id, 1);
}

// Sizing at the corner has an exact start and end; the window never gets smaller than its minimum and
// the relayout runs once, at the end. Moving by the top strip stores the new place.
TEST_F(WindowFrameTest, DraggingTheCornerSizesAndDraggingTheTopStripMoves)
{
    std::unique_ptr<TForm1> form = start();
    form->setGeometry(100, 80, 800, 600);
    QCoreApplication::processEvents();
    QSignalSpy sizing(form->state(), &TMainWindowState::windowSizingChanged);
    TFramePicture* corner = picture(*form, "imgDownRight");
    const QPoint inCorner(corner->width() - 5, corner->height() - 5);

    drag(corner, inCorner, QPoint(60, 40));
    EXPECT_EQ(form->size(), QSize(860, 640));
    EXPECT_EQ(form->pos(), QPoint(100, 80));
    EXPECT_EQ(sizing.count(), 2); // set at the press, cleared at the release
    EXPECT_FALSE(form->state()->windowSizing());
    EXPECT_EQ(picture(*form, "imgRight")->x(), 860 - 180); // laid out again for the new size

    drag(picture(*form, "imgDownRight"), QPoint(245, 95), QPoint(-2000, -2000));
    EXPECT_EQ(form->size(), QSize(400, 345));

    // The left edge moves; the right edge stays where it was.
    form->setGeometry(100, 80, 800, 600);
    QCoreApplication::processEvents();
    drag(picture(*form, "imgLeft"), QPoint(3, 200), QPoint(-50, 0));
    EXPECT_EQ(form->geometry(), QRect(50, 80, 850, 600));

    form->userDataChanged = false;
    form->setGeometry(300, 200, 800, 600);
    QCoreApplication::processEvents();
    drag(picture(*form, "imgTop"), QPoint(300, 20), QPoint(100, 50));
    EXPECT_EQ(form->pos(), QPoint(400, 250));
    EXPECT_EQ(form->size(), QSize(800, 600));
    EXPECT_EQ(form->userData.userFormPositionLeft, 400);
    EXPECT_EQ(form->userData.userFormPositionTop, 250);
    EXPECT_TRUE(form->userDataChanged);
    EXPECT_EQ(sizing.count(), 6); // the move is no sizing

    // A double click on the top strip maximizes, a second one brings the window back.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(300, 20),
        QPointF(picture(*form, "imgTop")->mapToGlobal(QPoint(300, 20))), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(picture(*form, "imgTop"), &twice);
    EXPECT_TRUE(form->isMaximized());
    QApplication::sendEvent(picture(*form, "imgTop"), &twice);
    EXPECT_FALSE(form->isMaximized());
}

// While an edge is dragged the window state says so: the notebook, its pages and their backgrounds keep
// their size until the movement pauses (no flicker at every step), and the release lays them all out.
TEST_F(WindowFrameTest, DraggingAnEdgeSetsTheSizingStateUntilTheRelease)
{
    std::unique_ptr<TForm1> form = start();
    form->setGeometry(100, 80, 800, 600);
    QCoreApplication::processEvents();
    QWidget* notebook = form->pages()->ntbNotebook;
    const QRect before = notebook->geometry();
    form->tmrAntiFlackern()->setInterval(60000); // no pause while the test looks
    TFramePicture* edge = picture(*form, "imgLeft");
    const QPoint at(3, 200);
    const QPoint global = edge->mapToGlobal(at);
    const QPoint by(-60, 0);

    sendMouse(edge, QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(form->state()->windowSizing());
    sendMouse(edge, QEvent::MouseMove, at + by, global + by, Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->width(), 860);
    EXPECT_TRUE(form->state()->windowSizing());
    EXPECT_EQ(notebook->geometry(), before);
    EXPECT_TRUE(form->tmrAntiFlackern()->isActive());

    sendMouse(edge, QEvent::MouseButtonRelease, at + by, global + by, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->state()->windowSizing());
    EXPECT_FALSE(form->tmrAntiFlackern()->isActive());
    EXPECT_EQ(notebook->geometry(), elementRect(form->windowLayout().metrics, u"ntbNotebook"));
    EXPECT_NE(notebook->geometry(), before);
}

// The menu picture: the right button always opens a menu; the left one does what the setting says.
TEST_F(WindowFrameTest, MenuPictureFollowsTheClickSetting)
{
    struct Case {
        Qt::MouseButton button;
        TClickedOnSymbol setting;
        const char* expect; // "menu", "exit" or "minimize"
    };
    const Case cases[] = {{Qt::RightButton, SYMBOLEXIT, "menu"}, {Qt::RightButton, SYMBOLMINIMIZE, "menu"},
        {Qt::LeftButton, SYMBOLMENU, "menu"}, {Qt::LeftButton, SYMBOLEXIT, "exit"},
        {Qt::LeftButton, SYMBOLMINIMIZE, "minimize"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        terminations = 0;
        std::unique_ptr<TForm1> form = start();
        QStringList menus;
        platform::setMenuPresenter([&](QMenu* menu, const QPoint&) {
            menus << menu->objectName();
            return nullptr;
        });
        form->userData.userClickedOnSymbol = c.setting;
        press(picture(*form, "imgMenu"), c.button);
        platform::setMenuPresenter({});
        EXPECT_EQ(menus, QLatin1String(c.expect) == u"menu" ? QStringList{"pmnMainMenu"} : QStringList{});
        EXPECT_EQ(terminations, QLatin1String(c.expect) == u"exit" ? 1 : 0);
        EXPECT_EQ(form->isMinimized(), QLatin1String(c.expect) == u"minimize");
    }
}

// Minimizing by the picture or by the window manager saves the shown category and gives up its lock;
// in the full-page view or freeform editing only the settings are saved, and never during a move.
TEST_F(WindowFrameTest, MinimizingSavesTheShownCategoryAndRestoringKeepsItUnlocked)
{
    std::unique_ptr<TForm1> form = start();
    typeText(firstField(*form), QStringLiteral("first"));
    ASSERT_TRUE(platform::isReadOnly(path("01-01-Category.cvw")));
    form->move(150, 120);
    press(picture(*form, "imgMinimizeIcon"));
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(category().contains("first"));
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));
    EXPECT_TRUE(bytesOf(path("User.xml")).contains("150"));

    form->showNormal();
    EXPECT_EQ(form->pos(), QPoint(150, 120));
    EXPECT_FALSE(form->store()->categoryChanged);
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));

    // The window manager's minimize (its button, the task bar) saves as well.
    typeText(firstField(*form), QStringLiteral(" second"));
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(category().contains("first second"));
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));
    form->showNormal();

    typeText(firstField(*form), QStringLiteral(" third"));
    form->state()->setMaximizeModeOn(true);
    form->minimizeCorvellum();
    EXPECT_FALSE(category().contains("third"));
    EXPECT_TRUE(form->store()->categoryChanged);
    form->state()->setMaximizeModeOn(false);
    form->showNormal();

    form->categoryBar()->categoryMoveRunning = true;
    form->minimizeCorvellum();
    EXPECT_FALSE(form->isMinimized());
    form->categoryBar()->categoryMoveRunning = false;
}

// The tray icon shows in tray mode with the window commands in its menu; minimizing hides the window
// only while a tray exists, and a click brings it back where it was.
TEST_F(WindowFrameTest, TrayModeHidesToTheTrayOnlyWhileATrayExists)
{
    std::unique_ptr<TForm1> form = start();
    EXPECT_FALSE(tray.visible());
    EXPECT_FALSE(platform::skipsTaskbar(form.get()));
    form->userData.userShowInstance = TRAYSYMBOL;
    form->applyUserDataConfiguration();
    ASSERT_TRUE(tray.visible());
    EXPECT_TRUE(platform::skipsTaskbar(form.get())); // the tray icon stands in for the task-bar button
    EXPECT_FALSE(tray.icon().isNull());
    // The tray's menu is the symbol menu: the window items, then the plugin slots.
    ASSERT_EQ(tray.menu(), form->frame()->pmnSymbolMenu);
    QStringList items;
    for (QAction* action : tray.menu()->actions())
        if (!action->isSeparator())
            items << action->objectName();
    EXPECT_EQ(items.mid(0, 7),
        (QStringList{"mnuStayOnTopTray", "mnuConfigPlugins", "mnuSkin", "mnuNewDate", "mnuRestore", "mnuMinimizeTray",
            "mnuExitTray"}));
    EXPECT_TRUE(items.contains("mnuPluginCalculator"));

    form->move(200, 150);
    form->commands()->updateStates();
    form->commands()->trigger(QStringLiteral("imgMinimizeIconClick"));
    EXPECT_TRUE(form->isHidden());
    form->commands()->updateStates();
    EXPECT_TRUE(form->commands()->action(QStringLiteral("mnuRestoreClick"))->isVisible());
    form->move(0, 0);
    ASSERT_TRUE(tray.click());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), QPoint(200, 150));

    // The tray host went away: the window must stay reachable.
    tray.trayAvailable = false;
    form->commands()->updateStates();
    form->commands()->trigger(QStringLiteral("imgMinimizeIconClick"));
    EXPECT_FALSE(form->isHidden());
    EXPECT_TRUE(form->isMinimized());
    EXPECT_FALSE(platform::skipsTaskbar(form.get()));
    EXPECT_FALSE(tray.visible());
}

// A tray started with "-m" shows no window until the tray icon is clicked; then the window comes at
// its saved place.
TEST_F(WindowFrameTest, MinimizedTrayStartShowsTheWindowOnlyOnTheFirstTrayClick)
{
    { // a first start writes User.xml; the second one is in tray mode
        std::unique_ptr<TForm1> form = start();
        form->userData.userShowInstance = TRAYSYMBOL;
        form->move(120, 90);
        form->userDataChanged = true;
        form->saveUserData();
        leave(*form);
    }
    TStartOptions options;
    options.dataPath = dir.path();
    options.minimizeParameter = true;
    options.terminate = [this] { ++terminations; };
    TForm1 form(options);
    standInForLibraryDialogs(form, [] {});
    form.tmrAnwendungsStartOnTimer();
    form.tmrAnwendungStartOneSecondTimer();
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(tray.visible());
    EXPECT_TRUE(form.state()->startedMinimized());
    ASSERT_TRUE(tray.click());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.state()->startedMinimized());
    EXPECT_EQ(form.pos(), QPoint(120, 90));
}

// The exit picture with an appointment due soon asks whether to stay in the background: Yes goes to
// the tray and keeps the program, No leaves.
TEST_F(WindowFrameTest, ExitPictureWithAnAppointmentDueSoonMayStayInTheTray)
{
    const QDateTime now(QDate(2027, 3, 1), QTime(9, 45));
    platform::setClock([now] { return now; });
    const std::shared_ptr<void> realClockAgain(nullptr, [](void*) { platform::setClock({}); });
    std::unique_ptr<TForm1> form = start();
    form->userData.userShowInstance = TRAYSYMBOL;
    form->frame()->ShowInTrayOrBar();
    TReminderEntry due = appointment(now.date(), 11, 30, QStringLiteral("Dentist"));
    due.reminderAlarmType = POPUP;
    form->appointments()->list()->addReminder(due);
    form->appointments()->findNextDueDate();

    boxes.clear();
    boxes.answerNext(MessageAnswer::YES);
    press(picture(*form, "imgExitIcon"));
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains("stay in the background")) << boxes.lastText().toStdString();
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(form->isHidden());

    ASSERT_TRUE(tray.click());
    boxes.answerNext(MessageAnswer::NO);
    press(picture(*form, "imgExitIcon"));
    EXPECT_EQ(terminations, 1);
}

// While the save question of the category is open, neither the tray nor its menu may minimize or leave:
// a second save would meet the first one and end the program without the notes.
TEST_F(WindowFrameTest, TrayAndItsMenuDoNothingWhileASaveAsks)
{
    std::unique_ptr<TForm1> form = start();
    form->userData.userShowInstance = TRAYSYMBOL;
    form->frame()->ShowInTrayOrBar();
    typeText(firstField(*form), QStringLiteral("kept"));
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));
    boxes.clear();
    int questions = 0;
    boxes.onShow([&](const platform::MessageRequest&) {
        if (++questions == 1) {
            EXPECT_TRUE(form->programBusy());
            tray.click();
            form->commands()->trigger(QStringLiteral("imgExitIconClick"));
            form->commands()->trigger(QStringLiteral("imgMinimizeIconClick"));
            form->commands()->trigger(QStringLiteral("ExitNoSaveClick"));
        }
        return MessageAnswer::NO;
    });
    form->commands()->updateStates();
    ASSERT_TRUE(form->commands()->trigger(QStringLiteral("cbtSaveButtonClick")));
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(form->emergencyExit());
    EXPECT_FALSE(boxes.texts().join(u'\n').contains("Already saving")) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(firstField(*form)->toPlainText(), "kept");
    EXPECT_FALSE(form->isHidden());
    EXPECT_FALSE(form->programBusy());
}

// Each final save runs under its own guard: a failing first one is reported, and the settings and the
// category that come after it are still written.
TEST_F(WindowFrameTest, LeavingWritesEverythingAfterAnEarlierSaveFailed)
{
    std::unique_ptr<TForm1> form = start();
    typeText(firstField(*form), QStringLiteral("saved last"));
    // The calendar's settings cannot be written (a folder holds their name), and the box that says so fails.
    QFile::remove(path("Calendar.xml"));
    ASSERT_TRUE(QDir().mkdir(path("Calendar.xml")));
    form->appointmentsArea()->calendar->calendarChanged = true;
    bool thrown = false;
    boxes.onShow([&](const platform::MessageRequest&) {
        if (!std::exchange(thrown, true))
            throw std::runtime_error("calendar settings");
        return platform::MessageAnswer::OK;
    });
    form->move(345, 40);
    form->userDataChanged = true;
    boxes.clear();
    form->ExitCorvellum(true);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(category().contains("saved last"));
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));
    EXPECT_EQ(loadUser(path("User.xml"), dir.path() + u'/').userFormPositionLeft, 345);
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(boxes.lastText().contains("FormClose-saveCalendar")) << boxes.texts().join(u'\n').toStdString();
}

// "Exit (No! Save)" writes the settings only and gives up this copy's locks.
TEST_F(WindowFrameTest, ExitWithoutSavingKeepsTheCategoryFileAndFreesItsLock)
{
    std::unique_ptr<TForm1> form = start();
    const QByteArray before = category();
    typeText(firstField(*form), QStringLiteral("dropped"));
    ASSERT_TRUE(platform::isReadOnly(path("01-01-Category.cvw")));
    QFile::remove(path("ReminderConfig.xml"));
    form->reminderConfigChanged = true;
    form->commands()->trigger(QStringLiteral("ExitNoSaveClick"));
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(category(), before);
    EXPECT_FALSE(platform::isReadOnly(path("01-01-Category.cvw")));
    EXPECT_TRUE(QFile::exists(path("ReminderConfig.xml")));
}

// Leaving gives back this copy's locks only: a category or column lock that another copy took meanwhile (with
// Ignore there, after a failed save here) stays with it and its file is not written over, whether the user
// leaves without saving or leaves despite a category that could not be saved.
TEST_F(WindowFrameTest, LeavingGivesBackOnlyThisCopysLocks)
{
    const TTemporaryStateHome stateHome;
    const TLockOwners owners;
    const QStringList locked = {QStringLiteral("01-01-Category.cvw"), QStringLiteral("Column1.xml")};
    for (const bool exitNoSave : {true, false}) {
        SCOPED_TRACE(exitNoSave ? "Exit (No! Save)" : "leaving without the category");
        std::unique_ptr<TForm1> form = start();
        terminations = 0;
        typeText(firstField(*form), QStringLiteral("dropped"));
        TColumnFiles& columns = *form->columns();
        ASSERT_TRUE(columns.lockColumn());
        columns.category(1, 2).categoryName = QStringLiteral("Mine");
        platform::injectFileFault(FileOp::Rename, QStringLiteral("Column1.xml"), 1);
        boxes.clear();
        boxes.answerNext(MessageAnswer::NO); // no second try of the column's save
        columns.UNlockColumnAndSave();
        ASSERT_EQ(boxes.texts().size(), 1);
        ASSERT_TRUE(columns.columnChanged[0]);
        for (const QString& name : locked) {
            ASSERT_TRUE(platform::setReadOnly(path(name), false));
            ASSERT_TRUE(platform::setReadOnly(path(name), true));
            ASSERT_TRUE(noteLockTaken(lockNotesFolder(), path(name), owners.live));
        }
        std::map<QString, QByteArray> before;
        for (const QString& name : locked)
            before[name] = bytesOf(path(name));

        boxes.clear();
        if (exitNoSave) {
            form->commands()->trigger(QStringLiteral("ExitNoSaveClick"));
        } else {
            boxes.answerNext(MessageAnswer::YES); // leave without the category that could not be saved
            form->ExitCorvellum(true);
            EXPECT_TRUE(boxes.lastText().startsWith(u"The category \"")) << boxes.texts().join(u'\n').toStdString();
        }
        EXPECT_EQ(terminations, 1);
        for (const QString& name : locked) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(platform::isReadOnly(path(name)));
            EXPECT_EQ(lockNoteOwner(lockNotesFolder(), path(name)), owners.live);
            EXPECT_EQ(bytesOf(path(name)), before[name]);
            ASSERT_TRUE(platform::setReadOnly(path(name), false));
        }
    }
}

QMimeData* filesDrag(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << (p.startsWith(u"http") ? QUrl(p) : QUrl::fromLocalFile(p));
    data->setUrls(urls);
    return data;
}

bool dropOn(QWidget* widget, QPoint local, QMimeData* data)
{
    QDragEnterEvent enter(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(local), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

// Dropped files insert their sorted full paths at the drop point, or into the first field when the
// drop missed every field; a drag of web addresses is not ours.
TEST_F(WindowFrameTest, DroppedFilesInsertTheirSortedPathsIntoATextField)
{
    std::unique_ptr<TForm1> form = start();
    TTextFieldControl* field = firstField(*form);
    typeText(field, QStringLiteral("head"));
    std::unique_ptr<QMimeData> files(filesDrag({"/data/b.txt", "/data/A.txt", "/data/c.txt"}));
    ASSERT_TRUE(dropOn(field->viewport(), QPoint(field->viewport()->width() - 2, 8), files.get()));
    EXPECT_EQ(field->toPlainText(), "head/data/A.txt\n/data/b.txt\n/data/c.txt\n");

    field->clear();
    ASSERT_TRUE(dropOn(form->categoryBar()->buttons[3], QPoint(3, 3), files.get()));
    EXPECT_EQ(field->toPlainText(), "/data/A.txt\n/data/b.txt\n/data/c.txt\n");

    field->clear();
    std::unique_ptr<QMimeData> web(filesDrag({"http://example.org/x.txt"}));
    dropOn(form->categoryBar()->buttons[3], QPoint(3, 3), web.get());
    EXPECT_EQ(field->toPlainText(), "");

    field->hide();
    boxes.clear();
    dropOn(form->categoryBar()->buttons[3], QPoint(3, 3), files.get());
    EXPECT_EQ(boxes.lastText(), "Problem with Drag&Drop: No Drop Target found!");
}

} // namespace
