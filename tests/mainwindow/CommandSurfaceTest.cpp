// The main menu and the two tool bars of the real window: their items in order with the texts the
// user sees, the design-time states, and that the items, the tool button and the keys run their
// commands (stay on top, showing and hiding the tool bars).
#include "MainWindowFixture.h"
#include "common/TestMouse.h"
#include "categories/SearchController.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"
#include "platform/MenuPopup.h"
#include "platform/WindowTopmost.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/CommandSurface.h"
#include "shell/ToolBarRow.h"
#include "shell/WindowCommands.h"

#include <QMenu>
#include <map>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

struct CommandSurfaceTest : MainWindowTest {
    std::unique_ptr<TForm1> form;
    QStringList opened; // menus the presenter saw, as the record lines
    QString choose;     // the item to choose in the next menu

    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::setMenuPresenter([this](QMenu* menu, const QPoint&) -> QAction* {
            opened << platform::menuRecordLines(menu).join(u'\n');
            return windowCommands().surface().menuItem(choose);
        });
        form = start();
    }
    void TearDown() override
    {
        form.reset();
        platform::setMenuPresenter({});
        MainWindowTest::TearDown();
    }
    TWindowCommands& windowCommands() { return *form->windowCommands(); }
    TCommandSurface& surface() { return windowCommands().surface(); }
    QToolButton* button(const char* name) { return qobject_cast<QToolButton*>(surface().toolBarItem(name)); }
    // Opens the main menu with a press on its tool button, choosing item.
    void chooseFromMenu(const QString& item)
    {
        choose = item;
        QTest::mousePress(button("tbnOpenMainMenu"), Qt::LeftButton);
        QTest::mouseRelease(button("tbnOpenMainMenu"), Qt::LeftButton);
    }
    void pressKey(int key, Qt::KeyboardModifiers mods)
    {
        sendKey(form->pages()->elements().findTextField(1, 1), key, mods);
    }
};

TEST_F(CommandSurfaceTest, MainMenuOpensFromItsButtonWithThePartsEntriesAndStates)
{
    chooseFromMenu({});
    ASSERT_EQ(opened.size(), 1);
    // Tool bars shown at start: "Hide Menu" is offered, "Show Menu" is not; the first start put a word
    // into the search box, so both search commands act.
    EXPECT_EQ(opened[0],
        QStringLiteral("+\tStay On &Top\tAlt+T\n-\n"
                       "+\t&Help\tF1\n+\t&About\n-\n"
                       "+\t&Find\tF4\n+\tFind &Next\tF3\n-\n"
                       "+\tH&ide Menu\tCtrl+F2\n-\n"
                       "+\t&Configuration\tF10\n+\t&Print Preview\tF6\n+\t&Backup Now\tF9\n-\n"
                       "+\t&Minimize\tF12\n-\n"
                       "+\tExit (N&o! Save)\n+\tE&xit\tAlt+F4"));
    EXPECT_EQ(surface().menuItemNames(),
        QStringList({"mnuStayOnTop", "mnuSeperator3", "mnuOnlineHelp", "mnuAbout", "mnuSeperator4", "mnuFind",
            "mnuFindNext", "mnuSeperator8", "mnuTurnOnMenu", "mnuTurnOffMenu", "mnuSeperator27", "mnuConfiguration",
            "mnuShowPrintPreview", "mnuBackup", "mnuSeperator9", "mnuMinimize", "mnuSeperator5", "mnuExitNoSave",
            "mnuMainExit"}));
    // The button is usable again once the menu closed.
    EXPECT_TRUE(button("tbnOpenMainMenu")->isEnabled());

    form->state()->setFreeformModeOn(true);
    chooseFromMenu({});
    EXPECT_EQ(opened[1].split(u'\n').filter(QStringLiteral("Configuration")), QStringList{"-\t&Configuration\tF10"});
    EXPECT_TRUE(opened[1].contains(QStringLiteral("-\tH&ide Menu")));
    EXPECT_TRUE(opened[1].contains(QStringLiteral("-\t&Backup Now")));
    form->state()->setFreeformModeOn(false);
}

