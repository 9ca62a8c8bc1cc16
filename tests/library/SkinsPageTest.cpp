// The configuration dialog's Skins page: the list of skin folders, choosing one (its path, the change
// code and the renamed outdated files), the preview, "Other folder" and the skins page on the web.
#include "common/TestMouse.h"
#include "library/ConfigSRC.h"
#include "library/CvExports.h"
#include "platform/FileChoosers.h"
#include "platform/MessageBoxes.h"
#include "platform/RichEdit.h"
#include "platform/ShellLauncher.h"
#include "shared/MakerAddresses.h"
#include "shared/QWColorButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Folder of the skins that come with the program; copyShippedSkins copies the files of its 2012
// and Vista folders into the test's data folder.
const QString SHIPPED = QStringLiteral(CV_DIST_DIR "/Skins/");

// Creates an empty file or truncates an existing one. A failed ASSERT here only leaves this
// helper, so the calling test goes on.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

struct SkinsPageTest : ::testing::Test {
    QTemporaryDir temp;
    QString data;
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedFileChooser chooser;

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The trailing slash lets every path below be built by plain concatenation.
        data = temp.path() + u'/';
        // Old.v1 and x.zip are made so the first test can show they stay out of the list, while
        // the plain file README is listed.
        for (const char* skin : {"beta", "Alpha", "Old.v1"})
            ASSERT_TRUE(QDir().mkpath(data + "Skins/" + skin));
        touch(data + "Skins/README");
        touch(data + "Skins/x.zip");
        storeSkinFolder(data + "Skins/beta");
    }
    // Rewrites User.xml from the defaults with only the skin folder set, and stops the test if
    // saving does not report RESULT_LOADSAVEOKAY.
    void storeSkinFolder(const QString& folder)
    {
        TUser user = defaultUser(data);
        user.userSkinFolder = folder;
        ASSERT_EQ(saveUser(user, data + "User.xml", true), RESULT_LOADSAVEOKAY);
    }
    // Builds the dialog on the skins page and clears the boxes afterwards, so each test's box
    // checks see only what its own actions show. Assigning a new result to a test's form destroys
    // the previous dialog.
    std::unique_ptr<TConfigForm> open()
    {
        auto form = std::make_unique<TConfigForm>(data, CONFIGPAGE_SKINS, 4711);
        form->prepare();
        boxes.clear();
        return form;
    }
    QStringList listed(const TConfigForm& form) const
    {
        QStringList names;
        for (int k = 0; k < form.lbxSkinNames->count(); ++k)
            names << form.lbxSkinNames->item(k)->text();
        return names;
    }
    // Empty string when nothing is selected, otherwise the text of the first selected item.
    QString selected(const TConfigForm& form) const
    {
        const QList<QListWidgetItem*> items = form.lbxSkinNames->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    void chooseInList(TConfigForm& form, const QString& name)
    {
        // value(0) yields nullptr when no item has exactly this text, which the next line turns
        // into a failure naming the item.
        QListWidgetItem* item = form.lbxSkinNames->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        form.lbxSkinNames->setCurrentItem(item);
        // setCurrentItem alone emits no itemClicked, so the signal is emitted by hand to run the
        // page's click handling as a mouse click would.
        emit form.lbxSkinNames->itemClicked(item);
    }
    void copyShippedSkins()
    {
        for (const char* skin : {"2012", "Vista"}) {
            ASSERT_TRUE(QDir().mkpath(data + "Skins/" + skin));
            // Only files are copied, not subfolders. QFile::copy fails on an existing target, so
            // this runs at most once per test.
            for (const QString& file : QDir(SHIPPED + skin).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(SHIPPED + skin + u'/' + file, data + "Skins/" + skin + u'/' + file));
        }
    }
    // Reads User.xml back from disk, so it shows what the dialog saved, not its in-memory
    // userData.
    QString storedSkinFolder() const { return loadUser(data + "User.xml", data).userSkinFolder; }
    bool exists(const QString& name) const { return QFile::exists(data + name); }
};

