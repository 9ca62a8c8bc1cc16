#include "categories/CategorySaveFile.h"

#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "platform/AnsiText.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <vector>

bool writeCategoryFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString temp = buildTempFileName(info.absolutePath(), info.fileName());
    if (temp == QLatin1StringView("ERROR"))
        return false;
    if (!platform::writeFileBytes(temp, bytes)) {
        platform::removeFile(temp);
        return false;
    }
    platform::crashPoint("category-save:written");
    const bool wasLocked = platform::isReadOnly(path);
    if (wasLocked && !platform::setReadOnly(path, false)) {
        platform::removeFile(temp);
        return false;
    }
    platform::crashPoint("category-save:unlocked");
    if (!platform::renameReplacing(temp, path)) {
        platform::removeFile(temp);
        if (wasLocked)
            platform::setReadOnly(path, true);
        return false;
    }
    platform::crashPoint("category-save:renamed");
    return true;
}

namespace {

const QString kGuid = QStringLiteral("_\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\.tmp$");

// The data file a leftover belongs to, when its name says so.
QString leftoverTarget(const QString& name)
{
    static const QRegularExpression named(QStringLiteral("^(0[1-3]-[0-9]{2}-Category\\.cvw|Column[1-3]\\.xml)(_qw)?") + kGuid);
    const QRegularExpressionMatch match = named.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isOurTemporaryFile(const QString& name)
{
    static const QRegularExpression unnamed(QStringLiteral("^(CorvellumTempFile|Column)") + kGuid);
    return !leftoverTarget(name).isEmpty() || unnamed.match(name).hasMatch();
}

// Every data file ends with the end tag of its root.
bool looksComplete(const QByteArray& bytes)
{
    const QStringList lines = platform::splitLines(platform::fromAnsi(bytes));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty())
            return line.startsWith(QLatin1StringView("</")) && line.endsWith(u'>');
    }
    return false;
}

enum class Holds { Nothing, EmptyCategory, Notes, Damaged };

// target: the data file's name, which says what kind of file path holds.
Holds whatFileHolds(const QString& path, const QString& target)
{
    if (!platform::fileExists(path))
        return Holds::Nothing;
    const bool category = target.endsWith(QLatin1StringView(".cvw"));
    const QString root = category ? CATEGORY_ROOT_NAME.toString() : QStringLiteral("CorvellumColumn");
    const TXmlLoadResult loaded = loadXmlLines(path, root, 0);
    if (loaded.xmlLoadState == RESULT_ERROREMPTY)
        return Holds::Nothing;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return Holds::Damaged;
    if (!category)
        return Holds::Notes;
    TCategoryContent content;
    if (parseCategoryFile(loaded.xmlLines, content) != RESULT_LOADSAVEOKAY)
        return Holds::Damaged;
    return content.pages.empty() ? Holds::EmptyCategory : Holds::Notes;
}

struct Leftover {
    QString name;
    qint64 modified = 0;
};

} // namespace

TInterruptedSaves recoverInterruptedSaves(const QString& dataPath, qint64 maxAgeSeconds)
{
    TInterruptedSaves result;
    const QDir folder(dataPath);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    std::map<QString, std::vector<Leftover>> byTarget;
    const QStringList names = folder.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (!isOurTemporaryFile(name))
            continue;
        const QString path = folder.filePath(name);
        QByteArray bytes;
        if (!platform::readFileBytes(path, bytes))
            continue;
        const auto time = platform::fileTime(path);
        const qint64 modified = time ? time->seconds : now;
        if (!looksComplete(bytes)) {
            if (now - modified > maxAgeSeconds) {
                platform::setReadOnly(path, false);
                result.removed += platform::removeFile(path) ? 1 : 0;
            }
            continue;
        }
        const QString target = leftoverTarget(name);
        if (target.isEmpty() || whatFileHolds(path, target) != Holds::Notes) {
            result.kept << name;
            continue;
        }
        byTarget[target].push_back({name, modified});
    }

    for (auto& [target, leftovers] : byTarget) {
        const QString targetPath = folder.filePath(target);
        std::sort(leftovers.begin(), leftovers.end(),
            [](const Leftover& a, const Leftover& b) { return a.modified > b.modified; });
        const Holds holds = whatFileHolds(targetPath, target);
        std::size_t first = 0;
        if (holds == Holds::Nothing || holds == Holds::EmptyCategory) {
            const QString from = folder.filePath(leftovers.front().name);
            const bool put = platform::fileExists(targetPath) ? platform::renameReplacing(from, targetPath)
                                                              : platform::renameNoReplace(from, targetPath);
            if (put) {
                platform::setReadOnly(targetPath, false);
                result.restored << QStringLiteral("%1 (from %2)").arg(target, leftovers.front().name);
                first = 1;
            }
        }
        QByteArray current;
        platform::readFileBytes(targetPath, current);
        for (std::size_t i = first; i < leftovers.size(); ++i) {
            const QString path = folder.filePath(leftovers[i].name);
            QByteArray bytes;
            if (platform::readFileBytes(path, bytes) && bytes == current) {
                platform::setReadOnly(path, false);
                result.removed += platform::removeFile(path) ? 1 : 0;
            } else {
                result.kept << leftovers[i].name;
            }
        }
    }
    return result;
}

QString interruptedSavesMessage(const TInterruptedSaves& saves, const QString& dataPath)
{
    if (saves.restored.isEmpty() && saves.kept.isEmpty())
        return QString();
    QString text = QStringLiteral("A save was interrupted earlier (for example by a crash or a power failure).");
    if (!saves.restored.isEmpty())
        text += QStringLiteral("\r\n\r\nThese files were missing or empty and have been restored from the complete "
                               "copy that the save left:\r\n")
            + saves.restored.join(QStringLiteral("\r\n"));
    if (!saves.kept.isEmpty())
        text += QStringLiteral("\r\n\r\nThese complete copies were left in the folder %1 and have been kept. They may "
                               "hold a newer version of your notes; open them with a text editor, and delete them "
                               "when you no longer need them:\r\n")
                    .arg(dataPath)
            + saves.kept.join(QStringLiteral("\r\n"));
    return text;
}
