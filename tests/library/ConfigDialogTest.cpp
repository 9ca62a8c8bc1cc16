/*
 * Drives the configuration dialog TConfigForm through its own widgets against real XML files kept
 * in a temporary folder. Before each test the fixture writes the five files. It opens a form whose
 * backup and restore hooks are replaced by a counter and a settable answer, and compares byte
 * snapshots of the files taken before and after the dialog closes. Message boxes, hot-key
 * registration and the folder chooser are scripted or recording fakes held as fixture members,
 * which tests read after acting. The helpers send keys, activate list entries and click radio
 * items the way a user would, so the dialog's own handlers run.
 */
#include "common/TestFiles.h"
#include "common/TestMouse.h"
#include "library/ConfigSRC.h"
#include "library/CvExports.h"
#include "library/DialogEntries.h"
#include "library/PictureButton.h"
#include "library/RadioGroup.h"
#include "library/ShowAboutSRC.h"
#include "platform/FileChoosers.h"
#include "platform/FileFaults.h"
#include "platform/HotKeys.h"
#include "platform/MessageBoxes.h"
#include "platform/ShellLauncher.h"
#include "shared/QWColorButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Only these five files are compared by snapshot and changedFiles, so a write to any other file is
// never reported.
const QStringList kFiles = {"User.xml", "Backup.xml", "Plugins.xml", "Calendar.xml", "ReminderConfig.xml"};

void key(QWidget* widget, int code)
{
    // Only a press is sent, without a release and without modifiers; sendEvent delivers it
    // synchronously, so the dialog's handlers have run when key returns.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

void pick(QComboBox* list, int index)
{
    // setCurrentIndex alone does not emit activated, the user-interaction signal; the index is set
    // first so the handler sees the new entry, and then activated is emitted by hand.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void choose(TRadioGroup* group, int index)
{
    // Clicking the button, rather than setting the group's index, makes the group react exactly as
    // to a user's click.
    group->item(index)->click();
}

class ConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // data keeps a trailing slash so file names can be appended directly, as in data +
        // "User.xml".
        ASSERT_TRUE(temp.isValid());
        data = temp.path() + "/";
        writeFiles();
    }
    // Clears injected faults so a read fault from one test cannot reach the next.
    void TearDown() override { platform::clearFileFaults(); }

    // With no arguments, writes a default set; a user without a skin folder gets the default
    // user's one. An ASSERT failing here ends only this helper, not the calling test.
    void writeFiles(TUser user = {}, TReminderConfig reminder = defaultReminderConfig(), TCalendarConfig calendar = {})
    {
        if (user.userSkinFolder.isEmpty())
            user.userSkinFolder = defaultUser(data).userSkinFolder;
        ASSERT_EQ(saveUser(user, data + "User.xml", true), RESULT_LOADSAVEOKAY);
        ASSERT_EQ(saveBackupInfoFile(defaultBackupInfo(data), data + "Backup.xml", true), 0);
        // The plugin list is cleared before saving, so Plugins.xml always holds the same contents.
        TPluginList plugins;
        clearPluginList(plugins);
        ASSERT_EQ(savePluginList(plugins, data + "Plugins.xml", true), 0);
        ASSERT_EQ(saveCalendarConfig(calendar, data + "Calendar.xml", true), 0);
        ASSERT_EQ(saveReminderConfigFile(reminder, data + "ReminderConfig.xml", true), RESULT_LOADSAVEOKAY);
    }
    QByteArray read(const QString& name) const { return bytesOrMissing(data + name); }
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString& name : kFiles)
            files.insert(name, read(name));
        return files;
    }
    // A name counts as changed when its bytes differ from the snapshot; value() yields an empty
    // array for a name the snapshot lacks.
    QStringList changedFiles(const QMap<QString, QByteArray>& before) const
    {
        QStringList changed;
        for (const QString& name : kFiles)
            if (read(name) != before.value(name))
                changed << name;
        return changed;
    }
    // Each call builds a fresh form; 4711 is the window handle that the hot-key test expects in
    // the recorded registration calls.
    std::unique_ptr<TConfigForm> open(uint8_t startPage = CONFIGPAGE_INFO)
    {
        auto form = std::make_unique<TConfigForm>(data, startPage, 4711);
        // Replaces the real backup, so no backup runs; each call only counts up backups.
        form->runBackup = [this](const QString&, const QString&, bool, uint64_t) { ++backups; };
        // restoreAnswer is read through this at call time, so a test can change it after the form
        // is open.
        form->runRestore = [this](const QString&, const QString&, bool, uint64_t) { return restoreAnswer; };
        // The hooks are in place before prepare() runs.
        form->prepare();
        return form;
    }

    QTemporaryDir temp;
    QString data;
    // These fakes record what the dialog asks of the platform; tests script answers or read the
    // record from them.
    platform::ScriptedMessageBoxes boxes;
    platform::RecordingHotKeys hotKeys;
    platform::ScriptedFileChooser chooser;
    int backups = 0;
    // What the replaced restore hook reports; false means no restore took place.
    bool restoreAnswer = false;
};

