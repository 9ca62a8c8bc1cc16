// The skin and the save indicator on the real window: the indicator follows the shown category's
// unsaved state and saves when clicked; the skin comes from the folder that User.xml names.
#include "MainWindowFixture.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"

#include "categories/CategoryStore.h"
#include "library/CvExports.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PageBackgrounds.h"
#include "pages/PagesAndTabs.h"
#include "shared/LoadSaveUser.h"
#include "shared/QWColorButton.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/PictureStrip.h"
#include "shell/PluginsController.h"
#include "shell/SaveIndicator.h"
#include "shell/StretchedPicture.h"
#include "shell/Skin.h"
#include "shell/WindowCommands.h"
#include "shell/WindowFrame.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

namespace {

// Ends in a slash, so a skin's name is appended directly, as in SHIPPED + "Vista".
const QString SHIPPED = QStringLiteral(CV_DIST_DIR "/Skins/");

// Creates the target folder with any missing parents, then copies only the plain files directly
// inside the source; subfolders are not copied. It returns false at the first failure. QFile::copy
// does not overwrite, so a target that already holds a file of the same name fails.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    return true;
}

// A picture's pixels in one format, however it is held.
QImage pixelsOf(const QPixmap& pixmap)
{
    // Converting both sides to RGB32 lets == compare the pixels alone, whatever format the picture
    // was loaded or drawn in.
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}
QImage filePixels(const QString& file)
{
    // A file that cannot be read gives a null image, and a null image never equals a real picture,
    // so a missing skin file fails the comparison instead of passing it.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Each test gets a started window in SetUp and leaves it in TearDown; indicator is the save button
// inside the window's save indicator.
struct SaveIndicatorOnWindow : MainWindowTest {
    std::unique_ptr<TForm1> form;
    TQWColorButton* indicator = nullptr;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        form = start();
        indicator = form->saveIndicator()->cbtSaveButton;
    }
    void TearDown() override
    {
        // Leaving comes before the base tear-down, in reverse order of the set-up.
        leave(*form);
        MainWindowTest::TearDown();
    }
    // Focuses text field 1 of page 1 before typing into it. An ASSERT here only returns from this
    // helper, so a missing field shows as a failure while the test goes on.
    void type(const QString& text)
    {
        TTextFieldControl* field = form->pages()->elements().findTextField(1, 1);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        typeText(field, text);
    }
    // Reads the enabled state of the action registered as "cbtSaveButtonClick", which the tool
    // bars and menus share.
    bool saveEnabled() const { return (*form->commands())["cbtSaveButtonClick"]->isEnabled(); }
    // The tool button's picture, as the action carries it.
    QImage saveIcon() const
    {
        // Takes the icon's first available size; an icon without sizes gives a null pixmap and so
        // never matches.
        const QIcon icon = (*form->commands())["cbtSaveButtonClick"]->icon();
        // Converts to the format of the resource picture, so that == with
        // QImage(":/pictures/ToolSave.png") compares pixels, not formats.
        return icon.pixmap(icon.availableSizes().value(0))
            .toImage()
            .convertToFormat(QImage(":/pictures/ToolSave.png").format());
    }
    bool hiddenSoon() const
    {
        // Polls while processing events for up to 30 seconds, because the hide comes later from a
        // timer; it returns false on timeout.
        return QTest::qWaitFor([this] { return indicator->isHidden(); }, 30000);
    }
};

