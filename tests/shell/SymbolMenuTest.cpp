// The symbol menu in the real main window: Plugins.xml read at each opening and written only when a slot
// really changed, the plugin items, the timer's minutes, and starting a slot through the launcher.
#include "common/PluginTestSupport.h"
#include "common/RecordingLauncher.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "shell/CategoryBar.h"
#include "shell/PluginsController.h"
#include "shell/WindowFrame.h"
#include "shared/LoadSavePlugins.h"

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace {

// Each test builds its main window through start() and checks the symbol menu through the helpers
// below. The recording launcher's launches list is what the tests compare, entry by entry, with
// the expected kind, target and argument list.
struct SymbolMenu : MainWindowTest {
    platform::ScopedRecordingLauncher launcher;

    QString pluginsFile() const { return path(QStringLiteral("Plugins.xml")); }
    // Slot numbers here start at 1, so entry n lands at index n - 1. clearPluginList runs first,
    // so every slot not named in entries is written cleared. A failing ASSERT_EQ returns only from
    // this helper, and the calling test goes on.
    void writeSlots(const std::vector<std::pair<int, TPlugin>>& entries)
    {
        TPluginList list;
        clearPluginList(list);
        for (const auto& [n, plugin] : entries)
            list.pluginList[size_t(n - 1)] = plugin;
        ASSERT_EQ(savePluginList(list, pluginsFile(), true), 0);
    }
    // Emitting aboutToShow runs the menu's opening logic without showing a popup. The tests below
    // rely on this signal to make the window read Plugins.xml again.
    void open(TForm1& form) { emit form.plugins()->pmnSymbolMenu->aboutToShow(); }
    // Looks an action up by object name in the command registry. Slots 1, 3, 4 and 5 are named
    // mnuPluginCalculator, mnuPluginZolta, mnuPluginRavoTesk and mnuPluginPrismo, while slots 2,
    // 6, 9 and 10 are named mnuPlugin plus their number.
    QAction* item(TForm1& form, const char* name) { return form.commands()->action(QLatin1String(name)); }
    // Creates or truncates an empty file in the test directory and returns its full path. The file
    // closes when the QFile leaves scope, so callers can reopen it to write content.
    QString existingFile(const QString& name)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    }
};

// With only gnome-calculator on the faked program path, the first start writes a default
// Plugins.xml whose slot 1 points at that program. The two later openings change no slot, so they
// must leave the file alone.
TEST_F(SymbolMenu, FirstStartWritesTheDefaultsAndAnOpeningRewritesNothingThatDidNotChange)
{
    FakeProgramPath programs({"gnome-calculator"});
    auto form = start();
    ASSERT_TRUE(QFileInfo::exists(pluginsFile()));
    TPluginList written = loadPluginList(pluginsFile());
    EXPECT_EQ(written.pluginList[0].pluginName, QStringLiteral("Calculator"));
    EXPECT_EQ(written.pluginList[0].pluginPath, programs.program(QStringLiteral("gnome-calculator")));

    // Checking both the time stamp and the bytes catches a rewrite whether or not it changed the
    // content.
    const QByteArray before = bytesOf(pluginsFile());
    const QDateTime stamp = QFileInfo(pluginsFile()).lastModified();
    open(*form);
    open(*form);
    EXPECT_EQ(QFileInfo(pluginsFile()).lastModified(), stamp);
    EXPECT_EQ(bytesOf(pluginsFile()), before);
    // Slot 1 found, slot 6 (empty path) hidden, the web and mail slots shown with their names.
    EXPECT_TRUE(item(*form, "mnuPluginCalculator")->isVisible());
    EXPECT_EQ(item(*form, "mnuPluginCalculator")->text(), QStringLiteral("Calculator"));
    EXPECT_FALSE(item(*form, "mnuPlugin6")->isVisible());
    EXPECT_TRUE(item(*form, "mnuPlugin9")->isVisible());
    EXPECT_EQ(item(*form, "mnuPlugin10")->text(), QStringLiteral("Corvellum - Homepage"));
    EXPECT_TRUE(form->plugins()->pmnSymbolMenu->actions().contains(item(*form, "mnuPlugin10")));
}

