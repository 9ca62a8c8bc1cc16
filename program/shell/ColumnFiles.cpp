/*
 * Loads, saves and locks the three column files that hold the category buttons' names and colours.
 * For each column it keeps a changed flag, a failed-save flag and the file time seen at its last
 * read or write. A column file's read-only flag serves as its lock. lockColumn and lockAllColumns
 * first reload columns rewritten elsewhere, then take over or refuse foreign locks, then take the
 * lock and mark the column changed. The UNlock methods give the lock back and write changed
 * columns.
 */
#include "shell/ColumnFiles.h"

#include "categories/LockOwner.h"
#include "shell/LockNoteWarning.h"
#include "shell/LockTakeover.h"
#include "shell/MessageRoutines.h"
#include "shell/StayOnTop.h"
#include "shell/Trace.h"
#include "platform/MessageBoxes.h"

// A number out of range shows an error box and yields the text "Not Available" instead of the
// empty name that categoryFileNameOf gives.
QString getCategoryFilenameFromIndex1to60(int index)
{
    const auto number = int8_t(index); // the number is a signed byte
    if (number < 1 || number > COLUMN_COUNT * CATEGORIES_PER_COLUMN) {
        showError(QStringLiteral("Exception in getCategoryFilenameFromIndex1to60!"));
        return QStringLiteral("Not Available");
    }
    return categoryFileNameOf(number);
}

// The text handed to the settings repair when a column file cannot be read; it keeps two %s
// placeholders.
QString columnRepairDescription()
{
    return QStringLiteral("File \"%s\" containts the names and colors of the category buttons (the buttons on "
                          "the right side), but does not contain notes or data.\r\n\r\nThis error has been "
                          "found:\r\n%s");
}

// The data path gets a trailing slash so the bare name can be appended: "data" becomes "data/",
// giving "data/Column2.xml" for column 2.
TColumnFiles::TColumnFiles(const QString& dataPath, TUser& userData, TColumnFilesHost& host, TSaveErrorFlag& saveError,
    TEmergencyExit& emergencyExit, TSettingsRepair& repair)
    : dataPath_(dataPath.endsWith(QLatin1Char('/')) ? dataPath : dataPath + QLatin1Char('/'))
    , userData_(userData)
    , host_(host)
    , saveError_(saveError)
    , emergencyExit_(emergencyExit)
    , repair_(repair)
{
}

QString TColumnFiles::columnFileName(int n) const
{
    return columnFileNameOf(n);
}

QString TColumnFiles::columnPath(int n) const
{
    return dataPath_ + columnFileName(n);
}

TCategory& TColumnFiles::category(int column, int button)
{
    return columnData[size_t(column - 1)].columnCategories[size_t(button - 1)];
}

void TColumnFiles::exitNoSave(bool showMessage)
{
    emergencyExit_.NotfallExitNixSpeichern(showMessage);
}

// ---- loading and saving

void TColumnFiles::loadColumnN(int n)
{
    // A reload discards unsaved names, so a changed column is reported, though it is still
    // reloaded.
    if (columnChanged[size_t(n - 1)])
        showError(QStringLiteral("Error in loadColumn%1: Column is changed and load called!").arg(n));
    // The flags are reset before the load, not after, so flags set by a recreating write inside
    // loadColumnData survive.
    columnChanged[size_t(n - 1)] = false;
    columnSaveFailed[size_t(n - 1)] = false;
    // Recreating a missing or damaged file marks the column changed until it is written.
    std::optional<platform::FileTime> readTime;
    column(n) = loadColumnData(n, columnPath(n), columnFileName(n), readTime);
    // The time of the entries read: another copy's change right after the read must still count as newer.
    columnFileTime[size_t(n - 1)] = readTime ? readTime : platform::fileTime(columnPath(n));
}

void TColumnFiles::loadAllColumns()
{
    for (int n = 1; n <= COLUMN_COUNT; ++n)
        loadColumnN(n);
}

