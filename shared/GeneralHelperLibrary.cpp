/*
 * Small shared helpers: a two-pass line search, opening targets and the manual through the desktop
 * behind the hourglass, hourglass pass-throughs and GUID strings.
 */
#include "shared/GeneralHelperLibrary.h"
#include "shared/MakerAddresses.h"

#include "platform/FileSystem.h"
#include "platform/Hourglass.h"
#include "platform/ShellLauncher.h"

#include <QDir>
#include <QUuid>

namespace {
const QString kOnlineManual = QString::fromUtf16(CORVELLUM_ONLINE_MANUAL);
}

// An exact whole-line match, ignoring case, anywhere in the list beats an earlier partial match:
// for "  <Root>", "<root>" and the text "<Root>" the result is 1.
int findLineIndex(const QStringList& lines, const QString& text)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(text, Qt::CaseSensitive))
            return int(i);
    }
    return -1;
}

void openWithShell(const QString& target)
{
    platform::showHourglass();
    // Exceptions are swallowed so that the hourglass is always hidden.
    try {
        platform::shellOpen(target);
    } catch (...) {
    }
    platform::hideHourglass();
}

void openManual(const QString& folder, const QString& topic)
{
    Q_UNUSED(topic); // every topic opens the same manual
    platform::showHourglass();
    try {
        bool opened = false;
        for (const char* name : {"Corvellum-Deutsch.pdf", "Corvellum-English.pdf", "Anleitung.pdf", "Manual.pdf"}) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(name));
            if (platform::fileExists(path)) {
                opened = platform::shellOpen(path);
                // The search stops at the first existing file even when it fails to open; opened
                // then stays false and the online manual is used instead.
                break;
            }
        }
        if (!opened)
            platform::shellOpen(kOnlineManual);
    } catch (...) {
    }
    platform::hideHourglass();
}

void showHourglass()
{
    platform::showHourglass();
}
void hideHourglass()
{
    platform::hideHourglass();
}
void waitWithHourglass(int ms)
{
    platform::waitWithHourglass(ms);
}

QString newGuidString()
{
    const QUuid id = QUuid::createUuid();
    // The empty result is what makes buildTempFileName return "ERROR".
    if (id.isNull())
        return QString();
    return id.toString(QUuid::WithBraces).toUpper();
}
