// The user settings applied to the real window: the interface language over every caption and hint of
// the main menu and the tool bars, the fonts of User.xml on every element, and the buttons that a
// narrow window leaves out of its tool bars.
#include "MainWindowFixture.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/CommandSurface.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ToolBarRow.h"
#include "shell/WindowCommands.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

struct SettingsAppliedTest : MainWindowTest {
    // A first start and leaving, then the settings changed in User.xml.
    void prepare(const std::function<void(TUser&)>& change)
    {
        leave(*start());
        TUser user = loadUser(path("User.xml"), dir.path() + u'/');
        change(user);
        ASSERT_EQ(saveUser(user, path("User.xml"), true), RESULT_LOADSAVEOKAY);
    }
};

// The commands that the main menu and the two tool bars show, each once.
QStringList surfaceCommands()
{
    QStringList names;
    for (const TMainMenuEntry& e : mainMenuEntries())
        if (e.command)
            names << e.command;
    for (const auto* bar : {&bigToolBarEntries(), &smallToolBarEntries()})
        for (const TToolBarEntry& e : *bar)
            if (e.command && e.kind != TToolBarEntry::TWIN && !names.contains(e.command))
                names << e.command;
    return names;
}

TEST_F(SettingsAppliedTest, GermanFromUserXmlGivesEveryCaptionAndHintOfTheMenuAndBarsItsGermanText)
{
    prepare([](TUser& user) { user.userInterfaceLanguage = QStringLiteral("DEUTSCH"); });
    std::unique_ptr<TForm1> form = create();
    // Until the one-second stage the texts are English.
    EXPECT_EQ(form->commands()->action("imgExitIconClick")->text(), "E&xit\tAlt+F4");
    form->tmrAnwendungsStartOnTimer();
    form->tmrAnwendungStartOneSecondTimer();

    for (const QString& name : surfaceCommands()) {
        const TCommandTexts* german = germanCommandTexts(name);
        ASSERT_TRUE(german) << name.toStdString();
        const QAction* action = form->commands()->action(name);
        EXPECT_TRUE(action->text() == german->caption || action->text().startsWith(german->caption + u'\t'))
            << name.toStdString() << ": " << action->text().toStdString();
        if (!german->hint.isEmpty()) {
            EXPECT_EQ(action->toolTip(), german->hint) << name.toStdString();
        }
    }
    EXPECT_EQ(form->commands()->action("cbtSaveButtonClick")->text(), "&Speichern\tStrg+S");
    TCommandSurface& surface = form->windowCommands()->surface();
    EXPECT_EQ(surface.toolBarItem("tbnBackup")->toolTip(), "Corvellum-Datenbank sichern [F9]");
    EXPECT_EQ(surface.toolBarItem("tbnOpenMainMenu")->toolTip(), "Klicken, um das Hauptmenü zu öffnen");
    // German shows the German twins of the text tools instead of the English buttons.
    for (const char* twin : {"tbnBoldGerman", "tbnItalicGerman", "tbnStrikeoutGerman"})
        EXPECT_FALSE(surface.toolBarItem(twin)->isHidden()) << twin;
    for (const char* english : {"tbnBoldEnglish", "tbnItalicEnglish", "tbnStrikeoutEnglish"})
        EXPECT_TRUE(surface.toolBarItem(english)->isHidden()) << english;

    // The texts go back to English by the same table.
    applyInterfaceLanguage(*form->commands(), TInterfaceLanguage::ENGLISH);
    EXPECT_EQ(form->commands()->action("imgExitIconClick")->text(), "E&xit\tAlt+F4");
    EXPECT_EQ(form->commands()->action("mnuBackupClick")->toolTip(), "Backup Corvellum database [F9]");
}

