#pragma once
// The plugins of the main window: the ten slots of Plugins.xml in memory with their load and save, the
// symbol menu pmnSymbolMenu (the tray icon's popup menu; the window frame opens it on a right press)
// with one item per startable slot, the timer's minutes submenu, and starting a slot's target through the
// platform launcher (an argument list, never a shell).
#include "categories/EmergencyExit.h"
#include "shared/LoadSavePlugins.h"
#include "shell/RepairQuestion.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TCommandRegistry;
class TMainWindowState;

class TPluginsController : public QObject {
    Q_OBJECT
public:
    // window: the main window (owner of the menu, asked whether it is minimized); repair: the question for
    // a damaged Plugins.xml; ensureInternationalized lays the interface language over the commands'
    // texts, so it runs before the symbol menu opens.
    TPluginsController(std::function<void()> ensureInternationalized, QWidget* window, const QString& dataPath,
        TCommandRegistry& commands, TMainWindowState& state, TEmergencyExit& emergencyExit, TSettingsRepair& repair);

    TPluginList pluginData;
    bool pluginsChanged = false;
    bool pluginFileDamaged = false; // damaged and its repair declined: no plugins for the rest of the run
    bool pluginMenuOutdated = true; // the items' pictures are renewed at the next opening

    // The symbol menu; also the tray icon's menu.
    QMenu* pmnSymbolMenu = nullptr;
    // The plugin items, slot n at [n - 1]: mnuPluginCalculator, mnuPlugin2, mnuPluginZolta, mnuPluginRavoTesk,
    // mnuPluginPrismo, mnuPlugin6 .. mnuPlugin10 (commands of the registry).
    std::array<QAction*, PLUGIN_SLOTS> pluginItems{};
    QAction* mnuPluginZolta() const { return pluginItems[2]; }
    // The minutes submenu of the timer item while slot 3 holds a timer; null otherwise.
    QMenu* zoltaMinutesMenu() const;

    void loadPlugins();
    void savePlugins();
    void checkAndSavePlugins(TPluginList& list);
    void pmnSymbolMenuOnPopup();
    void buildPluginMenu();
    // Starts slot n; item: the name of the menu item chosen (a minutes item "mnuZolta15" passes its minutes
    // to the timer).
    void mnuPluginClick(int slot, const QString& item);

    // Adds the plugin items to another menu (the tray's, when it is not the symbol menu itself); the menu
    // reads Plugins.xml again each time it opens.
    void addPluginItems(QMenu* menu);

private:
    void buildSymbolMenu();
    void registerCommands();
    void createMinutesItems();
    void freeMinutesItems();
    void reportLockedOnce();
    QString pluginFile() const;

    std::function<void()> ensureInternationalized_;
    QWidget* window_;
    QString dataPath_;
    TCommandRegistry& commands_;
    TMainWindowState& state_;
    TEmergencyExit& emergencyExit_;
    TSettingsRepair& repair_;
    QPointer<QMenu> zoltaMenu_;
    bool lockReported_ = false;
    // The window commands of the symbol menu, forwarded to the registry's commands.
    QAction* mnuStayOnTopTray_ = nullptr;
    QAction* mnuConfigPlugins_ = nullptr;
    QAction* mnuSkin_ = nullptr;
    QAction* mnuNewDate_ = nullptr;
    QAction* mnuRestore_ = nullptr;
    QAction* mnuMinimizeTray_ = nullptr;
    QAction* mnuExitTray_ = nullptr;

    friend class TPluginsControllerTest;
};