// Chooses by load state. A good load passes its read time on, and a locked file shows an error and
// leaves without saving. A missing file gets default names and is written, and an unreadable one
// is offered for repair: if repaired it is filled and written, otherwise returned as loaded.
TColumn TColumnFiles::loadColumnData(int n, const QString& path, const QString& name,
    std::optional<platform::FileTime>& readTime)
{
    std::optional<platform::FileTime> timeOfRead;
    TColumn loaded = loadColumn(path, &timeOfRead);
    switch (loaded.columnInternalLoadSaveState) {
    case RESULT_LOADSAVEOKAY: readTime = timeOfRead; return loaded;
    case RESULT_ERRORLOCKED:
        showLoadErrorLocked(path);
        exitNoSave(false);
        return loaded;
    case RESULT_ERRORNOTEXISTS: return fillEmptyCategoryNames(loaded, n);
    case RESULT_ERRORINDEX:
    case RESULT_ERRORPARSE:
    case RESULT_ERROREMPTY:
        if (repair_.repairSettingsFile(path, name, QStringLiteral("CorvellumColumn"),
                loaded.columnInternalLoadSaveState, columnRepairDescription()))
            return fillEmptyCategoryNames(loaded, n);
        return loaded;
    }
    return loaded;
}

// Each empty name becomes its button number as text with the normal kind, so button 7 reads "7";
// the column is stored, marked changed and written at once.
TColumn TColumnFiles::fillEmptyCategoryNames(TColumn filled, int n)
{
    for (int i = 1; i <= CATEGORIES_PER_COLUMN; ++i) {
        TCategory& entry = filled.columnCategories[size_t(i - 1)];
        if (entry.categoryName.isEmpty())
            entry = {QString::number(i), CATEGORYNORMAL};
    }
    column(n) = filled;
    columnChanged[size_t(n - 1)] = true;
    saveColumnN(n);
    return column(n);
}

// Unchanged columns are skipped. After a good write the new file time is recorded, so this copy's
// own write does not later look like another copy's change.
void TColumnFiles::saveColumnN(int n)
{
    if (!columnChanged[size_t(n - 1)])
        return;
    // A column that could not be written stays changed, so leaving the program tries again.
    const bool written = saveColumnData(n);
    columnSaveFailed[size_t(n - 1)] = !written;
    if (written) {
        columnFileTime[size_t(n - 1)] = platform::fileTime(columnPath(n));
        columnChanged[size_t(n - 1)] = false;
    }
}

// Writes the column over its locked file through replaceLockedFile without touching the changed
// flag; an unwritten lock note is reported but does not fail the save.
bool TColumnFiles::saveLockedColumn(int n)
{
    bool noted = true;
    const bool written = replaceLockedFile(lockNotesFolder(), columnPath(n), columnFileBytes(column(n)), &noted);
    if (!noted)
        reportUnwrittenLockNote(lockNotesFolder());
    if (!written)
        return false;
    columnFileTime[size_t(n - 1)] = platform::fileTime(columnPath(n));
    return true;
}

void TColumnFiles::saveColumns()
{
    for (int n = 1; n <= COLUMN_COUNT; ++n)
        saveColumnN(n);
}

bool TColumnFiles::mayWriteColumnFile(int n)
{
    const QString path = columnPath(n);
    // Another copy's lock, or one nobody can tell, is never cleared to write this copy's names over it.
    if (platform::isReadOnly(path))
        return lockIsThisCopys(lockNotesFolder(), path);
    // A change whose save failed once, written later without the lock: another copy may have written the
    // column since, and it is not written over with names that were read before.
    return !columnSaveFailed[size_t(n - 1)] || !ReiheZeitstempelGeaendert(n);
}

// A refused or failed write asks whether to try again, and Yes retries through a recursive call
// that asks anew on each further failure.
bool TColumnFiles::saveColumnData(int n)
{
    const TColumn& data = column(n);
    const QString path = columnPath(n);
    bool written = false;
    // An exception while writing counts as a failed write and allows leaving without saving.
    try {
        written = mayWriteColumnFile(n) && saveColumn(data, path, saveError_.saveErrorReported()) == 0;
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
        host_.enableExitNoSave();
    }
    if (written) {
        saveError_.setSaveErrorReported(false);
        return true;
    }
    // Once a failure has been asked about, later failures return false silently until a write
    // succeeds and clears the flag.
    if (saveError_.saveErrorReported())
        return false;
    try {
        if (askYesNo(QStringLiteral("Could not save the file %1\r\nThe possible reasons: The file is locked by a "
                                    "different process, the target folder is full or write-protected, a "
                                    "network connection failed.\r\nDo you want to try to save to it again?")
                         .arg(path)))
            written = saveColumnData(n);
        // Set whatever the answer, so after a No further failed saves stay silent.
        saveError_.setSaveErrorReported(true);
    } catch (...) {
        // An exception while asking shows the locked-file message and ends the program without
        // saving.
        showLoadErrorLocked(path);
        exitNoSave(true);
    }
    return written;
}

// ---- tests