TEST_F(SettingsAppliedTest, LanguageIsAppliedOnceAlsoWhenTheMenuOpensFirst)
{
    prepare([](TUser& user) { user.userInterfaceLanguage = QStringLiteral("DEUTSCH"); });
    std::unique_ptr<TForm1> form = create();
    emit form->windowCommands()->surface().pmnMainMenu->aboutToShow();
    EXPECT_TRUE(form->languageApplied());
    EXPECT_EQ(form->commands()->action("imgExitIconClick")->text(), "&Beenden\tAlt+F4");
    // A second run changes nothing, even when the texts were changed meanwhile.
    applyInterfaceLanguage(*form->commands(), TInterfaceLanguage::ENGLISH);
    form->Internationalization();
    EXPECT_EQ(form->commands()->action("imgExitIconClick")->text(), "E&xit\tAlt+F4");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SettingsAppliedTest, FontSizesAndNameOfUserXmlReachEveryElementWithoutCountingAsEdit)
{
    prepare([](TUser& user) {
        user.userFontSizeTextFields = 10;
        user.userFontSizeDecriptions = 8;
        user.userFontSizeCategoryButtons = 6;
        user.userFontSizePageTabs = 4;
        user.userFontMain = QStringLiteral("DejaVu Sans");
        user.userColumn1.columnLastSelectedCategory = 5; // empty after the first start
    });
    std::unique_ptr<TForm1> form = start();
    TElementModel& elements = form->pages()->elements();
    TTextFieldControl* field = elements.findTextField(1, 1);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->font().pointSize(), 15);
    EXPECT_EQ(field->font().family(), "DejaVu Sans");
    EXPECT_EQ(elements.findTitleLine(1)->font().pointSize(), 13);
    EXPECT_EQ(form->categoryBar()->buttons[0]->font().pointSize(), 11);
    EXPECT_EQ(form->categoryBar()->buttons[0]->font().family(), "DejaVu Sans");
    EXPECT_EQ(form->pages()->AdvTabSet->font().pointSize(), 9);

    // A field with text keeps its fonts when the main font changes; an empty one takes it at once.
    field->setFocus();
    typeText(field, QStringLiteral("kept"));
    form->store()->SaveCategory();
    ASSERT_FALSE(form->store()->categoryChanged);
    TTextFieldControl* empty = elements.getTextFieldIfMissingCreate(1, 2);
    form->userData.userFontMain = QStringLiteral("Liberation Serif");
    form->ApplyOnlyFontName();
    EXPECT_EQ(field->font().family(), "DejaVu Sans");
    EXPECT_EQ(empty->font().family(), "Liberation Serif");
    EXPECT_EQ(elements.findTitleLine(1)->font().family(), "Liberation Serif");
    EXPECT_FALSE(form->store()->categoryChanged) << "applying fonts is no edit";
    EXPECT_FALSE(form->state()->applyingFonts());
}

TEST_F(SettingsAppliedTest, NarrowWindowLeavesLessUsedButtonsOutUntilTheNextStart)
{
    // Twice as wide as the screen, so that every button has room at the start.
    prepare([](TUser& user) { user.userZoomWindowHorizontal = 20000; });
    std::unique_ptr<TForm1> form = start();
    TCommandSurface& surface = form->windowCommands()->surface();
    TToolBarRow* big = surface.tbrBigToolBar;
    const QStringList first
        = {"tbnAboutCV", "tbnHelp", "tbnSelectAll", "tbnCopy", "tbnCut", "tbnLeftIndent", "tbnCenter"};
    const QStringList second
        = {"tbnBackup", "tbnPrintPreview", "tbnStrikeoutEnglish", "tbnInsertDate", "tbnBullets", "tbnPaste"};
    const auto shown
        = [&](const QString& name) { return big->itemShown(name) || surface.tbrSmallToolBar->itemShown(name); };
    for (const QString& name : first + second)
        EXPECT_TRUE(shown(name)) << name.toStdString();

    // A bar a little narrower than its buttons loses the first group only.
    const QWidget* find = big->item("tbnFind");
    const int buttonsRight = find->x() + find->width();
    for (int width = form->width(); width > 400; width -= 5) {
        form->resize(width, 700);
        form->computeZoom();
        if (elementRectExtra(form->windowLayout().metrics, u"tbrBigToolBar").width() < buttonsRight)
            break;
    }
    form->commands()->trigger("imgMenuZuClick");
    form->commands()->trigger("imgMenuAufClick");
    EXPECT_LE(find->x() + find->width(), big->width());
    for (const QString& name : first)
        EXPECT_FALSE(shown(name)) << name.toStdString();
    for (const QString& name : second)
        EXPECT_TRUE(shown(name)) << name.toStdString();

    // The smallest window loses the second group too; widening brings nothing back.
    form->resize(400, 345);
    form->commands()->trigger("imgMenuZuClick");
    form->commands()->trigger("imgMenuAufClick");
    for (const QString& name : second)
        EXPECT_FALSE(shown(name)) << name.toStdString();
    form->resize(1400, 1000);
    form->commands()->trigger("imgMenuZuClick");
    form->commands()->trigger("imgMenuAufClick");
    for (const QString& name : first + second)
        EXPECT_FALSE(shown(name)) << name.toStdString();
}

} // namespace
