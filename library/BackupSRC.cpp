#include "library/BackupSRC.h"

#include "library/CongruencySRC.h"
#include "library/DialogEntries.h"
#include "library/DialogFrame.h"
#include "library/DialogPlacement.h"
#include "library/LibraryMessages.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/FinishDrawing.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowTopmost.h"
#include "shared/FileOperations.h"
#include "shared/QWColorButton.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

QPointer<TBackupForm> BackupForm;

namespace {

const QString kBackupXml = QStringLiteral("Backup.xml");
const QString kAborted = QStringLiteral("Backup aborted by user!");
constexpr int kCategoryCount = 60;
constexpr int kCategoriesPerColumn = 20;
constexpr int kLabelLength = 40;
constexpr int kExitDelayMs = 1300;

QString withDelimiter(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString withValue(const QString& text, const QString& value)
{
    return QString(text).replace(QStringLiteral("%s"), value);
}

QString categoryFileName(int index)
{
    const int column = (index - 1) / kCategoriesPerColumn + 1;
    const int button = index - kCategoriesPerColumn * (column - 1);
    return QStringLiteral("0%1-%2-Category.cvw").arg(column).arg(button, 2, 10, QLatin1Char('0'));
}

bool hasAllColumns(const QString& databasePath)
{
    return platform::fileExists(databasePath + QStringLiteral("02-01-Category.cvw"));
}

void removeIfPresent(const QString& path)
{
    if (platform::fileExists(path))
        platform::removeFile(path);
}

} // namespace

bool copyBytesToFile(const QString& source, const QString& copy)
{
    QByteArray bytes;
    return platform::readFileBytes(source, bytes) && platform::writeFileBytes(copy, bytes);
}

TBackupCopyResult copyToVerifiedTemp(const QString& source, const QString& folder, QString& temp,
    const TBackupCopyStep& copyStep)
{
    // Named after the file it becomes, so that a copy that a crash leaves behind can be told apart.
    temp = buildTempFileName(folder, QFileInfo(source).fileName());
    if (temp == QStringLiteral("ERROR")) {
        temp.clear();
        return COPY_FAILED;
    }
    const auto fail = [&](TBackupCopyResult result) {
        removeIfPresent(temp);
        temp.clear();
        return result;
    };
    if (!copyStep(source, temp))
        return fail(COPY_FAILED);
    if (!platform::fileExists(temp))
        return fail(COPY_TARGETMISSING);
    bool same = false;
    try {
        same = fileMd5Hex(source) == fileMd5Hex(temp);
    } catch (const std::exception&) {
        same = false; // a copy that cannot be read back is not verified
    }
    return same ? COPY_OKAY : fail(COPY_CHECKSUMDIFFERS);
}

bool putInPlace(const QString& temp, const QString& target, QString& aside)
{
    // The earlier file steps aside until the new one stands under its name, so a failure loses neither.
    aside.clear();
    if (platform::fileExists(target)) {
        platform::setReadOnly(target, false);
        aside
            = buildTempFileName(QFileInfo(target).absolutePath(), QFileInfo(target).fileName() + QStringLiteral("_qw"));
        if (aside == QStringLiteral("ERROR") || !platform::renameNoReplace(target, aside)) {
            aside.clear();
            return false;
        }
    }
    if (!platform::renameNoReplace(temp, target)) {
        if (!aside.isEmpty())
            platform::renameNoReplace(aside, target);
        aside.clear();
        return false;
    }
    return true;
}

TBackupCopyResult copyFileVerified(const QString& source, const QString& target, const TBackupCopyStep& copyStep)
{
    QString temp;
    const TBackupCopyResult staged = copyToVerifiedTemp(source, QFileInfo(target).absolutePath(), temp, copyStep);
    if (staged != COPY_OKAY)
        return staged;
    QString aside;
    if (!putInPlace(temp, target, aside)) {
        removeIfPresent(temp);
        return COPY_FAILED;
    }
    if (!aside.isEmpty())
        platform::removeFile(aside);
    return platform::fileExists(target) ? COPY_OKAY : COPY_TARGETMISSING;
}

QStringList backupFileNames(const QString& databasePath)
{
    QStringList names;
    const int categories = hasAllColumns(databasePath) ? kCategoryCount : kCategoriesPerColumn;
    for (int index = 1; index <= categories; ++index)
        names << categoryFileName(index);
    struct Entry {
        const char* name;
        bool optional;
    };
    static const Entry kFiles[] = {{"Backup.xml", true}, {"Calendar.xml", true}, {"Column1.xml", false},
        {"Column2.xml", false}, {"Column3.xml", false}, {"Plugins.xml", true}, {"ReminderConfig.xml", true},
        {"ReminderData.xml", false}, {"User.xml", false}};
    for (const Entry& entry : kFiles) {
        const QString name = QLatin1String(entry.name);
        if (!entry.optional || platform::fileExists(databasePath + name))
            names << name;
    }
    return names;
}

int backupProgressMaximum(const QString& databasePath)
{
    return hasAllColumns(databasePath) ? 69 : 29;
}

// ---------------------------------------------------------------------------------------------------------

TDataCopyRun::TDataCopyRun(const QString& databasePath, bool stayOnTop, QWidget* boxParent)
    : DatabasePath(withDelimiter(databasePath))
    , StayOnTop(stayOnTop)
    , boxParent_(boxParent)
    , info_(defaultBackupInfo(DatabasePath))
{
}

QString TDataCopyRun::resolved(const QString& path) const
{
    return resolvedFromDataFolder(DatabasePath, path);
}

QWidget* TDataCopyRun::boxOwner() const
{
    if (boxParent_ && !boxParent_->isVisible() && boxParent_->parentWidget())
        return boxParent_->parentWidget();
    return boxParent_;
}

void TDataCopyRun::showErrorMessage(const QString& text)
{
    showLibraryError(boxOwner(), text);
}

bool TDataCopyRun::askYesNo(const QString& text)
{
    return askLibraryYesNo(boxOwner(), text);
}

void TDataCopyRun::reportFailureOnce(const QString& text)
{
    if (failed_)
        return;
    failed_ = true;
    emit failureReported();
    showErrorMessage(text);
}

TBackupWork::TBackupWork(const QString& databasePath, bool stayOnTop, QWidget* boxParent)
    : TDataCopyRun(databasePath, stayOnTop, boxParent)
{
}

void TBackupWork::displayBackupError(const QString& text)
{
    reportFailureOnce(
        withValue(QStringLiteral("Backup was NOT created! Perhaps the target directory is not existing or full!\r\n%s"),
            text));
}

void TBackupWork::displayBackupChecksumError(const QString& fileName)
{
    reportFailureOnce(withValue(QStringLiteral("Backup was NOT created!\r\nThe checksum of the copied file\r\nis "
                                               "different. Probably this file\r\ncould not be copied fully:\r\n%s"),
        fileName));
}

void TBackupWork::displayErrorMessageLockedFileOnLoad()
{
    emit failureReported();
    showErrorMessage(withValue(QStringLiteral("Load Error! File %s is in use and locked. Close the program that "
                                              "uses the file and try again. Corvellum exists now."),
        DatabasePath + kBackupXml));
}

void TBackupWork::displayErrorMessageLockedFileOnSave()
{
    emit failureReported();
    showErrorMessage(withValue(QStringLiteral("Save Error! File %s is in use and locked.\r\nSaving to this file is "
                                              "not possible. Find out which progam locks the file and turn it off."),
        DatabasePath + kBackupXml));
}

bool TBackupWork::readBackupInfoForBackup()
{
    info_ = loadBackupInfoFile(DatabasePath + kBackupXml);
    switch (info_.backupInternalLoadSaveState) {
    case RESULT_LOADSAVEOKAY: return true;
    case RESULT_ERRORNOTEXISTS:
        // A first backup: the defaults are written for the next run, and this run goes on with them.
        info_ = defaultBackupInfo(DatabasePath);
        saveBackupInfo();
        return true;
    case RESULT_ERRORINDEX:
        showErrorMessage(
            QStringLiteral("Error: File is damaged or end of file not found: ") + DatabasePath + kBackupXml);
        return false;
    default: displayErrorMessageLockedFileOnLoad(); return false;
    }
}

bool TBackupWork::useDefaultBackupPath()
{
    info_.backupPath = defaultBackupInfo(DatabasePath).backupPath;
    if (platform::folderExists(info_.backupPath) || QDir().mkpath(info_.backupPath))
        return true;
    showErrorMessage(withValue(QStringLiteral("Cannot create Backup Path: %s\r\nCheck if the path is writeable, the "
                                              "network is accessible (for network drives)\r\nor the medium is "
                                              "inserted and ready (e.g. for USB drives)!"),
        info_.backupPath));
    return false;
}

bool TBackupWork::askForDefaultBackupPath()
{
    const QString question = withValue(QStringLiteral("Do you want to change the Backup Path setting to the Default "
                                                      "Backup Path?\r\nThe Default Path is %s"),
        defaultBackupInfo(DatabasePath).backupPath);
    if (!backupAskYesNo(question)) {
        showErrorMessage(kAborted);
        return false;
    }
    return useDefaultBackupPath();
}

bool TBackupWork::checkBackupPath()
{
    QString& path = info_.backupPath;
    try {
        path = withDelimiter(path);
        if (!platform::folderExists(resolved(path))) {
            if (backupAskYesNo(
                    withValue(QStringLiteral("Backup Path %s not found!\r\nDo you want to create the folder?"),
                        path))) {
                if (!QDir().mkpath(resolved(path))) {
                    showErrorMessage(withValue(QStringLiteral("Cannot create Backup Path: %s\r\nCheck if the path is "
                                                              "writeable, the network is accessible (for network "
                                                              "drives)\r\nor the medium is inserted and ready (e.g. "
                                                              "for USB drives)!"),
                        path));
                    if (!platform::folderExists(resolved(path)))
                        return false;
                }
            } else if (!askForDefaultBackupPath()) {
                return false;
            }
        }
        if (path.size() < 3 || path == DatabasePath || path == QStringLiteral("#File not found/")
            || path == QStringLiteral("Backup/")) {
            if (!askForDefaultBackupPath())
                return false;
        }
        if (!platform::folderExists(resolved(path)))
            return false;
        path = withDelimiter(QFileInfo(resolved(path)).absoluteFilePath());
        return true;
    } catch (const std::exception&) {
        displayBackupError(path);
        return false;
    }
}

bool TBackupWork::oldFormatBackupExists() const
{
    return platform::fileExists(info_.backupPath + QStringLiteral("01 Site.QD5"));
}

bool TBackupWork::deleteOldFormatBackup(const QString& folder)
{
    bool allRemoved = true;
    auto remove = [&](const QString& path) {
        if (platform::fileExists(path) && !platform::removeFile(path))
            allRemoved = false;
    };
    for (int n = 1; n <= kCategoryCount; ++n)
        remove(folder + QStringLiteral("%1 Site.QD5").arg(n, 2, 10, QLatin1Char('0')));
    remove(folder + QStringLiteral("Config.QD5"));
    return allRemoved;
}

void TBackupWork::advanceProgressBar()
{
    if (position_ < maximum_ && !failed_)
        ++position_;
    emit progressChanged();
}

void TBackupWork::DoCopySingleFile(const QString& sourceFolder, const QString& targetFolder, const QString& fileName)
{
    const QString source = sourceFolder + fileName;
    const QString target = targetFolder + fileName;
    try {
        emit showFiles(source, target);
        if (platform::fileExists(target))
            platform::setReadOnly(target, false);
        const TBackupCopyResult result = copyFileVerified(source, target, copyStep);
        if (!failed_) {
            if (result == COPY_FAILED)
                displayBackupError(targetFolder);
            else if (result == COPY_TARGETMISSING)
                displayBackupError(targetFolder + QStringLiteral("  -2-  "));
            else if (result == COPY_CHECKSUMDIFFERS)
                displayBackupChecksumError(target);
        }
        if (platform::fileExists(target))
            platform::setReadOnly(target, false);
        advanceProgressBar();
    } catch (const std::exception&) {
        displayBackupError(targetFolder);
    }
}

void TBackupWork::BackupFiles()
{
    emit bringToFront();
    position_ = 0;
    maximum_ = backupProgressMaximum(DatabasePath);
    emit progressChanged();
    try {
        // A file that fails does not stop the list: the others are still copied.
        for (const QString& name : backupFileNames(DatabasePath))
            DoCopySingleFile(DatabasePath, info_.backupPath, name);
    } catch (const std::exception&) {
        displayBackupError(info_.backupPath);
    }
}

void TBackupWork::saveBackupInfo()
{
    info_.backupInternalLoadSaveState
        = TInternalLoadSaveState(saveBackupInfoFile(info_, DatabasePath + kBackupXml, false));
    if (info_.backupInternalLoadSaveState != RESULT_LOADSAVEOKAY)
        displayErrorMessageLockedFileOnSave();
}

TBackupWork::TRunOutcome TBackupWork::run()
{
    TRunOutcome outcome = RUN_REFUSED;
    return prepare(outcome) ? copyFiles() : outcome;
}

bool TBackupWork::prepare(TRunOutcome& outcome)
{
    failed_ = false;
    outcome = RUN_REFUSED;
    if (!readBackupInfoForBackup() || !checkBackupPath())
        return false;
    outcome = RUN_FAILED;
    if (oldFormatBackupExists()) {
        if (!backupAskYesNo(withValue(QStringLiteral("There is an old Database (Corvellum 1.6 or older)\r\npresent in "
                                                     "the Backup Path: %s\r\nShall this backup overwrite the old "
                                                     "backup files now?"),
                info_.backupPath))) {
            showErrorMessage(kAborted);
            return false;
        }
        bool removed = false;
        try {
            removed = deleteOldFormatBackup(info_.backupPath);
        } catch (const std::exception&) {
        }
        if (!removed) {
            showErrorMessage(
                withValue(QStringLiteral(
                              "Could not remove all old Database files in %s\r\nBackup could not be created!"),
                    info_.backupPath));
            return false;
        }
    }
    return true;
}

TBackupWork::TRunOutcome TBackupWork::copyFiles()
{
    BackupFiles();
    if (failed_)
        return RUN_FAILED;
    info_.backupLastPath = info_.backupPath;
    const QDateTime now = platform::now();
    info_.backupLastYear = now.date().year();
    info_.backupLastMonth = uint8_t(now.date().month());
    info_.backupLastDay = uint8_t(now.date().day());
    info_.backupLastHour = uint8_t(now.time().hour());
    info_.backupLastMinute = uint8_t(now.time().minute());
    saveBackupInfo();
    return info_.backupInternalLoadSaveState == RESULT_LOADSAVEOKAY ? RUN_COMPLETE : RUN_FAILED;
}

// ---------------------------------------------------------------------------------------------------------

TBackupForm::TBackupForm(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle)
    : QDialog(nullptr, kWindowWithoutButtons)
    , FontName(fontName)
    , StayOnTop(stayOnTop)
    , MainHandle(mainHandle)
    , work_(new TBackupWork(databasePath, stayOnTop, this))
{
    setObjectName(QStringLiteral("BackupForm"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    setAutoFillBackground(true);

    tmrTimerExit = new QTimer(this);
    tmrTimerExit->setObjectName(QStringLiteral("tmrTimerExit"));
    tmrTimerExit->setInterval(kExitDelayMs);
    tmrTimerExit->setSingleShot(true);
    connect(tmrTimerExit, &QTimer::timeout, this, &TBackupForm::edtExitClick);

    QWidget* client = addCaptionAndSingleBorder(this, {356, 190});
    imgBackground = new QLabel(client);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    btnBackupSuccessfull = new TQWColorButton(client);
    btnBackupSuccessfull->setObjectName(QStringLiteral("btnBackupSuccessfull"));
    btnBackupSuccessfull->setColor(QColor(0, 128, 0));
    btnBackupSuccessfull->hide();
    edtExit = new QLineEdit(client);
    edtExit->setObjectName(QStringLiteral("edtExit"));
    edtExit->setReadOnly(true);
    edtExit->setFrame(false);
    edtExit->setGeometry(350, 186, 40, 20); // almost out of view: it only takes the focus
    edtExit->installEventFilter(this);
    lblSourceFile = new QLabel(client);
    lblSourceFile->setObjectName(QStringLiteral("lblSourceFile"));
    lblTargetFile = new QLabel(client);
    lblTargetFile->setObjectName(QStringLiteral("lblTargetFile"));
    pgbProgressBar = new QProgressBar(client);
    pgbProgressBar->setObjectName(QStringLiteral("pgbProgressBar"));
    pgbProgressBar->setTextVisible(false);

    QFont font(FontName);
    lblSourceFile->setFont(font);
    lblTargetFile->setFont(font);
    font.setBold(true);
    btnBackupSuccessfull->setFont(font);

    imgBackground->setGeometry(0, 0, 356, 189);
    btnBackupSuccessfull->setGeometry(10, 132, 336, 34);
    lblSourceFile->setGeometry(10, 14, 336, 19);
    lblTargetFile->setGeometry(10, 84, 336, 19);
    pgbProgressBar->setGeometry(10, 49, 336, 24);
    setWindowTitle(QStringLiteral("Backup"));
    btnBackupSuccessfull->setCaption(QStringLiteral("     Backup successfull!"));
    lblSourceFile->setText(QStringLiteral(" "));
    lblTargetFile->setText(QStringLiteral(" "));
    pgbProgressBar->hide();

    tmrUndrawnStart = new QTimer(this);
    tmrUndrawnStart->setObjectName(QStringLiteral("tmrUndrawnStart"));
    tmrUndrawnStart->setSingleShot(true);
    tmrUndrawnStart->setInterval(kUndrawnStartMs);
    connect(tmrUndrawnStart, &QTimer::timeout, this, &TBackupForm::startOnceDrawn);

    connect(work_, &TDataCopyRun::showFiles, this, &TBackupForm::showTargetAndSource);
    connect(work_, &TDataCopyRun::progressChanged, this, &TBackupForm::showProgress);
    connect(work_, &TDataCopyRun::failureReported, btnBackupSuccessfull, &QWidget::hide);
    connect(work_, &TDataCopyRun::bringToFront, this, &TBackupForm::turnStayOnTopIfActive_On);
}

TBackupForm::~TBackupForm()
{
    delete work_;
}

void TBackupForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (waiting_ || started_)
        return;
    // The copies handle no events, so the window must stand drawn before they start: until the window
    // system has shown it (its first expose), nothing painted reaches the screen.
    waiting_ = true;
    windowHandle()->installEventFilter(this);
    tmrUndrawnStart->start();
    if (windowHandle()->isExposed())
        QTimer::singleShot(0, this, &TBackupForm::startOnceDrawn);
}

bool TBackupForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtExit && event->type() == QEvent::MouseButtonPress) {
        edtExitClick();
        return true;
    }
    // The expose is seen before the window paints for it; the copies start after that paint.
    if (waiting_ && watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        QTimer::singleShot(0, this, &TBackupForm::startOnceDrawn);
    return QDialog::eventFilter(watched, event);
}

void TBackupForm::startOnceDrawn()
{
    if (!waiting_)
        return;
    waiting_ = false;
    started_ = true;
    tmrUndrawnStart->stop();
    windowHandle()->removeEventFilter(this);
    drawNow({this});
    FormActivate();
}

void TBackupForm::drawNow(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets)
        widget->repaint();
    platform::finishDrawing();
}