// Changes something on every page the dialog offers.
void changeEverything(TConfigForm& form)
{
    // Touches a control on each page, so a cancel that leaked any change would alter at least one
    // file.
    choose(form.rgpTrayOrBar, 1);
    form.cbxStayOnTop->click();
    pick(form.cmbHotkey, 20);
    pick(form.cmbFontSizeFields, 5);
    pick(form.cmbFontSizeCalendar, 3);
    choose(form.rpgWordWrap, 0);
    choose(form.rgpDrawReminderGrid, 1);
    pick(form.cmbStartOfWeek, 3);
}

TEST_F(ConfigDialogTest, CancelInEveryFormWritesNothing)
{
    // Five ways to leave without OK; each one must give Rejected and CONFIG_NOCHANGE. The F12 case
    // sends the key to a list rather than to the form itself.
    const std::pair<const char*, std::function<void(TConfigForm&)>> cancels[] = {
        {"Cancel button", [](TConfigForm& f) { click(f.cbtCancel); }},
        {"close picture", [](TConfigForm& f) { click(f.imgExit); }},
        {"Esc", [](TConfigForm& f) { key(&f, Qt::Key_Escape); }},
        {"F12 on a control", [](TConfigForm& f) { key(f.cmbFontSizeFields, Qt::Key_F12); }},
        {"window closed",
            [](TConfigForm& f) {
                // Shown first, so close() goes through a visible window's close path.
                f.show();
                f.close();
            }},
    };
    for (const auto& [what, cancel] : cancels) {
        SCOPED_TRACE(what);
        // The snapshot is taken before open(), so writes made while the form opens would also fail
        // the test.
        const auto before = snapshot();
        auto form = open();
        changeEverything(*form);
        cancel(*form);
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_EQ(form->resultCode(), CONFIG_NOCHANGE);
        // The streamed list is only built when the expectation fails.
        EXPECT_TRUE(changedFiles(before).isEmpty()) << changedFiles(before).join(",").toStdString();
    }
}

