#pragma once
// The X side of end-to-end tests: finding, minimizing and closing windows of a started program, keys
// and screenshots, all through the standard X tools (xdotool, xwininfo, import).
#include "ProcessEnding.h"

#include <QString>
#include <QStringList>
#include <QProcess>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

namespace e2e {

// A step of the program on a loaded machine (every CPU busy, saves waiting for the disk, a sanitizer build) can
// take minutes, a start most of all. Every wait below ends as soon as its state shows; this limit, the default
// of each, only ends a wait for a state that never comes.
inline constexpr int kStartLimitMs = 180000;

// Runs a tool to its end; returns its standard output, or nothing when it failed or timed out. The limit
// only ends a tool that hangs: on a loaded machine even xdotool can take seconds, and one ended in the
// middle of a key chord leaves its keys held.
std::optional<QString> runTool(const QString& program, const QStringList& arguments, const QString& display,
    int timeoutMs = 60000);
bool toolInstalled(const QString& program);
// Asks condition every pollMs until it holds; false when it still does not after timeoutMs.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kStartLimitMs, int pollMs = 100);

// A private X server for one test: on a shared server another test's new window can take the keyboard
// focus in the middle of the typing (even the Enter that closes a first start's welcome box). Tests that
// minimize and restore get a window manager on theirs.
class XDisplay {
public:
    // null when Xvfb or openbox is missing; screen: the screen's size in pixels.
    static std::unique_ptr<XDisplay> privateWithWindowManager(QString* whyNot, QSize screen = QSize(1280, 1024));
    static std::unique_ptr<XDisplay> privateServer(QString* whyNot); // null when Xvfb is missing
    ~XDisplay();

    QString name() const { return name_; }
    qint64 serverProcessId() const;

    // The id of the first window of process pid whose title is exactly title; empty after timeoutMs.
    QString waitForWindow(qint64 pid, const QString& title, int timeoutMs = kStartLimitMs) const;
    // A shown window of process pid titled exactly title, now; empty when there is none.
    QString shownWindow(qint64 pid, const QString& title) const;
    bool isMapped(const QString& windowId) const;
    bool waitForMapped(const QString& windowId, bool mapped, int timeoutMs = kStartLimitMs) const;
    // Waits until the window holds the keyboard focus.
    bool waitForFocus(const QString& windowId, int timeoutMs = kStartLimitMs) const;
    // What the window manager put around the window, as its _NET_FRAME_EXTENTS give it ("left, right,
    // top, bottom"; "0, 0, 0, 0": no title bar, so no window buttons); empty when none is set in time.
    QString waitForFrameExtents(const QString& windowId, int timeoutMs = kStartLimitMs) const;
    // A popup (a menu) of process pid on the screen: a shown window of it other than besides; its id,
    // or empty after timeoutMs.
    QString waitForPopup(qint64 pid, const QString& besides, int timeoutMs = kStartLimitMs) const;
    bool minimize(const QString& windowId) const;
    // Key names as xdotool knows them ("ctrl+s", "Escape"), sent to that window.
    bool sendKeys(const QString& windowId, const QStringList& keys) const;
    // Gives the window the keyboard (there is no window manager to do it) and types the keys.
    bool focusAndType(const QString& windowId, const QStringList& keys) const;
    // Only when imagemagick's import is installed; false otherwise.
    bool screenshot(const QString& windowId, const QString& pngFile) const;
    // Asks the window to close, as the window manager's close button does.
    bool requestClose(const QString& windowId) const;
    // The key codes that the server holds pressed now.
    QList<int> keysDown() const;
    // Ends the X server, as the end of a session does: its clients lose their connection.
    void endServer();
    // A new X server on the same display, for the programs started after endServer; false when none came.
    bool restartServer(QString* whyNot);

private:
    XDisplay() = default;
    static std::unique_ptr<XDisplay> startPrivate(bool withWindowManager, QSize screen, QString* whyNot);
    static std::unique_ptr<XDisplay> startWithRetries(bool withWindowManager, QSize screen, QString* whyNot);
    // Starts Xvfb on display (":N"; empty: a free one) and returns the display it runs on, or empty.
    static QString startServer(QProcess& server, const QString& display, QSize screen, QString* whyNot);
    // Whether the window manager has managed a window mapped now.
    bool windowManagerManages() const;
    // Runs xdotool with arguments and the keys; when it fails, releases the keys it may have left down.
    bool pressKeys(const QStringList& arguments, const QStringList& keys) const;
    QString name_;
    QSize screen_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
};

} // namespace e2e
