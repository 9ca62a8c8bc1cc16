/*
 * Keeps the appointment list in memory, sorted by moment, and in step with ReminderData.xml in
 * dataPath. Every change (add, change, delete, mark as reminded) sets reminderDataChanged and
 * saves at once through saveReminder. saveReminder first compares the file's time on disk with the
 * time of the last read or write, and reloads instead of saving when another copy has saved since.
 * Entries get a run-only entryId from nextId when they enter the list, and callers find them again
 * by it. Questions about locked, damaged or unsavable files go to the questions object, and the
 * save-error flag is held by reference.
 */
#include "appointments/ReminderList.h"

#include "appointments/ReminderDataFile.h"
#include "platform/Clock.h"
#include "shared/FileOperations.h"

#include <algorithm>

namespace {
constexpr int kLoadWaitMs = 10000;
constexpr int kFirstStartLoadWaitMs = 1;
constexpr int kSaveRetryWaitMs = 10000;

bool isDamaged(TInternalLoadSaveState state)
{
    return state == RESULT_ERRORINDEX || state == RESULT_ERRORPARSE || state == RESULT_ERROREMPTY;
}
} // namespace

QString reminderRepairText()
{
    return QStringLiteral("File \"%s\" containts your reminder appointments!\r\n\r\nThis error has been found:\r\n%s");
}

QString reminderSaveQuestion(const QString& fullFileName)
{
    return QStringLiteral("Could not save the file %1\r\nThe possible reasons: The file is locked by a different "
                          "process, the target folder is full or write-protected, a network connection failed.\r\n"
                          "Do you want to try to save to it again?")
        .arg(fullFileName);
}

TReminderList::TReminderList(QString dataPath, TSaveErrorFlag& saveError, TReminderFileQuestions& questions)
    : dataPath(std::move(dataPath))
    , saveError(saveError)
    , questions(questions)
{
}

QString TReminderList::fileName() const
{
    return dataPath + QStringLiteral("ReminderData.xml");
}

int TReminderList::indexOfId(uint64_t entryId) const
{
    const auto it = std::find_if(reminderList.begin(), reminderList.end(),
        [entryId](const TReminderEntry& e) { return e.entryId == entryId; });
    // Returns -1 for an id that is not in the list, including after a reload, which gives every
    // entry a new id.
    return it == reminderList.end() ? -1 : int(it - reminderList.begin());
}

TReminderLoadOutcome TReminderList::loadReminderData(bool firstStart)
{
    // The list is cleared first. A locked file therefore leaves it empty, and a damaged file keeps
    // only the appointments decoded before the bad one.
    reminderList.clear();
    const QString file = fileName();
    TXmlLoadResult loaded
        = loadXmlLines(file, QStringLiteral("ReminderDataRows"), firstStart ? kFirstStartLoadWaitMs : kLoadWaitMs);
    // The time of the rows read: another copy's save right after the read must still count as newer.
    reminderDataFileTime = loaded.fileTime ? loaded.fileTime : platform::fileTime(file);

    TInternalLoadSaveState state = loaded.xmlLoadState;
    switch (state) {
    case RESULT_LOADSAVEOKAY: {
        std::vector<TReminderEntry> decoded;
        // The parse result replaces the load result, so a damaged file reaches the repair question
        // below.
        state = parseReminderDataRows(loaded.xmlLines, decoded);
        for (TReminderEntry& e : decoded)
            e.entryId = nextId();
        reminderList = std::move(decoded);
        break;
    }
    case RESULT_ERRORLOCKED: questions.fileLockedAtLoad(file); return TReminderLoadOutcome::LOCKED;
    // The examples are saved at once: testForReminderChange finds no file, marks the list changed,
    // and the examples get written.
    case RESULT_ERRORNOTEXISTS: createExampleReminderData(); return TReminderLoadOutcome::EXAMPLES;
    default: break;
    }

    if (isDamaged(state)) {
        if (!questions.repairDamagedFile(file, state))
            return TReminderLoadOutcome::DAMAGED_KEPT;
        // The file time is taken now so that saving the examples does not see a changed file and
        // reload the damaged one.
        reminderDataFileTime = platform::fileTime(file);
        createExampleReminderData();
        return TReminderLoadOutcome::EXAMPLES;
    }
    reminderDataChanged = false;
    return TReminderLoadOutcome::LOADED;
}

void TReminderList::createExampleReminderData()
{
    reminderList = exampleReminderData(platform::now().date());
    for (TReminderEntry& e : reminderList)
        e.entryId = nextId();
    reminderDataChanged = true;
    saveReminder();
}