// Non-default values for several user fields check that a plain OK writes each of them back
// unchanged.
TEST_F(ConfigDialogTest, OkWithoutChangesRewritesUserXmlByteIdentical)
{
    TUser user;
    user.userShowInstance = TRAYSYMBOL;
    user.userHotkey = 33;
    user.userFontSizePageTabs = 9;
    user.userSearchWindowPosition = TOPLEFT;
    user.userClickedOnSymbol = SYMBOLEXIT;
    writeFiles(user);
    const auto before = snapshot();
    // Only a not-earlier timestamp is required, because the rewrite can fall within the same
    // file-time tick.
    const QDateTime written = QFileInfo(data + "User.xml").lastModified();
    auto form = open();
    click(form->cbtOK);
    EXPECT_EQ(form->resultCode(), CONFIG_NOCHANGE);
    EXPECT_TRUE(changedFiles(before).isEmpty());
    // User.xml was rewritten, yet changedFiles is empty, so the rewrite produced the same bytes.
    EXPECT_GE(QFileInfo(data + "User.xml").lastModified(), written);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ConfigDialogTest, ChangesGiveTheirCodeAndWriteTheirFiles)
{
    struct Case {
        const char* what;
        std::function<void(TConfigForm&)> change;
        // The expected resultCode; written lists the files whose bytes must differ afterwards.
        uint8_t code;
        QStringList written;
    };
    // Worked cases: toggling the tray choice and back still yields CONFIG_RESTART but changes no
    // file; a calendar size alone changes only Calendar.xml; a new backup folder changes
    // Backup.xml while the code stays CONFIG_NOCHANGE; changes spanning two codes give
    // CONFIG_SEVERALCHANGED.
    const Case cases[] = {
        {"hot key and page-tab size",
            [](TConfigForm& f) {
                pick(f.cmbHotkey, 20);
                pick(f.cmbFontSizePages, 4);
            },
            CONFIG_SEVERALCHANGED, {"User.xml"}},
        {"tray choice changed and changed back",
            [](TConfigForm& f) {
                choose(f.rgpTrayOrBar, 1);
                choose(f.rgpTrayOrBar, 0);
            },
            CONFIG_RESTART, {}},
        {"tray choice and a font size",
            [](TConfigForm& f) {
                choose(f.rgpTrayOrBar, 1);
                pick(f.cmbFontSizeFields, 2);
            },
            CONFIG_RESTART, {"User.xml"}},
        {"stay on top", [](TConfigForm& f) { f.cbxStayOnTop->click(); }, CONFIG_USERCONFIGURATIONCHANGED, {"User.xml"}},
        {"search box position", [](TConfigForm& f) { choose(f.rgpSearchWindowPosition, 0); }, CONFIG_USERLAYOUTCHANGED,
            {"User.xml"}},
        {"calendar size only", [](TConfigForm& f) { pick(f.cmbFontSizeCalendar, 4); }, CONFIG_CALENDARCHANGED,
            {"Calendar.xml"}},
        {"preview off", [](TConfigForm& f) { choose(f.rgpPreviewField, 1); }, CONFIG_REMINDERCHANGED,
            {"ReminderConfig.xml"}},
        {"preview off and week start",
            [](TConfigForm& f) {
                choose(f.rgpPreviewField, 1);
                pick(f.cmbStartOfWeek, 2);
            },
            CONFIG_SEVERALCHANGED, {"ReminderConfig.xml", "Calendar.xml"}},
        {"main font and field size",
            [](TConfigForm& f) {
                pick(f.cmbFont, f.cmbFont->findText("DejaVu Serif"));
                pick(f.cmbFontSizeFields, 21);
            },
            CONFIG_USERFONTCHANGED, {"User.xml"}},
        {"main font and preview size",
            [](TConfigForm& f) {
                pick(f.cmbFont, f.cmbFont->findText("DejaVu Serif"));
                pick(f.cmbFontSizePreview, 6);
            },
            CONFIG_SEVERALCHANGED, {"User.xml", "ReminderConfig.xml"}},
        {"backup folder only",
            [&](TConfigForm& f) {
                chooser.answerNext(temp.path() + "/elsewhere");
                click(f.cbtSetBackupPath);
            },
            CONFIG_NOCHANGE, {"Backup.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores the default files, so earlier cases cannot leak into it.
        writeFiles();
        // The chooser's answer for the backup case must exist as a folder before the dialog is
        // asked.
        QDir().mkpath(temp.path() + "/elsewhere");
        const auto before = snapshot();
        auto form = open();
        c.change(*form);
        click(form->cbtOK);
        EXPECT_EQ(form->resultCode(), c.code);
        QStringList expected = c.written;
        QStringList changed = changedFiles(before);
        // Both lists are sorted, because the order in which files are written does not matter.
        expected.sort();
        changed.sort();
        // User.xml is always rewritten, with equal bytes when nothing of it changed.
        EXPECT_EQ(changed, expected);
    }
}

// Stored entry 7 must show "12"; size 24 lies beyond the list, so no entry is selected (-1). The
// font is matched without regard to case but shown in the list's spelling, and hot-key code 13
// shows "No Hotkey".
TEST_F(ConfigDialogTest, StoredValuesRoundTripAndListsWithoutSelectionKeepTheirValue)
{
    TUser user;
    user.userFontSizeTextFields = 7;   // "12"
    user.userFontSizeDecriptions = 24; // beyond the list
    user.userFontMain = "dejavu sans";
    user.userHotkey = 13; // never offered
    writeFiles(user);
    auto form = open();
    EXPECT_EQ(form->cmbFontSizeFields->currentText(), "12");
    EXPECT_EQ(form->cmbFontSizeDescriptions->currentIndex(), -1);
    EXPECT_EQ(form->cmbFont->currentText(), "DejaVu Sans");
    EXPECT_EQ(form->cmbHotkey->currentText(), "No Hotkey");
    // OK without touching these lists must save the stored values as they were, including the
    // lower-case font name.
    click(form->cbtOK);
    const TUser saved = loadUser(data + "User.xml", data);
    EXPECT_EQ(saved.userFontSizeTextFields, 7);
    EXPECT_EQ(saved.userFontSizeDecriptions, 24);
    EXPECT_EQ(saved.userFontMain, "dejavu sans");
}

TEST_F(ConfigDialogTest, HotKeyEntriesMapToCodesAndRegisterAtOnce)
{
    // Codes 0 to 12 map to the same entry; code 13 is not offered and falls back to entry 0; from
    // 14 on, the entry is the code minus one, e.g. 31 to 30 and 69 to 68.
    const std::pair<int, int> codeToEntry[]
        = {{0, 0}, {1, 1}, {12, 12}, {13, 0}, {14, 13}, {31, 30}, {57, 56}, {69, 68}};
    for (const auto& [code, entry] : codeToEntry)
        EXPECT_EQ(hotKeyEntryOfCode(code), entry) << code;
    const QStringList entries = hotKeyEntries();
    // 69 entries cover codes 0 to 69 except 13.
    ASSERT_EQ(entries.size(), 69);
    EXPECT_EQ(entries[12], "F11");
    EXPECT_EQ(entries[13], "Print");
    EXPECT_EQ(entries[68], "WIN + F12");
    EXPECT_EQ(hotKeyCodeOfEntry(13), 14);
    EXPECT_EQ(hotKeyCodeOfEntry(68), 69);

    auto form = open();
    // Choosing a key acts at once, before OK: first an unregister for window 4711, then a register
    // with id 1 and the chosen key.
    pick(form->cmbHotkey, entries.indexOf("CTRL + F5"));
    ASSERT_EQ(hotKeys.calls.size(), 2u);
    EXPECT_FALSE(hotKeys.calls[0].registering);
    EXPECT_EQ(hotKeys.calls[0].window, 4711u);
    EXPECT_TRUE(hotKeys.calls[1].registering);
    EXPECT_EQ(hotKeys.calls[1].id, 1);
    EXPECT_EQ(hotKeys.calls[1].key, (platform::HotKey{platform::HOTKEY_CTRL, Qt::Key_F5}));
    // Entry 0 adds one unregister call and no new registration, giving three calls in all.
    pick(form->cmbHotkey, 0); // "No Hotkey": unregisters only
    EXPECT_EQ(hotKeys.calls.size(), 3u);
    click(form->cbtOK);
    EXPECT_EQ(form->resultCode(), CONFIG_USERCONFIGURATIONCHANGED);
    EXPECT_EQ(loadUser(data + "User.xml", data).userHotkey, 0);
}

// Which value is written depends on whether the final choice differs from what was shown:
// INTELLIGENTVISIBLE shows "on" and survives unrelated changes or an off-and-on toggle, while an
// actual switch writes ALWAYSVISIBLE or NEVERVISIBLE. Every case reports CONFIG_REMINDERCHANGED.
TEST_F(ConfigDialogTest, PreviewSwitchKeepsTheStoredBarUnlessItWasChanged)
{
    struct Case {
        uint8_t stored;
        const char* shown;
        std::function<void(TConfigForm&)> change;
        uint8_t written;
    };
    const Case cases[] = {
        {INTELLIGENTVISIBLE, "on", [](TConfigForm& f) { choose(f.rgpDrawReminderGrid, 1); }, INTELLIGENTVISIBLE},
        {INTELLIGENTVISIBLE, "on", [](TConfigForm& f) { pick(f.cmbFontSizeReminder, 3); }, INTELLIGENTVISIBLE},
        {NEVERVISIBLE, "off", [](TConfigForm& f) { choose(f.rgpPreviewField, 0); }, ALWAYSVISIBLE},
        {ALWAYSVISIBLE, "on", [](TConfigForm& f) { choose(f.rgpPreviewField, 1); }, NEVERVISIBLE},
        {INTELLIGENTVISIBLE, "on",
            [](TConfigForm& f) {
                choose(f.rgpPreviewField, 1);
                choose(f.rgpPreviewField, 0);
            },
            INTELLIGENTVISIBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        TReminderConfig reminder = defaultReminderConfig();
        reminder.reminderConfigPreviewFieldShow = c.stored;
        writeFiles({}, reminder);
        auto form = open(CONFIGPAGE_REMINDER);
        // Reads the caption of the radio item that is currently selected.
        EXPECT_EQ(form->rgpPreviewField->item(form->rgpPreviewField->itemIndex())->text(), c.shown);
        c.change(*form);
        click(form->cbtOK);
        EXPECT_EQ(form->resultCode(), CONFIG_REMINDERCHANGED);
        EXPECT_EQ(loadReminderConfigFile(data + "ReminderConfig.xml").reminderConfigPreviewFieldShow, c.written);
    }
}

TEST_F(ConfigDialogTest, WeekStartMapsSundayAndLaterDays)
{
    TCalendarConfig calendar;
    calendar.calendarStartOfWeek = SUNDAY;
    writeFiles({}, defaultReminderConfig(), calendar);
    auto form = open();
    EXPECT_EQ(form->cmbStartOfWeek->currentText(), "Sunday");
    // Index 1 stands for MONDAY; the stored SUNDAY must be shown as "Sunday".
    pick(form->cmbStartOfWeek, 1);
    click(form->cbtOK);
    EXPECT_EQ(form->resultCode(), CONFIG_CALENDARCHANGED);
    EXPECT_EQ(loadCalendarConfig(data + "Calendar.xml").calendarStartOfWeek, MONDAY);
}

// Only problems with User.xml bring up a message box; the other files fail silently, disable their
// controls and are not written by OK. A missing Backup.xml is left out, since opening writes it
// anew.
TEST_F(ConfigDialogTest, EveryLoadStateOfTheFiveFiles)
{
    const QString notFound = "Load Error! File not found:\r\n";
    const QString damaged = "Load Error! File damaged:\r\n";
    enum State { MISSING, UNREADABLE, DAMAGED };
    struct Case {
        QString file;
        State state;
        // The box text only has to start with this string, so anything appended after it is not
        // checked.
        QString message; // start of the one box; empty: none
        bool writtenByOk;
    };
    const Case cases[] = {
        {"User.xml", MISSING, notFound + data + "User.xml", true},
        {"User.xml", UNREADABLE, "Load Error! File " + data + "User.xml is in use and locked.", true},
        {"User.xml", DAMAGED, damaged + data + "User.xml", true},
        {"Calendar.xml", MISSING, {}, false},
        {"Calendar.xml", UNREADABLE, {}, false},
        {"Calendar.xml", DAMAGED, {}, false},
        {"ReminderConfig.xml", MISSING, {}, false},
        {"ReminderConfig.xml", UNREADABLE, {}, false},
        {"Backup.xml", UNREADABLE, {}, false},
        {"Backup.xml", DAMAGED, {}, false},
        {"Plugins.xml", UNREADABLE, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.file + " " + QString::number(c.state)).toStdString());
        boxes.clear();
        // Faults from the previous case are cleared before the files are rewritten.
        platform::clearFileFaults();
        writeFiles();
        if (c.state == MISSING)
            QFile::remove(data + c.file);
        else if (c.state == DAMAGED)
            QFile::resize(data + c.file, QFileInfo(data + c.file).size() / 2);
        else
            platform::injectFileFault(platform::FileOp::Read, c.file);
        const auto before = snapshot();
        auto form = open();
        // Cleared right after opening, so the fault only affects the dialog's loading.
        platform::clearFileFaults();
        const QStringList texts = boxes.texts();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(" | ").toStdString();
        } else {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts.front().startsWith(c.message)) << texts.front().toStdString();
        }
        if (c.file == "Calendar.xml") {
            EXPECT_FALSE(form->cmbStartOfWeek->isEnabled());
            EXPECT_FALSE(form->cmbFontSizeCalendar->isEnabled());
        } else if (c.file == "ReminderConfig.xml") {
            EXPECT_FALSE(form->cmbFontSizeReminder->isEnabled());
            EXPECT_FALSE(form->rgpPreviewField->isEnabled());
        } else if (c.file == "Backup.xml") {
            EXPECT_FALSE(form->cbtRecover->isEnabled());
            EXPECT_FALSE(form->cbtSetBackupPath->isEnabled());
        }
        // Whatever could not be read shows the defaults, never the design states.
        EXPECT_EQ(form->rgpTrayOrBar->itemIndex(), 0);
        EXPECT_EQ(form->cmbHotkey->currentText(), "F11");
        // One change gives OK something to write, so a file that stays untouched shows that OK
        // skipped it.
        pick(form->cmbFontSizeFields, 3);
        click(form->cbtOK);
        EXPECT_EQ(changedFiles(before).contains(c.file), c.writtenByOk) << changedFiles(before).join(",").toStdString();
        if (c.file == "User.xml") {
            // A User.xml that could not be read is replaced by defaults, which show the taskbar
            // rather than the tray.
            EXPECT_EQ(loadUser(data + "User.xml", data).userShowInstance, TASKBAR);
        }
    }
}

