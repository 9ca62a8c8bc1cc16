/*
 * Turns the ten plugin slots into a fixed XML line layout and back. pluginFileLines writes each
 * slot as a five-line block (opening tag with its number, name, path, option, closing tag) between
 * the file head and the root's end. loadPluginList reads the three values back by their place in
 * those blocks, and savePluginList overwrites the file with the built lines.
 */
#include "shared/LoadSavePlugins.h"

#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

namespace {

constexpr int LOAD_WAIT_MS = 1000;
constexpr int SAVE_RETRY_WAIT_MS = 1000;

QStringList pluginFileLines(const TPluginList& list)
{
    QStringList lines = xmlFileHead(QStringLiteral("Plugins"), QStringLiteral("CorvellumPlugins"));
    for (int n = 1; n <= PLUGIN_SLOTS; ++n) {
        const TPlugin& plugin = list.pluginList[n - 1];
        lines << QStringLiteral("    <Plugin id = \"%1\" >").arg(n)
              << xmlValueLine(8, QStringLiteral("PluginName"), 5, plugin.pluginName)
              << xmlValueLine(8, QStringLiteral("PluginPath"), 5, plugin.pluginPath)
              << xmlValueLine(8, QStringLiteral("PluginOption"), 3, plugin.pluginOption)
              << QStringLiteral("    </Plugin>");
    }
    lines << QStringLiteral("</CorvellumPlugins>");
    return lines;
}

} // namespace

void clearPluginList(TPluginList& list)
{
    // Assigning a value-initialized list empties every slot's three texts and sets the state back
    // to RESULT_LOADSAVEOKAY.
    list = TPluginList{};
}

TPluginList loadPluginList(const QString& fileName)
{
    TPluginList list;
    const TXmlLoadResult loaded = loadXmlLines(fileName, QStringLiteral("CorvellumPlugins"), LOAD_WAIT_MS);
    list.pluginsInternalLoadSaveState = loaded.xmlLoadState;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return list;
    // A line without a value gives the slot's number, for each of the three texts.
    const QStringList& lines = loaded.xmlLines;
    const bool complete = readEntries(PLUGIN_SLOTS, [&](int n) {
        TPlugin& plugin = list.pluginList[n - 1];
        const QString fallback = QString::number(n);
        plugin.pluginName = readXmlString(lineAt(lines, 5 * n - 4), fallback);
        plugin.pluginPath = readXmlString(lineAt(lines, 5 * n - 3), fallback);
        plugin.pluginOption = readXmlString(lineAt(lines, 5 * n - 2), fallback);
    });
    if (!complete)
        list.pluginsInternalLoadSaveState = RESULT_ERRORPARSE;
    return list;
}

uint8_t savePluginList(const TPluginList& list, const QString& fileName, bool noWait)
{
    return writeXmlLinesOverwrite(fileName, pluginFileLines(list), SAVE_RETRY_WAIT_MS, noWait) ? 0 : 1;
}
