#pragma once
// The default plugin slots, shared by the configuration dialog and the symbol menu so that both fill the
// same targets. The Windows programs of the defaults are stood in for by their Linux counterparts found on
// PATH (a calculator, a text editor, the file manager); the product's own companion programs keep their
// names in the data folder's Plugins/ and show "Not Installed" until they are there.
#include "shared/LoadSavePlugins.h"

#include <QString>
#include <QStringList>

// The marker of a slot the user cleared in the plugin picker.
inline constexpr char16_t CLEARED_PLUGIN_PATH[] = u" - ";

// Which slots count as needing their default.
enum class TPluginDefaultRule {
    // The configuration dialog: a slot whose name or path is empty.
    DIALOG,
    // The symbol menu: the same, but a cleared slot (path " - ") never; slot 9 pointing at a former contact
    // address of the product is renewed.
    MENU,
};

// The counterpart programs looked for on PATH, in order of preference.
QStringList calculatorPrograms();
QStringList textEditorPrograms();
QStringList fileManagerPrograms();

// The default of slot n (1..10) for the data folder (with a trailing '/'), or false when the slot has no
// target to offer here (slot 2 or 8 without a counterpart on PATH: name and option only for slot 8).
struct TPluginDefault {
    TPlugin plugin;
    bool setPath = true; // false: the slot's path stays as it is
};
TPluginDefault defaultPluginSlot(int slot, const QString& dataPath);

// Fills the slots that need their default. True only when a slot's name, path or option really changed, so
// a slot whose default is empty (slot 6) does not count as filled at every call.
bool fillDefaultPlugins(TPluginList& list, const QString& dataPath, TPluginDefaultRule rule);

// The slot name for a chosen or dropped file: the file's name without its folder and without a short
// extension (a dot and three characters, only when the name is longer than 6 characters) or ".desktop".
// Programs without an extension keep their whole name.
QString pluginNameOfFile(const QString& filePath);