TEST_F(ConfigDialogTest, MissingBackupXmlIsWrittenAtOnceEvenWhenCancelled)
{
    // Opening alone must recreate the default Backup.xml, before any button is pressed.
    QFile::remove(data + "Backup.xml");
    auto form = open();
    click(form->cbtCancel);
    EXPECT_EQ(loadBackupInfoFile(data + "Backup.xml"), defaultBackupInfo(data));
}

// The file names the program folder's own backup folder relative to it; the page names the real folder.
TEST_F(ConfigDialogTest, TheBackupPageShowsTheWholeBackupFolder)
{
    writeFiles();
    // The default file stores the backup folder relative to the data folder, as "./Backup/".
    ASSERT_TRUE(read("Backup.xml").contains("= \"./Backup/\" </BackupPath>")) << read("Backup.xml").constData();
    auto form = open(CONFIGPAGE_BACKUP);
    // In memory, the path is absolute under the data folder.
    EXPECT_EQ(form->backupInfo.backupPath, data + "Backup/");
    const QString shown = form->lblBackupPath->text();
    // The label may be shortened in the middle, so only its start and its end are compared.
    EXPECT_TRUE(shown.startsWith(data.left(5)) && shown.endsWith("/Backup/")) << shown.toStdString();
    // Chosen again, it is written again, still relative to the program folder.
    QDir().mkpath(data + "Backup");
    chooser.answerNext(data + "Backup");
    click(form->cbtSetBackupPath);
    ASSERT_TRUE(form->backupChanged);
    // Deleting the file proves that OK writes it afresh, and the check below shows the path is
    // stored relative again.
    QFile::remove(data + "Backup.xml");
    click(form->cbtOK);
    EXPECT_TRUE(read("Backup.xml").contains("= \"./Backup/\" </BackupPath>")) << read("Backup.xml").constData();
}

