/*
 * Builds every library message box through one helper that fills a platform message request, marks
 * it topmost and hands it to the platform. Errors carry the application's display name as caption,
 * and questions carry the caption "Confirm".
 */
#include "library/LibraryMessages.h"

#include "platform/MessageBoxes.h"

#include <QDir>
#include <QGuiApplication>

namespace {
platform::MessageAnswer show(QWidget* parent, platform::MessageKind kind, platform::MessageButtons buttons,
    const QString& caption, const QString& text)
{
    platform::MessageRequest request;
    request.kind = kind;
    request.buttons = buttons;
    request.text = text;
    request.caption = caption;
    request.parent = parent;
    request.topmost = true;
    return platform::showMessage(request);
}
} // namespace

void showLibraryError(QWidget* parent, const QString& text)
{
    show(parent, platform::MessageKind::ERROR, platform::MessageButtons::OK, QGuiApplication::applicationDisplayName(),
        text);
}

bool askLibraryYesNo(QWidget* parent, const QString& text)
{
    return show(parent, platform::MessageKind::CONFIRMATION, platform::MessageButtons::YES_NO,
               QStringLiteral("Confirm"), text)
        == platform::MessageAnswer::YES;
}

QString resolvedFromDataFolder(const QString& databasePath, const QString& path)
{
    // A relative path is appended to databasePath as it stands, so databasePath needs its trailing
    // delimiter: "/data/" with "Backup/" gives "/data/Backup/".
    return QDir::isRelativePath(path) ? databasePath + path : path;
}