bool TColumnFiles::ReiheZeitstempelGeaendert(int n)
{
    // A column counts as changed elsewhere when its file time differs from the one recorded at its
    // last load or write.
    return runGuarded(QStringLiteral("Reihe%1ZeitstempelGeändert").arg(n), true,
        [&] { return platform::fileTime(columnPath(n)) != columnFileTime[size_t(n - 1)]; });
}

bool TColumnFiles::IstReiheSchreibgeschuetzt(int n)
{
    return runGuarded(QStringLiteral("IstReihe%1Schreibgeschützt").arg(n), true,
        [&] { return platform::isReadOnly(columnPath(n)); });
}

bool TColumnFiles::AktuelleReiheZeitstempelGeaendert()
{
    return currentValid() && ReiheZeitstempelGeaendert(currentColumn());
}

bool TColumnFiles::AktuelleReiheSchreibgeschuetzt()
{
    return currentValid() && IstReiheSchreibgeschuetzt(currentColumn());
}

bool TColumnFiles::AktuelleReiheSchreibgeschuetztUndNichtSelberGeaendert()
{
    return currentValid() && lockedByAnotherCopy(currentColumn());
}

// Read-only counts as another copy's lock unless this copy has the column changed and the lock
// note names this copy.
bool TColumnFiles::lockedByAnotherCopy(int n)
{
    // A change that could not be saved keeps the column changed without its lock: whose the lock is now,
    // its note tells.
    return IstReiheSchreibgeschuetzt(n)
        && !(columnChanged[size_t(n - 1)] && lockIsThisCopys(lockNotesFolder(), columnPath(n)));
}

bool TColumnFiles::releaseLock(int n)
{
    return giveBackOwnLock(lockNotesFolder(), columnPath(n));
}

// ---- lock and unlock

bool TColumnFiles::lockColumn()
{
    // A column rewritten elsewhere is reloaded before locking, so the lock covers current names; a
    // foreign lock is first tried as a takeover of an ended copy's lock, and only then shown to
    // the user.
    return runGuarded(QStringLiteral("lockColumn"), false, [&] {
        if (!currentValid())
            return false;
        const int n = currentColumn();
        if (AktuelleReiheZeitstempelGeaendert()) {
            if (columnChanged[size_t(n - 1)])
                showError(QStringLiteral("Error in lockColumn%1: Column is changed but the timestamp is also changed!")
                              .arg(n));
            loadColumnN(n);
            emit columnsReloaded();
            host_.beep();
        }
        if (AktuelleReiheSchreibgeschuetztUndNichtSelberGeaendert())
            takeOverLockOfEndedCopy(n);
        if (AktuelleReiheSchreibgeschuetztUndNichtSelberGeaendert()) {
            // Another copy holds the lock, or one that we cannot tell from a live one left it behind.
            const QString text = QStringLiteral(
                "This Column is write protected. It may be in use by another task or user.\r\nIf you are sure "
                "this is not the case, you can press 'Ignore' to remove the write protection!");
            traceDialogText(text);
            suspendStayOnTop();
            const platform::MessageAnswer answer = platform::showMessage(platform::MessageKind::CONFIRMATION,
                platform::MessageButtons::OK_IGNORE, text, boxOwner());
            // Ignore only clears the read-only flag; false is still returned, so the user has to
            // try locking again.
            if (answer == platform::MessageAnswer::IGNORE)
                platform::setReadOnly(columnPath(n), false);
            resumeStayOnTop();
            return false;
        }
        if (IstReiheSchreibgeschuetzt(n))
            showError(QStringLiteral("Error in lockColumn: already write protected!"));
        // Taking the lock also marks the column changed, so unlocking writes it.
        takeLock(n);
        return true;
    });
}

bool TColumnFiles::lockAllColumns()
{
    // All or nothing: changed columns are reloaded first with one signal and beep, and a foreign
    // lock that cannot be taken over returns false before any lock is taken.
    return runGuarded(QStringLiteral("lockAllColumns"), false, [&] {
        bool reloaded = false;
        for (int n = 1; n <= COLUMN_COUNT; ++n) {
            if (!ReiheZeitstempelGeaendert(n))
                continue;
            if (columnChanged[size_t(n - 1)])
                showError(QStringLiteral("Error in lockAllColumns: Column %1 is changed but the timestamp is also "
                                         "changed!")
                              .arg(n));
            loadColumnN(n);
            reloaded = true;
        }
        if (reloaded) {
            emit columnsReloaded();
            host_.beep();
        }
        for (int n = 1; n <= COLUMN_COUNT; ++n) {
            if (lockedByAnotherCopy(n) && !takeOverLockOfEndedCopy(n)) {
                host_.beep();
                return false;
            }
        }
        for (int n = 1; n <= COLUMN_COUNT; ++n) {
            if (IstReiheSchreibgeschuetzt(n))
                showError(QStringLiteral("Error in lockColumn %1: already write protected!").arg(n));
        }
        for (int n = 1; n <= COLUMN_COUNT; ++n)
            takeLock(n);
        return true;
    });
}