TEST_F(ConfigDialogTest, StartPagesShowTheirPageAndPressedTwin)
{
    const char* names[] = {"Info", "Skins", "Backup", "Fonts", "Controls", "Layout", "Plugins", "Reminder"};
    for (int k = 0; k < 8; ++k) {
        // Pages 0 to 7 each show their page and its pressed twin at y = 70 + 30 * k, e.g. k = 2
        // gives 130, while the page's own button is moved to x 1000.
        auto form = open(uint8_t(k));
        EXPECT_EQ(form->shownPageName(), names[k]);
        EXPECT_FALSE(form->pressedTwins[k]->isHidden());
        EXPECT_EQ(form->pressedTwins[k]->geometry(), QRect(15, 70 + 30 * k, 131, 25));
        EXPECT_EQ(form->pageButtons[k]->x(), 1000);
    }
    // An unknown start page, 200, falls back to the Backup page with no twin shown.
    auto form = open(200);
    EXPECT_EQ(form->shownPageName(), "Backup");
    for (auto* twin : form->pressedTwins)
        EXPECT_TRUE(twin->isHidden());
}

TEST_F(ConfigDialogTest, TheButtonUnderTheMouseKeepsItsCaptionReadable)
{
    auto form = open(CONFIGPAGE_INFO);
    form->show();
    // The pressed twin lies under the mouse right after its page button was clicked.
    for (TQWColorButton* button : {form->pressedTwins[0], form->pageButtons[1], form->cbtOK}) {
        const QPointF inside(10, 10);
        // A synthetic enter event puts the button into its hover state without moving the real
        // mouse.
        QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
        QApplication::sendEvent(button, &enter);
        ASSERT_TRUE(button->mouseOver());
        const QImage look = button->grab().toImage();
        // Counts pixels darker than lightness 100 inside a two-pixel margin; more than 20 means
        // the caption can still be seen.
        int dark = 0;
        for (int y = 2; y < look.height() - 2; ++y)
            for (int x = 2; x < look.width() - 2; ++x)
                dark += look.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        EXPECT_GT(dark, 20) << button->objectName().toStdString() << ": its caption vanishes into the face";
        // Leave restores the normal state before the next button is tested.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
}

TEST_F(ConfigDialogTest, BackupFolderChoice)
{
    QDir().mkpath(temp.path() + "/other");
    struct Case {
        const char* what;
        QString answer;
        QString stored; // empty: unchanged
        bool flagged;
    };
    // Choosing the data folder or the root gives the data folder's Backup/; another folder is
    // stored with a trailing slash; choosing the same folder still sets the flag; an empty answer,
    // a cancel, changes nothing and sets no flag.
    const Case cases[] = {
        {"the data folder", data, data + "Backup/", true},
        {"the root", "/", data + "Backup/", true},
        {"another folder", temp.path() + "/other", temp.path() + "/other/", true},
        {"the same folder", data + "Backup/", {}, true},
        {"cancelled", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFiles();
        auto form = open(CONFIGPAGE_BACKUP);
        const QString before = form->backupInfo.backupPath;
        chooser.answerNext(c.answer);
        click(form->cbtSetBackupPath);
        EXPECT_EQ(chooser.requests().back().title, "Please select Backup folder!");
        EXPECT_EQ(form->backupInfo.backupPath, c.stored.isEmpty() ? before : c.stored);
        EXPECT_EQ(form->backupChanged, c.flagged);
    }
}

TEST_F(ConfigDialogTest, LongBackupFoldersShortenInTheMiddleToTheirLabels)
{
    const QString deep = temp.path() + "/Documents of the whole family/Corvellum notebooks/backups kept/";
    const QString chosen = temp.path() + "/another rather long folder name for the backups of the notes/";
    QDir().mkpath(chosen);
    // Each line stays inside what holds it: the page, or the box of the last backup inside its border.
    const auto fits = [](const QLabel* label, const QString& folder, const QRect& holder) {
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        EXPECT_TRUE(holder.contains(label->geometry())) << label->geometry().right() << " past " << holder.right();
        const int room = label->contentsRect().width();
        EXPECT_LE(QFontMetrics(label->font()).size(0, label->text()).width(), room);
        EXPECT_TRUE(label->text().contains(QChar(0x2026)) || label->text().contains("..."));
        // The end of the folder stays readable.
        EXPECT_TRUE(label->text().endsWith(folder.right(12)));
    };
    // Two fonts are used because their text widths differ, so shortening must follow the font
    // actually in use.
    for (const char* font : {"Times New Roman", "DejaVu Sans"}) {
        SCOPED_TRACE(font);
        TUser user;
        user.userFontMain = font;
        writeFiles(user);
        TBackupInfo info = defaultBackupInfo(data);
        info.backupPath = deep;
        info.backupLastPath = deep;
        // A last backup is recorded, so the box of the last backup also carries the long folder.
        info.backupLastYear = 2024;
        ASSERT_EQ(saveBackupInfoFile(info, data + "Backup.xml", true), 0);
        auto form = open(CONFIGPAGE_BACKUP);
        const QRect page = form->lblBackupPath->parentWidget()->rect();
        // Shrunk by one pixel on each side, so a label touching the border fails.
        const QRect box = form->shpBackupBox->geometry().adjusted(1, 1, -1, -1);
        fits(form->lblBackupPath, deep, page);
        fits(form->lblLastBackupPath, deep, box);
        chooser.answerNext(chosen);
        click(form->cbtSetBackupPath);
        fits(form->lblBackupPath, chosen, page);
    }
}

TEST_F(ConfigDialogTest, LastBackupTimeText)
{
    // A fixed English locale keeps the weekday and month names independent of the machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    TBackupInfo info;
    // A default info has no backup date and gives an empty text.
    EXPECT_EQ(lastBackupTimeText(info, english), "");
    info.backupLastYear = 2024;
    info.backupLastMonth = 3;
    info.backupLastDay = 5;
    info.backupLastHour = 14;
    info.backupLastMinute = 7;
    EXPECT_EQ(lastBackupTimeText(info, english), "Tue, Mar.05, 14:07 ");
    info.backupLastMonth = 2;
    info.backupLastDay = 31;
    // An impossible date, February 31, drops the weekday and month name and keeps the numeric
    // "02.31" form.
    EXPECT_EQ(lastBackupTimeText(info, english), "02.31, 14:07 ");
}

TEST_F(ConfigDialogTest, MakeBackupShowsTheNewTimeAndRecoverClosesWithCode2)
{
    auto form = open(CONFIGPAGE_BACKUP);
    EXPECT_EQ(form->lblLastBackupTime->text(), "");
    // Replaced after open: the hook writes a newer year into Backup.xml at the path it is given,
    // and the label must then show the new time.
    form->runBackup = [this](const QString& path, const QString&, bool, uint64_t) {
        TBackupInfo info = loadBackupInfoFile(path + "Backup.xml");
        info.backupLastYear = 2025;
        saveBackupInfoFile(info, path + "Backup.xml", true);
    };
    click(form->cbtDoBackup);
    EXPECT_TRUE(form->lblLastBackupTime->text().startsWith("Last Backup: "))
        << form->lblLastBackupTime->text().toStdString();

    // A restore that did not happen leaves the dialog open; one that did closes it without saving.
    pick(form->cmbFontSizeFields, 9);
    click(form->cbtRecover);
    EXPECT_TRUE(form->result() == 0 && !form->recovered);
    // The snapshot is taken after the failed restore, so only the closing restore is checked for
    // writes.
    const auto before = snapshot();
    restoreAnswer = true;
    click(form->cbtRecover);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->resultCode(), CONFIG_RECOVERED);
    EXPECT_TRUE(changedFiles(before).isEmpty());
}

TEST_F(ConfigDialogTest, ExceptionInAHandlerShowsTheBoxAndTheDialogStaysOpen)
{
    auto form = open(CONFIGPAGE_BACKUP);
    // The exception leaves the handler; the dialog must catch it, show one topmost box naming the
    // message and its type, and stay open.
    form->runBackup = [](const QString&, const QString&, bool, uint64_t) { throw std::runtime_error("disk gone"); };
    click(form->cbtDoBackup);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.lastText(), "An unknown error occured:\r\ndisk gone (std::runtime_error)");
    EXPECT_TRUE(boxes.shown().front().topmost);
    EXPECT_EQ(form->result(), 0);
}

