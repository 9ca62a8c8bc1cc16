// The configuration dialog's Plugins page: defaults, status lines, the picker and dropped files.
#include "common/TestFiles.h"
#include "common/RecordingLauncher.h"
#include "common/TestMouse.h"
#include "library/ConfigPluginsPage.h"
#include "library/ConfigSRC.h"
#include "library/CongruencySRC.h"
#include "library/CvExports.h"
#include "platform/FileChoosers.h"
#include "platform/FileFaults.h"
#include "platform/HotKeys.h"
#include "platform/MessageBoxes.h"
#include "common/PluginTestSupport.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/LoadSaveReminder.h"
#include "shared/MakerAddresses.h"
#include "shared/QWColorButton.h"
#include "library/LoadSaveBackup.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Drops a file at a point of the widget, as the desktop would.
bool dropFile(QWidget* widget, QPoint at, const QString& file)
{
    // Sends the drop only if the drag-enter was accepted, as the desktop does. A false result
    // means the widget refused the file.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return true;
}

// Each test gets a temporary data folder holding every configuration file except Plugins.xml, plus
// scripted message boxes, hot keys and file chooser.
class PluginsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        data = temp.path() + "/";
        ASSERT_EQ(saveUser(TUser{}, data + "User.xml", true), RESULT_LOADSAVEOKAY);
        ASSERT_EQ(saveCalendarConfig({}, data + "Calendar.xml", true), 0);
        ASSERT_EQ(saveReminderConfigFile(defaultReminderConfig(), data + "ReminderConfig.xml", true),
            RESULT_LOADSAVEOKAY);
        ASSERT_EQ(saveBackupInfoFile(defaultBackupInfo(data), data + "Backup.xml", true), 0);
    }
    // Clearing injected faults here keeps a failing test from passing them on to the next one.
    void TearDown() override { platform::clearFileFaults(); }

    // Opens the configuration dialog on the Plugins page. The real picker is replaced by a stub
    // that records the slot and the folder it was given. The stub returns pickerAnswer, or the
    // slot unchanged when pickerAnswer is empty.
    std::unique_ptr<TConfigForm> open()
    {
        auto form = std::make_unique<TConfigForm>(data, CONFIGPAGE_PLUGINS, 4711);
        form->prepare();
        form->pluginsPage->runPicker
            = [this](const TPlugin& slot, const QString&, bool, const QString& folder, uint64_t) {
                  handed.push_back(slot);
                  folders << folder;
                  return pickerAnswer ? *pickerAnswer : slot;
              };
        return form;
    }
    void writeSlots(const TPluginList& list) { ASSERT_EQ(savePluginList(list, data + "Plugins.xml", true), 0); }
    QByteArray file() const { return bytesOrMissing(data + "Plugins.xml"); }
    // Every slot set by the user, with text the file keeps byte for byte.
    TPluginList userList() const
    {
        // The names contain non-ASCII letters and the options contain quotes, so the byte-for-byte
        // round trip is checked on text that needs encoding and escaping.
        TPluginList list;
        for (int n = 1; n <= PLUGIN_SLOTS; ++n)
            list.pluginList[size_t(n - 1)] = {QStringLiteral("Tool %1 äß").arg(n), QStringLiteral("/opt/tool%1").arg(n),
                QStringLiteral("--x=\"%1\"").arg(n)};
        return list;
    }

    QTemporaryDir temp;
    QString data;
    platform::ScriptedMessageBoxes boxes;
    platform::RecordingHotKeys hotKeys;
    platform::ScriptedFileChooser chooser;
    std::optional<TPlugin> pickerAnswer;
    std::vector<TPlugin> handed;
    QStringList folders;
};