TEST_F(SymbolMenu, SlotsStartThroughTheLauncherWithArgumentListsOnly)
{
    FakeProgramPath programs({"kcalc"});
    const QString calculator = programs.program(QStringLiteral("kcalc"));
    const QString desktop = existingFile(QStringLiteral("tool.desktop"));
    {
        QFile file(desktop);
        file.open(QIODevice::WriteOnly);
        file.write("[Desktop Entry]\nExec=kcalc --start\n");
    }
    writeSlots({{1, {"Calc", calculator, "a; touch X"}}, {2, {"Mail", "someone@example.org", ""}},
        {4, {"Web", "www.example.org", ""}}, {5, {"Shortcut", desktop, "ignored"}}, {6, {"None", calculator, "0"}}});
    auto form = start();
    open(*form);
    for (const char* name : {"mnuPluginCalculator", "mnuPlugin2", "mnuPluginRavoTesk", "mnuPluginPrismo", "mnuPlugin6"})
        ASSERT_TRUE(form->commands()->trigger(QLatin1String(name))) << name;
    const std::vector<platform::Launch> expected{
        {"program", calculator, {"a;", "touch", "X"}}, {"url", "mailto:someone@example.org", {}},
        {"url", "http://www.example.org", {}},
        {"program", "kcalc", {"--start"}}, // a shortcut starts as it says, without the slot's option
        {"program", calculator, {}},       // option "0" means none
    };
    EXPECT_EQ(launcher.launches, expected);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("X"))));
}

// Slot 3 gets the minutes submenu only when its program is the timer. Here an executable
// Plugins/Zoltatimer.exe counts as the timer and Plugins/Zolta.sh does not.
TEST_F(SymbolMenu, TheTimerGetsItsMinutesOnlyFromTheMinutesItems)
{
    QDir(dir.path()).mkpath(QStringLiteral("Plugins"));
    const QString timer = existingFile(QStringLiteral("Plugins/Zoltatimer.exe"));
    QFile::setPermissions(timer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QFile f(timer);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
    }
    writeSlots({{3, {"Timer", timer, ""}}});
    auto form = start();
    open(*form);
    QMenu* minutes = form->plugins()->zoltaMinutesMenu();
    ASSERT_NE(minutes, nullptr);
    QStringList captions;
    for (QAction* a : minutes->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"5", "8", "12", "15", "20", "30", "60"}));
    // The item named mnuZolta15 starts the timer with the option -t15, the minutes written
    // straight after -t.
    minutes->findChild<QAction*>(QStringLiteral("mnuZolta15"))->trigger();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], (platform::Launch{"program", timer, {"-t15"}}));

    // Slot 3 with a program that is no timer: no submenu, and the item starts it without minutes.
    const QString other = existingFile(QStringLiteral("Plugins/Zolta.sh"));
    {
        QFile f(other);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeSlots({{3, {"Not a timer", other, ""}}});
    open(*form);
    EXPECT_EQ(form->plugins()->zoltaMinutesMenu(), nullptr);
    EXPECT_EQ(form->plugins()->mnuPluginZolta()->menu(), nullptr);
    form->commands()->trigger(QStringLiteral("mnuPluginZolta"));
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[1], (platform::Launch{"program", other, {}}));
}

