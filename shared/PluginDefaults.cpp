/*
 * Builds the default target of each plugin slot and writes those defaults into a plugin list.
 * defaultPluginSlot picks each slot's path in one of three ways: the first program found on PATH
 * from a preference list, the first existing file among several spellings in the data folder's
 * Plugins/, or a fixed path or address. fillDefaultPlugins walks slots 1..PLUGIN_SLOTS and asks
 * needsDefault, under the caller's rule, whether each slot is due. It then copies the default in,
 * keeping the old path whenever the default has none to set. pluginNameOfFile derives a slot name
 * from a file on its own.
 */
#include "shared/PluginDefaults.h"

#include "shared/MakerAddresses.h"
#include "shared/PluginIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int TIMER_SLOT = 3;
constexpr int CONTACT_SLOT = 9;
constexpr int FILE_MANAGER_SLOT = 8;
constexpr int EDITOR_SLOT = 2;

// Earlier contact texts of the product that slot 9 may still hold.
const QStringList& formerContactTexts()
{
    // Static, so the list is built once, on the first call.
    static const QStringList texts{QStringLiteral("corvellum.net"), QStringLiteral("corvellum-organizer.com"),
        QStringLiteral("help@corvellum.net")};
    return texts;
}

QString firstProgramOnPath(const QStringList& names)
{
    for (const QString& name : names) {
        // Gives the absolute path of the first name that QStandardPaths finds on PATH; an empty
        // result means none of the names is installed.
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// The first existing file of the candidates, else the fallback.
QString firstExisting(const QStringList& candidates, const QString& fallback)
{
    for (const QString& candidate : candidates)
        if (fileExistsQuiet(candidate))
            return candidate;
    return fallback;
}

// A folder passed to a program as one argument even when it holds blanks (options are split into words).
QString quotedArgument(const QString& text)
{
    // A folder with a blank is wrapped in double quotes, e.g. /home/a b/Plugins becomes "/home/a
    // b/Plugins"; one without a blank passes through unchanged.
    return text.contains(u' ') ? u'"' + text + u'"' : text;
}

bool needsDefault(const TPlugin& plugin, int slot, TPluginDefaultRule rule)
{
    if (rule == TPluginDefaultRule::MENU) {
        // A cleared slot is left alone under this rule even though its name may be empty.
        if (plugin.pluginPath == QStringView(CLEARED_PLUGIN_PATH))
            return false;
        if (slot == CONTACT_SLOT) {
            // Matching is a case-insensitive substring test, so a path that merely contains a
            // former address also counts.
            for (const QString& former : formerContactTexts())
                if (plugin.pluginPath.contains(former, Qt::CaseInsensitive))
                    return true;
        }
    }
    // Under both rules, a slot with an empty name or an empty path needs its default.
    return plugin.pluginName.isEmpty() || plugin.pluginPath.isEmpty();
}

} // namespace

QStringList calculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
        QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QStringList textEditorPrograms()
{
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
        QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"), QStringLiteral("xed"),
        QStringLiteral("featherpad"), QStringLiteral("leafpad")};
}

QStringList fileManagerPrograms()
{
    return {QStringLiteral("nautilus"), QStringLiteral("dolphin"), QStringLiteral("thunar"), QStringLiteral("nemo"),
        QStringLiteral("caja"), QStringLiteral("pcmanfm-qt"), QStringLiteral("pcmanfm")};
}

