/*
 * Runs the symbol menu: its window commands and the plugin slots, whose list it reads from and
 * writes to Plugins.xml in the data folder. Each popup reloads the list, writes defaults where
 * needed, and sets which items are shown and enabled. It also refreshes slot captions and icons
 * and the timer slot's minutes submenu. Once set by a failed repair, pluginFileDamaged stops every
 * later load and save and hides the plugin items.
 */
#include "shell/PluginsController.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "shared/PluginDefaults.h"
#include "shared/PluginIcon.h"
#include "shared/PluginStart.h"
#include "platform/ShellLauncher.h"

#include <QMenu>
#include <QWidget>

namespace {

// The slot whose program can take a minutes option and gets the minutes submenu.
constexpr int TIMER_SLOT = 3;

const char* const kItemNames[PLUGIN_SLOTS] = {"mnuPluginCalculator", "mnuPlugin2", "mnuPluginZolta",
    "mnuPluginRavoTesk", "mnuPluginPrismo", "mnuPlugin6", "mnuPlugin7", "mnuPlugin8", "mnuPlugin9", "mnuPlugin10"};
// The choices of the minutes submenu; each becomes an item named kMinutesPrefix followed by its
// number.
const int kMinutes[] = {5, 8, 12, 15, 20, 30, 60};
const QLatin1StringView kMinutesPrefix("mnuZolta");

const QString kPluginsDescription = QStringLiteral(
    "File \"%s\" is unimportant and contains only settings of the plugins.\r\n\r\nThis error has been found:\r\n%s");

// The window commands of the symbol menu: item name, command, caption while the command's area is not built.
struct TWindowItem {
    const char* item;
    const char* command;
    const char* caption;
};
// Order matters: buildSymbolMenu and pmnSymbolMenuOnPopup pair these entries by index with the
// members in their windowItems arrays.
const TWindowItem kWindowItems[] = {
    {"mnuStayOnTopTray", "mnuStayOnTopClick", "Stay On &Top"},
    {"mnuConfigPlugins", "mnuConfigPluginsClick", "Configure &Plugins"},
    {"mnuSkin", "mnuSkinClick", "&Skins"},
    {"mnuNewDate", "xpbNewDateClick", "&New Date"},
    {"mnuRestore", "mnuRestoreClick", "&Restore"},
    {"mnuMinimizeTray", "imgMinimizeIconClick", "&Minimize"},
    {"mnuExitTray", "imgExitIconClick", "E&xit"},
};

} // namespace

TPluginsController::TPluginsController(std::function<void()> ensureInternationalized, QWidget* window,
    const QString& dataPath, TCommandRegistry& commands, TMainWindowState& state, TEmergencyExit& emergencyExit,
    TSettingsRepair& repair)
    : QObject(window)
    , ensureInternationalized_(std::move(ensureInternationalized))
    , window_(window)
    , dataPath_(dataPath)
    , commands_(commands)
    , state_(state)
    , emergencyExit_(emergencyExit)
    , repair_(repair)
{
    // The list starts empty. registerCommands must run before buildSymbolMenu, whose
    // addPluginItems adds the actions stored in pluginItems.
    clearPluginList(pluginData);
    registerCommands();
    buildSymbolMenu();
}

QMenu* TPluginsController::zoltaMinutesMenu() const
{
    return zoltaMenu_;
}

QString TPluginsController::pluginFile() const
{
    return dataPath_ + QStringLiteral("Plugins.xml");
}

void TPluginsController::registerCommands()
{
    for (int n = 1; n <= PLUGIN_SLOTS; ++n) {
        const QString name = QLatin1String(kItemNames[n - 1]);
        commands_.add(TCommand{name, QString::number(n), {}, {}, true, false});
        commands_.attach(name, this, [this, n, name] { mnuPluginClick(n, name); });
        // The registry's own action is stored, so the symbol menu and every later visibility or
        // caption change act on that same action.
        pluginItems[size_t(n - 1)] = commands_.action(name);
    }
    for (const TWindowItem& item : kWindowItems)
        commands_.addPending({QLatin1String(item.command), QLatin1String(item.caption)});
}

void TPluginsController::buildSymbolMenu()
{
    pmnSymbolMenu = new QMenu(window_);
    pmnSymbolMenu->setObjectName(QStringLiteral("pmnSymbolMenu"));
    QAction** windowItems[] = {&mnuStayOnTopTray_, &mnuConfigPlugins_, &mnuSkin_, &mnuNewDate_, &mnuRestore_,
        &mnuMinimizeTray_, &mnuExitTray_};
    for (size_t k = 0; k < std::size(kWindowItems); ++k) {
        const TWindowItem& item = kWindowItems[k];
        // An item of its own that runs the command, so hiding it here leaves the main menu's item alone.
        QAction* action = pmnSymbolMenu->addAction(QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.item));
        const QString command = QLatin1String(item.command);
        connect(action, &QAction::triggered, this, [this, command] { commands_.trigger(command); });
        *windowItems[k] = action;
        // Separators follow the first, fourth and sixth items: after Stay On Top, after New Date
        // and after Minimize.
        if (k == 0 || k == 3 || k == 5)
            pmnSymbolMenu->addSeparator();
    }
    pmnSymbolMenu->addSeparator();
    addPluginItems(pmnSymbolMenu);
}

