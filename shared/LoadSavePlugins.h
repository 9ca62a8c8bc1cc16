#pragma once
// The ten plugin slots of the symbol menu (Plugins.xml).
#include "shared/LoadSaveState.h"

#include <QString>
#include <array>
#include <cstdint>

struct TPlugin {
    QString pluginName;
    QString pluginPath;   // program, shortcut, document, folder, web or mail address; " - " = cleared
    QString pluginOption; // parameters; "0" means none
    friend bool operator==(const TPlugin&, const TPlugin&) = default;
};

constexpr int PLUGIN_SLOTS = 10;

struct TPluginList {
    // Slot n (1..10) is pluginList[n - 1].
    std::array<TPlugin, PLUGIN_SLOTS> pluginList;
    TInternalLoadSaveState pluginsInternalLoadSaveState = RESULT_LOADSAVEOKAY;
    friend bool operator==(const TPluginList&, const TPluginList&) = default;
};

void clearPluginList(TPluginList& list);
TPluginList loadPluginList(const QString& fileName);
// 0 when the file was written, 1 when not.
uint8_t savePluginList(const TPluginList& list, const QString& fileName, bool noWait);
