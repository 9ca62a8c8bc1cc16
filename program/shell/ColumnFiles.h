#pragma once
// The three columns of the category bar in memory, their files Column1.xml to Column3.xml and the write
// lock between running copies: a copy that changes a column first reloads it when another copy wrote the
// file, then makes the file read-only until it saves the column again. A lock left by a copy that has
// ended on this machine (a crash, a restart) is taken over, as a category's is (categories/LockOwner.h).
#include "categories/EmergencyExit.h"
#include "categories/SaveErrorFlag.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSaveUser.h"
#include "platform/FileSystem.h"
#include "shell/CategoryPlaces.h"
#include "shell/RepairQuestion.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

// "01-01-Category.cvw" .. "03-20-Category.cvw", without folder; "Not Available" after an error box for
// any other number.
QString getCategoryFilenameFromIndex1to60(int index);

// The column file description used by the repair question.
QString columnRepairDescription();

// What the column files need of the main window.
class TColumnFilesHost {
public:
    // The shown category's edit lock, taken together with the column's.
    virtual bool lockActualCategory() = 0;
    // After an unexpected failure of the writer: leaving without saving becomes possible.
    virtual void enableExitNoSave() = 0;
    virtual void beep() = 0;

protected:
    ~TColumnFilesHost() = default;
};

class TColumnFiles : public QObject {
    Q_OBJECT
public:
    // userData: its userSelectedColumn is the current column. saveError: the flag that every
    // writer of the program shares. repair: the question for a damaged column file.
    TColumnFiles(const QString& dataPath, TUser& userData, TColumnFilesHost& host, TSaveErrorFlag& saveError,
        TEmergencyExit& emergencyExit, TSettingsRepair& repair);
    std::array<TColumn, COLUMN_COUNT> columnData;
    // Set while this copy holds the column file's lock, and while a change could not be saved yet.
    std::array<bool, COLUMN_COUNT> columnChanged{};
    // The last save of the column failed; its change is still to be written.
    std::array<bool, COLUMN_COUNT> columnSaveFailed{};
    // Time of the file at this copy's last load or save; empty when it was missing.
    std::array<std::optional<platform::FileTime>, COLUMN_COUNT> columnFileTime;

    QString dataPath() const { return dataPath_; }
    QString columnFileName(int n) const; // "Column<n>.xml"
    QString columnPath(int n) const;
    int currentColumn() const { return userData_.userSelectedColumn; }
    TColumn& column(int n) { return columnData[size_t(n - 1)]; }
    TCategory& category(int column, int button);

    // Loading and saving.
    void loadColumnN(int n);
    void loadAllColumns();
    // readTime gets the time of the file read when its entries are taken as they stand.
    TColumn loadColumnData(int n, const QString& path, const QString& name,
        std::optional<platform::FileTime>& readTime);
    TColumn fillEmptyCategoryNames(TColumn column, int n);
    void saveColumnN(int n);
    void saveColumns();
    // Writes column n to its file, with the retry question; true when written.
    bool saveColumnData(int n);
    // Writes column n, whose lock this copy holds, keeping the lock; true when written.
    bool saveLockedColumn(int n);

    // Tests.
    bool ReiheZeitstempelGeaendert(int n);    // "column n's file time changed" (another copy wrote it)
    bool IstReiheSchreibgeschuetzt(int n);    // "is column n write-protected" (locked by a copy)
    bool AktuelleReiheZeitstempelGeaendert(); // the shown column's file time changed
    bool AktuelleReiheSchreibgeschuetzt();    // the shown column is write-protected
    // The shown column is write-protected and this copy did not change it.
    bool AktuelleReiheSchreibgeschuetztUndNichtSelberGeaendert();

    // Lock and unlock.
    bool lockColumn();
    bool lockAllColumns();
    bool lockBoth();
    // The shown category's edit lock alone.
    bool lockActualCategory() { return host_.lockActualCategory(); }
    void UNlockColumnAndSave();
    void UNlockAllColumnsAndSave();
    void UNlockColumnKeineAenderung(); // "unlock the column, no change": release the lock, write nothing
    void testColumnsTimestampAndReloadIfChanged();
    // The first column whose file another copy holds locked (0: none), after lockAllColumns refused.
    int columnLockedByAnotherCopy();
    // Column n's file is read-only, and not by a lock this copy holds (its note, or this copy's memory of
    // it, and the column changed here).
    bool lockedByAnotherCopy(int n);
    // Clears column n's lock when it is this copy's; another copy's stays. True when the file is writable.
    bool releaseLock(int n);

signals:
    // A column was read again because another copy wrote it: the bar shows the current column again.
    void columnsReloaded();

private:
    bool currentValid() const { return currentColumn() >= 1 && currentColumn() <= COLUMN_COUNT; }
    // Makes column n's file read-only and notes this copy as the lock's owner.
    void takeLock(int n);
    // Column n's file may take this copy's names now: it is not locked by another copy, nor written by
    // another copy since a failed save of this copy's change.
    bool mayWriteColumnFile(int n);
    // Clears the read-only lock of column n when the copy that set it has ended on this machine (also
    // before a restart); true when it did.
    bool takeOverLockOfEndedCopy(int n);
    // Reads again the columns this copy holds no lock of whose files changed meanwhile.
    void reloadColumnsWrittenElsewhere();
    void exitNoSave(bool showMessage);

    QString dataPath_;
    TUser& userData_;
    TColumnFilesHost& host_;
    TSaveErrorFlag& saveError_;
    TEmergencyExit& emergencyExit_;
    TSettingsRepair& repair_;
};