void TPluginsController::addPluginItems(QMenu* menu)
{
    for (QAction* item : pluginItems)
        menu->addAction(item);
    connect(menu, &QMenu::aboutToShow, this, &TPluginsController::pmnSymbolMenuOnPopup);
}

void TPluginsController::reportLockedOnce()
{
    traceMessage(QStringLiteral("Plugins.xml could not be read; the last plugin list stays"));
    // The trace line is written on every failed read. The box appears only once, until a
    // successful load clears lockReported_.
    if (lockReported_)
        return;
    lockReported_ = true;
    showInformation(QStringLiteral("The file %1 is in use and locked. The plugins keep their last settings until "
                                   "the file can be read again.")
                        .arg(pluginFile()));
}

void TPluginsController::loadPlugins()
{
    const TPluginList loaded = loadPluginList(pluginFile());
    // A file whose repair failed is left alone for the rest of the run: its list is neither taken
    // nor repaired again.
    if (pluginFileDamaged)
        return;
    const TInternalLoadSaveState loadState = loaded.pluginsInternalLoadSaveState;
    switch (loadState) {
    case RESULT_LOADSAVEOKAY:
        pluginData = loaded;
        pluginsChanged = false;
        lockReported_ = false;
        return;
    case RESULT_ERRORLOCKED:
        // Only at start does a locked file end the program; later nothing unsaved may be lost for it.
        if (state_.startingUp()) {
            showLoadErrorLocked(pluginFile());
            emergencyExit_.NotfallExitNixSpeichern(false);
        } else {
            reportLockedOnce();
        }
        return;
    // A missing file takes the loaded list and is written with defaults at once. pluginsChanged is
    // cleared afterwards, whatever the write did.
    case RESULT_ERRORNOTEXISTS:
        pluginData = loaded;
        pluginsChanged = true;
        checkAndSavePlugins(pluginData);
        pluginsChanged = false;
        return;
    default: {
        pluginData = loaded;
        const bool repaired = repair_.repairSettingsFile(pluginFile(), QStringLiteral("Plugins.xml"),
            QStringLiteral("Plugins"), loadState, kPluginsDescription);
        // Only a repaired file is overwritten with a cleared list plus defaults. An unrepaired one
        // sets pluginFileDamaged, which stops later loads and saves and hides the plugin items.
        if (repaired) {
            clearPluginList(pluginData);
            pluginsChanged = true;
            checkAndSavePlugins(pluginData);
            pluginsChanged = false;
        } else {
            pluginsChanged = false;
            pluginFileDamaged = true;
        }
        return;
    }
    }
}

void TPluginsController::savePlugins()
{
    if (!pluginsChanged || pluginFileDamaged) {
        traceMessage(QStringLiteral("Try savePlugins...NOT Changed, Exit"));
        return;
    }
    // result starts at 1 so that an exception counts as a failed save. pluginsChanged stays set
    // only when savePluginList throws.
    uint8_t result = 1;
    try {
        result = savePluginList(pluginData, pluginFile(), state_.saveErrorReported());
        pluginsChanged = false;
    } catch (...) {
        result = 1;
    }
    // The outcome is kept in the list's state and passed to the main window state. Any nonzero
    // result also shows the locked-file error.
    pluginData.pluginsInternalLoadSaveState = result == 0 ? RESULT_LOADSAVEOKAY : RESULT_ERRORLOCKED;
    state_.setSettingsFileSaved(pluginFile(), result == 0);
    if (result != 0)
        showSaveErrorLocked(pluginFile());
}

