#pragma once
// The backup window: copies the data files into the backup folder of Backup.xml, checks every copy by its
// MD5 digest and records the time of a complete backup. The work (TBackupWork) knows no widgets, so it can
// run without the window; TBackupForm only shows its progress and closes itself by a timer.
#include "library/LoadSaveBackup.h"

#include <QDialog>
#include <QPointer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class TQWColorButton;

enum TBackupCopyResult : uint8_t { COPY_OKAY, COPY_FAILED, COPY_TARGETMISSING, COPY_CHECKSUMDIFFERS };

// Writes a copy of source under the name given; true when it reports success.
using TBackupCopyStep = std::function<bool(const QString& source, const QString& copy)>;
bool copyBytesToFile(const QString& source, const QString& copy);

// Copies source to a temporary name beside target and puts it in place only after its digest matches the
// source's; any failure leaves the earlier file under target as it was and no temporary file behind.
TBackupCopyResult copyFileVerified(const QString& source, const QString& target,
    const TBackupCopyStep& copyStep = copyBytesToFile);
// The two halves of copyFileVerified. The first copies source to a new temporary file in folder and checks
// it by its digest (temp names it on COPY_OKAY; nothing stays behind otherwise). The second puts it in
// place of target; an earlier target is kept under aside (empty when there was none) for the caller to
// drop or put back; on false nothing moved.
TBackupCopyResult copyToVerifiedTemp(const QString& source, const QString& folder, QString& temp,
    const TBackupCopyStep& copyStep = copyBytesToFile);
bool putInPlace(const QString& temp, const QString& target, QString& aside);

// Which files a backup of this data folder copies, in order: all 60 category files when
// "02-01-Category.cvw" exists, else the 20 of column 1 (each whether or not it exists), then the settings
// and appointment files, the optional ones only when present.
QStringList backupFileNames(const QString& databasePath);
int backupProgressMaximum(const QString& databasePath); // 69 or 29

// What a backup and a restore run share: the data folder, the backup settings, the progress, the messages
// and the one reported failure of a run.
class TDataCopyRun : public QObject {
    Q_OBJECT
public:
    enum TRunOutcome { RUN_REFUSED, RUN_FAILED, RUN_COMPLETE };

    TBackupCopyStep copyStep = copyBytesToFile;

    bool failed() const { return failed_; }
    const TBackupInfo& backupInfo() const { return info_; }
    int progressPosition() const { return position_; }
    int progressMaximum() const { return maximum_; }
    const QString& databasePath() const { return DatabasePath; }

signals:
    // What the window shows.
    void showFiles(const QString& source, const QString& target);
    void progressChanged(); // position or maximum changed
    void failureReported(); // the success button hides
    void bringToFront();    // topmost when StayOnTop, in any case to the front

protected:
    // databasePath: the data folder; boxParent: the window the message boxes belong to.
    TDataCopyRun(const QString& databasePath, bool stayOnTop, QWidget* boxParent);

    void showErrorMessage(const QString& text);
    bool askYesNo(const QString& text);
    // The boxes belong to the window, or to its owner while the window is not shown yet.
    QWidget* boxOwner() const;
    // The first failure of a run is reported; later ones are not.
    void reportFailureOnce(const QString& text);
    QString resolved(const QString& path) const;

    QString DatabasePath; // with a trailing delimiter
    bool StayOnTop;
    QWidget* boxParent_;
    TBackupInfo info_;
    bool failed_ = false;
    int position_ = 0;
    int maximum_ = 0;
};

class TBackupWork : public TDataCopyRun {
public:
    TBackupWork(const QString& databasePath, bool stayOnTop, QWidget* boxParent = nullptr);

    // The whole run: prepare, then copyFiles.
    TRunOutcome run();
    // The settings, the backup folder and old backups in it, with their questions; false, with the outcome,
    // when no copy is to be made.
    bool prepare(TRunOutcome& outcome);
    // The copies and the record of a complete backup.
    TRunOutcome copyFiles();

    bool readBackupInfoForBackup();
    bool checkBackupPath();
    bool oldFormatBackupExists() const;
    bool deleteOldFormatBackup(const QString& folder);
    void BackupFiles();
    void DoCopySingleFile(const QString& sourceFolder, const QString& targetFolder, const QString& fileName);
    void advanceProgressBar();
    void saveBackupInfo();

    void displayBackupError(const QString& text);
    void displayBackupChecksumError(const QString& fileName);
    void displayErrorMessageLockedFileOnLoad();
    void displayErrorMessageLockedFileOnSave();
    bool backupAskYesNo(const QString& text) { return askYesNo(text); }

    using TDataCopyRun::backupInfo;
    TBackupInfo& backupInfo() { return info_; }

private:
    // The default folder, made when missing; false (with the report) when it cannot be made.
    bool useDefaultBackupPath();
    bool askForDefaultBackupPath();
};

class TBackupForm : public QDialog {
    Q_OBJECT
public:
    TBackupForm(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle);
    ~TBackupForm() override;

    QTimer* tmrTimerExit;
    // Starts the copies when the window has not been drawn within kUndrawnStartMs.
    QTimer* tmrUndrawnStart;
    TQWColorButton* btnBackupSuccessfull;
    QLineEdit* edtExit;
    QLabel* imgBackground;
    QLabel* lblSourceFile;
    QLabel* lblTargetFile;
    QProgressBar* pgbProgressBar;

    TBackupWork& work() { return *work_; }
    // Whether the copies have started: once the window stood drawn on the screen.
    bool started() const { return started_; }

    // The copies of the prepared work; they start once the window stands drawn on the screen. The restore
    // window runs its own.
    virtual void FormActivate();
    void showTargetAndSource(const QString& source, const QString& target);
    void edtExitClick();
    void turnStayOnTopIfActive_On();

    // How long the copies wait for the window to be drawn: a window that other windows cover whole is never
    // drawn, and the copies start without it.
    static constexpr int kUndrawnStartMs = 10000;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Draws what changed at once, also on the screen: no events are handled while the copies run.
    void drawNow(std::initializer_list<QWidget*> widgets);

private:
    void showProgress();
    void startOnceDrawn();

    QString FontName;
    bool StayOnTop;
    uint64_t MainHandle;
    TBackupWork* work_;
    bool waiting_ = false;
    bool started_ = false;
};

// The window while Backup runs.
extern QPointer<TBackupForm> BackupForm;
