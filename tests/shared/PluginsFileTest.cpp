/*
 * Checks reading and writing the plugin list file. A cleared list must match the golden file byte
 * for byte, a filled list must survive repeated save and load, and damaged files must report their
 * states. Tests either save a list to the test folder and reload it, or edit the golden file's
 * lines and load them through loadFrom.
 */
#include "common/SettingsTestSupport.h"
#include "shared/LoadSavePlugins.h"

using namespace settingstest;

namespace {

class PluginsFileTest : public SettingsFileTest {
protected:
    QStringList goldenLines() const { return fileLines(goldenPath(QStringLiteral("Plugins.xml"))); }
    TPluginList loadFrom(const QStringList& lines)
    {
        return loadPluginList(writeFile(QStringLiteral("Plugins.xml"), lines));
    }
};

// Every slot is numbered, slot 2 holds the dash path, slot 3 holds text of the given length in all
// three fields, and slot 10 is left empty. Odd values and an empty slot thus both take part in the
// round trip.
TPluginList filledList(int textLength)
{
    TPluginList list;
    for (int n = 1; n <= PLUGIN_SLOTS; ++n) {
        TPlugin& plugin = list.pluginList[n - 1];
        plugin.pluginName = QStringLiteral("Werkzeug %1").arg(n);
        plugin.pluginPath = QStringLiteral("/usr/bin/tool%1").arg(n);
        plugin.pluginOption = QStringLiteral("0");
    }
    list.pluginList[1].pluginPath = QStringLiteral(" - ");
    list.pluginList[2] = {longText(textLength), longText(textLength), longText(textLength)};
    list.pluginList[9] = {};
    return list;
}

TEST_F(PluginsFileTest, ClearedListIsWrittenByteForByte)
{
    TPluginList list = filledList(5);
    // The parse error set here must also be reset by clearPluginList, since the list is then
    // compared with a fresh default one.
    list.pluginsInternalLoadSaveState = RESULT_ERRORPARSE;
    clearPluginList(list);
    EXPECT_EQ(list, TPluginList{});
    ASSERT_EQ(savePluginList(list, path(QStringLiteral("Plugins.xml")), true), 0);
    EXPECT_EQ(fileBytes(path(QStringLiteral("Plugins.xml"))), fileBytes(goldenPath(QStringLiteral("Plugins.xml"))));
    EXPECT_EQ(loadPluginList(path(QStringLiteral("Plugins.xml"))), list);
}

TEST_F(PluginsFileTest, ReadWriteReadKeepsEverySlot)
{
    // The second save of the already loaded list must also read back unchanged, for both short and
    // long texts.
    for (int length : {1, 252}) {
        const TPluginList list = filledList(length);
        ASSERT_EQ(savePluginList(list, path(QStringLiteral("Plugins.xml")), true), 0);
        const TPluginList first = loadPluginList(path(QStringLiteral("Plugins.xml")));
        EXPECT_EQ(first, list) << "text length " << length;
        ASSERT_EQ(savePluginList(first, path(QStringLiteral("Plugins.xml")), true), 0);
        EXPECT_EQ(loadPluginList(path(QStringLiteral("Plugins.xml"))), first);
    }
}

TEST_F(PluginsFileTest, LinesWithoutValueGiveTheSlotNumber)
{
    QStringList lines = goldenLines();
    // The file has three header lines and five lines per slot, so slot 4's block starts at index 3
    // + 3 * 5 = 18, with its name, path and option lines at 19, 20 and 21.
    const int slot4 = 3 + 3 * 5;
    lines[slot4 + 1] = QStringLiteral("        <PluginName>     =\"Rechner\" </PluginName>");
    lines[slot4 + 2] = QStringLiteral("        <PluginPath>");
    lines[slot4 + 3] = QStringLiteral("        <PluginOption>   = \"-x\" </PluginOption>");
    const TPluginList list = loadFrom(lines);
    EXPECT_EQ(list.pluginsInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    // The name line, written without the space after the equals sign that the option line has, and
    // the path line with no value both give the slot number. The well-formed option is kept.
    EXPECT_EQ(list.pluginList[3], (TPlugin{QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("-x")}));
    EXPECT_EQ(list.pluginList[4], TPlugin{});
}

TEST_F(PluginsFileTest, DamagedFiles)
{
    QStringList sevenSlots
        = withValue(goldenLines().mid(0, 3 + 7 * 5), QStringLiteral("PluginName"), QStringLiteral("Eins"));
    sevenSlots << QStringLiteral("</CorvellumPlugins>");
    // 3 + 7 * 5 = 38 lines hold only seven slots before the root end, which is a parse error. Even
    // so, slot 1 keeps its value and slots 8 to 10 stay empty.
    const TPluginList shortList = loadFrom(sevenSlots);
    EXPECT_EQ(shortList.pluginsInternalLoadSaveState, RESULT_ERRORPARSE);
    EXPECT_EQ(shortList.pluginList[0].pluginName, QStringLiteral("Eins"));
    for (int n = 8; n <= 10; ++n)
        EXPECT_EQ(shortList.pluginList[n - 1], TPlugin{}) << n;

    sevenSlots.removeLast();
    // Without the root end line nothing is read, so even slot 1 stays empty.
    const TPluginList noEnd = loadFrom(sevenSlots);
    EXPECT_EQ(noEnd.pluginsInternalLoadSaveState, RESULT_ERRORINDEX);
    EXPECT_EQ(noEnd.pluginList[0], TPlugin{});

    EXPECT_EQ(loadFrom(goldenLines().mid(0, 2)).pluginsInternalLoadSaveState, RESULT_ERROREMPTY);
}

} // namespace
