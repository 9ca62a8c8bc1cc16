/*
 * Builds the warning for a lock note that could not be written, and shows it at most once per
 * folder during a run.
 */
#include "shell/LockNoteWarning.h"

#include "shell/MessageRoutines.h"

#include <QSet>

QString unwrittenLockNoteText(const QString& notesFolder)
{
    return QStringLiteral("Corvellum could not write to the folder %1, where it notes which copy of Corvellum "
                          "holds a category or column. The folder may be write protected or full.\r\nYou can go "
                          "on working. But if Corvellum ends unexpectedly, the next start cannot tell that the "
                          "write protection it leaves is no longer in use, and asks you about it.")
        .arg(notesFolder);
}

void reportUnwrittenLockNote(const QString& notesFolder)
{
    // Lives for the whole run. A folder enters it before the box is shown, so a second call with
    // the same folder shows nothing.
    static QSet<QString> said;
    if (notesFolder.isEmpty() || said.contains(notesFolder))
        return;
    said.insert(notesFolder);
    showError(unwrittenLockNoteText(notesFolder));
}