void TPluginsController::checkAndSavePlugins(TPluginList& list)
{
    if (pluginFileDamaged)
        return;
    try {
        // A missing file is written even when its defaults change nothing of the empty list.
        const bool missing = list.pluginsInternalLoadSaveState == RESULT_ERRORNOTEXISTS;
        // fillDefaultPlugins reports whether it changed the list. An existing file whose list it
        // left alone is not saved.
        const bool filled = fillDefaultPlugins(list, dataPath_, TPluginDefaultRule::MENU);
        if (!filled && !missing)
            return;
        list.pluginsInternalLoadSaveState = RESULT_LOADSAVEOKAY;
        pluginData = list;
        pluginMenuOutdated = true;
        pluginsChanged = true;
        savePlugins();
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

void TPluginsController::pmnSymbolMenuOnPopup()
{
    // Every popup reloads Plugins.xml, so changes made to the file since the last popup reach the
    // menu.
    ensureInternationalized_();
    loadPlugins();
    checkAndSavePlugins(pluginData);
    commands_.updateStates();

    // A hidden window counts as minimized. Restore shows only then; Stay On Top, Configure Plugins
    // and Skins show only otherwise. Minimize also hides in freeform or maximize mode.
    const bool minimized = window_->isMinimized() || window_->isHidden();
    const bool freeform = state_.freeformModeOn();
    mnuRestore_->setVisible(minimized);
    mnuStayOnTopTray_->setVisible(!minimized);
    mnuMinimizeTray_->setVisible(!minimized && !freeform && !state_.maximizeModeOn());
    mnuConfigPlugins_->setVisible(!minimized);
    mnuSkin_->setVisible(!minimized);
    // A window item works once the command's own area runs it.
    QAction* windowItems[]
        = {mnuStayOnTopTray_, mnuConfigPlugins_, mnuSkin_, mnuNewDate_, mnuRestore_, mnuMinimizeTray_, mnuExitTray_};
    const QStringList pending = commands_.pending();
    for (size_t k = 0; k < std::size(kWindowItems); ++k) {
        const QString command = QLatin1String(kWindowItems[k].command);
        QAction* target = commands_.action(command);
        // Enabled only when the command's action exists, is no longer pending and is itself
        // enabled. Configure Plugins and Skins are also off in freeform mode. The check state is
        // copied from that action.
        bool enabled = target && !pending.contains(command) && target->isEnabled();
        if (windowItems[k] == mnuConfigPlugins_ || windowItems[k] == mnuSkin_)
            enabled = enabled && !freeform;
        windowItems[k]->setEnabled(enabled);
        if (target) {
            windowItems[k]->setCheckable(target->isCheckable());
            windowItems[k]->setChecked(target->isChecked());
        }
    }

    // A damaged file hides every plugin item and disables Configure Plugins.
    if (pluginFileDamaged) {
        for (QAction* item : pluginItems)
            item->setVisible(false);
        mnuConfigPlugins_->setEnabled(false);
        return;
    }
    buildPluginMenu();
}

void TPluginsController::buildPluginMenu()
{
    const QPixmap web = webPicture();
    const QPixmap mail = mailPicture();
    for (int n = 1; n <= PLUGIN_SLOTS; ++n) {
        const TPlugin& plugin = pluginData.pluginList[size_t(n - 1)];
        QAction* item = pluginItems[size_t(n - 1)];
        // A slot shows only when isLinkOrPath accepts its path. A hidden slot keeps its old
        // caption and icon.
        const bool startable = isLinkOrPath(plugin.pluginPath);
        item->setVisible(startable);
        if (!startable)
            continue;
        item->setText(plugin.pluginName);
        // Icons are redone for every slot after the list changed, and for slots 3 and 4 on each
        // popup.
        if (pluginMenuOutdated || n == TIMER_SLOT || n == 4)
            setPluginIcon(plugin.pluginPath, item, web, mail);
    }
    pluginMenuOutdated = false;

    QAction* zolta = mnuPluginZolta();
    const QString timerPath = pluginData.pluginList[TIMER_SLOT - 1].pluginPath;
    // The submenu is removed only while slot 3 is shown and its path lacks "TIMER" in any letter
    // case. Otherwise it is created once and kept.
    if (zolta->isVisible() && !timerPath.toUpper().contains(QLatin1String("TIMER"))) {
        // Slot 3 holds something else: its item starts it like any other slot.
        freeMinutesItems();
        zolta->setIcon(QIcon());
    } else {
        createMinutesItems();
    }
}

void TPluginsController::createMinutesItems()
{
    if (zoltaMenu_)
        return;
    zoltaMenu_ = new QMenu(pmnSymbolMenu);
    zoltaMenu_->setObjectName(QStringLiteral("mnuPluginZoltaMinutes"));
    // With kMinutes this makes seven items, 5 to 60, each starting slot 3 under its own item name.
    for (int minutes : kMinutes) {
        const QString name = kMinutesPrefix + QString::number(minutes);
        QAction* item = zoltaMenu_->addAction(QString::number(minutes));
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [this, name] { mnuPluginClick(TIMER_SLOT, name); });
    }
    // With a submenu the item only opens it.
    mnuPluginZolta()->setMenu(zoltaMenu_);
}

void TPluginsController::freeMinutesItems()
{
    if (!zoltaMenu_)
        return;
    mnuPluginZolta()->setMenu(nullptr);
    delete zoltaMenu_;
}

void TPluginsController::mnuPluginClick(int slot, const QString& item)
{
    try {
        if (slot < 1 || slot > PLUGIN_SLOTS)
            return;
        const TPlugin& plugin = pluginData.pluginList[size_t(slot - 1)];
        const QString path = plugin.pluginPath.trimmed();
        // Only a minutes item passes its minutes; the timer item itself starts the program as it is.
        if (!isMailOrWebTarget(path) && slot == TIMER_SLOT && item.startsWith(kMinutesPrefix)
            && path.contains(QLatin1String("Zolta"))) {
            // The minutes come from the item name after the prefix, so the 15 item passes "-t15".
            // A mail or web target, or a path without the expected name, is started the normal way
            // instead.
            platform::shellOpen(path, QStringLiteral("-t") + item.mid(kMinutesPrefix.size()));
            return;
        }
        startPluginTarget(path, plugin.pluginOption);
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}