TEST_F(ConfigDialogTest, MainFontReachesLabelsButNotTheLists)
{
    auto form = open(CONFIGPAGE_FONTS);
    const QString before = form->cmbFontSizeFields->font().family();
    pick(form->cmbFont, form->cmbFont->findText("DejaVu Serif"));
    EXPECT_EQ(form->lblNameCV->font().family(), "DejaVu Serif");
    EXPECT_EQ(form->cbtOK->font().family(), "DejaVu Serif");
    // List controls keep the font family they started with while labels and buttons take the new
    // one.
    EXPECT_EQ(form->cmbFontSizeFields->font().family(), before);
}

TEST_F(ConfigDialogTest, InfoPageButtonsReachTheShell)
{
    // Records each shell request as text instead of launching anything.
    struct Recorder : platform::ShellLauncher {
        QStringList calls;
        bool openUrl(const QUrl& url) override
        {
            calls << "url " + url.toString();
            return true;
        }
        bool startProgram(const QString& p, const QStringList&, const QString&) override
        {
            calls << "program " + p;
            return true;
        }
        bool showInFileManager(const QUrl& item, bool select) override
        {
            calls << QString("show %1 %2").arg(item.toLocalFile()).arg(select);
            return true;
        }
    } recorder;
    // Reset to nullptr before the local recorder goes out of scope, so no pointer to it remains
    // set.
    platform::setShellLauncher(&recorder);
    auto form = open();
    click(form->cbtOpenInstallDirectory);
    click(form->cbtOpenDatabaseDirectory);
    key(form->cbtManual, Qt::Key_F1);
    platform::setShellLauncher(nullptr);
    ASSERT_EQ(recorder.calls.size(), 3);
    // Both directory buttons make the same request, a file-manager view of a place under the
    // temporary folder.
    EXPECT_EQ(recorder.calls[0], recorder.calls[1]);
    EXPECT_TRUE(recorder.calls[0].startsWith("show " + temp.path())) << recorder.calls[0].toStdString();
    EXPECT_EQ(form->result(), 0);
}