TEST_F(CommandSurfaceTest, ToolBarsHoldTheButtonsInOrderWithHintsAndDesignStates)
{
    QStringList big;
    for (const TToolBarEntry& e : bigToolBarEntries())
        big << e.button;
    // The search area's box stands before the find button.
    QStringList bigWithBox = big;
    bigWithBox.insert(bigWithBox.indexOf(QStringLiteral("tbnFind")), QStringLiteral("edtSearchBoxInBar"));
    EXPECT_EQ(surface().tbrBigToolBar->itemNames(), bigWithBox);
    QStringList small;
    for (const TToolBarEntry& e : smallToolBarEntries())
        small << e.button;
    // The font colour button of the text tools stands behind the styles.
    QStringList smallRow = small;
    smallRow.insert(smallRow.indexOf("tbnSmallToolbarSeperator4"), "cbtFontColor");
    EXPECT_EQ(surface().tbrSmallToolBar->itemNames(), smallRow);
    EXPECT_EQ(big.size(), 19);
    EXPECT_EQ(small.size(), 34);

    const std::pair<const char*, const char*> hints[] = {
        {"tbnOpenMainMenu", "Click to open main menu"},
        {"tbnSave", "Save [CTRL + S]"},
        {"tbnReminder", "Open the reminder [F8]"},
        {"tbnBackup", "Backup Corvellum database [F9]"},
        {"tbnStayOnTop", "Turn Stay on Top Mode on or off [CTRL + T]"},
        {"tbnConfig", ""},
        {"tbnSkins", "Select a new skin"},
        {"tbnFeldVerkleinern", "Minimize back from full Page view  [CTRL + Space]"},
        {"tbnFind", "Search for the word in the box [F3] or continue search [F4]"},
        {"tbnUndo", "Undo changes [CTRL +Z]"},
        {"tbnBoldGerman", "Fett [STRG + F]"},
        {"tbnItalicEnglish", "Italic [ALT + I, CTRL + K]"},
        {"tbnStrikeoutGerman", "Durchgestrichen [STRG + D]"},
        {"tbnInsertLink", "Inserts a link into the current field"},
        {"tbnFontSmaller", "Decrease Font [CTRL + -]"},
    };
    for (const auto& [name, hint] : hints)
        EXPECT_EQ(button(name)->toolTip(), QString::fromUtf8(hint)) << name;

    // Hidden at design time; the twins and the link button never show in this build.
    for (const char* name : {"tbnSkins", "tbnFeldVerkleinern", "tbnBoldGerman", "tbnItalicGerman", "tbnStrikeoutGerman",
             "tbnInsertLink", "tbnBigToolbarSeperator4"})
        EXPECT_TRUE(surface().toolBarItem(name)->isHidden()) << name;
    for (const char* name : {"tbnSave", "tbnInsertLink"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    // The find button follows the search box.
    EXPECT_TRUE(button("tbnFind")->isEnabled());
    form->searchArea()->edtSearchBoxInBar()->clear();
    EXPECT_FALSE(button("tbnFind")->isEnabled());
    EXPECT_TRUE(button("tbnBoldEnglish")->isVisibleTo(form.get()));
    // The inert link button does nothing even when clicked.
    QTest::mouseClick(button("tbnInsertLink"), Qt::LeftButton);
}

// The white sign on a button's tile, as a mask: a glyph missing from the fonts would draw the same
// empty box on several buttons.
QImage signMask(const QToolButton* button)
{
    const QImage picture = button->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    QImage mask(picture.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() > 128 && c.red() > 200 && c.green() > 200 && c.blue() > 200)
                mask.setPixel(x, y, 1);
        }
    return mask;
}

TEST_F(CommandSurfaceTest, EveryToolButtonShowsASignOfItsOwn)
{
    std::map<QString, QImage> masks;
    for (const auto* entries : {&bigToolBarEntries(), &smallToolBarEntries()})
        for (const TToolBarEntry& e : *entries)
            // A twin shows the picture of the button whose command it shares.
            if (QToolButton* b = button(e.button); b && !b->icon().isNull() && e.kind != TToolBarEntry::TWIN)
                masks[e.button] = signMask(b);
    ASSERT_GT(masks.size(), 35u);
    for (auto a = masks.begin(); a != masks.end(); ++a) {
        EXPECT_GT(a->second.size().width(), 0) << a->first.toStdString();
        for (auto b = std::next(a); b != masks.end(); ++b) {
            // The main menu and left alignment share their three lines.
            if (a->first == u"tbnLeftIndent" && b->first == u"tbnOpenMainMenu")
                continue;
            EXPECT_NE(a->second, b->second) << a->first.toStdString() << " and " << b->first.toStdString();
        }
    }
    // Each sign is there: the stay-on-top button too, in both states.
    for (const char* name : {"tbnReminder", "tbnPaste", "tbnStayOnTop"}) {
        const QImage mask = masks.at(QLatin1String(name));
        int white = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                white += mask.pixelIndex(x, y);
        EXPECT_GT(white, 12) << name;
    }
}

TEST_F(CommandSurfaceTest, StayOnTopFromMenuToolButtonAndKeysWithItsMarkers)
{
    TWindowCommands& w = windowCommands();
    EXPECT_FALSE(w.stayOnTopActive());
    form->userDataChanged = false;

    chooseFromMenu(QStringLiteral("mnuStayOnTop"));
    EXPECT_TRUE(form->userData.userWindowStayOnTop);
    EXPECT_TRUE(w.stayOnTopActive());
    EXPECT_TRUE(platform::isTopmost(form.get()));
    EXPECT_FALSE(w.imgMenuStayOnTop->isHidden());
    EXPECT_TRUE(surface().menuItem("mnuStayOnTop")->isChecked());
    EXPECT_TRUE(form->userDataChanged);

    QTest::mouseClick(button("tbnStayOnTop"), Qt::LeftButton);
    EXPECT_FALSE(w.stayOnTopActive());
    EXPECT_FALSE(platform::isTopmost(form.get()));
    EXPECT_TRUE(w.imgMenuStayOnTop->isHidden());
    EXPECT_FALSE(surface().menuItem("mnuStayOnTop")->isChecked());

    pressKey(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(form->userData.userWindowStayOnTop);
    pressKey(Qt::Key_T, Qt::AltModifier);
    EXPECT_FALSE(form->userData.userWindowStayOnTop);

    // Kept across a restart through User.xml.
    pressKey(Qt::Key_T, Qt::ControlModifier);
    leave(*form);
    form = start();
    EXPECT_TRUE(form->windowCommands()->stayOnTopActive());
    EXPECT_FALSE(form->windowCommands()->imgMenuStayOnTop->isHidden());
}

TEST_F(CommandSurfaceTest, CtrlF2HidesAndShowsTheToolBarsAndThePagesTakeTheRoom)
{
    QWidget* notebook = form->pages()->ntbNotebook;
    ASSERT_TRUE(form->state()->toolBarsVisible());
    const QRect withBars = notebook->geometry();
    EXPECT_EQ(surface().tbrBigToolBar->geometry(), elementRectExtra(form->windowLayout().metrics, u"tbrBigToolBar"));
    EXPECT_EQ(surface().tbrSmallToolBar->geometry().top(), surface().tbrBigToolBar->geometry().bottom() + 1);
    EXPECT_EQ(surface().tbrSmallToolBar->geometry().bottom() + 1, withBars.top());
    EXPECT_FALSE(surface().tbrBigToolBar->isHidden());

    pressKey(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_FALSE(form->state()->toolBarsVisible());
    EXPECT_TRUE(surface().tbrBigToolBar->isHidden());
    EXPECT_TRUE(surface().tbrSmallToolBar->isHidden());
    EXPECT_FALSE(surface().imgMenuAuf->isHidden());
    EXPECT_EQ(notebook->geometry(), withBars.adjusted(0, -TOOL_BAR_HEIGHT, 0, 0));

    chooseFromMenu(QStringLiteral("mnuTurnOnMenu"));
    EXPECT_TRUE(form->state()->toolBarsVisible());
    EXPECT_EQ(notebook->geometry(), withBars);
    EXPECT_TRUE(surface().imgMenuAuf->isHidden());

    // The small pictures at the edge switch the bars as well.
    click(surface().imgMenuZu);
    EXPECT_FALSE(form->state()->toolBarsVisible());
    click(surface().imgMenuAuf);
    EXPECT_TRUE(form->state()->toolBarsVisible());

    // The setting is saved with the user settings.
    pressKey(Qt::Key_F2, Qt::AltModifier);
    leave(*form);
    EXPECT_FALSE(loadUser(path("User.xml"), dir.path() + u'/').userMenuBarVisible);
}

} // namespace
