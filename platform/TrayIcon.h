#pragma once
// The notification-area icon. Where the desktop has no tray (no host, or the host went away) the icon
// cannot be shown, and callers must keep the window reachable another way; available() tells them.
// Tests install a RecordingTray, so no real tray is needed and a click can be played.
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace platform {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether a tray exists now; asked at every use, since a tray host may come and go.
    static bool available();

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& text);
    void setContextMenu(QMenu* menu); // not owned
    QMenu* contextMenu() const { return menu_; }
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

signals:
    // A left click or a double click on the icon; the context menu opens by itself.
    void clicked();

private:
    friend class RecordingTray;
    void apply();

    QIcon icon_;
    QString toolTip_;
    QPointer<QMenu> menu_;
    bool visible_ = false;
    QSystemTrayIcon* system_ = nullptr;
};

// For tests: installs itself for its lifetime; tray icons show here instead of in a real tray.
class RecordingTray {
public:
    RecordingTray();
    ~RecordingTray();
    RecordingTray(const RecordingTray&) = delete;
    RecordingTray& operator=(const RecordingTray&) = delete;

    bool trayAvailable = true; // what TrayIcon::available() answers meanwhile

    // The state of the last icon shown or hidden.
    bool visible() const;
    QIcon icon() const;
    QString toolTip() const;
    QMenu* menu() const;
    // A click on the shown icon; false when none is shown.
    bool click();

private:
    friend class TrayIcon;
    QPointer<TrayIcon> last_;
    RecordingTray* previous_;
};

} // namespace platform
