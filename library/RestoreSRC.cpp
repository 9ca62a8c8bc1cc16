/*
 * Restores the data folder from a backup. TRestoreWork reads Backup.xml for the backup path,
 * checks that path and asks the user, then copies the category and settings files back.
 * TRestoreForm shows the files and the progress that the work reports through its signals.
 * restoreDialog calls prepare before the window is shown, and FormActivate then calls copyFiles,
 * so prepare has to run first. A current-format backup is restored all-or-nothing through verified
 * temporary copies; an older-format backup is copied straight in, and afterwards the
 * current-format files that were not copied over are removed.
 */
#include "library/RestoreSRC.h"

#include "library/DialogPlacement.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "shared/FileOperations.h"
#include "shared/MakerAddresses.h"
#include "shared/QWColorButton.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <stdexcept>

QPointer<TRestoreForm> RestoreForm;

namespace {

const QString kBackupXml = QStringLiteral("Backup.xml");
const QString kSupportAddress = QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS);
// The 60 categories sit in three columns of twenty, and index 1..60 is mapped onto a column and a
// button with these two values.
constexpr int kCategoryCount = 60;
constexpr int kCategoriesPerColumn = 20;

// The settings and appointment files, in the order they are restored.
const QStringList kSettingsFiles
    = {QStringLiteral("Backup.xml"), QStringLiteral("Calendar.xml"), QStringLiteral("Column1.xml"),
        QStringLiteral("Column2.xml"), QStringLiteral("Column3.xml"), QStringLiteral("Plugins.xml"),
        QStringLiteral("ReminderConfig.xml"), QStringLiteral("ReminderData.xml"), QStringLiteral("User.xml")};