TEST_F(SaveIndicatorOnWindow, TypingShowsSaveAndAClickSavesThenItHides)
{
    // Right after the start nothing is unsaved: the indicator is hidden and the save command is
    // disabled.
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_FALSE(saveEnabled());

    type(QStringLiteral("noted"));
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->caption(), "Save");
    EXPECT_TRUE(saveEnabled());
    // It lies on the category bar with the strip's save look.
    EXPECT_EQ(indicator->geometry(), elementRect(form->windowLayout().metrics, u"cbtSaveButton"));
    // The face is row 2 of the skin's category-button strip, scaled to the indicator's size.
    EXPECT_EQ(indicator->backBitmap(), stripRowPicture(form->skin()->categoryButtons(), 2, indicator->size()));

    // A real mouse click on the indicator, not a call to the command, so the click handling itself
    // is exercised.
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_FALSE(form->store()->categoryChanged);
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("noted"));
    // The click saves, then "Saving" shows and the command is disabled until the hide timer resets
    // the caption to "Save" and the icon to ToolSave.png.
    EXPECT_EQ(indicator->caption(), "Saving");
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(saveIcon(), QImage(":/pictures/ToolSaving.png"));
    EXPECT_TRUE(hiddenSoon());
    EXPECT_EQ(indicator->caption(), "Save");
    EXPECT_EQ(saveIcon(), QImage(":/pictures/ToolSave.png"));
}

TEST_F(SaveIndicatorOnWindow, TheStripsMaskColourIsLeftOutNotDrawnNorBlendedIntoTheEdge)
{
    // Reads the key colour from the first column of the last row of the strip's cells.
    const QColor key = form->skin()->categoryButtons().pixelColor(0, STRIP_CELLS * STRIP_CELL_HEIGHT - 1);
    ASSERT_GT(key.red() - key.green(), 100) << "the shipped strip's mask colour is magenta";
    type(QStringLiteral("noted"));
    ASSERT_TRUE(indicator->isVisible());
    // Grabs from the parent over the indicator's rectangle, so that whatever shows through the
    // left-out mask pixels is what gets tested.
    const QImage shown = indicator->parentWidget()->grab(indicator->geometry()).toImage();
    // A pixel of the mask colour, or of a blend of it with the face, has far more red and blue than green.
    int tinted = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Counts a pixel only when both red and blue exceed green by more than 60. For
            // example, pure magenta (255,0,255) counts, and so does a half blend with a grey face
            // of (128,128,128): (191,64,191), since 191 − 64 = 127.
            tinted += c.red() - c.green() > 60 && c.blue() - c.green() > 60 ? 1 : 0;
        }
    EXPECT_EQ(tinted, 0);
}

TEST_F(SaveIndicatorOnWindow, AChangeRightAfterASaveKeepsItShowingSave)
{
    type(QStringLiteral("one"));
    // The save is started through the command here; the caption must then be in its "Saving" state
    // before the second edit.
    ASSERT_TRUE(form->commands()->trigger("cbtSaveButtonClick"));
    ASSERT_EQ(indicator->caption(), "Saving");
    type(QStringLiteral("two"));
    EXPECT_EQ(indicator->caption(), "Save");
    // A new edit stops the hide timer, so the "Saving" state does not hide an indicator that has
    // unsaved text again.
    EXPECT_FALSE(form->saveIndicator()->tmrHideSavingImage->isActive());
    // Only that timer hides the indicator: with it stopped, nothing pending may hide it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(indicator->isVisible());
}

TEST_F(SaveIndicatorOnWindow, SwitchingCategorySavesAndHidesIt)
{
    type(QStringLiteral("before switching"));
    // Selecting category 2 saves category 1 first; that file holds the text, and the indicator
    // then hides by its timer.
    form->categoryBar()->CategorySelected(2);
    EXPECT_EQ(form->actualCategory(), 2);
    EXPECT_TRUE(bytesOf(path("01-01-Category.cvw")).contains("before switching"));
    EXPECT_TRUE(hiddenSoon());
    EXPECT_FALSE(saveEnabled());
}

