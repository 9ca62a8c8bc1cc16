#pragma once
// Window tests stand in for the library's dialogs: the real ones would wait for the user.
#include "mainwindow/CVMainSRC.h"

#include <functional>

inline void standInForLibraryDialogs(TForm1& form, std::function<void()> onWelcome = {})
{
    form.libraryCalls.showWelcome = [onWelcome] {
        if (onWelcome)
            onWelcome();
    };
    form.libraryCalls.showAbout = [](bool, uint64_t) {};
    form.libraryCalls.configIt = [](const QString&, uint8_t, uint64_t) { return uint8_t(1); }; // no change
    form.libraryCalls.backup = [](const QString&, const QString&, bool, uint64_t) {};
    // The pickers answer as cancelled.
    form.libraryCalls.getDesignCategory = [](uint8_t current, const QString&, bool, uint64_t) { return current; };
    form.libraryCalls.getDesignPage = [](uint8_t current, const QString&, bool, uint64_t) { return current; };
}
