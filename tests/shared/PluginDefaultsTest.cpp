// The default plugin slots and the names of chosen files, shared by the dialog and the symbol menu.
#include "common/PluginTestSupport.h"
#include "shared/MakerAddresses.h"
#include "shared/PluginDefaults.h"

#include <gtest/gtest.h>

namespace {

struct PluginDefaults : ::testing::Test {
    QTemporaryDir data;
    QString dataPath() const { return data.path() + u'/'; }
    TPluginList empty() const
    {
        TPluginList list;
        clearPluginList(list);
        return list;
    }
};

TEST(PluginNames, ShortExtensionsGoLongNamesAndProgramsStayWhole)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/x/Notepad.exe", "Notepad"},
        {"/tmp/Clock.exe", "Clock"},
        {"a.txt", "a.txt"},                    // six characters or fewer stay whole
        {"/usr/bin/Calculator", "Calculator"}, // a program without extension keeps its name
        {"/usr/bin/gnome-calculator", "gnome-calculator"},
        {"/usr/share/applications/kate.desktop", "kate"},
        {"/home/u/notes.markdown", "notes.markdown"},
    };
    for (const auto& [file, name] : cases)
        EXPECT_EQ(pluginNameOfFile(QLatin1String(file)), QLatin1String(name)) << file;
}

TEST_F(PluginDefaults, EmptyListGetsTheLinuxCounterpartsAndTheProductsOwnPrograms)
{
    FakeProgramPath path({"galculator", "mousepad", "thunar"});
    TPluginList list = empty();
    ASSERT_TRUE(fillDefaultPlugins(list, dataPath(), TPluginDefaultRule::DIALOG));
    const auto slot = [&](int n) { return list.pluginList[size_t(n - 1)]; };
    EXPECT_EQ(slot(1), (TPlugin{"Calculator", path.program("galculator"), ""}));
    EXPECT_EQ(slot(2), (TPlugin{"Notepad", path.program("mousepad"), ""}));
    EXPECT_EQ(slot(3), (TPlugin{"Kestrin-Timer", dataPath() + "Plugins/KestrinTimer.exe", ""}));
    EXPECT_EQ(slot(4), (TPlugin{"Ravo Tesk", dataPath() + "Plugins/RavoTesk.exe", ""}));
    EXPECT_EQ(slot(6), (TPlugin{"Empty", "", ""}));
    // The file manager gets only the folder, no Windows switches.
    EXPECT_EQ(slot(8), (TPlugin{"File Explorer", path.program("thunar"), dataPath() + "Plugins"}));
    EXPECT_EQ(slot(9).pluginPath, QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS));
    EXPECT_EQ(slot(10).pluginPath, QString::fromUtf16(CORVELLUM_HOME_PAGE));
}

TEST_F(PluginDefaults, TheProductsOwnProgramInPluginsWinsAndATimerIsFoundByItsOtherNames)
{
    FakeProgramPath path({"galculator"});
    QDir(data.path()).mkpath(QStringLiteral("Plugins"));
    for (const char* name : {"Plugins/Calculator.exe", "Plugins/Zolta-Timer.exe"}) {
        QFile file(dataPath() + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TPluginList list = empty();
    fillDefaultPlugins(list, dataPath(), TPluginDefaultRule::DIALOG);
    EXPECT_EQ(list.pluginList[0].pluginPath, dataPath() + "Plugins/Calculator.exe");
    EXPECT_EQ(list.pluginList[2].pluginPath, dataPath() + "Plugins/Zolta-Timer.exe");
}

TEST_F(PluginDefaults, OnlyARealChangeCountsSoSlotSixAndMissingProgramsDoNotRefillForever)
{
    FakeProgramPath path({});
    TPluginList list = empty();
    ASSERT_TRUE(fillDefaultPlugins(list, dataPath(), TPluginDefaultRule::MENU));
    // No editor and no file manager: slot 2 stays empty, slot 8 gets its name and folder but no path.
    EXPECT_EQ(list.pluginList[1], (TPlugin{}));
    EXPECT_EQ(list.pluginList[7], (TPlugin{"File Explorer", "", dataPath() + "Plugins"}));
    const TPluginList once = list;
    EXPECT_FALSE(fillDefaultPlugins(list, dataPath(), TPluginDefaultRule::MENU));
    EXPECT_EQ(list, once);
    // A text editor installed later is taken at the next check.
    path.add(QStringLiteral("gedit"));
    EXPECT_TRUE(fillDefaultPlugins(list, dataPath(), TPluginDefaultRule::MENU));
    EXPECT_EQ(list.pluginList[1], (TPlugin{"Notepad", path.program("gedit"), ""}));
}

TEST_F(PluginDefaults, ClearedSlotsStayClearedAndOldContactsAreRenewedInTheMenu)
{
    FakeProgramPath path({});
    TPluginList list = empty();
    fillDefaultPlugins(list, dataPath(), TPluginDefaultRule::MENU);
    list.pluginList[3] = {" ", " - ", ""};  // cleared in the picker
    list.pluginList[4] = {"Mine", "", "x"}; // a name but no path: the whole default row
    list.pluginList[8] = {"Support", "help@corvellum.net", ""};
    TPluginList dialog = list;
    EXPECT_TRUE(fillDefaultPlugins(list, dataPath(), TPluginDefaultRule::MENU));
    EXPECT_EQ(list.pluginList[3], (TPlugin{" ", " - ", ""}));
    EXPECT_EQ(list.pluginList[4], (TPlugin{"Screen Prismo", dataPath() + "Plugins/Optavix.exe", ""}));
    EXPECT_EQ(list.pluginList[8].pluginPath, QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS));
    // The dialog leaves a user's own slot 9 alone.
    fillDefaultPlugins(dialog, dataPath(), TPluginDefaultRule::DIALOG);
    EXPECT_EQ(dialog.pluginList[8].pluginPath, QStringLiteral("help@corvellum.net"));
    EXPECT_EQ(dialog.pluginList[3], (TPlugin{" ", " - ", ""}));
}

} // namespace
