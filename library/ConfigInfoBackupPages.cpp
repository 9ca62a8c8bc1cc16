// The configuration dialog's Info and Backup pages.
#include "library/ConfigSRC.h"

#include "library/ConfigWidgets.h"
#include "library/CongruencySRC.h"
#include "library/DialogEntries.h"
#include "library/LibraryMessages.h"
#include "library/PictureButton.h"
#include "platform/FileChoosers.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"
#include "shared/QWColorButton.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>

namespace {

// Joined to DatabasePath with no separator, as is "Backup/" further down, so DatabasePath is taken
// to end in one.
const QString kBackupXml = QStringLiteral("Backup.xml");
// The one grey for the disabled look of the Backup page: the font colour of the path button and
// the palette text of captions and picture buttons.
const QColor kGreyed(128, 128, 128);

// Sets the text colour for the normal groups and again for the disabled group, so a caption that
// stays enabled looks the same as a disabled control.
void paintGrey(QWidget* widget)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, kGreyed);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, kGreyed);
    widget->setPalette(colours);
}

} // namespace

// Empty when the year is below 1901; callers read empty as "no backup recorded". Minutes and hours
// are zero-padded, so hour 9 and minute 5 give "09:05 " with a trailing space. A valid date
// becomes short day name, ", ", short month name, ".", two-digit day, ", ", time, all in the given
// locale.
QString lastBackupTimeText(const TBackupInfo& info, const QLocale& locale)
{
    if (info.backupLastYear < 1901)
        return {};
    const QString time = QStringLiteral("%1:%2 ")
                             .arg(info.backupLastHour, 2, 10, QLatin1Char('0'))
                             .arg(info.backupLastMinute, 2, 10, QLatin1Char('0'));
    const QString day = QStringLiteral("%1").arg(info.backupLastDay, 2, 10, QLatin1Char('0'));
    const QDate date(info.backupLastYear, info.backupLastMonth, info.backupLastDay);
    // A stored date that does not exist is shown by its numbers, without names.
    if (!date.isValid())
        return QStringLiteral("%1.%2, ").arg(info.backupLastMonth, 2, 10, QLatin1Char('0')).arg(day) + time;
    return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ")
        + locale.monthName(date.month(), QLocale::ShortFormat) + u'.' + day + QStringLiteral(", ") + time;
}

// Lays out the Info page on pages[0] at fixed pixel positions. The version and folder value labels
// are created with empty text and share their hint with their caption.
void TConfigForm::buildInfoPage()
{
    QWidget* group = pages[0];
    lblNameCV = configLabel(group, "lblNameCV", QStringLiteral("Corvellum"), {16, 14, 228, 23}, 20, true);
    const QString versionHint = QStringLiteral("This is the Corvellum version you are running now!");
    lblCorvellumVersionCaption = configLabel(group, "lblCorvellumVersionCaption", QStringLiteral("Version:"),
        {16, 51, 228, 17}, 15, true, versionHint);
    lblCorvellumVersion
        = configLabel(group, "lblCorvellumVersion", QString(), {16, 86, 228, 17}, 15, false, versionHint);
    const QString installHint = QStringLiteral("This is the folder where Corvellum is installed in");
    lblInstallDirectoryCaption = configLabel(group, "lblInstallDirectoryCaption", QStringLiteral("Install directory:"),
        {18, 228, 150, 17}, 15, true, installHint);
    lblInstallDirectory
        = configLabel(group, "lblInstallDirectory", QString(), {18, 246, 150, 17}, 15, false, installHint);
    const QString databaseHint = QStringLiteral("Here is the database of Corvellum located");
    lblDatabaseDirectoryCaption = configLabel(group, "lblDatabaseDirectoryCaption",
        QStringLiteral("Database directory:"), {18, 320, 150, 17}, 15, true, databaseHint);
    lblDatabaseDirectory
        = configLabel(group, "lblDatabaseDirectory", QString(), {18, 338, 150, 17}, 15, false, databaseHint);
    // Wide enough for the 41 characters the folder is shortened to.
    for (QLabel* value : {lblInstallDirectory, lblDatabaseDirectory})
        value->resize(285, value->height());
    cbtOpenInstallDirectory = configPictureButton(group, "cbtOpenInstallDirectory", QStringLiteral("To Folder"),
        {311, 218, 129, 58}, QStringLiteral("Open the install folder with the file manager"));
    cbtOpenDatabaseDirectory = configPictureButton(group, "cbtOpenDatabaseDirectory", QStringLiteral("To Folder"),
        {312, 309, 129, 58}, QStringLiteral("Open the database folder with the file manager"));
    cbtManual = configColourButton(group, "cbtManual", QStringLiteral("Manual"), {21, 396, 197, 25},
        QStringLiteral("Opens the internet manual of Corvellum"));
    cbtAbout = configColourButton(group, "cbtAbout", QStringLiteral("About Corvellum"), {242, 396, 197, 25},
        QStringLiteral("Shows information about Corvellum"));
    // The install and database buttons both lead to the same handler, which opens DatabasePath.
    connectGuarded(cbtOpenInstallDirectory, &TConfigForm::cbtOpenInstallDirectoryclick);
    connectGuarded(cbtOpenDatabaseDirectory, &TConfigForm::cbtOpenInstallDirectoryclick);
    connectGuarded(cbtManual, &TConfigForm::cbtManualclick);
    connectGuarded(cbtAbout, &TConfigForm::AboutCVClick);
}