void TBackupForm::FormActivate()
{
    btnBackupSuccessfull->hide();
    edtExit->setFocus();
    if (work_->copyFiles() == TBackupWork::RUN_COMPLETE)
        btnBackupSuccessfull->show();
    tmrTimerExit->start();
}

void TBackupForm::showTargetAndSource(const QString& source, const QString& target)
{
    lblSourceFile->setText(shortenTextWithEllipsis(source, kLabelLength));
    lblTargetFile->setText(shortenTextWithEllipsis(target, kLabelLength));
    drawNow({lblSourceFile, lblTargetFile});
}

void TBackupForm::showProgress()
{
    pgbProgressBar->setMaximum(work_->progressMaximum());
    pgbProgressBar->setValue(work_->progressPosition());
    pgbProgressBar->show();
    drawNow({pgbProgressBar});
}

void TBackupForm::edtExitClick()
{
    tmrTimerExit->stop();
    btnBackupSuccessfull->hide();
    close();
}

void TBackupForm::turnStayOnTopIfActive_On()
{
    if (StayOnTop) {
        winId();
        platform::setTopmost(this, true);
    }
    raise();
    activateWindow();
}

void backupDialog(const QString& databasePath, const QString& fontName, bool stayOnTop, uint64_t mainHandle)
{
    auto* dialog = new TBackupForm(databasePath, fontName, stayOnTop, mainHandle);
    BackupForm = dialog;
    try {
        // The questions about the settings and the folder come before the window, which has nothing to
        // show until the copies start; a run that ends there shows no window at all.
        placeLibraryDialog(dialog, mainHandle, dialog->size());
        TBackupWork::TRunOutcome outcome = TBackupWork::RUN_REFUSED;
        if (dialog->work().prepare(outcome))
            dialog->exec();
    } catch (...) {
        delete dialog;
        throw;
    }
    delete dialog;
}
