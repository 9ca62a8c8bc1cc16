/*
 * Classifies a plugin slot's target text as an existing file or folder, a web address or a mail
 * address, and turns that class into a small picture. pluginIconKind decides the class, and
 * pictureFor maps it to the associated icon or to one of the two pictures passed in; setPluginIcon
 * then applies that picture to a menu action or a label. Associated icons come, in order, from a
 * desktop file's Icon= entry, from the theme icon named like an executable, and from the platform
 * file icon provider. webPicture and mailPicture paint the two fallback pictures.
 */
#include "shared/PluginIcon.h"

#include "platform/FileSystem.h"

#include <QAction>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>

#include <functional>

#include <optional>

namespace {

constexpr int BLANK_ICON_SIZE = 16;
constexpr int ICON_SIZE = 32;
// A desktop file larger than this is not parsed and gets no icon from its entry.
constexpr qint64 MAX_DESKTOP_FILE_BYTES = 256 * 1024;

bool hasWebMarker(const QString& text)
{
    const QString upper = text.toUpper();
    // HTTP, NEWS:, WWW and FTP match in any case; a double backslash or "//" marks a network or
    // URL path.
    return upper.contains(QLatin1String("HTTP")) || upper.contains(QLatin1String("NEWS:"))
        || upper.contains(QLatin1String("WWW")) || text.contains(QLatin1String("\\\\"))
        || text.contains(QLatin1String("//")) || upper.contains(QLatin1String("FTP"));
}

// The Icon= entry of a desktop file's [Desktop Entry] group: a theme name or a picture file.
QIcon desktopEntryIcon(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file fails the open and yields a null icon.
    if (file.size() > MAX_DESKTOP_FILE_BYTES || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header resets the flag, so Icon keys in any other group are skipped.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || !line.startsWith(QLatin1String("Icon")))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Rejects keys that only start with Icon, such as "Icon[de]"; "Icon = calc" passes with
        // the name calc.
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("Icon"))
            continue;
        const QString name = line.mid(eq + 1).trimmed();
        if (name.isEmpty())
            return {};
        // An absolute name is loaded as a picture file; any other name is looked up in the current
        // icon theme.
        return QFileInfo(name).isAbsolute() ? QIcon(name) : QIcon::fromTheme(name);
    }
    return {};
}

QIcon associatedIcon(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        const QIcon icon = desktopEntryIcon(path);
        if (!icon.isNull())
            return icon;
    }
    // A program is best shown by the icon its desktop theme gives its name.
    if (info.isFile() && info.isExecutable()) {
        // For /usr/bin/kcalc, the theme is asked for kcalc.
        const QIcon icon = QIcon::fromTheme(info.completeBaseName());
        if (!icon.isNull())
            return icon;
    }
    // This fallback also covers folders and files with no desktop-entry or theme icon.
    return QFileIconProvider().icon(info);
}

// Empty when the target stays unchanged.
std::optional<QPixmap> pictureFor(const QString& text, const QPixmap& webPicture, const QPixmap& mailPicture)
{
    switch (pluginIconKind(text)) {
    case PLUGINICON_ASSOCIATED: return associatedIconImage(text);
    case PLUGINICON_WEB: return webPicture;
    case PLUGINICON_MAIL: return mailPicture;
    case PLUGINICON_NONE: break;
    }
    // An empty optional means the caller leaves the target's picture as it is.
    return std::nullopt;
}

} // namespace

bool fileExistsQuiet(const QString& path)
{
    // A path of only blanks counts as missing without asking the file system.
    return !path.trimmed().isEmpty() && platform::fileExists(path);
}

bool directoryExistsQuiet(const QString& path)
{
    return !path.trimmed().isEmpty() && platform::folderExists(path);
}

bool isLinkOrPath(const QString& text)
{
    try {
        // The catch turns any exception from these checks into false.
        return fileExistsQuiet(text) || directoryExistsQuiet(text) || text.contains(QLatin1Char('@'))
            || hasWebMarker(text);
    } catch (...) {
        return false;
    }
}

TPluginIconKind pluginIconKind(const QString& text)
{
    // Existing files and folders are tested first, so an existing path with // or @ in it still
    // gets its own icon; web markers come before @, so an address holding both gets the web
    // picture.
    if (fileExistsQuiet(text) || directoryExistsQuiet(text))
        return PLUGINICON_ASSOCIATED;
    if (hasWebMarker(text))
        return PLUGINICON_WEB;
    if (text.contains(QLatin1Char('@')))
        return PLUGINICON_MAIL;
    return PLUGINICON_NONE;
}

QPixmap associatedIconImage(const QString& path)
{
    const QIcon icon = associatedIcon(path);
    // Requests a 32 x 32 pixmap; a null icon or an empty pixmap ends in the transparent 16 x 16
    // picture below.
    const QPixmap iconPixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(ICON_SIZE, ICON_SIZE));
    if (!iconPixmap.isNull())
        return iconPixmap;
    QPixmap blank(BLANK_ICON_SIZE, BLANK_ICON_SIZE);
    blank.fill(Qt::transparent);
    return blank;
}

void setPluginIcon(const QString& text, QAction* target, const QPixmap& webPicture, const QPixmap& mailPicture)
{
    if (!target)
        return;
    // Any exception while building the picture leaves the target unchanged.
    try {
        if (const auto picture = pictureFor(text, webPicture, mailPicture))
            target->setIcon(QIcon(*picture));
    } catch (...) {
    }
}

void setPluginIcon(const QString& text, QLabel* target, const QPixmap& webPicture, const QPixmap& mailPicture)
{
    if (!target)
        return;
    try {
        if (const auto picture = pictureFor(text, webPicture, mailPicture))
            target->setPixmap(*picture);
    } catch (...) {
    }
}

namespace {

// A small transparent picture with what paint draws on it.
QPixmap smallPicture(const std::function<void(QPainter&)>& paint)
{
    QPixmap picture(BLANK_ICON_SIZE, BLANK_ICON_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Both pictures share this setup: a transparent 16 x 16 canvas and an antialiased painter
    // handed to paint.
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return picture;
}

} // namespace

QPixmap webPicture()
{
    return smallPicture([](QPainter& painter) {
        painter.setPen(QPen(QColor(30, 90, 170), 1.2));
        painter.setBrush(QColor(150, 200, 245));
        const QRectF globe(1.5, 1.5, 13, 13);
        // A 13-unit circle inside the 16 x 16 canvas, then an inner ellipse and two lines as
        // meridian and equator.
        painter.drawEllipse(globe);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(5, 1.5, 6, 13));
        painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        painter.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    });
}

QPixmap mailPicture()
{
    return smallPicture([](QPainter& painter) {
        painter.setPen(QPen(QColor(120, 90, 40), 1));
        painter.setBrush(QColor(250, 235, 190));
        painter.drawRect(QRectF(1.5, 3.5, 13, 9));
        // The polyline from the two top corners down to the middle draws the envelope's flap.
        painter.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
    });
}