TPluginDefault defaultPluginSlot(int slot, const QString& dataPath)
{
    const QString plugins = dataPath + QStringLiteral("Plugins/");
    // Turns bare file names into full paths inside the data folder's Plugins/, in the order given,
    // for firstExisting.
    auto inPlugins = [&](std::initializer_list<const char*> names) {
        QStringList paths;
        for (const char* name : names)
            paths << plugins + QLatin1String(name);
        return paths;
    };
    TPluginDefault result;
    TPlugin& p = result.plugin;
    switch (slot) {
    case 1: {
        p.pluginName = QStringLiteral("Calculator");
        const QString own = plugins + QStringLiteral("Calculator.exe");
        const QString onPath = firstProgramOnPath(calculatorPrograms());
        // A calculator in Plugins/ wins, otherwise the first one on PATH; with neither, the
        // Plugins/ path is kept so the slot still has a target.
        p.pluginPath = fileExistsQuiet(own) ? own : (onPath.isEmpty() ? own : onPath);
        break;
    }
    case EDITOR_SLOT:
        p.pluginName = QStringLiteral("Notepad");
        p.pluginPath = firstProgramOnPath(textEditorPrograms());
        // With no editor on PATH, setPath stays false, and fillDefaultPlugins then skips this slot
        // entirely.
        result.setPath = !p.pluginPath.isEmpty();
        break;
    case TIMER_SLOT:
        p.pluginName = QStringLiteral("Kestrin-Timer");
        // The first existing spelling is taken; if none exists, the slot points at the fallback
        // path in Plugins/, which is not yet installed.
        p.pluginPath = firstExisting(inPlugins({"Zoltatimer.exe", "Zolta-Timer.exe", "Kestrin Timer.exe",
                                         "Kestrin-Timer.exe", "KestrinTimer.exe"}),
            plugins + QStringLiteral("KestrinTimer.exe"));
        break;
    case 4:
        p.pluginName = QStringLiteral("Ravo Tesk");
        // The data folder itself is searched after the Plugins/ spellings.
        p.pluginPath
            = firstExisting(inPlugins({"RavoTesk.exe", "Ravo Tesk.exe"}) << dataPath + QStringLiteral("RavoTesk.exe"),
                plugins + QStringLiteral("RavoTesk.exe"));
        break;
    case 5:
        p.pluginName = QStringLiteral("Screen Prismo");
        p.pluginPath = plugins + QStringLiteral("Optavix.exe");
        break;
    // Slot 6 gets a name but an empty path and option.
    case 6: p.pluginName = QStringLiteral("Empty"); break;
    case 7:
        p.pluginName = QStringLiteral("Startmenu Purgix");
        p.pluginPath = plugins + QStringLiteral("Purgix.exe");
        break;
    case FILE_MANAGER_SLOT:
        p.pluginName = QStringLiteral("File Explorer");
        p.pluginPath = firstProgramOnPath(fileManagerPrograms());
        // Without a file manager on PATH, the slot keeps its old path, but the name and the option
        // still change.
        result.setPath = !p.pluginPath.isEmpty();
        // The file manager gets the folder only: no Windows switches.
        p.pluginOption = quotedArgument(QDir::toNativeSeparators(dataPath + QStringLiteral("Plugins")));
        break;
    case CONTACT_SLOT:
        p.pluginName = QStringLiteral("E-mail to Corvellum Support");
        p.pluginPath = QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS);
        break;
    case 10:
        p.pluginName = QStringLiteral("Corvellum - Homepage");
        p.pluginPath = QString::fromUtf16(CORVELLUM_HOME_PAGE);
        break;
    // Slots outside 1..10 get an empty plugin.
    default: break;
    }
    return result;
}

bool fillDefaultPlugins(TPluginList& list, const QString& dataPath, TPluginDefaultRule rule)
{
    bool changed = false;
    for (int n = 1; n <= PLUGIN_SLOTS; ++n) {
        // Slot n lives at index n - 1.
        TPlugin& slot = list.pluginList[size_t(n - 1)];
        if (!needsDefault(slot, n, rule))
            continue;
        const TPluginDefault fill = defaultPluginSlot(n, dataPath);
        // Without a counterpart program the editor slot stays as it is.
        if (n == EDITOR_SLOT && !fill.setPath)
            continue;
        TPlugin next = fill.plugin;
        if (!fill.setPath)
            next.pluginPath = slot.pluginPath;
        // Compares the whole record, so writing an identical default does not report a change.
        if (next != slot) {
            slot = next;
            changed = true;
        }
    }
    return changed;
}

QString pluginNameOfFile(const QString& filePath)
{
    QString name = QFileInfo(filePath).fileName();
    // Eight is the length of ".desktop"; the size test keeps a name that is only the extension.
    if (name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive) && name.size() > 8)
        return name.chopped(8);
    // A dot fourth from the end marks a three-letter extension, e.g. calc.exe becomes calc; a name
    // of six characters or fewer, such as ab.exe, is kept whole.
    if (name.size() > 6 && name.at(name.size() - 4) == u'.')
        name.chop(4);
    return name;
}
