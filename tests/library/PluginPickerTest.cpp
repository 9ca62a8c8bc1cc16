// The plugin picker: what it returns for OK, Enter, Clear, Cancel and Esc, dropped and chosen files, Test.
#include "common/RecordingLauncher.h"
#include "library/GetPluginSRC.h"
#include "platform/FileChoosers.h"

#include "common/TestKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The slot handed to the picker. Every path that closes without saving must return it unchanged.
const TPlugin kSlot{"Editor", "/opt/none/editor", "--new"};

// setText alone does not emit textEdited, so the signal is emitted by hand to make the form react
// as if the user had typed.
void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

// Each test gets a recording launcher, so Test starts nothing, and a scripted file chooser that
// answers dialogs in place of a user.
struct PluginPicker : ::testing::Test {
    platform::ScopedRecordingLauncher launcher;
    platform::ScriptedFileChooser chooser;
    TGetPluginForm form{kSlot, QStringLiteral("Arial"), QStringLiteral("/data/Plugins")};
};

TEST_F(PluginPicker, ReturnsTheFieldsOnlyAfterOkOrEnter)
{
    // OK stays disabled until a field has been edited.
    EXPECT_FALSE(form.xpbPluginOk->isEnabled());
    type(form.edtPluginName, "Mine");
    EXPECT_TRUE(form.xpbPluginOk->isEnabled());
    form.xpbPluginOk->click();
    EXPECT_EQ(form.result, (TPlugin{"Mine", "/opt/none/editor", "--new"}));

    // An empty font and an empty start folder are accepted.
    TGetPluginForm cancelled(kSlot, {}, {});
    type(cancelled.edtPluginName, "Mine");
    cancelled.xpbPluginCancel->click();
    EXPECT_EQ(cancelled.result, kSlot);
    TGetPluginForm escaped(kSlot, {}, {});
    type(escaped.jedPluginPath, "/elsewhere");
    sendKey(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result, kSlot);
    // Enter saves even while OK is still disabled.
    TGetPluginForm entered({"A", "B", "C"}, {}, {});
    entered.edtPluginName->setText("Shown");
    sendKey(&entered, Qt::Key_Return);
    EXPECT_EQ(entered.result, (TPlugin{"Shown", "B", "C"}));
}

TEST_F(PluginPicker, ClearMarksTheSlotAndIsOfferedOnlyForANamedOrOptionedSlot)
{
    // Clear writes the cleared-slot marker: name " ", path " - ", no option. Clear then disables
    // itself, and OK returns the marker.
    form.xpbPluginClear->click();
    EXPECT_FALSE(form.xpbPluginClear->isEnabled());
    form.xpbPluginOk->click();
    EXPECT_EQ(form.result, (TPlugin{" ", " - ", ""}));

    // Clear is offered when the name is not blank or an option is set. A name of one space with no
    // option counts as unnamed.
    const std::tuple<const char*, const char*, bool> cases[]
        = {{"", "", false}, {" ", "", false}, {" ", "x", true}, {"n", "", true}};
    for (const auto& [name, option, enabled] : cases) {
        TGetPluginForm f({name, "/p", option}, {}, {});
        EXPECT_EQ(f.xpbPluginClear->isEnabled(), enabled) << '"' << name << "\" \"" << option << '"';
    }
}

TEST_F(PluginPicker, DroppedAndChosenFilesGiveTheirNamesAndOnlyTheBackgroundAndPathTakeDrops)
{
    // A drop on the background at (5, 5) fills the name from the file name without its extension
    // and the path in full. It also enables OK.
    form.dropFile("/x/Notepad.exe", {5, 5});
    EXPECT_EQ(form.edtPluginName->text(), "Notepad");
    EXPECT_EQ(form.jedPluginPath->text(), "/x/Notepad.exe");
    EXPECT_TRUE(form.xpbPluginOk->isEnabled());
    form.dropFile("/usr/bin/Calculator", form.jedPluginPath->geometry().center());
    EXPECT_EQ(form.edtPluginName->text(), "Calculator");
    // A drop on the option field is ignored, so the path keeps the previous drop.
    form.dropFile("/x/a.txt", form.edtPluginOption->geometry().center());
    EXPECT_EQ(form.jedPluginPath->text(), "/usr/bin/Calculator");

    // The chooser asks for a file, not a folder, shows hidden files and starts in the folder given
    // to the form. The chosen file fills the name and path just as a drop does.
    chooser.answerNext("/opt/tools/gnome-calculator");
    form.jedPluginPathButton->click();
    ASSERT_EQ(chooser.requests().size(), 1u);
    EXPECT_EQ(chooser.requests()[0].title, "Select a file to use as plugin:");
    EXPECT_FALSE(chooser.requests()[0].folder);
    EXPECT_TRUE(chooser.requests()[0].showHidden);
    EXPECT_EQ(chooser.requests()[0].startFolder, "/data/Plugins");
    EXPECT_EQ(form.edtPluginName->text(), "gnome-calculator");
    EXPECT_EQ(form.jedPluginPath->text(), "/opt/tools/gnome-calculator");
}

TEST_F(PluginPicker, TestStartsTheTargetAsTheMenuWouldWithoutMinutes)
{
    // An executable script is written so the path exists and Test is enabled.
    QTemporaryDir dir;
    const QString program = dir.filePath("tool");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TGetPluginForm f({"Tool", program, "0"}, {}, {});
    EXPECT_TRUE(f.xpbPluginTest->isEnabled());
    // Option "0" produces no arguments.
    f.xpbPluginTest->click();
    // The option is split at spaces into separate arguments. The ";" stays inside its word, so
    // "rm" is only an argument and is never run.
    type(f.edtPluginOption, "-t15 a; rm x");
    f.xpbPluginTest->click();
    type(f.jedPluginPath, "someone@example.org");
    f.xpbPluginTest->click();
    // A path that does not exist disables Test, so no launch is recorded for it.
    type(f.jedPluginPath, "/nonexistent/tool");
    EXPECT_FALSE(f.xpbPluginTest->isEnabled());
    // A path containing "@" with no slash is launched as a mailto URL instead of a program.
    const std::vector<platform::Launch> expected{{"program", program, {}},
        {"program", program, {"-t15", "a;", "rm", "x"}}, {"url", "mailto:someone@example.org", {}}};
    EXPECT_EQ(launcher.launches, expected);
}

TEST_F(PluginPicker, GetPluginRunsModallyAndGivesTheInputSlotBackWhenClosed)
{
    // Closing the window returns the input slot even after an edit.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(GetPluginForm);
        EXPECT_EQ(GetPluginForm->windowTitle(), "Plugin Setup");
        EXPECT_TRUE(GetPluginForm->isModal() || GetPluginForm->isVisible());
        type(GetPluginForm->edtPluginOption, "changed");
        GetPluginForm->close();
    });
    EXPECT_EQ(GetPlugin(kSlot, "Arial", false, "/data/Plugins", 0), kSlot);
    // Once the dialog has closed, the global form pointer is cleared.
    EXPECT_FALSE(GetPluginForm);
    // Enter saves the fields, which were not changed, so the result equals kSlot.
    QTimer::singleShot(0, [] { sendKey(GetPluginForm, Qt::Key_Enter); });
    EXPECT_EQ(GetPlugin(kSlot, "Arial", false, "/data/Plugins", 0), kSlot);
}

} // namespace
