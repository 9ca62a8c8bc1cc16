#pragma once
// A test that types into the real program on its own X server: starting a program copy and waiting
// for its start to finish, giving the window the keyboard, xdotool calls, the files it leaves.
#include "ProgramCopy.h"
#include "shared/LoadSaveUser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <functional>
#include <optional>

namespace e2e {

inline const QString kMainWindowTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");

// On its own private X server (skipped without DISPLAY).
struct TypingSession : PrivateDisplayTest {
    std::optional<QString> xdotool(const QStringList& arguments) const;
    // Gives the window the keyboard (there is no window manager to do it) and types the keys.
    bool type(const QString& window, const QStringList& keys) const;
    // Starts the copy, waits until the start has finished (the one-second stage) and returns the window.
    QString startAndWait(ProgramCopy& copy, QProcess*& process) const;
    // A first start and leaving, then User.xml changed by change and a start on it; empty on failure.
    QString startWithSettings(ProgramCopy& copy, QProcess*& process, const std::function<void(TUser&)>& change) const;
    static QStringList leftovers(const QString& folder);
};

}