// The changed mark makes UNlockColumnAndSave write the column; UNlockColumnKeineAenderung resets
// it.
void TColumnFiles::takeLock(int n)
{
    bool noted = true;
    takeLockWithNote(lockNotesFolder(), columnPath(n), &noted);
    if (!noted)
        reportUnwrittenLockNote(lockNotesFolder());
    columnChanged[size_t(n - 1)] = true;
}

// When the takeover changed files, columns without an own change whose file time moved are
// reloaded; the result tells whether the lock was taken.
bool TColumnFiles::takeOverLockOfEndedCopy(int n)
{
    // Nothing the user typed is lost with it: a copy writes its column change at once, under the lock.
    const TLockTakeover takeover = takeOverLockAfterMoves(dataPath_, columnPath(n), movesNamingColumn(n));
    if (takeover.filesChanged)
        reloadColumnsWrittenElsewhere();
    return takeover.taken;
}

// Columns with an own change are skipped so their unsaved names survive.
void TColumnFiles::reloadColumnsWrittenElsewhere()
{
    bool reloaded = false;
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        if (!columnChanged[size_t(n - 1)] && ReiheZeitstempelGeaendert(n)) {
            loadColumnN(n);
            reloaded = true;
        }
    }
    if (reloaded)
        emit columnsReloaded();
}

// The first column 1..3 locked by another copy, or 0 when there is none.
int TColumnFiles::columnLockedByAnotherCopy()
{
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        if (lockedByAnotherCopy(n))
            return n;
    }
    return 0;
}

// The column lock comes first; when the host cannot lock the current category, the column lock is
// given back unchanged and false is returned.
bool TColumnFiles::lockBoth()
{
    return runGuarded(QStringLiteral("lockColumn"), false, [&] {
        if (!lockColumn())
            return false;
        if (host_.lockActualCategory())
            return true;
        UNlockColumnKeineAenderung();
        return false;
    });
}

void TColumnFiles::UNlockColumnAndSave()
{
    runGuarded(QStringLiteral("UNlockColumnAndSave"), [&] {
        if (!AktuelleReiheSchreibgeschuetzt()) {
            showError(QStringLiteral("Error while unlocking Column: No lock found!"));
            return;
        }
        // A lock another copy took meanwhile stays, and the save then fails as any failed save does.
        const int n = currentColumn();
        // The lock is given back before the save; saveColumnN writes only a column still marked
        // changed.
        releaseLock(n);
        saveColumnN(n);
    });
}

void TColumnFiles::UNlockAllColumnsAndSave()
{
    runGuarded(QStringLiteral("UNlockAllColumnsAndSave"), [&] {
        // Locked columns are released and written one by one; an unlocked column is reported and
        // skipped.
        for (int n = 1; n <= COLUMN_COUNT; ++n) {
            if (IstReiheSchreibgeschuetzt(n)) {
                releaseLock(n);
                saveColumnN(n);
            } else {
                showError(QStringLiteral("Error in UNlockAllColumnsAndSave: Unlock Column %1 without Lock!").arg(n));
            }
        }
    });
}

void TColumnFiles::UNlockColumnKeineAenderung()
{
    runGuarded(QStringLiteral("UNlockColumnKeineÄnderung"), [&] {
        if (!AktuelleReiheSchreibgeschuetzt()) {
            showError(QStringLiteral("Error while unlocking unchanged Column: No lock found!"));
            return;
        }
        const int n = currentColumn();
        releaseLock(n);
        // The changed mark set by takeLock is dropped unless an earlier save failed, in which case
        // the column stays changed so a later save retries it.
        columnChanged[size_t(n - 1)] = columnSaveFailed[size_t(n - 1)];
    });
}

void TColumnFiles::testColumnsTimestampAndReloadIfChanged()
{
    // Each column is checked on its own: an exception in one is traced and the rest are still
    // checked, and each reload sends its own signal.
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        try {
            if (ReiheZeitstempelGeaendert(n)) {
                loadColumnN(n);
                emit columnsReloaded();
            }
        } catch (...) {
            traceMessage(QStringLiteral("Exception in testColumn%1TimestampAndReloadIfChanged").arg(n));
        }
    }
}
