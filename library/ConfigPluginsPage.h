#pragma once
// The configuration dialog's Plugins page: the ten plugin slots as boxes with their name, a status line
// that tells whether the target exists, its icon and a "Set" button that opens the plugin picker; a file
// dropped onto a box becomes that slot's target. Empty slots get the default set.
#include "shared/LoadSavePlugins.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TConfigForm;

class TConfigPluginsPage : public QObject {
    Q_OBJECT
public:
    // group: the page's group box; the slots live in the form's pluginList.
    TConfigPluginsPage(TConfigForm& form, QWidget* group, const QString& databasePath);

    QWidget* grpPlugins;
    std::array<QGroupBox*, PLUGIN_SLOTS> grpPlugin{};
    std::array<QLabel*, PLUGIN_SLOTS> lblPlugin{};
    std::array<QLabel*, PLUGIN_SLOTS> imgPlugin{};
    std::array<QPushButton*, PLUGIN_SLOTS> xpbPluginPath{};

    void loadPlugins();
    void ApplyPluginsConfigs();
    void checkPlugins();
    void refreshPlugins();
    void savePlugins();
    void xpbPluginPathClick(int slot);
    // A file dropped onto the box of slot 1..10.
    void dropFile(int slot, const QString& file);

    // The plugin picker; replaceable for tests.
    std::function<TPlugin(const TPlugin&, const QString& fontName, bool stayOnTop, const QString& defaultFolder,
        uint64_t handle)>
        runPicker;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPlugin& slot(int n);
    void setSlot(int n, const TPlugin& plugin);
    int slotOf(QObject* watched) const;

    TConfigForm& form_;
    QString databasePath_;
};