TEST_F(SaveIndicatorOnWindow, AnUnexpectedFailureOfTheColumnWriterEnablesExitWithoutSaving)
{
    // The action behind leaving without saving; its enabled state is what this test watches.
    QAction* exitNoSave = (*form->commands())["ExitNoSaveClick"];
    type(QStringLiteral("saved")); // a save leaves nothing to lose: no exit without saving
    ASSERT_TRUE(form->commands()->trigger("cbtSaveButtonClick"));
    ASSERT_FALSE(exitNoSave->isEnabled());
    // Arms the crash point named "replace:written", so that the column writer fails unexpectedly
    // on its next write.
    platform::armCrashPoint(QStringLiteral("replace:written"));
    boxes.answerNext(platform::MessageAnswer::NO); // no second try
    // Index 0 is column 1: marking it changed makes saveColumnN(1) actually write.
    form->columns()->columnChanged[0] = true;
    form->columns()->saveColumnN(1);
    // The failure is recorded per column, at the same index as the changed flag.
    EXPECT_TRUE(form->columns()->columnSaveFailed[0]);
    EXPECT_TRUE(exitNoSave->isEnabled());
}

// Leaving normally cannot write such a file either: leaving without saving stays usable after the category
// was saved, until the file is written again.
TEST_F(SaveIndicatorOnWindow, ASettingsFileThatCannotBeWrittenKeepsExitWithoutSavingUsable)
{
    QAction* exitNoSave = (*form->commands())["ExitNoSaveClick"];
    // Each entry names a settings file and a call that sets its changed flag before saving;
    // without the flag set, the save call would have nothing to write.
    const std::pair<const char*, std::function<void()>> files[] = {
        {"User.xml",
            [&] {
                form->userDataChanged = true;
                form->saveUserData();
            }},
        {"Calendar.xml",
            [&] {
                form->appointmentsArea()->calendar->calendarChanged = true;
                form->appointmentsArea()->saveCalendar();
            }},
        {"ReminderConfig.xml",
            [&] {
                form->reminderConfigChanged = true;
                form->appointmentsArea()->saveReminderConfig();
            }},
        {"Plugins.xml",
            [&] {
                form->plugins()->pluginsChanged = true;
                form->plugins()->savePlugins();
            }},
    };
    for (const auto& [name, save] : files) {
        SCOPED_TRACE(name);
        const QString file = path(name);
        // Replacing the file by a folder of the same name makes every write to that path fail.
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkdir(file));
        boxes.answerNext(platform::MessageAnswer::NO); // no second try where it is asked
        save();
        // Saving the category afterwards does not disable leaving without saving, because a
        // settings file is still unwritten.
        type(QStringLiteral("saved"));
        ASSERT_TRUE(form->commands()->trigger("cbtSaveButtonClick"));
        EXPECT_TRUE(exitNoSave->isEnabled());

        // With the folder gone, the same save writes the file, and only then is the action
        // disabled again.
        ASSERT_TRUE(QDir().rmdir(file));
        save();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(exitNoSave->isEnabled()) << "written again, and the category saved";
    }
}

// No members of its own: each test starts and leaves its windows itself, since some tests need a
// changed User.xml before the start.
struct SkinFromUserXml : MainWindowTest { };

