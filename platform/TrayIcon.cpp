/*
 * Wraps QSystemTrayIcon so that the real icon is created only when first shown, and lets a
 * RecordingTray stand in for the tray in tests. Each setter stores its value and calls apply(),
 * which either copies all stored state onto the QSystemTrayIcon or, while a recording is
 * installed, notes this icon as the recording's last one. Recordings stack: each keeps the one it
 * replaced and restores it when destroyed.
 */
#include "platform/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace platform {

namespace {
    RecordingTray* g_recording = nullptr;
}

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent)
{
}

TrayIcon::~TrayIcon()
{
    // system_ is created without a parent, so this object owns it.
    delete system_;
}

bool TrayIcon::available()
{
    if (g_recording)
        return g_recording->trayAvailable;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setIcon(const QIcon& icon)
{
    icon_ = icon;
    apply();
}

void TrayIcon::setToolTip(const QString& text)
{
    toolTip_ = text;
    apply();
}

void TrayIcon::setContextMenu(QMenu* menu)
{
    menu_ = menu;
    apply();
}

void TrayIcon::setVisible(bool visible)
{
    visible_ = visible;
    apply();
}

void TrayIcon::apply()
{
    if (g_recording) {
        // A hidden icon becomes last only if it already was, so hiding some other icon leaves the
        // recording on the shown one.
        if (visible_ || g_recording->last_ == this)
            g_recording->last_ = this;
        return;
    }
    // An icon never shown creates no system icon.
    if (!visible_ && !system_)
        return;
    if (!system_) {
        system_ = new QSystemTrayIcon();
        connect(system_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Context and middle clicks emit nothing.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                emit clicked();
        });
    }
    system_->setIcon(icon_);
    system_->setToolTip(toolTip_);
    system_->setContextMenu(menu_);
    system_->setVisible(visible_);
}

RecordingTray::RecordingTray()
    : previous_(g_recording)
{
    g_recording = this;
}

RecordingTray::~RecordingTray()
{
    g_recording = previous_;
}

bool RecordingTray::visible() const
{
    return last_ && last_->visible_;
}

QIcon RecordingTray::icon() const
{
    return last_ ? last_->icon_ : QIcon();
}

QString RecordingTray::toolTip() const
{
    return last_ ? last_->toolTip_ : QString();
}

QMenu* RecordingTray::menu() const
{
    return last_ ? last_->menu_.data() : nullptr;
}

bool RecordingTray::click()
{
    // A hidden last icon, or one already destroyed (the QPointer then reads null), plays no click.
    if (!visible())
        return false;
    emit last_->clicked();
    return true;
}

} // namespace platform