// Lays out the Backup page on pages[2]. The "..." texts are placeholders that ApplyBackupInfo
// replaces or clears.
void TConfigForm::buildBackupPage()
{
    QWidget* group = pages[2];
    lblBackupPathCaption
        = configLabel(group, "lblBackupPathCaption", QStringLiteral("Backup path"), {12, 12, 200, 19}, 15, true);
    lblBackupPath = configLabel(group, "lblBackupPath", QStringLiteral("..."), {11, 39, 437, 19}, 15, false,
        QStringLiteral("Where your Backup & Recovery directory is located"));
    cbtSetBackupPath = configColourButton(group, "cbtSetBackupPath", QStringLiteral("Select path"), {242, 68, 197, 25},
        QStringLiteral("Set Backup & Recover folder"));
    lblLastBackupCaption
        = configLabel(group, "lblLastBackupCaption", QStringLiteral("Last Backup"), {12, 139, 200, 19}, 15, true);
    shpBackupBox = new QFrame(group);
    shpBackupBox->setObjectName(QStringLiteral("shpBackupBox"));
    shpBackupBox->setGeometry(11, 166, 437, 63);
    // The #shpBackupBox selector keeps the background and border on this frame only, not on the
    // labels placed over it.
    shpBackupBox->setStyleSheet(QStringLiteral(
        "QFrame#shpBackupBox { background: rgb(197, 214, 224); border: 1px solid rgb(128, 128, 192); }"));
    // Widened to the box at every activation.
    lblLastBackupTime = configLabel(group, "lblLastBackupTime", QStringLiteral("..."), {16, 171, 421, 19}, 15, false,
        QStringLiteral("Last time you created a Backup"));
    lblLastBackupPath = configLabel(group, "lblLastBackupPath", QStringLiteral("..."), {16, 208, 421, 19}, 15, false,
        QStringLiteral("This is the folder you created your last Backup in"));
    lblBackupRecoverCaption = configLabel(group, "lblBackupRecoverCaption", QStringLiteral("Backup or Recover"),
        {12, 309, 143, 19}, 15, true);
    cbtDoBackup = configPictureButton(group, "cbtDoBackup", QStringLiteral("    Make Backup"), {13, 344, 202, 58},
        QStringLiteral("Backup your Corvellum data now to the Backup folder"));
    cbtRecover = configPictureButton(group, "cbtRecover", QStringLiteral("    Recover"), {232, 344, 202, 58},
        QStringLiteral("Recover your Corvellum data from the Backup folder"));
    connectGuarded(cbtSetBackupPath, &TConfigForm::cbtSetBackupPathclick);
    connectGuarded(cbtDoBackup, &TConfigForm::cbtDoBackupclick);
    connectGuarded(cbtRecover, &TConfigForm::cbtRecoverclick);
}

void TConfigForm::cbtOpenInstallDirectoryclick()
{
    openExplorerAt(DatabasePath, false);
}

void TConfigForm::AboutCVClick()
{
    showAboutDialog(cbxStayOnTop->isChecked(), uint64_t(winId()));
}

void TConfigForm::cbtManualclick()
{
    openManual(DatabasePath, QStringLiteral("Config"));
}

// Three outcomes from Backup.xml. If it loads, the labels are filled. If it is missing, defaults
// are written at once, and backupChanged is set so that saveBackupInfo does not skip the write.
// Any other state, such as a locked file, greys out the whole page.
void TConfigForm::loadBackupInfo()
{
    backupInfo = defaultBackupInfo(DatabasePath);
    backupInfo = loadBackupInfoFile(DatabasePath + kBackupXml);
    switch (backupInfo.backupInternalLoadSaveState) {
    case RESULT_LOADSAVEOKAY: ApplyBackupInfo(); break;
    case RESULT_ERRORNOTEXISTS:
        backupInfo = defaultBackupInfo(DatabasePath);
        backupChanged = true;
        saveBackupInfo();
        break;
    default: disableBackupPage();
    }
}