TEST_F(SkinFromUserXml, TheSkinThatUserXmlNamesIsDrawnAndAMissingOneFallsBackToAShippedSkin)
{
    // The skin is copied into the test folder so that User.xml can name it by a path inside that
    // folder.
    ASSERT_TRUE(copyFolder(SHIPPED + "Vista", path("Skins/Vista")));
    {
        // The first start writes User.xml; the skin named there counts from the next start.
        std::unique_ptr<TForm1> form = start();
        leave(*form);
    }
    // loadUser gets the folder with a trailing slash, and the file path separately.
    TUser user = loadUser(path("User.xml"), dir.path() + u'/');
    user.userSkinFolder = path("Skins/Vista");
    ASSERT_EQ(saveUser(user, path("User.xml"), true), RESULT_LOADSAVEOKAY);
    {
        std::unique_ptr<TForm1> form = start();
        // folder() ends in a slash, while userSkinFolder in User.xml is stored without one.
        EXPECT_EQ(form->skin()->folder(), path("Skins/Vista/"));
        const QImage strip(SHIPPED + "Vista/Buttons.Bmp");
        TCategoryButton* first = form->categoryBar()->button(1);
        // The expected pictures come from cutting the shipped strip by the same helper at the
        // first button's size; the list holds 10, and the fourth is compared.
        const QList<QPixmap> expected = zoomedButtonPictures(strip, first->size());
        ASSERT_EQ(form->categoryBar()->imageListCategoryButtons.size(), 10);
        EXPECT_EQ(form->categoryBar()->imageListCategoryButtons[3].toImage(), expected[3].toImage());
        // The pages, the tabs' pictures and the column arrows come from the same set.
        const QLabel* background = form->pageBackgrounds()->backgroundOf(1);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(pixelsOf(background->pixmap()), filePixels(SHIPPED + "Vista/Background.bmp"));
        EXPECT_EQ(pixelsOf(form->categoryBar()->imgArrowDown->pixmap()), filePixels(SHIPPED + "Vista/ArrowDown.Bmp"));
        EXPECT_EQ(pixelsOf(form->windowCommands()->imgMenuStayOnTop->pixmap()),
            filePixels(SHIPPED + "Vista/MenuTop.JPG"));
        leave(*form);
    }

    // Now User.xml names a folder that does not exist.
    user = loadUser(path("User.xml"), dir.path() + u'/');
    user.userSkinFolder = path("Skins/Gone");
    ASSERT_EQ(saveUser(user, path("User.xml"), true), RESULT_LOADSAVEOKAY);
    std::unique_ptr<TForm1> form = start();
    // The start falls back to Vista, the only skin in the test folder, and stores that choice in
    // userData.
    EXPECT_EQ(form->skin()->folder(), path("Skins/Vista/"));
    EXPECT_EQ(form->userData.userSkinFolder, path("Skins/Vista"));
    leave(*form);
    // After leaving, User.xml carries the fallback instead of the missing folder.
    EXPECT_EQ(loadUser(path("User.xml"), dir.path() + u'/').userSkinFolder, path("Skins/Vista"));
}

TEST_F(SkinFromUserXml, APageCreatedLaterGetsTheBackgroundPicture)
{
    std::unique_ptr<TForm1> form = start();
    // Page 50 must not exist after the start, so that showing it creates it later.
    ASSERT_LT(form->pages()->elements().numberOfCreatedPages, 50);
    // showNotebookPage takes index 49, and backgroundOf numbers that same page 50, counting from
    // 1.
    form->pages()->showNotebookPage(49);
    const QLabel* first = form->pageBackgrounds()->backgroundOf(1);
    const QLabel* last = form->pageBackgrounds()->backgroundOf(50);
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(last->pixmap().isNull());
    // A page created late gets the same background as page 1, not an empty one.
    EXPECT_EQ(last->pixmap().toImage(), first->pixmap().toImage());
    leave(*form);
}

