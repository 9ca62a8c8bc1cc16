#pragma once
// A test that types into the real program on its own X server: starting a program copy and waiting
// for its start to finish, giving the window the keyboard, xdotool calls, the files it leaves.
#include "ProgramCopy.h"
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

struct TUser;

namespace e2e {

// Where the shown page of a main window lies on the screen, as the program lays it out for the window's
// size, and that layout.
struct WindowLayout {
    QPoint windowOnScreen;
    QPoint notebookOnScreen;
    QSize notebookSize;
    TLayoutMetrics layout;
};

inline const QString kMainWindowTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");

// The layout of the main window of the program in folder (its User.xml says whether tool bars show), and
// where it lies on the screen; empty when xdotool cannot tell.
std::optional<WindowLayout> windowLayoutOf(const XDisplay& display, const QString& window, const QString& folder);
// The centre of category button n (1..20) of the shown column on the screen; the shown category's button
// (selected) stands out of the row.
QPoint categoryButtonCentre(const WindowLayout& placed, int n, bool selected);

// The configuration dialog of the main window's program opened (F10), its Backup page shown and its Recover
// button pressed: the dialog's window and the question that comes first, shown; empty where one did not come.
struct RecoverPressed {
    QString config;
    QString question;
};
RecoverPressed pressRecover(const XDisplay& display, qint64 pid, const QString& mainWindow);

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
    // The layout of the window of the program in folder (its User.xml says whether tool bars show).
    std::optional<WindowLayout> layoutOf(const QString& window, const QString& folder) const;
    // Mouse steps of xdotool, each a line such as "click 1".
    bool mouse(const QStringList& steps) const;
    static QString moveTo(QPoint p) { return QStringLiteral("mousemove --sync %1 %2").arg(p.x()).arg(p.y()); }
    // Drags the bottom-right corner of the window of the program in folder until the window has that size;
    // false when it does not reach it.
    bool sizeWindowByItsCorner(const QString& window, const QString& folder, QSize size) const;
    // Where F8 shows the appointment panel in the window of the program in folder: the place its
    // ReminderConfig.xml stores, or while that is the first start's place, at the right and bottom edges of
    // the layout's first-start rectangle with the left edge where the window shows the panel's header begin;
    // empty when that does not show.
    QRect appointmentPanelIn(const QString& window, const QString& folder) const;
    // The first column of around at height y where the appointment panel's dark header begins; -1: none.
    static int appointmentPanelLeft(const QImage& image, const QRect& around, int y);
    // A click on the main menu's button opens the menu and Escape closes it: the program runs and has
    // handled everything sent before.
    bool opensItsMainMenu(QProcess* process, const QString& window) const;
};

// The typing session's steps on a private X server with a window manager (minimizing and window frames
// need one).
struct ManagedTypingSession : TypingSession {
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
        QString whyNot;
        display = XDisplay::privateWithWindowManager(&whyNot);
        ASSERT_TRUE(display) << whyNot.toStdString();
    }
};

// A program copy whose first start has written the data files; the program is not running when a test
// begins, and each test starts it itself.
struct FirstStartedSession : TypingSession {
    std::unique_ptr<ProgramCopy> copy;
    QString folder; // with a trailing '/'
    QProcess* cv = nullptr;
    QString window;

    // shownCategory: the category of column 1 the next start shows; unset, the first start's own.
    explicit FirstStartedSession(std::optional<int> shownCategory = std::nullopt)
        : shownCategory_(shownCategory)
    {
    }
    void SetUp() override;
    // Starts the program, waits for the end of its start and works out where its window lies (placed).
    void startPlaced();
    // Starts another copy on the same folder in another login (its runtime folder named login), its boxes
    // recorded in boxesFile and each answered OK, and waits for the end of its start; its window, or empty.
    QString startInAnotherLogin(const QString& login, const QString& boxesFile, QProcess*& process) const;
    WindowLayout placed;

private:
    std::optional<int> shownCategory_;
};

} // namespace e2e