bool TReminderList::saveReminderData()
{
    if (!reminderDataChanged)
        return true;
    const QString file = fileName();
    bool asked = false;
    // Repeats until the file is written, a failure has already been reported, or the user declines
    // to try again.
    for (;;) {
        bool written = false;
        try {
            written = writeXmlLinesOverwrite(file, buildReminderDataLines(reminderList), kSaveRetryWaitMs,
                saveError.saveErrorReported());
        } catch (const std::exception&) {
            written = false;
        }
        // Read after every attempt, so that this program's own write is never mistaken for another
        // copy's save.
        reminderDataFileTime = platform::fileTime(file);
        if (written) {
            reminderDataChanged = false;
            // A save that needed the question leaves the failure reported.
            saveError.setSaveErrorReported(asked);
            return true;
        }
        // Once a failure has been reported, later failures return false quietly, without asking
        // again.
        if (saveError.saveErrorReported())
            return false;
        asked = true;
        if (!questions.askSaveAgain(reminderSaveQuestion(file))) {
            saveError.setSaveErrorReported(true);
            return false;
        }
    }
}

TReminderSaveOutcome TReminderList::saveReminder()
{
    // Another copy's save wins: the list is reloaded from disk and this copy's unsaved change is
    // dropped. markReminded applies its change again after such a reload.
    if (testForReminderChange())
        return TReminderSaveOutcome::RELOADED;
    if (!reminderDataChanged)
        return TReminderSaveOutcome::UNCHANGED;
    return saveReminderData() ? TReminderSaveOutcome::SAVED : TReminderSaveOutcome::FAILED;
}

bool TReminderList::testForReminderChange()
{
    const std::optional<platform::FileTime> onDisk = platform::fileTime(fileName());
    if (!onDisk) {
        // Gone (deleted, or a failed save): write what we hold rather than fall back to the examples.
        reminderDataChanged = true;
        return false;
    }
    if (onDisk == reminderDataFileTime)
        return false;
    loadReminderData(false);
    return true;
}

int TReminderList::insertSorted(TReminderEntry entry)
{
    // Before appointments of the same moment.
    const auto key = reminderSortKey(entry);
    const auto it = std::find_if(reminderList.begin(), reminderList.end(),
        [&key](const TReminderEntry& e) { return reminderSortKey(e) >= key; });
    const int index = int(it - reminderList.begin());
    reminderList.insert(it, std::move(entry));
    return index;
}

TReminderCommit TReminderList::commitChange(uint64_t entryId)
{
    reminderDataChanged = true;
    TReminderCommit commit;
    commit.saved = saveReminder();
    // After a RELOADED save the id is no longer in the list, so index is -1.
    commit.index = entryId ? indexOfId(entryId) : -1;
    return commit;
}

TReminderCommit TReminderList::addReminder(TReminderEntry entry)
{
    entry.entryId = nextId();
    const uint64_t id = entry.entryId;
    insertSorted(std::move(entry));
    return commitChange(id);
}

TReminderCommit TReminderList::changeReminder(uint64_t entryId, TReminderEntry entry)
{
    const int old = entryId ? indexOfId(entryId) : -1;
    // A zero or unknown id adds the entry as a new one, with a new id.
    if (old < 0)
        return addReminder(std::move(entry));
    // The entry is removed and inserted again, so a changed date moves it to its sorted place.
    reminderList.erase(reminderList.begin() + old);
    entry.entryId = entryId;
    insertSorted(std::move(entry));
    return commitChange(entryId);
}

TReminderCommit TReminderList::deleteReminder(uint64_t entryId)
{
    const int index = entryId ? indexOfId(entryId) : -1;
    if (index < 0)
        return {};
    reminderList.erase(reminderList.begin() + index);
    // Passes 0 because there is no entry left to find, so the commit's index is -1.
    return commitChange(0);
}

TReminderSaveOutcome TReminderList::markReminded(uint64_t entryId, TReminderState state)
{
    const int index = indexOfId(entryId);
    if (index < 0)
        return TReminderSaveOutcome::UNCHANGED;
    // A copy taken before marking, so that after a reload the same appointment can be found by its
    // data.
    TReminderEntry raised = reminderList[size_t(index)];
    reminderList[size_t(index)].reminderHasBeenReminded = state;
    reminderDataChanged = true;
    TReminderSaveOutcome saved = saveReminder();
    if (saved != TReminderSaveOutcome::RELOADED)
        return saved;
    for (TReminderEntry& e : reminderList) {
        // The copy takes each entry's own state, so the comparison looks only at the other fields.
        // The first entry with the same data keeps the greater of its own state and the new one,
        // by enum value.
        raised.reminderHasBeenReminded = e.reminderHasBeenReminded;
        if (e.sameData(raised)) {
            e.reminderHasBeenReminded = std::max(e.reminderHasBeenReminded, state);
            reminderDataChanged = true;
            return saveReminder();
        }
    }
    // No entry with the same data in the reloaded list, so the mark is dropped and RELOADED is
    // returned.
    return saved;
}