// Disables every control that reads or changes backup settings. The captions stay enabled and are
// only painted grey.
void TConfigForm::disableBackupPage()
{
    for (QWidget* control : {static_cast<QWidget*>(lblBackupPath), static_cast<QWidget*>(cbtSetBackupPath),
             static_cast<QWidget*>(lblLastBackupTime), static_cast<QWidget*>(lblLastBackupPath),
             static_cast<QWidget*>(cbtDoBackup), static_cast<QWidget*>(cbtRecover)})
        control->setEnabled(false);
    cbtSetBackupPath->setFontColor(kGreyed);
    for (QWidget* caption : {static_cast<QWidget*>(cbtDoBackup), static_cast<QWidget*>(cbtRecover),
             static_cast<QWidget*>(lblBackupPathCaption), static_cast<QWidget*>(lblLastBackupCaption),
             static_cast<QWidget*>(lblBackupRecoverCaption)})
        paintGrey(caption);
}

// Every text is cut to 70 characters with an ellipsis. When no backup time is recorded, both
// last-backup lines are cleared and the path of the last backup is not shown either.
void TConfigForm::ApplyBackupInfo()
{
    lblBackupPath->setText(shortenTextWithEllipsis(backupInfo.backupPath, 70));
    fitShortenedText(lblBackupPath);
    const QString time = lastBackupTimeText(backupInfo, QLocale::system());
    if (time.isEmpty()) {
        lblLastBackupTime->clear();
        lblLastBackupPath->clear();
        return;
    }
    lblLastBackupTime->setText(shortenTextWithEllipsis(QStringLiteral("Last Backup: ") + time, 70));
    lblLastBackupPath->setText(
        shortenTextWithEllipsis(QStringLiteral("Last Backup: ") + backupInfo.backupLastPath, 70));
    fitShortenedText(lblLastBackupPath);
}

// Writes only after a change. saveBackupInfoFile counts as a success only when it returns 0; any
// other return is treated as a locked file. A failed write is kept in backupInternalLoadSaveState.
// backupChanged is not reset here, so each later call writes again.
void TConfigForm::saveBackupInfo()
{
    if (!backupChanged)
        return;
    const QString fileName = DatabasePath + kBackupXml;
    const TInternalLoadSaveState result = writeFile(fileName, [&] {
        return saveBackupInfoFile(backupInfo, fileName, false) == 0 ? RESULT_LOADSAVEOKAY : RESULT_ERRORLOCKED;
    });
    if (result != RESULT_LOADSAVEOKAY)
        backupInfo.backupInternalLoadSaveState = result;
}

// Lets the user pick the backup folder. The chooser opens at the current backup folder, resolved
// against the data folder, when it exists, or else at the data folder's "Backup/". An empty answer
// means cancel and changes nothing.
void TConfigForm::cbtSetBackupPathclick()
{
    platform::ChooserRequest request;
    request.title = QStringLiteral("Please select Backup folder!");
    request.allowNewFolder = true;
    const QString current = resolvedFromDataFolder(DatabasePath, backupInfo.backupPath);
    request.startFolder = platform::folderExists(current) ? current : DatabasePath + QStringLiteral("Backup/");
    request.parent = this;
    const QString chosen = platform::chooseFolder(request);
    if (chosen.isEmpty())
        return;
    QString folder = QFileInfo(chosen).absoluteFilePath();
    // A trailing "/" is added so the comparison with backupPath and the later joins with file
    // names work.
    folder = folder.endsWith(u'/') ? folder : folder + u'/';
    if (folder != backupInfo.backupPath) {
        // The data folder itself (also by another name) and the bare root are no backup folders.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (folder == QStringLiteral("/")
            || (!canonical.isEmpty() && canonical == QFileInfo(DatabasePath).canonicalFilePath()))
            folder = DatabasePath + QStringLiteral("Backup/");
        backupInfo.backupPath = folder;
        lblBackupPath->setText(shortenTextWithEllipsis(folder, 70));
        fitShortenedText(lblBackupPath);
    }
    // Set even when the same folder was chosen again, so the next save writes.
    backupChanged = true;
}

// The settings are saved first, so the backup run reads the folder just chosen from Backup.xml.
// They are then reloaded to show the new last-backup time. The reload can set backupChanged
// itself, so the earlier value is put back.
void TConfigForm::cbtDoBackupclick()
{
    saveBackupInfo();
    runBackup(DatabasePath, userData.userFontMain, cbxStayOnTop->isChecked(), uint64_t(winId()));
    const bool changed = backupChanged;
    loadBackupInfo();
    backupChanged = changed;
}

// Stay-on-top is turned off for the time of the restore and turned back on afterwards. After a
// successful restore the dialog closes through accept.
void TConfigForm::cbtRecoverclick()
{
    saveBackupInfo();
    turnStayOnTopIfActive_Off();
    recovered = runRestore(DatabasePath, userData.userFontMain, cbxStayOnTop->isChecked(), uint64_t(winId()));
    turnStayOnTopIfActive_On();
    if (recovered)
        QDialog::accept(); // nothing more is saved: the restored files stand
}
