#pragma once
// The restore window: copies a backup from the folder of Backup.xml back into the data folder, each file
// verified by its MD5 digest before it replaces the data file. A backup of the older database format
// ("NN Site.QD5") replaces the current data files, so that the program converts it at its next start.
// The work (TRestoreWork) knows no widgets; TRestoreForm only shows its progress and closes by a timer.
#include "library/BackupSRC.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TQWColorButton;

class TRestoreWork : public TDataCopyRun {
public:
    TRestoreWork(const QString& databasePath, bool stayOnTop, QWidget* boxParent = nullptr);

    // The whole run: prepare, then copyFiles.
    TRunOutcome run();
    // The settings, the backup folder and its format, with their questions; false, with the outcome, when
    // nothing is to be restored.
    bool prepare(TRunOutcome& outcome);
    // The copies of a prepared run.
    TRunOutcome copyFiles();

    bool readBackupInfoForRestore();
    bool checkRestorePath();
    bool isOldFormatBackup() const;
    // Deletes the data files (categories and settings) present in folder, but those named in keep.
    bool deleteDatabaseFiles(const QString& folder, const QStringList& keep = {});
    void RecoverFiles();
    // Copies the older format's files; returns the names now in the data folder.
    QStringList RecoverOLDFiles();
    void DoCopySingleFile(const QString& sourceFolder, const QString& targetFolder, const QString& fileName,
        const QString& sourceName = {});
    bool shellCopyFileRestore(const QString& source, const QString& target);
    void advanceProgressBar();
    // "01-01-Category.cvw" for 1 up to "03-20-Category.cvw" for 60; "Not Available" (and an error box) else.
    QString getCategoryFilenameFromIndex1to60(int index);

    void displayRecoverError(const QString& text);
    void displayRecoverChecksumError(const QString& fileName);
    void displayErrorMessageLockedFileOnLoad();
    bool restoreAskYesNo(const QString& text) { return askYesNo(text); }

    bool restored() const { return restored_; }

private:
    void startProgress(int maximum);
    // The copy step with an exception turned into a reported failure.
    TBackupCopyStep reportingCopyStep(const QString& source, const QString& target);
    // The message of a failed copy; only the first failure of a run is reported.
    void reportCopyResult(TBackupCopyResult result, const QString& target);
    bool backupHolds(const QString& name) const;
    // The name under which the backup folder holds name, in any letter case; empty when it has none.
    QString backupNameAnyCase(const QString& name) const;

    bool restored_ = false;
    bool oldFormat_ = false;
};

// The backup window with its layout, labels, bar and timer, captioned for a restore and running a restore
// instead; the backup work it carries stays idle.
class TRestoreForm : public TBackupForm {
    Q_OBJECT
public:
    TRestoreForm(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle);
    ~TRestoreForm() override;

    TQWColorButton* const btnRestoreSuccessfull;

    TRestoreWork& restoreWork() { return *restoreWork_; }
    bool restored() const { return restoreWork_->restored(); }

    void FormActivate() override; // the copies of the prepared restore, in place of a backup's

private:
    void showRestoreProgress();

    TRestoreWork* restoreWork_;
};

// The window while restoreDialog runs.
extern QPointer<TRestoreForm> RestoreForm;

// Opened by the configuration dialog's "Recover" button; true when the backup was restored completely (the
// configuration dialog then reports CONFIG_RECOVERED and the program restarts without saving).
bool restoreDialog(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle);