TEST_F(SkinFromUserXml, ASkinChosenInTheConfigurationIsLoadedAtOnce)
{
    // The start finds 2012 first among the shipped skins.
    ASSERT_TRUE(copyFolder(SHIPPED + "2012", path("Skins/2012")));
    ASSERT_TRUE(copyFolder(SHIPPED + "Vista", path("Skins/Vista")));
    std::unique_ptr<TForm1> form = start();
    std::vector<int> pages;
    // Replaces the configuration call: it records the page it was opened on, rewrites the User.xml
    // it is given to name the Vista skin, and reports CONFIG_USERLAYOUTCHANGED so that the window
    // reloads.
    form->libraryCalls.configIt = [&](const QString& folder, uint8_t page, uint64_t) {
        pages.push_back(page);
        TUser user = loadUser(folder + "User.xml", folder);
        user.userSkinFolder = folder + "Skins/Vista";
        EXPECT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);
        return uint8_t(CONFIG_USERLAYOUTCHANGED);
    };
    // The frame shows the skin and follows the switch without a restart.
    const auto frameShows = [&form](const char* name, const QString& file) {
        // Compared where the picture is not cut away (its key colour outside the rounded corners).
        const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32);
        const QImage shown
            = form->frame()->picture(QLatin1String(name))->picture().toImage().convertToFormat(QImage::Format_ARGB32);
        // A different size means the frame was not built from that file.
        if (shown.size() != expected.size())
            return false;
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += qAlpha(shown.pixel(x, y)) != 0 && shown.pixel(x, y) != expected.pixel(x, y);
        return differing == 0;
    };
    const char* const frameFiles[][2] = {{"imgTop", "Top.JPG"}, {"imgDown", "Down.JPG"}, {"imgLeft", "Left.JPG"},
        {"imgRight", "Right.JPG"}, {"imgTopLeft", "TopLeft.JPG"}, {"imgTopRight", "TopRight.JPG"},
        {"imgDownLeft", "DownLeft.JPG"}, {"imgDownRight", "DownRight.JPG"}, {"imgMinimizeIcon", "Minimize.JPG"},
        {"imgMaximizeIcon", "Maximize.JPG"}, {"imgExitIcon", "X.JPG"}, {"imgMenu", "Menu.JPG"}};
    for (const auto& [name, file] : frameFiles)
        EXPECT_TRUE(frameShows(name, SHIPPED + "2012/" + file)) << name;
    // Five pixels below the middle of the top edge, inside the top frame picture.
    const QPoint topMiddle(form->width() / 2, 5);
    const QRgb topBefore = form->grab().toImage().pixel(topMiddle);

    ASSERT_TRUE(form->commands()->trigger("mnuSkinClick"));
    // The skin command opens the configuration exactly once, on the skins page.
    EXPECT_EQ(pages, std::vector<int>{CONFIGPAGE_SKINS});
    EXPECT_EQ(form->skin()->folder(), path("Skins/Vista/"));
    EXPECT_EQ(form->skin()->categoryButtons(), QImage(SHIPPED + "Vista/Buttons.Bmp"));
    for (const auto& [name, file] : frameFiles)
        EXPECT_TRUE(frameShows(name, SHIPPED + "Vista/" + file)) << name;
    // What the window draws there changes with it.
    EXPECT_NE(form->grab().toImage().pixel(topMiddle), topBefore);
    leave(*form);
}

TEST_F(SkinFromUserXml, TheWindowDrawsTheSkinPicturesExactlyAsTheirFilesStretched)
{
    ASSERT_TRUE(copyFolder(SHIPPED + "2012", path("Skins/2012")));
    std::unique_ptr<TForm1> form = start();
    // Each control drawn beside a stand-in of its size that holds the file's picture as decoded.
    const auto drawnAsFile = [](QWidget* shown, QWidget* standIn) {
        // The reference widget is resized to the shown one's size first, so both grabs have the
        // same size.
        standIn->resize(shown->size());
        const QImage expected = standIn->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A null grab fails even when the reference grab is null too.
        return !drawn.isNull() && drawn == expected;
    };
    const auto stretched = [](const QString& file) {
        // Made without a parent; the returned unique_ptr owns it and deletes it after the
        // comparison.
        auto* label = new TStretchedPicture;
        label->setPixmap(QPixmap::fromImage(QImage(file)));
        return std::unique_ptr<QLabel>(label);
    };
    auto* right = form->findChild<QLabel*>(QStringLiteral("imgRight"));
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(drawnAsFile(right, stretched(SHIPPED + "2012/Right.JPG").get()));
    EXPECT_TRUE(
        drawnAsFile(form->pageBackgrounds()->backgroundOf(1), stretched(SHIPPED + "2012/Background.bmp").get()));
    // The shipped corners carry no key colour: they too are drawn as their files, and the window's
    // outline rounds them.
    for (const auto& [name, file] : {std::pair{"imgTop", "Top.JPG"}, {"imgLeft", "Left.JPG"}, {"imgDown", "Down.JPG"},
             {"imgTopLeft", "TopLeft.JPG"}, {"imgTopRight", "TopRight.JPG"}, {"imgDownLeft", "DownLeft.JPG"},
             {"imgDownRight", "DownRight.JPG"}}) {
        // A frame picture without a parent, on the stack, holding the file as decoded.
        TFramePicture standIn(QLatin1String(name), nullptr);
        standIn.setPicture(QPixmap::fromImage(QImage(SHIPPED + "2012/" + QLatin1String(file))));
        EXPECT_TRUE(drawnAsFile(form->frame()->picture(QLatin1String(name)), &standIn)) << name;
    }
    leave(*form);
}