TEST_F(PluginsPage, MissingFileIsWrittenAtOnceWithTheDefaultsAndStatusLinesTellWhatExists)
{
    // Makes xcalc findable on the program path. The default first slot resolves to it, and Cancel
    // still leaves the defaults written.
    FakeProgramPath programs({"xcalc"});
    auto form = open();
    emit form->cbtCancel->onclick();
    const TPluginList written = loadPluginList(data + "Plugins.xml");
    EXPECT_EQ(written.pluginList[0], (TPlugin{"Calculator", programs.program("xcalc"), ""}));
    EXPECT_EQ(written.pluginList[9].pluginPath, QString::fromUtf16(CORVELLUM_HOME_PAGE));

    TConfigPluginsPage& page = *form->pluginsPage;
    EXPECT_EQ(page.grpPlugin[0]->title(), "Calculator");
    EXPECT_TRUE(page.lblPlugin[0]->text().startsWith("Installed:   "));
    EXPECT_EQ(page.lblPlugin[0]->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // A missing target is shown in red, with its path shortened to a limit of 30.
    EXPECT_EQ(page.lblPlugin[2]->text(),
        "Not Installed:   " + shortenTextWithEllipsis(data + "Plugins/KestrinTimer.exe", 30));
    EXPECT_EQ(page.lblPlugin[2]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(page.lblPlugin[6]->text().startsWith("Not Installed    "));
    // Mail and web targets count as installed and show their pictures.
    for (int k : {8, 9}) {
        EXPECT_TRUE(page.lblPlugin[size_t(k)]->text().startsWith("Installed:   ")) << k;
        EXPECT_FALSE(page.imgPlugin[size_t(k)]->pixmap().isNull()) << k;
    }
    EXPECT_TRUE(page.imgPlugin[2]->pixmap().isNull());
}

TEST_F(PluginsPage, SlotsRoundTripByteForByteAndOnlyARealChangeIsWritten)
{
    writeSlots(userList());
    const QByteArray original = file();
    {
        auto form = open();
        // OK with nothing changed must leave the file's bytes identical.
        emit form->cbtOK->onclick();
        EXPECT_EQ(file(), original);
    }
    {
        // Set, and the picker gives back what it got: nothing to write.
        auto form = open();
        // Slot index 3 is handed to the picker together with the Plugins folder inside the data
        // folder.
        click(form->pluginsPage->xpbPluginPath[3]);
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0], userList().pluginList[3]);
        EXPECT_EQ(folders.value(0), data + "Plugins");
        emit form->cbtOK->onclick();
        EXPECT_EQ(file(), original);
    }
    {
        auto form = open();
        pickerAnswer = TPlugin{"Clock", "/usr/bin/clock", "0"};
        click(form->pluginsPage->lblPlugin[3]); // the label opens the picker too
        emit form->cbtOK->onclick();
        TPluginList expected = userList();
        expected.pluginList[3] = *pickerAnswer;
        EXPECT_EQ(loadPluginList(data + "Plugins.xml"), expected);
        // Every line but slot 4's stays as it was.
        const QList<QByteArray> before = original.split('\n');
        const QList<QByteArray> after = file().split('\n');
        ASSERT_EQ(before.size(), after.size());
        for (int line = 0; line < before.size(); ++line)
            if (line < 19 || line > 21) {
                EXPECT_EQ(after[line], before[line]) << line;
            }
    }
}

TEST_F(PluginsPage, ADroppedFileFillsTheSlotUnderItButNotThroughItsSetButton)
{
    writeSlots(userList());
    auto form = open();
    TConfigPluginsPage& page = *form->pluginsPage;
    form->show();
    // A drop on slot index 3's group replaces its name and path but keeps its option.
    ASSERT_TRUE(dropFile(page.grpPlugin[3], {100, 20}, "/tmp/x/Clock.exe"));
    EXPECT_EQ(form->pluginList.pluginList[3], (TPlugin{"Clock", "/tmp/x/Clock.exe", "--x=\"4\""}));
    EXPECT_EQ(page.grpPlugin[3]->title(), "Clock");
    // A drop on a slot's set button is refused, and that slot keeps its entries.
    EXPECT_FALSE(dropFile(page.grpPlugin[4], page.xpbPluginPath[4]->geometry().center(), "/tmp/x/Other.exe"));
    EXPECT_EQ(form->pluginList.pluginList[4], userList().pluginList[4]);
    emit form->cbtOK->onclick();
    EXPECT_EQ(loadPluginList(data + "Plugins.xml").pluginList[3].pluginName, "Clock");
}

TEST_F(PluginsPage, ClearedSlotsStayClearedAndAnUnreadableFileDisablesThePage)
{
    TPluginList list = userList();
    list.pluginList[4] = {" ", " - ", ""};
    writeSlots(list);
    {
        auto form = open();
        TConfigPluginsPage& page = *form->pluginsPage;
        // A cleared slot shows a blank title and the marker path " - " as not installed. The
        // marker is kept in memory as it is.
        EXPECT_EQ(page.grpPlugin[4]->title(), "");
        EXPECT_EQ(page.lblPlugin[4]->text(), "Not Installed:    - ");
        EXPECT_EQ(form->pluginList.pluginList[4], (TPlugin{" ", " - ", ""}));
    }
    const QByteArray before = file();
    // A read fault on Plugins.xml disables every slot and hides its status line. Drops are
    // refused, OK leaves the file unchanged, and no message box appears.
    platform::injectFileFault(platform::FileOp::Read, "Plugins.xml");
    auto form = open();
    platform::clearFileFaults();
    TConfigPluginsPage& page = *form->pluginsPage;
    for (int k = 0; k < PLUGIN_SLOTS; ++k) {
        EXPECT_FALSE(page.grpPlugin[size_t(k)]->isEnabled());
        EXPECT_FALSE(page.xpbPluginPath[size_t(k)]->isEnabled());
        EXPECT_TRUE(page.lblPlugin[size_t(k)]->isHidden());
    }
    form->show();
    EXPECT_FALSE(dropFile(page.grpPlugin[0], {100, 20}, "/tmp/x/Clock.exe"));
    emit form->cbtOK->onclick();
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

} // namespace