// A read fault injected after start must not end the program. The items keep the names read last,
// and the two failing openings together show only one message box.
TEST_F(SymbolMenu, ALockedFileAfterStartKeepsTheLastListAndSaysSoOnce)
{
    writeSlots({{10, {"Home", "www.example.org", ""}}});
    auto form = start();
    open(*form);
    ASSERT_TRUE(item(*form, "mnuPlugin10")->isVisible());
    platform::injectFileFault(platform::FileOp::Read, QStringLiteral("Plugins.xml"));
    const size_t shownBefore = boxes.shown().size();
    open(*form);
    open(*form);
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(form->emergencyExit());
    EXPECT_EQ(boxes.shown().size(), shownBefore + 1);
    EXPECT_TRUE(item(*form, "mnuPlugin10")->isVisible());
    EXPECT_EQ(item(*form, "mnuPlugin10")->text(), QStringLiteral("Home"));
}

// The file holds an XML header followed by garbage. Because the repair question is answered No,
// every plugin item stays hidden, mnuConfigPlugins is disabled and the damaged bytes stay as they
// were.
TEST_F(SymbolMenu, ADamagedFileWhoseRepairIsDeclinedHidesThePluginsForTheRun)
{
    {
        QFile file(pluginsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\ngarbage\r\n");
    }
    const QByteArray damaged = bytesOf(pluginsFile());
    // Unscripted questions are answered No: no repair, no file manager.
    auto form = start();
    EXPECT_EQ(terminations, 0);
    open(*form);
    for (QAction* plugin : form->plugins()->pluginItems)
        EXPECT_FALSE(plugin->isVisible());
    EXPECT_FALSE(form->plugins()->pmnSymbolMenu->findChild<QAction*>(QStringLiteral("mnuConfigPlugins"))->isEnabled());
    EXPECT_EQ(bytesOf(pluginsFile()), damaged);
}

// Plugins.xml is written only after start, so the new name can come only from the read at the tray
// menu's opening. The tray holds the very same QAction objects as the symbol menu.
TEST_F(SymbolMenu, AnotherMenuGetsThePluginItemsAndReadsPluginsXmlWhenItOpens)
{
    auto form = start();
    QMenu tray;
    form->plugins()->addPluginItems(&tray);
    writeSlots({{2, {"Elsewhere", "www.example.org", ""}}});
    emit tray.aboutToShow();
    EXPECT_TRUE(tray.actions().contains(item(*form, "mnuPlugin2")));
    EXPECT_TRUE(item(*form, "mnuPlugin2")->isVisible());
    EXPECT_EQ(item(*form, "mnuPlugin2")->text(), "Elsewhere");
    form->commands()->trigger(QStringLiteral("mnuPlugin2"));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].what, "http://www.example.org");
}

TEST_F(SymbolMenu, ARightPressOnTheWindowBackgroundOpensTheMenuAndOnTheStripShowsAllCategories)
{
    auto form = start();
    form->show();
    QWidget* background = form->centralWidget();
    bool opened = false;
    // The menu closes itself on the next event-loop turn once it is about to show, so it does not
    // stay open over the later presses.
    QObject::connect(form->plugins()->pmnSymbolMenu, &QMenu::aboutToShow, [&] {
        opened = true;
        QTimer::singleShot(0, form->plugins()->pmnSymbolMenu, &QMenu::close);
    });
    // Category button 19 is hidden beforehand. A press on the background opens the menu but leaves
    // the button hidden, while a press on the strip shows it again.
    TCategoryButton* hidden = form->categoryBar()->buttons[19];
    hidden->hide();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), background->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(background, &press);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(QFileInfo::exists(pluginsFile()));
    EXPECT_TRUE(hidden->isHidden());

    // On the strip behind the category buttons (the frame's picture covers it) the press shows all of
    // them too.
    opened = false;
    // The point 50 pixels in from the right edge and 100 down must land on the picture imgRight,
    // so the press below goes to the strip.
    QWidget* strip = background->childAt(background->width() - 50, 100);
    ASSERT_EQ(strip, form->frame()->picture(QStringLiteral("imgRight")));
    QTest::mousePress(strip, Qt::RightButton, {}, QPoint(20, 50));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(hidden->isHidden());
}

} // namespace