// A skin of the user's own whose corner is rounded by the key colour, blurred by JPEG: the key and its
// violet fringe are cut away, the rest stays the file's.
TEST_F(SkinFromUserXml, AKeyColouredCornerIsCutWithItsFringe)
{
    ASSERT_TRUE(copyFolder(SHIPPED + "2012", path("Skins/2012")));
    // 100×100, all magenta; the rounded rectangle is 120×120, so it runs past the right and bottom
    // edges and only the top-left corner is rounded, with radius 18.
    QImage keyed(100, 100, QImage::Format_RGB32);
    keyed.fill(QColor(255, 0, 255));
    {
        QPainter painter(&keyed);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, 120, 120), 18, 18);
        QLinearGradient shade(0, 0, 0, 100);
        shade.setColorAt(0, QColor(38, 62, 104));
        shade.setColorAt(1, QColor(96, 132, 186));
        painter.fillPath(shape, shade);
        // A lighter outline, shifted by one pixel, gives an edge next to the key colour that JPEG
        // blurs into a violet fringe.
        painter.setPen(QColor(125, 171, 242));
        painter.drawPath(shape.translated(1, 1));
    }
    const QString file = path("Skins/2012/TopLeft.JPG");
    QFile::remove(file);
    ASSERT_TRUE(keyed.save(file, "JPG"));
    std::unique_ptr<TForm1> form = start();
    const QImage shown = form->frame()
                             ->picture(QStringLiteral("imgTopLeft"))
                             ->picture()
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QImage decoded = QImage(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), decoded.size());
    // Pixel (0,0) lies in the magenta outside the rounding and must be fully transparent.
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    QStringList violet;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            // Violet means red and blue both exceed green by more than 20; each visible one is
            // listed with its position and hex colour for the failure message.
            if (qAlpha(pixel) != 0 && qRed(pixel) > qGreen(pixel) + 20 && qBlue(pixel) > qGreen(pixel) + 20)
                violet << QStringLiteral("%1,%2 #%3").arg(x).arg(y).arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    EXPECT_TRUE(violet.isEmpty()) << violet.join(u' ').toStdString();
    // The middle of the picture, far from the corner, keeps the file's decoded colour.
    EXPECT_EQ(shown.pixel(50, 50), decoded.pixel(50, 50));
    leave(*form);
}

