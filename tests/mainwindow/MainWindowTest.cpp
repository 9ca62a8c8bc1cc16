// The main window on a data folder of its own: the start stages, the first start, the states of
// User.xml, the save question and the leave path, with waits recorded and boxes scripted.
#include "mainwindow/CVMainSRC.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "shared/LoadSaveCalendar.h"
#include "mainwindow/CommandRegistry.h"
#include "MainWindowFixture.h"
#include "common/LockOwners.h"
#include "shared/LoadSavePlugins.h"
#include "categories/CategoryFileWriter.h"
#include "pages/DesignTables.h"
#include "categories/CategoryStore.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "platform/HotKeys.h"
#include "platform/MonthCalendar.h"
#include "platform/Hourglass.h"
#include "platform/MessageBoxes.h"
#include "platform/ShellLauncher.h"
#include "library/CvExports.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/MessageRoutines.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMap>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <QTimer>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using platform::FileOp;
using platform::MessageAnswer;

namespace {

TEST_F(MainWindowTest, FirstStartWritesTheDataFilesAndComesUpWhereUserXmlSays)
{
    std::unique_ptr<TForm1> form = start();
    EXPECT_TRUE(form->state()->firstStart());
    EXPECT_EQ(welcomes, 1);
    EXPECT_FALSE(form->state()->startingUp());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(terminations, 0);
    // A first start shows no box at all; on failure the texts are joined so the stray box can be
    // read.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // User.xml and Plugins.xml are missing: nothing waits for them; Plugins.xml is then written with its
    // defaults.
    EXPECT_TRUE(waits.empty());
    // The first plugin of the default list is the calculator, which shows the defaults were
    // written and not an empty list.
    EXPECT_EQ(loadPluginList(path("Plugins.xml")).pluginList[0].pluginName, "Calculator");

    const TUser saved = loadUser(path("User.xml"), dir.path() + u'/');
    ASSERT_EQ(saved.userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    // The window takes 90% of the primary screen, rounded to nearest: on a 1366 by 768 screen that
    // is 1229 by 691, placed at 20, 20.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(form->pos(), QPoint(20, 20));
    EXPECT_EQ(form->size(),
        QSize(int(std::nearbyint(screen.width() * 0.9)), int(std::nearbyint(screen.height() * 0.9))));
    // User.xml holds the same place the window came up at, and a zoom of 9000 in both directions.
    EXPECT_EQ(QPoint(saved.userFormPositionLeft, saved.userFormPositionTop), QPoint(20, 20));
    EXPECT_EQ(saved.userZoomWindowHorizontal, 9000);
    EXPECT_EQ(saved.userZoomWindowVertical, 9000);

    // Each of the three column files equals the defaults for its number; the streamed n names a
    // failing column.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(loadColumn(path(QStringLiteral("Column%1.xml").arg(n))), defaultColumn(n)) << n;
    // Column 1 is shown after a first start, and its first button reads Tutorial.
    EXPECT_EQ(form->categoryBar()->buttons[0]->caption(), "Tutorial");
    // Indexes run from 1 to 60 inclusive, and every one must have its file.
    for (int n = 1; n <= 60; ++n)
        EXPECT_TRUE(QFile::exists(path(getCategoryFilenameFromIndex1to60(n)))) << n;
    // One category file is compared byte for byte with an empty category file, which fixes the
    // writer's layout of an empty category.
    EXPECT_EQ(bytesOf(path("02-05-Category.cvw")), newEmptyCategoryFile());

    // leave() calls ExitCorvellum(true), which must call the terminate option once, leave no .tmp
    // file and keep User.xml loadable.
    leave(*form);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    EXPECT_EQ(loadUser(path("User.xml"), dir.path() + u'/').userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
}

// A first start begins the calendar's weeks on Sunday, even when a Calendar.xml from before says Monday.
TEST_F(MainWindowTest, FirstStartBeginsTheCalendarWeekOnSunday)
{
    TCalendarConfig kept;
    defaultCalendarConfig(kept);
    kept.calendarStartOfWeek = MONDAY;
    // A Calendar.xml saved before the start, with Monday as first day, must not decide the week
    // start of a first start.
    ASSERT_EQ(saveCalendarConfig(kept, path("Calendar.xml"), true), RESULT_LOADSAVEOKAY);

    std::unique_ptr<TForm1> form = start();
    ASSERT_TRUE(form->state()->firstStart());
    // The calendar grid already shows Sunday first right after the start.
    EXPECT_EQ(form->appointmentsArea()->calendar->cldCalendar()->grid()->firstDayOfWeek(), Qt::Sunday);
    leave(*form);
    // Leaving writes Sunday over the Monday saved before.
    EXPECT_EQ(loadCalendarConfig(path("Calendar.xml")).calendarStartOfWeek, SUNDAY);
}

TEST_F(MainWindowTest, SecondStartIsNoFirstStartAndReadsUserXmlOnce)
{
    // The first start and leave write the data files; clearing the waits keeps only those of the
    // second start.
    leave(*start());
    waits.clear();
    TUser user = loadUser(path("User.xml"), dir.path() + u'/');
    // Position 33 and column 3 are written straight into the file, so the second start can only
    // know them by reading User.xml.
    user.userFormPositionLeft = 33;
    user.userSelectedColumn = 3;
    ASSERT_EQ(saveUser(user, path("User.xml"), true), RESULT_LOADSAVEOKAY);

    std::unique_ptr<TForm1> form = start();
    EXPECT_FALSE(form->state()->firstStart());
    // An existing User.xml is read without any wait.
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(form->x(), 33);
    // With column 3 selected, the bar shows that column's first caption, hides the down arrow and
    // shows the up arrow.
    EXPECT_EQ(form->categoryBar()->buttons[0]->caption(), "Column three");
    EXPECT_TRUE(form->categoryBar()->imgArrowDown->isHidden());
    EXPECT_FALSE(form->categoryBar()->imgArrowUp->isHidden());
}

// A locked or damaged User.xml that the user does not repair ends the start before anything is written.
// Values of User.xml that could not be read are reset to what the reader makes of them, and the start says
// so once the window stands on the screen, naming the file and each value as leaving writes it; values
// that were read and adjusted stand apart, and a window only placed on this screen is not worth a box.
TEST_F(MainWindowTest, ResetAndAdjustedUserXmlValuesAreToldOnceAtTheStart)
{
    leave(*start());
    // The bytes of a freshly written User.xml are the base that every case changes.
    const QByteArray firstStart = bytesOf(path("User.xml"));
    // Replaces the quoted value after the tag: with tag userHotkey and text x, the line
    // <userHotkey>   = "12" becomes <userHotkey>   = "x", keeping the spaces before the equals
    // sign; Latin-1 both ways keeps every byte.
    const auto value = [](QByteArray bytes, const char* tag, const QByteArray& text) {
        const QRegularExpression line(QStringLiteral("(<%1>\\s*= \")[^\"]*\"").arg(QLatin1String(tag)));
        return QString::fromLatin1(bytes).replace(line, QStringLiteral("\\1%1\"").arg(QLatin1String(text))).toLatin1();
    };
    // The box parts: reset values come first, adjusted ones follow after the besides heading when
    // both occur, and adjusted values alone get their own heading.
    const QString reset = QStringLiteral("Some settings in the file %1 could not be read and have been reset:\r\n\r\n");
    const QString adjusted = QStringLiteral("Some settings in the file %1 have been adjusted:\r\n\r\n");
    const QString besides = QStringLiteral("\r\n\r\nThese settings have been adjusted:\r\n\r\n");
    struct Case {
        const char* what;
        std::function<QByteArray(QByteArray)> change;
        // The box with %1 for the file and %2 for the data folder as leaving writes them, or empty.
        QString told;
    };
    // Worked values: a hotkey of x is reset to 12, a left edge of 5000 is moved back to 20 on this
    // screen, and a missing skin folder becomes the data folder.
    const Case cases[] = {
        {"unreadable values",
            [&](QByteArray b) {
                // A twenty-digit size overflows and a boolean with junk before FALSE cannot be
                // parsed; both come back as FALSE and 0, stay-on-top listed first.
                return value(value(b, "userFontSizeTextFields", "99999999999999999999"), "userWindowStayOnTop",
                    "#@!~FALSE");
            },
            reset + "userWindowStayOnTop = FALSE\r\nuserFontSizeTextFields = 0"},
        {"a skin folder that is gone",
            [&](QByteArray b) { return value(b, "userSkinFolder", (dir.path() + "/Gone").toLatin1()); },
            adjusted + "userSkinFolder = %2"},
        {"an unreadable value and a window placed on this screen",
            [&](QByteArray b) { return value(value(b, "userHotkey", "x"), "userFormPositionLeft", "5000"); },
            reset + "userHotkey = 12" + besides + "userFormPositionLeft = 20"},
        {"a window placed on this screen", [&](QByteArray b) { return value(b, "userFormPositionLeft", "5000"); },
            QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray changed = c.change(firstStart);
        // If the regular expression matched nothing the case would run on unchanged bytes and
        // prove nothing, so that stops it.
        ASSERT_NE(changed, firstStart);
        QFile file(path("User.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(changed);
        file.close();
        // Each case counts only the boxes of its own start.
        boxes.clear();

        std::unique_ptr<TForm1> form = start();
        // None of these changes may end the start: unreadable values are reset instead.
        ASSERT_FALSE(form->emergencyExit());
        // Told once the window is on the screen, where the window manager may have moved it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        // Lets a box queued for the exposed window show before the texts are taken.
        QCoreApplication::processEvents();
        const QStringList told = boxes.texts();
        leave(*form);
        // Leaving writes User.xml but must add no box of its own.
        EXPECT_EQ(boxes.texts(), told) << "a box while leaving";
        QString expected = c.told;
        // Fills in the file path and the data folder with its trailing slash, the form the skin
        // folder value takes.
        expected.replace(QStringLiteral("%1"), path("User.xml")).replace(QStringLiteral("%2"), dir.path() + u'/');
        EXPECT_EQ(told, expected.isEmpty() ? QStringList() : QStringList{expected});
        // In every case leaving has rewritten User.xml: no garbled text survives and the left edge
        // is 20, with the file's own spacing.
        EXPECT_FALSE(bytesOf(path("User.xml")).contains("#@!~"));
        EXPECT_TRUE(bytesOf(path("User.xml")).contains("<userFormPositionLeft>      = \"20\""));
    }
}

TEST_F(MainWindowTest, UnreadableOrDeclinedUserXmlEndsTheStartWithoutWriting)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool locked;
        QString firstText;
    };
    // Cut off after the opening tags, so the XML cannot be parsed.
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CorvellumUser>\r\n<Layout>\r\n";
    const Case cases[] = {
        {"locked", "anything", true,
            QStringLiteral("Load Error! File %1 is in use and locked. Close the program that uses the file and try "
                           "again. Corvellum exists now.")},
        {"damaged", damaged, false, QStringLiteral("Load Error! File damaged:\r\n%1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a folder holding nothing but its own User.xml.
        for (const QString& name : files())
            QFile::remove(path(name));
        QFile file(path("User.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        if (c.locked)
            platform::injectFileFault(FileOp::Read, QStringLiteral("User.xml"));
        boxes.clear();
        terminations = 0;
        // Answers in order: two notices with OK, then No to repairing and No to opening a file
        // manager.
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::NO); // no repair
        boxes.answerNext(MessageAnswer::NO); // no file manager

        // create() alone, so the failure must come from the constructor, before any start timer
        // runs.
        std::unique_ptr<TForm1> form = create();
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_TRUE(boxes.texts().first().startsWith(c.firstText.arg(path("User.xml"))))
            << boxes.texts().first().toStdString();
        if (!c.locked) {
            EXPECT_TRUE(boxes.texts().contains(QStringLiteral(
                "Do you want to repair the file \"User.xml\" automatically? The file will be recreated with standard "
                "values. The old file will be renamed.\r\n\r\nRepair now?")));
        }
        // The emergency exit leaves the start timer stopped and calls the terminate option once.
        EXPECT_TRUE(form->emergencyExit());
        EXPECT_FALSE(form->tmrAnwendungsStart()->isActive());
        EXPECT_EQ(terminations, 1);

        // Closing now must not save either.
        form->close();
        form.reset();
        // After the window is destroyed the folder holds just the original User.xml, byte for
        // byte.
        EXPECT_EQ(files(), QStringList{"User.xml"});
        EXPECT_EQ(bytesOf(path("User.xml")), c.content);
        // Cleared per case so the read fault of the locked case cannot reach the damaged one.
        platform::clearFileFaults();
    }
}

TEST_F(MainWindowTest, RepairedUserXmlIsMovedAsideAndWrittenFromDefaults)
{
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CorvellumUser>\r\n<Layout>\r\n";
    QFile file(path("User.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    // Every Yes/No question is answered Yes, so the repair runs; every other box is acknowledged.
    boxes.onShow([](const platform::MessageRequest& r) {
        return r.buttons == platform::MessageButtons::YES_NO ? MessageAnswer::YES : MessageAnswer::OK;
    });

    std::unique_ptr<TForm1> form = start();
    EXPECT_FALSE(form->emergencyExit());
    // A repaired User.xml does not count as a first start.
    EXPECT_FALSE(form->state()->firstStart());
    // The damaged file is kept under a User_ name ending in .tmp; exactly one such file must exist
    // and hold the damaged bytes.
    QStringList moved = QDir(dir.path()).entryList({QStringLiteral("User_*.tmp")}, QDir::Files);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(bytesOf(path(moved.first())), damaged);
    EXPECT_EQ(loadUser(path("User.xml"), dir.path() + u'/').userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
}

TEST_F(MainWindowTest, FolderWithoutRightsOnFirstStartShowsTheStepAndLeavesNothing)
{
    // The * pattern makes creating any file in the folder fail, as on a folder without rights.
    platform::injectFileFault(FileOp::Create, QStringLiteral("*"));
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::NO); // no tips
    std::unique_ptr<TForm1> form = create();
    // At least two boxes come: the rights error and the question about tips.
    ASSERT_GE(boxes.texts().size(), 2);
    // The first box names step 1 and the data folder with its trailing slash.
    EXPECT_EQ(boxes.texts()[0], fileRightsErrorText(1, dir.path() + u'/'));
    EXPECT_TRUE(form->emergencyExit());
    EXPECT_EQ(terminations, 1);
    form.reset();
    // After the window is destroyed the folder must hold no file at all.
    EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
}

TEST_F(MainWindowTest, FailingUserXmlSaveAsksOnceUntilASaveSucceeds)
{
    std::unique_ptr<TForm1> form = start();
    boxes.clear();
    // Both writing and creating fail for every name, so saving User.xml cannot succeed by any
    // route.
    platform::injectFileFault(FileOp::Write, QStringLiteral("*"));
    platform::injectFileFault(FileOp::Create, QStringLiteral("*"));
    // No to the retry question.
    boxes.answerNext(MessageAnswer::NO);
    form->userDataChanged = true;
    form->saveUserData();
    ASSERT_EQ(boxes.texts().size(), 1);
    // The retry question for User.xml is the one built for categories, given User.xml's path.
    EXPECT_EQ(boxes.lastText(), categorySaveRetryQuestion(path("User.xml")));
    // The failed write keeps the settings marked changed, so the next save (leaving) tries again.
    EXPECT_TRUE(form->userDataChanged);
    EXPECT_TRUE(form->state()->saveErrorReported());

    // A second failing save shows no further box while the error stays reported.
    form->saveUserData();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(form->userDataChanged);

    platform::clearFileFaults();
    // A changed hotkey shows the leave really wrote: with faults cleared the save succeeds and
    // clears both the reported error and the changed flag.
    form->userData.userHotkey = 20;
    leave(*form);
    EXPECT_FALSE(form->state()->saveErrorReported());
    EXPECT_FALSE(form->userDataChanged);
    EXPECT_EQ(loadUser(path("User.xml"), dir.path() + u'/').userHotkey, 20);
}

// The shown category, its column and page survive leaving and starting again; a category whose save
// fails is never replaced by another one.
TEST_F(MainWindowTest, EditsAndTheShownPlaceSurviveARestart)
{
    {
        std::unique_ptr<TForm1> form = start();
        // Column 2, category 4 is the file 02-04-Category.cvw checked below.
        form->categoryBar()->selectColumn(2);
        form->categoryBar()->CategorySelected(4);
        TTextFieldControl* field = form->pages()->elements().findTextField(1, 1);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        typeText(field, QStringLiteral("kept"));
        // Typing marks the category changed, so leaving must save it.
        EXPECT_TRUE(form->store()->categoryChanged);
        leave(*form);
    }
    EXPECT_TRUE(leftovers().isEmpty());
    // Leaving must not leave the saved category file read-only.
    EXPECT_FALSE(platform::isReadOnly(path("02-04-Category.cvw")));

    std::unique_ptr<TForm1> form = start();
    // The restart comes up on column 2, category 4, with the typed text.
    EXPECT_EQ(form->userData.userSelectedColumn, 2);
    EXPECT_EQ(form->actualCategory(), 4);
    EXPECT_EQ(form->pages()->elements().findTextField(1, 1)->toPlainText(), "kept");
}

TEST_F(MainWindowTest, CategoryWhoseSaveFailedIsNotReplacedBySwitching)
{
    std::unique_ptr<TForm1> form = start();
    TTextFieldControl* field = form->pages()->elements().findTextField(1, 1);
    typeText(field, QStringLiteral("unsaved"));
    // Only names beginning with 01-01-Category.cvw_ fail to be written, so the save of category 1
    // fails.
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));
    boxes.clear();
    // No to retrying the save.
    boxes.answerNext(MessageAnswer::NO);

    form->categoryBar()->CategorySelected(2);
    // Lets queued work of the switch run before the result is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 1);
    // The switch is refused: category 1 and its unsaved text stay.
    EXPECT_EQ(form->actualCategory(), 1);
    EXPECT_EQ(form->pages()->elements().findTextField(1, 1)->toPlainText(), "unsaved");

    boxes.answerNext(MessageAnswer::NO);
    // Switching the column is refused the same way: column 1 stays, its first caption is Tutorial
    // and the up arrow stays hidden.
    form->categoryBar()->selectColumn(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->userData.userSelectedColumn, 1);
    EXPECT_EQ(form->categoryBar()->buttons[0]->caption(), "Tutorial");
    EXPECT_TRUE(form->categoryBar()->imgArrowUp->isHidden());
    EXPECT_TRUE(form->store()->categoryChanged);

    // Once writes succeed, the same switch saves category 1 first and then shows category 2.
    platform::clearFileFaults();
    form->categoryBar()->CategorySelected(2);
    EXPECT_EQ(form->actualCategory(), 2);
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("unsaved"));
}

// Two windows on one data folder: after the first saved the category, every key typed in the second
// is kept, in the text the first saved; while the first holds the category, a word typed in the second
// gives one box.
TEST_F(MainWindowTest, TwoWindowsOnOneFolderLoseNoKeyAndRefuseAWordOnce)
{
    // A first start and leave create the files, so both windows below start on an existing folder.
    leave(*start());
    std::unique_ptr<TForm1> a = start();
    std::unique_ptr<TForm1> b = start();
    boxes.clear();
    TTextFieldControl* fieldA = a->pages()->elements().findTextField(1, 1);
    TTextFieldControl* fieldB = b->pages()->elements().findTextField(1, 1);
    // Selecting all makes the typed text replace the field's content instead of adding to it.
    fieldA->selectAll();
    typeText(fieldA, QStringLiteral("alpha"));
    ASSERT_TRUE(a->commands()->trigger(QStringLiteral("SaveCategory")));

    fieldB->selectAll();
    typeText(fieldB, QStringLiteral("S2gamma"));
    // b saves after a, and the file keeps b's text without any box.
    ASSERT_TRUE(b->commands()->trigger(QStringLiteral("SaveCategory")));
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("S2gamma"))
        << bytesOf(path("01-01-Category.cvw")).constData();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // After its save b edits again and so holds the category.
    typeText(fieldB, QStringLiteral("held")); // b holds the category now
    // OK for the one box a gets.
    boxes.answerNext(MessageAnswer::OK);
    typeText(fieldA, QStringLiteral("words"));
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    // No key of the refused word reaches a's field, not even the first.
    EXPECT_FALSE(fieldA->toPlainText().contains(u'w'));
    b->ExitCorvellum(true);
    leave(*a);
}

// The window's keys in a field of a category that another copy of this machine holds: refused with one
// box while that copy runs; once it has ended, the next key in the same field takes the lock over.
TEST_F(MainWindowTest, AKeyInTheRefusedFieldTakesOverTheLockOfACopyThatHasEnded)
{
    const TTemporaryStateHome stateHome;
    std::unique_ptr<TForm1> form = start();
    form->show();
    QApplication::setActiveWindow(form.get());
    TTextFieldControl* field = form->pages()->elements().findTextField(1, 1);
    ASSERT_NE(field, nullptr);
    const QString category = path("01-01-Category.cvw");
    // The holder locks category 1 as another running copy would.
    TLockHolder holder;
    holder.lock(category);
    boxes.clear();
    // OK for the write-protection box.
    boxes.answerNext(MessageAnswer::OK);
    field->setFocus();
    typeText(field, QStringLiteral("Qx"));
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.lastText().startsWith(u"This Category is write protected."));
    // The refused key is not in the field.
    EXPECT_FALSE(field->toPlainText().contains(u'Q'));

    // Ending the holder leaves the lock to a copy that no longer runs.
    holder.end();
    boxes.answerNext(MessageAnswer::OK);
    typeText(field, QStringLiteral("Zk9"));
    // The second box tells of the takeover, and this time the keys reach the field.
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.lastText().contains(u"The lock has been taken over."));
    EXPECT_TRUE(field->toPlainText().contains(u"Zk9"));
    ASSERT_TRUE(form->commands()->trigger(QStringLiteral("SaveCategory")));
    // The saved file holds the keys typed after the takeover and is not left read-only.
    EXPECT_TRUE(bytesOf(category).contains("Zk9"));
    EXPECT_FALSE(platform::isReadOnly(category));
    leave(*form);
}

// A category's pages are read when they are first shown; pages never shown are saved as they came,
// byte for byte, while a shown and edited page is saved from its field.
TEST_F(MainWindowTest, PagesAreReadWhenShownAndUnseenPagesAreSavedAsTheyCame)
{
    leave(*start());
    TCategoryContent content;
    // Three pages with one field each, whose RTF lines differ from the form this program writes.
    for (int p = 1; p <= 3; ++p) {
        TCategoryPage& page = content.pages.emplace_back();
        page.tabName = QStringLiteral("Page %1").arg(p);
        page.designCode = ONE_FIELD;
        TCategoryField& field = page.fields.emplace_back();
        field.isEmpty = false;
        // Not the form this program writes: a rewritten field would not keep these lines.
        field.rtfLines
            = {QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"), QStringLiteral("\\f0 Text of page %1}").arg(p)};
    }
    QFile file(path("01-02-Category.cvw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeCategoryFile(content));
    file.close();
    // The two RTF lines of page p as the file stores them, each ending in CR LF; finding them
    // unchanged in a saved file means the page was not rewritten.
    const auto linesOfPage = [](int p) {
        return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\f0 Text of page %1}\r\n").arg(p).toLatin1();
    };

    std::unique_ptr<TForm1> form = start();
    // In column 1, category 2 is the file 01-02-Category.cvw written above.
    form->categoryBar()->CategorySelected(2);
    QCoreApplication::processEvents();
    TElementModel& elements = form->pages()->elements();
    // Only the first page is shown on opening, so only its field has read its RTF.
    EXPECT_FALSE(elements.findTextField(1, 1)->hasDeferredRtf());
    EXPECT_TRUE(elements.findTextField(2, 1)->hasDeferredRtf());
    EXPECT_TRUE(elements.findTextField(3, 1)->hasDeferredRtf());

    // Tab indexes start at 0, so tab 1 is page 2.
    form->pages()->selectTab(1);
    TTextFieldControl* second = elements.findTextField(2, 1);
    EXPECT_FALSE(second->hasDeferredRtf());       // shown, so read
    EXPECT_FALSE(form->store()->categoryChanged); // and reading is no edit
    second->setFocus();
    second->moveCursor(QTextCursor::End);
    typeText(second, QStringLiteral("typed"));
    // Page 3 is still unread after page 2 was edited.
    EXPECT_TRUE(elements.findTextField(3, 1)->hasDeferredRtf());

    // Switching away saves category 2.
    form->categoryBar()->CategorySelected(1);
    const QByteArray saved = bytesOf(path("01-02-Category.cvw"));
    EXPECT_TRUE(saved.contains(linesOfPage(3))) << saved.toStdString();
    // Page 2 was shown and edited, so it is written from its field and its original lines are
    // gone.
    EXPECT_FALSE(saved.contains(linesOfPage(2)));
    EXPECT_TRUE(saved.contains("Text of page 2typed"));

    // Back again: every page shows its own text, not one of the category shown in between.
    form->categoryBar()->CategorySelected(2);
    // Tab p - 1 shows page p; each field must show its own page's text, page 2 with the typed
    // word.
    for (int p = 1; p <= 3; ++p) {
        form->pages()->selectTab(p - 1);
        EXPECT_EQ(elements.findTextField(p, 1)->QTextEdit::toPlainText(),
            QStringLiteral("Text of page %1").arg(p) + (p == 2 ? "typed" : ""));
    }
}

} // namespace

namespace {

// The emergency exit that every piece is given ends the real program, with the unsaved edit neither
// written nor asked about, and tells the owners of the editing modes.
TEST_F(MainWindowTest, EmergencyExitFromAPieceEndsTheProgramWithoutWritingTheCategory)
{
    std::unique_ptr<TForm1> form = start();
    typeText(form->pages()->elements().findTextField(1, 1), QStringLiteral("unsaved"));
    int editingModesLeft = 0;
    // Counts how often the state announces leaving the editing modes.
    QObject::connect(form->state(), &TMainWindowState::leavingEditingModes, [&] { ++editingModesLeft; });
    boxes.clear();

    // The exit is called through the store seen as a TEmergencyExit, as a piece would call it.
    TEmergencyExit& exit = *form->store();
    exit.NotfallExitNixSpeichern(false);
    // Lets the queued parts of the exit run.
    QCoreApplication::processEvents();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(editingModesLeft, 1);
    EXPECT_TRUE(form->emergencyExit());
    // The unsaved edit is dropped: the changed flag is cleared and the file lacks the typed text.
    EXPECT_FALSE(form->store()->categoryChanged);
    EXPECT_FALSE(bytesOf(path("01-01-Category.cvw")).contains("unsaved"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST(ConfigReactions, EachCodeReloadsItsPartsInOrder)
{
    using R = TConfigReaction;
    // Each config code maps to its reactions in the order they must run; the restore and restart
    // codes and an unknown code such as 99 get none here.
    const std::pair<uint8_t, std::vector<R>> table[] = {
        {CONFIG_NOCHANGE, {}},
        {CONFIG_RECOVERED, {}},
        {CONFIG_RESTART, {}},
        {CONFIG_SEVERALCHANGED,
            {R::LOAD_CALENDAR, R::LOAD_REMINDER, R::PREVIEW_DATE, R::LOAD_USER_DATA, R::APPLY_USER_CONFIGURATION,
                R::APPLY_USER_LAYOUT, R::RELAYOUT, R::REFRESH_COLUMNS, R::WORD_WRAP}},
        {CONFIG_USERCONFIGURATIONCHANGED, {R::LOAD_USER_DATA, R::APPLY_USER_CONFIGURATION, R::REFRESH_COLUMNS}},
        {CONFIG_USERLAYOUTCHANGED, {R::LOAD_USER_DATA, R::APPLY_USER_LAYOUT, R::REFRESH_COLUMNS, R::WORD_WRAP}},
        {CONFIG_CALENDARCHANGED, {R::LOAD_CALENDAR}},
        {CONFIG_REMINDERCHANGED, {R::LOAD_REMINDER, R::PREVIEW_DATE}},
        {CONFIG_USERFONTCHANGED,
            {R::LOAD_USER_DATA, R::APPLY_USER_CONFIGURATION, R::APPLY_USER_LAYOUT, R::RELAYOUT, R::REFRESH_COLUMNS}},
        {99, {}},
    };
    // The code is streamed as int because a uint8_t would print as a character.
    for (const auto& [code, reactions] : table)
        EXPECT_EQ(configReactions(code), reactions) << int(code);
}

// Stands in for the desktop: records what would have been started.
struct RecordingLauncher : platform::ShellLauncher {
    // Each started program with its arguments, joined by spaces.
    QStringList programs;
    std::function<void()> starting; // runs as a program starts
    // Registering in the constructor and clearing in the destructor limit the launcher to the
    // scope that made it.
    RecordingLauncher() { platform::setShellLauncher(this); }
    ~RecordingLauncher() override { platform::setShellLauncher(nullptr); }
    // Opening links and the file manager report success without recording anything.
    bool openUrl(const QUrl&) override { return true; }
    bool startProgram(const QString& program, const QStringList& arguments, const QString&) override
    {
        programs << program + (arguments.isEmpty() ? QString() : " " + arguments.join(' '));
        if (starting)
            starting();
        return true;
    }
    bool showInFileManager(const QUrl&, bool) override { return true; }
};

TEST_F(MainWindowTest, RestoreOrTrayChangeRestartsWithoutSavingOverTheFiles)
{
    // Both codes must restart the program instead of reloading; each round starts again on an
    // empty folder.
    for (uint8_t code : {CONFIG_RECOVERED, CONFIG_RESTART}) {
        SCOPED_TRACE(int(code));
        terminations = 0;
        // Records hot key registrations, so the launch can check the hot key was released first.
        platform::RecordingHotKeys hotKeys;
        std::unique_ptr<TForm1> form = start();
        RecordingLauncher launcher;
        // The new copy finds the hot key released.
        launcher.starting = [&] {
            ASSERT_FALSE(hotKeys.calls.empty());
            EXPECT_FALSE(hotKeys.calls.back().registering);
        };
        QMap<QString, QByteArray> restored;
        // Checks the dialog gets the data folder, the page and the window handle, then writes
        // restored content over every file as a restore would.
        form->libraryCalls.configIt = [&](const QString& path, uint8_t page, uint64_t handle) {
            EXPECT_EQ(path, form->dataPath);
            EXPECT_EQ(page, CONFIGPAGE_INFO);
            EXPECT_EQ(handle, uint64_t(form->winId()));
            // What a restore leaves in the data folder must win.
            for (const QString& name : files()) {
                // The path parameter shadows the fixture's path(): it is the data folder with a
                // trailing separator, so path + name is the file itself.
                QFile file(path + name);
                file.open(QIODevice::WriteOnly);
                file.write("restored " + name.toUtf8());
                restored.insert(name, "restored " + name.toUtf8());
            }
            return code;
        };
        // Marked changed so a normal leave would write User.xml over the restored one.
        form->userDataChanged = true; // would be written by a normal leave
        form->LaunchConfigs(CONFIGPAGE_INFO);
        EXPECT_TRUE(form->skipSaveOnClose());
        // The program started is this same executable, with no arguments.
        EXPECT_EQ(launcher.programs, QStringList{QCoreApplication::applicationFilePath()});
        EXPECT_EQ(terminations, 1);
        // Every file still holds what the restore wrote, so the restart saved nothing over it.
        for (const QString& name : files())
            EXPECT_EQ(bytesOf(path(name)), restored.value(name)) << name.toStdString();
        // Emptying the folder makes the next code's round start fresh.
        for (const QString& name : files())
            QFile::remove(path(name));
    }
}

TEST_F(MainWindowTest, TrayChangeWithAnUnsavableCategoryAsksBeforeDroppingIt)
{
    std::unique_ptr<TForm1> form = start();
    RecordingLauncher launcher;
    typeText(form->pages()->elements().findTextField(1, 1), QStringLiteral("unsaved"));
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));
    // The dialog always asks for a restart.
    form->libraryCalls.configIt = [](const QString&, uint8_t, uint64_t) { return uint8_t(CONFIG_RESTART); };
    boxes.clear();
    boxes.onShow([](const platform::MessageRequest&) {
        // Every retry of the save is declined; the restart question is answered No.
        return MessageAnswer::NO;
    });
    // The category cannot be saved, so the user is asked before the restart, and No keeps the
    // program running.
    form->LaunchConfigs(CONFIGPAGE_INFO);
    EXPECT_TRUE(boxes.lastText().startsWith("The shown Category could not be saved."))
        << boxes.lastText().toStdString();
    // Nothing is started, nothing terminates, saving on close stays on and the edit is still
    // marked changed.
    EXPECT_TRUE(launcher.programs.isEmpty());
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(form->skipSaveOnClose());
    EXPECT_TRUE(form->store()->categoryChanged);
}

TEST_F(MainWindowTest, BackupCompletesMissingFilesFirstAndAboutGetsTheSettings)
{
    std::unique_ptr<TForm1> form = start();
    // The configuration dialog may have changed the folder: the next backup completes it again.
    form->libraryCalls.configIt = [](const QString&, uint8_t, uint64_t) { return uint8_t(CONFIG_NOCHANGE); };
    form->LaunchConfigs(CONFIGPAGE_INFO);
    // Column3.xml is removed so the backup has to find it recreated.
    QFile::remove(path("Column3.xml"));
    bool columnThereDuringBackup = false;
    form->libraryCalls.backup = [&](const QString& folder, const QString& font, bool stayOnTop, uint64_t) {
        // The backup receives the data folder with a trailing separator, the main font and the
        // stay-on-top setting from userData.
        columnThereDuringBackup = QFile::exists(folder + "Column3.xml");
        EXPECT_EQ(font, form->userData.userFontMain);
        EXPECT_EQ(stayOnTop, form->userData.userWindowStayOnTop);
    };
    form->mnuBackupClick();
    EXPECT_TRUE(columnThereDuringBackup);

    std::vector<bool> abouts;
    form->libraryCalls.showAbout = [&](bool stayOnTop, uint64_t) { abouts.push_back(stayOnTop); };
    form->userData.userWindowStayOnTop = true;
    // The about box is given the stay-on-top setting as it stands at the click.
    form->imgLogoShowAboutClick();
    EXPECT_EQ(abouts, std::vector<bool>{true});
}

TEST_F(MainWindowTest, F10OpensTheConfigurationAndF9TheBackupOfTheRealWindow)
{
    std::unique_ptr<TForm1> form = start();
    std::vector<int> pages;
    int backups = 0;
    // The full-page state at each dialog, in the order the dialogs opened.
    std::vector<bool> fullPageAtDialog;
    form->libraryCalls.configIt = [&](const QString&, uint8_t page, uint64_t) {
        pages.push_back(page);
        fullPageAtDialog.push_back(form->state()->maximizeModeOn());
        return uint8_t(CONFIG_NOCHANGE);
    };
    form->libraryCalls.backup = [&](const QString&, const QString&, bool, uint64_t) {
        ++backups;
        fullPageAtDialog.push_back(form->state()->maximizeModeOn());
    };
    form->show();
    QApplication::setActiveWindow(form.get());
    QWidget* field = form->pages()->elements().findTextField(1, 1);
    field->setFocus();
    // Sends a key press straight to the text field, as if typed there.
    auto press = [field](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(field, &event);
    };
    // Each dialog reads the files, so the full-page view ends before it opens.
    for (int key : {Qt::Key_F10, Qt::Key_F9}) {
        // Ctrl+Space switches the full-page view on; after the first dialog ended it, it has to be
        // switched on again.
        if (!form->state()->maximizeModeOn())
            press(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(form->state()->maximizeModeOn());
        press(key);
    }
    // F10 opens the configuration on the info page and F9 runs the backup, each once.
    EXPECT_EQ(pages, std::vector<int>{CONFIGPAGE_INFO});
    EXPECT_EQ(backups, 1);
    // Neither dialog opened while the full-page view was on.
    EXPECT_EQ(fullPageAtDialog, (std::vector<bool>{false, false}));
    // The other start pages are commands of their own.
    form->commands()->trigger("mnuSkinClick");
    form->commands()->trigger("mnuConfigPluginsClick");
    // The skin and plugin commands open the same dialog on their own pages.
    EXPECT_EQ(pages, (std::vector<int>{CONFIGPAGE_INFO, CONFIGPAGE_SKINS, CONFIGPAGE_PLUGINS}));
}

} // namespace

namespace {

// A calendar changed in the configuration dialog is read again at once.
TEST_F(MainWindowTest, CalendarChangedInTheConfigurationIsReadAgain)
{
    std::unique_ptr<TForm1> form = start();
    TCalendarPanel* calendar = form->appointmentsArea()->calendar;
    const TCalendarStartOfWeek before = calendar->calendarConfig.calendarStartOfWeek;
    // Whichever day the calendar starts on, the other one is written, so the check cannot pass by
    // chance.
    const TCalendarStartOfWeek changed = before == SUNDAY ? MONDAY : SUNDAY;
    // Writes the new week start into the folder's Calendar.xml during the dialog and reports only
    // the calendar as changed.
    form->libraryCalls.configIt = [&](const QString& folder, uint8_t, uint64_t) {
        TCalendarConfig config = loadCalendarConfig(folder + "Calendar.xml");
        config.calendarStartOfWeek = changed;
        EXPECT_EQ(saveCalendarConfig(config, folder + "Calendar.xml", true), RESULT_LOADSAVEOKAY);
        return uint8_t(CONFIG_CALENDARCHANGED);
    };
    form->LaunchConfigs(CONFIGPAGE_INFO);
    // The panel holds the value from the file, read again after the dialog.
    EXPECT_EQ(calendar->calendarConfig.calendarStartOfWeek, changed);
}

} // namespace