TEST_F(SkinsPageTest, ListsTheSkinFoldersAndSelectsTheStoredOne)
{
    auto form = open();
    EXPECT_EQ(form->shownPageName(), "Skins");
    // The order Alpha, beta, README is alphabetical only when case is ignored; a case-sensitive
    // sort would put README before beta.
    EXPECT_EQ(listed(*form), QStringList({"Alpha", "beta", "README"}));
    EXPECT_EQ(selected(*form), "beta");
    EXPECT_TRUE(form->lblSkinFolderPath->text().endsWith("Skins/"));

    // With the Skins folder gone the list is empty and no message box is shown.
    QDir(data + "Skins").removeRecursively();
    form = open();
    EXPECT_TRUE(listed(*form).isEmpty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SkinsPageTest, ChoosingASkinStoresItsPathAndRenamesItsOutdatedFiles)
{
    // -outdated-Button.bmp.txt already exists, so Button.bmp's new name is taken and Button.bmp
    // must stay in place.
    for (const char* file : {"Menue.jpg", "Saving.jpg", "Button.bmp", "-outdated-Button.bmp.txt"})
        touch(data + "Skins/beta/" + file);
    auto form = open();
    // The stored folder carries a slash at the end: the first click on it counts as a choice.
    chooseInList(*form, "beta");
    EXPECT_TRUE(form->userLayoutChanged);
    EXPECT_TRUE(exists("Skins/beta/-outdated-Menue.jpg.txt"));
    EXPECT_TRUE(exists("Skins/beta/-outdated-Saving.jpg.txt"));
    EXPECT_FALSE(exists("Skins/beta/Menue.jpg"));
    EXPECT_TRUE(exists("Skins/beta/Button.bmp")); // its new name is taken: left alone
    // The flag is reset to show that a second click on the already chosen folder is no change.
    form->userLayoutChanged = false;
    chooseInList(*form, "beta");
    EXPECT_FALSE(form->userLayoutChanged);

    chooseInList(*form, "Alpha");
    click(form->cbtOK);
    EXPECT_EQ(form->resultCode(), CONFIG_USERLAYOUTCHANGED);
    // The saved path has no trailing slash.
    EXPECT_EQ(storedSkinFolder(), data + "Skins/Alpha");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SkinsPageTest, RenamesStayAfterCancelButTheChoiceDoesNot)
{
    touch(data + "Skins/Alpha/Menue.jpg");
    auto form = open();
    chooseInList(*form, "Alpha");
    // The renames were made on disk at the click; Cancel keeps them but does not save the choice
    // of Alpha.
    click(form->cbtCancel);
    EXPECT_EQ(form->resultCode(), CONFIG_NOCHANGE);
    EXPECT_TRUE(exists("Skins/Alpha/-outdated-Menue.jpg.txt"));
    EXPECT_EQ(storedSkinFolder(), data + "Skins/beta");
}

TEST_F(SkinsPageTest, PreviewShowsThePicturesAndTheReleaseNotesWhereTheSkinHasThem)
{
    copyShippedSkins();
    auto form = open();
    chooseInList(*form, "2012");
    EXPECT_FALSE(form->imgSkinRight->pixmap().isNull());
    EXPECT_FALSE(form->imgSkinTopRight->pixmap().isNull());
    EXPECT_FALSE(form->ImgSkinSkinBackground->pixmap().isNull());
    EXPECT_FALSE(form->richReleaseNotes->isHidden());
    EXPECT_EQ(form->richReleaseNotes->textCursor().position(), 0);
    EXPECT_FALSE(form->richReleaseNotes->toPlainText().isEmpty());

    chooseInList(*form, "Vista");
    EXPECT_TRUE(form->richReleaseNotes->isHidden());

    // The first picture that cannot be read ends the preview.
    QFile::remove(data + "Skins/2012/TopRight.JPG");
    chooseInList(*form, "2012");
    EXPECT_FALSE(form->imgSkinRight->pixmap().isNull());
    EXPECT_TRUE(form->imgSkinTopRight->pixmap().isNull());
    EXPECT_TRUE(form->ImgSkinSkinBackground->pixmap().isNull());
    EXPECT_TRUE(form->richReleaseNotes->isHidden());
}

TEST_F(SkinsPageTest, OpenedOnAnotherPageTheStoredSkinsPreviewShowsWithItsPage)
{
    copyShippedSkins();
    storeSkinFolder(data + "Skins/2012");
    // Built directly, not with open(), so the dialog starts on the Info page instead of the skins
    // page.
    TConfigForm form(data, CONFIGPAGE_INFO, 4711);
    form.prepare();
    ASSERT_EQ(form.shownPageName(), "Info");
    // The skins page is reached through its page button, so the preview must be filled when the
    // page is shown.
    click(form.pageButtons[CONFIGPAGE_SKINS]);
    EXPECT_EQ(form.shownPageName(), "Skins");
    EXPECT_FALSE(form.imgSkinRight->pixmap().isNull());
    EXPECT_FALSE(form.ImgSkinSkinBackground->pixmap().isNull());
    EXPECT_FALSE(form.richReleaseNotes->isHidden());
}

TEST_F(SkinsPageTest, OtherFolderStoresTheChosenFolderAndWarnsForTheSkinsFolderItself)
{
    QDir().mkpath(data + "elsewhere");
    const QString error = "No skin folder! Please select a sub folder of ../Corvellum/Skins/ with a double click and "
                          "select OK!";
    // stored is the expected userData.userSkinFolder after the chooser returns; a chosen folder
    // gains a trailing slash, and a cancel keeps the loaded folder with its slash.
    struct Case {
        const char* what;
        QString answer; // empty: cancelled
        QString stored;
        bool warned;
    } cases[] = {
        {"another folder", data + "elsewhere", data + "elsewhere/", false},
        {"the skins folder", data + "Skins", data + "Skins/", true},
        {"the data folder", data, data, true},
        {"cancelled", QString(), data + "Skins/beta/", false},
    };
    for (const Case& c : cases) {
        // Each case starts again from beta in User.xml and a fresh dialog.
        storeSkinFolder(data + "Skins/beta");
        auto form = open();
        if (!c.answer.isEmpty())
            chooser.answerNext(c.answer);
        click(form->cbtSelectSkin);
        EXPECT_EQ(chooser.requests().back().title, "Please select Skin Folder!") << c.what;
        EXPECT_FALSE(chooser.requests().back().allowNewFolder) << c.what;
        EXPECT_EQ(form->userData.userSkinFolder, c.stored) << c.what;
        EXPECT_EQ(boxes.texts(), c.warned ? QStringList{error} : QStringList{}) << c.what;
        // Every case, including the warned and the cancelled one, ends with
        // CONFIG_USERLAYOUTCHANGED on OK.
        click(form->cbtOK);
        EXPECT_EQ(form->resultCode(), CONFIG_USERLAYOUTCHANGED) << c.what;
    }
}

TEST_F(SkinsPageTest, DoubleClickOrEnterActsAsOkAndLoadNewSkinsOpensTheSkinsPage)
{
    // Records each opened URL; starting programs and showing files report failure.
    struct Recorder : platform::ShellLauncher {
        QStringList urls;
        bool openUrl(const QUrl& url) override
        {
            urls << url.toString();
            return true;
        }
        bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
        bool showInFileManager(const QUrl&, bool) override { return false; }
    } recorder;
    platform::setShellLauncher(&recorder);
    auto form = open();
    click(form->cbtNewSkinsOnline);
    // Reset right after the click, before recorder leaves scope.
    platform::setShellLauncher(nullptr);
    EXPECT_EQ(recorder.urls, QStringList{QString::fromUtf16(CORVELLUM_SKINS_PAGE)});

    chooseInList(*form, "Alpha");
    emit form->lbxSkinNames->itemDoubleClicked(form->lbxSkinNames->currentItem());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(storedSkinFolder(), data + "Skins/Alpha");

    // Enter in the list does the same.
    form = open();
    // README is a plain file, yet once chosen it is stored as the skin folder like any listed
    // name.
    chooseInList(*form, "README");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->lbxSkinNames, &enter);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(storedSkinFolder(), data + "Skins/README");
}

} // namespace