TEST_F(ConfigDialogTest, AboutOpensOverTheDialogAndClosesWithEsc)
{
    auto form = open();
    QWidget* aboutParent = nullptr;
    // click() blocks while the about box runs; the zero-delay timer fires inside that loop,
    // records the box's parent and closes it with Esc.
    QTimer::singleShot(0, [&] {
        if (!AboutBox)
            return;
        aboutParent = AboutBox->parentWidget();
        key(AboutBox, Qt::Key_Escape);
    });
    click(form->cbtAbout);
    EXPECT_EQ(aboutParent, form.get());
    // Once the box is closed, AboutBox must be null, and the dialog stays open.
    EXPECT_TRUE(AboutBox.isNull());
    EXPECT_EQ(form->result(), 0);
}

// The export itself: the real modal loop, ended by Esc.
TEST_F(ConfigDialogTest, ConfigItExportRunsTheDialogModally)
{
    const auto before = snapshot();
    QString caption;
    // configDialog blocks in the modal loop; this timer fires inside it, reads the caption and
    // ends the loop with Esc.
    QTimer::singleShot(0, [&] {
        caption = ConfigForm ? ConfigForm->windowTitle() : QString();
        if (ConfigForm)
            key(ConfigForm, Qt::Key_Escape);
    });
    // Esc in the modal run is a cancel: CONFIG_NOCHANGE, the form pointer is null afterwards, and
    // no file changes.
    EXPECT_EQ(configDialog(data, CONFIGPAGE_CONTROLS, 0), CONFIG_NOCHANGE);
    EXPECT_EQ(caption, "Corvellum configuration");
    EXPECT_TRUE(ConfigForm.isNull());
    EXPECT_TRUE(changedFiles(before).isEmpty());
}

} // namespace
