#pragma once
// The main window's calls of the library's about, configuration and backup dialogs, as replaceable
// functions so that tests can stand in for the dialogs.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct TLibraryCalls {
    std::function<void()> showWelcome;
    std::function<void(bool stayOnTop, uint64_t mainHandle)> showAbout;
    std::function<uint8_t(const QString& databasePath, uint8_t startPage, uint64_t mainHandle)> configIt;
    std::function<void(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle)>
        backup;
    std::function<uint8_t(uint8_t currentDesign, const QString&fontName, bool stayOnTop, uint64_t mainHandle)>
        getDesignCategory, getDesignPage;
};

// The library's exports.
TLibraryCalls libraryExports();

// What the window reloads after the configuration dialog answered code, in order; empty for no change
// and for the codes that restart the program.
enum class TConfigReaction {
    LOAD_CALENDAR,
    LOAD_REMINDER,
    PREVIEW_DATE, // the next-appointment bar shown or hidden as ReminderConfig.xml now says
    LOAD_USER_DATA,
    APPLY_USER_CONFIGURATION,
    APPLY_USER_LAYOUT,
    RELAYOUT,
    REFRESH_COLUMNS,
    WORD_WRAP,
};
std::vector<TConfigReaction> configReactions(uint8_t code);