TEST_F(SkinFromUserXml, TheAppointmentPanelTakesItsPicturesWhenFirstShownAndFromTheSkinOfThatMoment)
{
    ASSERT_TRUE(copyFolder(SHIPPED + "2012", path("Skins/2012")));
    ASSERT_TRUE(copyFolder(SHIPPED + "Vista", path("Skins/Vista")));
    std::unique_ptr<TForm1> form = start();
    TAppointmentGrid* grid = form->appointmentsArea()->grid;
    // The reminder panel starts hidden.
    ASSERT_TRUE(grid->pnlReminder->isHidden());
    const auto shows
        = [](const QLabel* label, const QString& file) { return pixelsOf(label->pixmap()) == filePixels(file); };
    // Hidden, the panel holds only its one-pixel stand-ins and no button picture; the rest of the window has
    // the skin's pictures.
    EXPECT_EQ(grid->imgBackgroundReminder->pixmap().size(), QSize(1, 1));
    const std::pair<QLabel*, QString> buttons[]
        = {{grid->JvImageNewDate, ":/pictures/NewDate.png"}, {grid->JvImageDeleteDate, ":/pictures/DeleteDate.png"},
            {grid->JvImageDeleteDateDeactive, ":/pictures/DeleteDateOff.png"},
            {grid->JvImageOpenCalendar, ":/pictures/OpenCalendar.png"},
            {grid->JvImageOpenCalendarDown, ":/pictures/OpenCalendarDown.png"},
            {grid->JvImageCloseReminder, ":/pictures/CloseReminder.png"}};
    for (const auto& [label, file] : buttons)
        EXPECT_TRUE(label->pixmap().isNull()) << file.toStdString();
    EXPECT_TRUE(shows(form->findChild<QLabel*>(QStringLiteral("imgRight")), SHIPPED + "2012/Right.JPG"));

    // F8 shows the reminder panel; this first show is when its pictures are loaded.
    sendKey(form.get(), Qt::Key_F8);
    ASSERT_TRUE(grid->reminderVisible());
    for (const auto& [label, file] : buttons)
        EXPECT_TRUE(shows(label, file)) << file.toStdString();
    EXPECT_TRUE(shows(grid->imgBackgroundReminder, SHIPPED + "2012/BackgroundReminder.bmp"));
    EXPECT_TRUE(shows(grid->imgBackgroundReminderHeader, SHIPPED + "2012/BackgroundReminderHeader.bmp"));
    // Drawn scaled over the panel exactly as the picture decoded from its file.
    QLabel standIn;
    standIn.setScaledContents(true);
    standIn.setPixmap(QPixmap::fromImage(QImage(SHIPPED + "2012/BackgroundReminder.bmp")));
    standIn.resize(grid->imgBackgroundReminder->size());
    EXPECT_EQ(grid->imgBackgroundReminder->grab().toImage().convertToFormat(QImage::Format_RGB32),
        standIn.grab().toImage().convertToFormat(QImage::Format_RGB32));

    // A skin chosen while the panel is shown reaches it at once.
    form->libraryCalls.configIt = [](const QString& folder, uint8_t, uint64_t) {
        TUser user = loadUser(folder + "User.xml", folder);
        user.userSkinFolder = folder + "Skins/Vista";
        EXPECT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);
        return uint8_t(CONFIG_USERLAYOUTCHANGED);
    };
    ASSERT_TRUE(form->commands()->trigger("mnuSkinClick"));
    // The panel, already shown, reloads its background pictures from the new skin at once.
    EXPECT_TRUE(shows(grid->imgBackgroundReminder, SHIPPED + "Vista/BackgroundReminder.bmp"));
    EXPECT_TRUE(shows(grid->imgBackgroundReminderHeader, SHIPPED + "Vista/BackgroundReminderHeader.bmp"));
    leave(*form);
}

TEST_F(SkinFromUserXml, ButtonPicturesFollowTheButtonsSizeAfterAResize)
{
    std::unique_ptr<TForm1> form = start();
    TCategoryButton* first = form->categoryBar()->button(1);
    const QSize before = first->size();
    // At the start the pictures already have the first button's size.
    ASSERT_EQ(form->categoryBar()->imageListCategoryButtons.value(0).size(), before);
    form->resize(form->width() + 300, form->height() + 200);
    // Only after relayout must the button's size differ, and the pictures must follow it.
    form->relayout();
    ASSERT_NE(first->size(), before);
    EXPECT_EQ(form->categoryBar()->imageListCategoryButtons.value(0).size(), first->size());
    leave(*form);
}

} // namespace
