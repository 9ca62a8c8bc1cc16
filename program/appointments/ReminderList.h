#pragma once
// The appointment list of the main window and its mirror ReminderData.xml in the data folder. Widget-free:
// what must be asked or shown goes through TReminderFileQuestions, which the main window implements with its
// message boxes and tests implement with scripted answers.
#include "appointments/ReminderEntry.h"
#include "categories/SaveErrorFlag.h"
#include "platform/FileSystem.h"
#include "shared/LoadSaveState.h"

#include <QString>
#include <optional>
#include <vector>

class TReminderFileQuestions {
public:
    virtual ~TReminderFileQuestions() = default;
    // A save failed and no failure has been reported since the last good save; true: try once more now.
    virtual bool askSaveAgain(const QString& question) = 0;
    // The file is damaged (state): the repair question. True when the damaged file was moved aside.
    virtual bool repairDamagedFile(const QString& fileName, TInternalLoadSaveState state) = 0;
    // The file exists but cannot be read: the locked-file message and the emergency exit follow.
    virtual void fileLockedAtLoad(const QString& fileName) = 0;
};

// The text that goes with the repair question for this file.
QString reminderRepairText();
QString reminderSaveQuestion(const QString& fullFileName);

enum class TReminderLoadOutcome {
    LOADED,       // the file's appointments
    EXAMPLES,     // missing or repaired file: the two example appointments
    LOCKED,       // unreadable file; the emergency exit has been asked for
    DAMAGED_KEPT, // damaged file, repair refused: the list holds what could be decoded
};

enum class TReminderSaveOutcome { SAVED, UNCHANGED, FAILED, RELOADED };

struct TReminderCommit {
    int index = -1; // the appointment's place after the change; -1 when it is gone or the list was reloaded
    TReminderSaveOutcome saved = TReminderSaveOutcome::UNCHANGED;
};

class TReminderList {
public:
    // saveError: the main window's flag that a failed save has been reported (also "no wait").
    TReminderList(QString dataPath, TSaveErrorFlag& saveError, TReminderFileQuestions& questions);

    QString fileName() const; // dataPath + "ReminderData.xml"
    const std::vector<TReminderEntry>& entries() const { return reminderList; }
    // For the watcher's rules, which repair dates and mark alarm states in place.
    std::vector<TReminderEntry>& entries() { return reminderList; }
    int indexOfId(uint64_t entryId) const;

    // The list differs from the file.
    bool reminderDataChanged = false;

    TReminderLoadOutcome loadReminderData(bool firstStart);
    // Replaces the list by the two example appointments and saves them.
    void createExampleReminderData();
    // Writes the list when it changed; asks the save question on a first failure. False on failure; the
    // list then stays marked as changed, so a later save tries again.
    bool saveReminderData();
    // Reloads instead when another copy changed the file.
    TReminderSaveOutcome saveReminder();
    // True when another copy changed the file since the last load or save; the list has then been reloaded.
    // A file that has vanished is no such change: the list stays and is written by the next save.
    bool testForReminderChange();

    // Changes made in memory and saved once. The entry's own identity is ignored by addReminder.
    TReminderCommit addReminder(TReminderEntry entry);
    // Replaces the appointment with this identity (keeping the identity); when it is gone meanwhile, the
    // entry is added as a new appointment, so that the user's edit is not lost.
    TReminderCommit changeReminder(uint64_t entryId, TReminderEntry entry);
    TReminderCommit deleteReminder(uint64_t entryId);
    // Records what the watcher raised for this appointment and saves it at once, so that no later load
    // (a reload after the configuration, a restart) raises it again. When another copy's file won, the
    // same appointment is marked in the reloaded list.
    TReminderSaveOutcome markReminded(uint64_t entryId, TReminderState state);

private:
    int insertSorted(TReminderEntry entry);
    // Marks the list changed and saves it once; the commit names where entryId (0: none) now stands.
    TReminderCommit commitChange(uint64_t entryId);
    uint64_t nextId() { return ++lastId; }

    QString dataPath;
    TSaveErrorFlag& saveError;
    TReminderFileQuestions& questions;
    std::vector<TReminderEntry> reminderList;
    std::optional<platform::FileTime> reminderDataFileTime;
    uint64_t lastId = 0;
};