// Adds '/' unless the path already ends with one, so an empty path becomes "/".
QString withDelimiter(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

// Replaces every "%s" in the text with the value, the way the messages below use it.
QString withValue(const QString& text, const QString& value)
{
    return QString(text).replace(QStringLiteral("%s"), value);
}

// Older-format category names are zero-padded to two digits, for example 7 gives "07 Site.QD5".
QString oldCategoryFileName(int number)
{
    return QStringLiteral("%1 Site.QD5").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

TRestoreWork::TRestoreWork(const QString& databasePath, bool stayOnTop, QWidget* boxParent)
    : TDataCopyRun(databasePath, stayOnTop, boxParent)
{
}

void TRestoreWork::displayRecoverError(const QString& text)
{
    reportFailureOnce(withValue(QStringLiteral("Corvellum data files could NOT be recovered! Please check if the "
                                               "recover path is correct and available:\r\n%s"),
        text));
}

void TRestoreWork::displayRecoverChecksumError(const QString& fileName)
{
    reportFailureOnce(withValue(QStringLiteral("Recovery was NOT successfully!\r\nThe checksum of the copied "
                                               "file\r\nis different. Probably this file\r\ncould not be copied "
                                               "fully:\r\n%s"),
        fileName));
}

// failureReported is emitted before the box opens, so the success button is already hidden; the
// message names Backup.xml inside the data folder.
void TRestoreWork::displayErrorMessageLockedFileOnLoad()
{
    emit failureReported();
    showErrorMessage(withValue(QStringLiteral("Load Error! File %s is in use and locked. Close the program that "
                                              "uses the file and try again. Corvellum exists now."),
        DatabasePath + kBackupXml));
}

QString TRestoreWork::getCategoryFilenameFromIndex1to60(int index)
{
    if (index < 1 || index > kCategoryCount) {
        showErrorMessage(QStringLiteral("Exception in getCategoryFilenameFromIndex1to60!"));
        return QStringLiteral("Not Available");
    }
    // Worked example: index 25 gives column 24/20+1 = 2 and button 25-20 = 5, which is
    // "02-05-Category.cvw"; index 60 gives "03-20-Category.cvw". An out-of-range index shows an
    // error and returns "Not Available".
    const int column = (index - 1) / kCategoriesPerColumn + 1;
    const int button = index - kCategoriesPerColumn * (column - 1);
    return QStringLiteral("0%1-%2-Category.cvw").arg(column).arg(button, 2, 10, QLatin1Char('0'));
}

bool TRestoreWork::readBackupInfoForRestore()
{
    info_ = defaultBackupInfo(DatabasePath);
    info_ = loadBackupInfoFile(DatabasePath + kBackupXml);
    // A load state other than okay, missing or damaged is treated as a locked file.
    switch (info_.backupInternalLoadSaveState) {
    case RESULT_LOADSAVEOKAY: return true;
    case RESULT_ERRORNOTEXISTS:
        showErrorMessage(
            QStringLiteral("Error: File Backup.xml not found! Please report this error to ") + kSupportAddress);
        return false;
    case RESULT_ERRORINDEX:
        showErrorMessage(
            QStringLiteral("Error: File is damaged or end of file not found: ") + DatabasePath + kBackupXml);
        return false;
    default: displayErrorMessageLockedFileOnLoad(); return false;
    }
}

bool TRestoreWork::checkRestorePath()
{
    // Works on info_.backupPath by reference, so the normalised path is the one every later copy
    // reads. A path is rejected if its folder does not exist, if it is shorter than three
    // characters, if it equals the data folder or if it is one of the two placeholder values. An
    // exception from the platform calls is also reported as a path that is not ready.
    QString& path = info_.backupPath;
    const auto notReady = [&] {
        showErrorMessage(withValue(QStringLiteral("Backup Path not found or not ready:\r\n%s\r\nCheck if the path "
                                                  "is readable, the network is accessible (for network drives) or "
                                                  "the medium is inserted and ready (e.g. for USB drives)!"),
            path));
        return false;
    };
    try {
        path = withDelimiter(path);
        if (!platform::folderExists(resolved(path)) || path.size() < 3 || path == DatabasePath
            || path == QStringLiteral("#File not found/") || path == QStringLiteral("Backup/"))
            return notReady();
        if (!restoreAskYesNo(withValue(QStringLiteral("Do You really want to recover your data from %s? You will "
                                                      "delete all newer data in your Categories!"),
                path)))
            return false;
        // Only after the user agrees is the path replaced by its absolute form, again with a
        // trailing '/'.
        path = withDelimiter(QFileInfo(resolved(path)).absoluteFilePath());
        return true;
    } catch (const std::exception&) {
        return notReady();
    }
}

QString TRestoreWork::backupNameAnyCase(const QString& name) const
{
    // Files of the older format were made on a system that ignores letter case.
    return findFileAnyCase(info_.backupPath, name);
}

bool TRestoreWork::backupHolds(const QString& name) const
{
    return platform::fileExists(info_.backupPath + name);
}

bool TRestoreWork::isOldFormatBackup() const
{
    // A backup counts as old only when it holds "01 Site.QD5" in some letter case and has no
    // "01-01-Category.cvw".
    return !backupNameAnyCase(oldCategoryFileName(1)).isEmpty() && !backupHolds(QStringLiteral("01-01-Category.cvw"));
}

// Covers the 60 current-format category names plus the settings files. Names in keep and files
// that are absent are skipped. A failed removal makes the result false, but the remaining files
// are still tried.
bool TRestoreWork::deleteDatabaseFiles(const QString& folder, const QStringList& keep)
{
    QStringList names;
    for (int index = 1; index <= kCategoryCount; ++index)
        names << getCategoryFilenameFromIndex1to60(index);
    names << kSettingsFiles;
    bool allRemoved = true;
    for (const QString& name : names) {
        const QString path = folder + name;
        if (keep.contains(name) || !platform::fileExists(path))
            continue;
        platform::setReadOnly(path, false); // a locked column file goes as well
        if (!platform::removeFile(path))
            allRemoved = false;
    }
    return allRemoved;
}

void TRestoreWork::advanceProgressBar()
{
    // The position never passes the maximum and stops moving once failed_ is set; progressChanged
    // is emitted every time, so the form redraws anyway.
    if (position_ < maximum_ && !failed_)
        ++position_;
    emit progressChanged();
}

void TRestoreWork::startProgress(int maximum)
{
    emit bringToFront();
    position_ = 0;
    maximum_ = maximum;
    emit progressChanged();
}

TBackupCopyStep TRestoreWork::reportingCopyStep(const QString& source, const QString& target)
{
    // Wraps copyStep so that an exception from a single step shows an error naming the whole
    // source and target, and counts as a failed step instead of leaving copyFileVerified.
    return [this, source, target](const QString& from, const QString& copy) {
        try {
            return copyStep(from, copy);
        } catch (const std::exception&) {
            showErrorMessage(QStringLiteral("Exception! Backup/Recover Problem!!! Can not copy file: ") + source
                + QStringLiteral(" to ") + target);
            return false;
        }
    };
}

void TRestoreWork::reportCopyResult(TBackupCopyResult result, const QString& target)
{
    // Once failed_ is set, no further message is shown. The suffixes "-2-" and "-3-" tell a
    // missing target and a thrown exception apart from a plain copy failure, and any other result
    // shows nothing.
    if (failed_)
        return;
    if (result == COPY_FAILED)
        displayRecoverError(target);
    else if (result == COPY_TARGETMISSING)
        displayRecoverError(target + QStringLiteral("  -2-  "));
    else if (result == COPY_CHECKSUMDIFFERS)
        displayRecoverChecksumError(target);
}

bool TRestoreWork::shellCopyFileRestore(const QString& source, const QString& target)
{
    const TBackupCopyResult result = copyFileVerified(source, target, reportingCopyStep(source, target));
    reportCopyResult(result, target);
    return result == COPY_OKAY;
}

void TRestoreWork::DoCopySingleFile(const QString& sourceFolder, const QString& targetFolder, const QString& fileName,
    const QString& sourceName)
{
    // sourceName lets a backup file found in another letter case be copied under the canonical
    // name. When it is empty, the canonical name is used for the source as well.
    const QString source = sourceFolder + (sourceName.isEmpty() ? fileName : sourceName);
    const QString target = targetFolder + fileName;
    try {
        emit showFiles(source, target);
        // A read-only target is made writable first so the copy can overwrite it; the progress bar
        // advances whether or not the copy succeeded.
        if (platform::fileExists(target))
            platform::setReadOnly(target, false);
        shellCopyFileRestore(source, target);
        advanceProgressBar();
    } catch (const std::exception&) {
        displayRecoverError(target + QStringLiteral("  -3-  "));
    }
}

void TRestoreWork::RecoverFiles()
{
    // The presence of the first category of column 2 decides whether all three columns are
    // restored. The maximums are 69 = 60 categories + 9 settings files, or 29 = 20 + 9; the real
    // count may be lower because only files the backup holds are listed.
    const bool allColumns = backupHolds(QStringLiteral("02-01-Category.cvw"));
    startProgress(allColumns ? 69 : 29);
    // Categories missing from the backup leave the data folder's own files untouched.
    QStringList names;
    for (int index = 1; index <= (allColumns ? kCategoryCount : kCategoriesPerColumn); ++index) {
        const QString name = getCategoryFilenameFromIndex1to60(index);
        if (backupHolds(name))
            names << name;
    }
    for (const QString& name : kSettingsFiles) {
        // Column1.xml is listed whether or not the backup holds it; the other settings files are
        // listed only when present.
        if (name == QStringLiteral("Column1.xml") || backupHolds(name))
            names << name;
    }

    // All or nothing: every file is first copied and verified under a temporary name beside its target;
    // only when all of them stand are they put in place, so a failure leaves the data folder as it was.
    QStringList temps;
    // Removes the temporary copies from index from onward; a failed copy drops all of them.
    const auto dropTemps = [&](qsizetype from) {
        for (qsizetype i = from; i < temps.size(); ++i)
            if (platform::fileExists(temps[i]))
                platform::removeFile(temps[i]);
    };
    for (const QString& name : names) {
        const QString source = info_.backupPath + name;
        const QString target = DatabasePath + name;
        emit showFiles(source, target);
        QString temp;
        const TBackupCopyResult result
            = copyToVerifiedTemp(source, DatabasePath, temp, reportingCopyStep(source, target));
        if (result != COPY_OKAY) {
            reportCopyResult(result, target);
            dropTemps(0);
            return;
        }
        temps << temp;
        advanceProgressBar();
    }
    QStringList asides; // the replaced files, kept until every restored file stands
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString target = DatabasePath + names[i];
        QString aside;
        // putInPlace hands back in aside where the replaced file went, or an empty string. If
        // placing fails, the files already placed are removed in reverse order and their asides
        // renamed back. The temporaries not yet placed, from i onward, are then deleted.
        if (!putInPlace(temps[i], target, aside)) {
            for (qsizetype j = i - 1; j >= 0; --j) {
                const QString placed = DatabasePath + names[j];
                platform::removeFile(placed);
                if (!asides[j].isEmpty())
                    platform::renameNoReplace(asides[j], placed);
            }
            dropTemps(i);
            displayRecoverError(target);
            return;
        }
        asides << aside;
    }
    // The replaced files are deleted only once every restored file stands in place.
    for (const QString& aside : std::as_const(asides))
        if (!aside.isEmpty())
            platform::removeFile(aside);
}

QStringList TRestoreWork::RecoverOLDFiles()
{
    // All three columns are copied when "21 Site.QD5" exists in any letter case.
    const bool allColumns = !backupNameAnyCase(oldCategoryFileName(21)).isEmpty();
    startProgress(allColumns ? 69 : 29);
    QStringList copied;
    // Each category is copied whether or not the backup holds it: a gap is a damaged backup.
    for (int number = 1; number <= (allColumns ? kCategoryCount : kCategoriesPerColumn); ++number) {
        const QString name = oldCategoryFileName(number);
        // If no file with that name is found in any case, the empty name makes DoCopySingleFile
        // copy the canonical name, so the gap is reported through its copy error. The name is
        // added to copied whether or not the copy succeeded.
        DoCopySingleFile(info_.backupPath, DatabasePath, name, backupNameAnyCase(name));
        copied << name;
    }
    // Config.qd5 is restored only from an older backup, and each settings file only when present.
    // This list holds ten names against the nine counted in the maximum; the progress cap absorbs
    // the difference.
    QStringList names = kSettingsFiles;
    names << QStringLiteral("Config.qd5");
    for (const QString& name : names) {
        const QString present = backupNameAnyCase(name);
        if (present.isEmpty())
            continue;
        DoCopySingleFile(info_.backupPath, DatabasePath, name, present);
        copied << name;
    }
    return copied;
}

TRestoreWork::TRunOutcome TRestoreWork::run()
{
    // Returns prepare's outcome when it stops: RUN_REFUSED for a failed check or a "no" to the
    // restore question, RUN_FAILED when the older-format overwrite is declined.
    TRunOutcome outcome = RUN_REFUSED;
    return prepare(outcome) ? copyFiles() : outcome;
}

bool TRestoreWork::prepare(TRunOutcome& outcome)
{
    // The flags are reset so that a second run does not inherit the previous result.
    failed_ = false;
    restored_ = false;
    outcome = RUN_REFUSED;
    if (!readBackupInfoForRestore() || !checkRestorePath())
        return false;
    oldFormat_ = isOldFormatBackup();
    if (oldFormat_
        && !restoreAskYesNo(QStringLiteral("There is an old Database (Corvellum 1.6 or older)\r\npresent in the "
                                           "Backup Path.\r\nShall this backup overwrite the Corvellum database "
                                           "now?"))) {
        showErrorMessage(QStringLiteral("Recovery aborted by user!"));
        outcome = RUN_FAILED;
        return false;
    }
    return true;
}

TRestoreWork::TRunOutcome TRestoreWork::copyFiles()
{
    // RecoverFiles returns nothing, so its result is read from failed_ below.
    if (!oldFormat_) {
        RecoverFiles();
    } else {
        // The current files go only after the whole older backup stands verified beside them, so a failed
        // copy never leaves the user with neither.
        const QStringList copied = RecoverOLDFiles();
        if (failed_)
            return RUN_FAILED;
        bool removed = false;
        try {
            // The copied names are passed as keep so that settings files just restored under the
            // same names survive; an exception counts as files not removed.
            removed = deleteDatabaseFiles(DatabasePath, copied);
        } catch (const std::exception&) {
        }
        if (!removed) {
            failed_ = true;
            emit failureReported();
            showErrorMessage(
                withValue(QStringLiteral(
                              "Could not remove all old Database files in %s\r\nRecovery could not be made!"),
                    DatabasePath));
            return RUN_FAILED;
        }
    }
    if (failed_)
        return RUN_FAILED;
    restored_ = true;
    return RUN_COMPLETE;
}

// ---------------------------------------------------------------------------------------------------------

TRestoreForm::TRestoreForm(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle)
    : TBackupForm(databasePath, fontName, stayOnTop, mainHandle)
    , btnRestoreSuccessfull(btnBackupSuccessfull)
    , restoreWork_(new TRestoreWork(databasePath, stayOnTop, this))
{
    // btnRestoreSuccessfull is the base form's backup success button under a new name and caption.
    setObjectName(QStringLiteral("RestoreForm"));
    btnRestoreSuccessfull->setObjectName(QStringLiteral("btnRestoreSuccessfull"));
    setWindowTitle(QStringLiteral("Recover"));
    btnRestoreSuccessfull->setCaption(QStringLiteral("     Recovery successfull!"));

    connect(restoreWork_, &TDataCopyRun::showFiles, this, &TRestoreForm::showTargetAndSource);
    connect(restoreWork_, &TDataCopyRun::progressChanged, this, &TRestoreForm::showRestoreProgress);
    // Any reported failure hides the success button.
    connect(restoreWork_, &TDataCopyRun::failureReported, btnRestoreSuccessfull, &QWidget::hide);
    connect(restoreWork_, &TDataCopyRun::bringToFront, this, &TRestoreForm::turnStayOnTopIfActive_On);
}

TRestoreForm::~TRestoreForm()
{
    delete restoreWork_;
}

void TRestoreForm::FormActivate()
{
    btnRestoreSuccessfull->hide();
    edtExit->setFocus();
    // Runs the copies that prepare, called from restoreDialog, made ready. The success button
    // appears only on RUN_COMPLETE, and the exit timer starts either way.
    if (restoreWork_->copyFiles() == TRestoreWork::RUN_COMPLETE)
        btnRestoreSuccessfull->show();
    tmrTimerExit->start();
}

void TRestoreForm::showRestoreProgress()
{
    // Maximum and position are read from the work on every change, so the bar follows
    // startProgress resets.
    pgbProgressBar->setMaximum(restoreWork_->progressMaximum());
    pgbProgressBar->setValue(restoreWork_->progressPosition());
    pgbProgressBar->show();
    drawNow({pgbProgressBar});
}

bool restoreDialog(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle)
{
    // RestoreForm tracks the dialog with a QPointer, which becomes null once the dialog is
    // deleted.
    auto* dialog = new TRestoreForm(databasePath, fontName, stayOnTop, mainHandle);
    RestoreForm = dialog;
    bool restored = false;
    try {
        // As for a backup, the questions come before the window, which has nothing to show until the copies
        // start; a run that ends there shows no window at all.
        placeLibraryDialog(dialog, mainHandle, dialog->size());
        TRestoreWork::TRunOutcome outcome = TRestoreWork::RUN_REFUSED;
        // exec runs only when prepare succeeded; the restored result is read in either case.
        if (dialog->restoreWork().prepare(outcome))
            dialog->exec();
        restored = dialog->restored();
    } catch (...) {
        // On any exception the dialog is freed before the exception is rethrown.
        delete dialog;
        throw;
    }
    delete dialog;
    return restored;
}
