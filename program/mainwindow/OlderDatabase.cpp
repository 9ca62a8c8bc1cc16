// The start-up's part in converting an older database: the one question before anything is touched,
// the settings of Config.qd5 while the window is created, the categories in the first start stage, and
// what the user is told afterwards.
#include "mainwindow/CVMainSRC.h"

#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "categories/OldDatabaseFiles.h"
#include "categories/CategoryStore.h"
#include "categories/OldDatabaseImport.h"
#include "platform/FileSystem.h"

// The question is asked at most once per run; the answer is cached in conversionAnswer_. After a
// decline, conversionDeclined_ makes sure the exit notice and ExitNoSaveClick run only on the
// first call; every call after that just returns false, and callers must stop there.
bool TForm1::askForConversion()
{
    if (conversionAnswer_ == CONVERSION_NOT_ASKED) {
        conversionAnswer_
            = askYesNo(QStringLiteral("A database of an older Corvellum Version was found!\r\nDo you want "
                                      "to convert the database to the new Version?"))
            ? CONVERSION_ACCEPTED
            : CONVERSION_DECLINED;
    }
    if (conversionAnswer_ == CONVERSION_ACCEPTED)
        return true;
    if (!conversionDeclined_) {
        conversionDeclined_ = true;
        showInformation(QStringLiteral("Without conversion to the new database Corvellum cannot be\r\nstarted! "
                                       "Corvellum will exit now!"));
        try {
            ExitNoSaveClick();
        } catch (...) {
            showGuardedException(QStringLiteral("ExitNoSaveClick"));
            // If the exit without saving throws, NotfallExitNixSpeichern is used instead.
            store_->NotfallExitNixSpeichern(true);
        }
    }
    return false;
}

void TForm1::migrationMode()
{
    // The result tells whether the old settings were written and carries a fault text when a step
    // failed.
    TOldConfigConversion conversion = convertOldConfig(dataPath, state_->saveErrorReported());
    if (conversion.written) {
        bool userSaved = true;
        // Settings the user already has are never replaced by defaults.
        if (!platform::fileExists(dataPath + QStringLiteral("User.xml"))) {
            userData = defaultUser(dataPath);
            applyAndSaveUserData();
            // Success is judged by whether User.xml exists afterwards. If it does not, the old
            // file is not put aside, so the next start tries the conversion again.
            userSaved = platform::fileExists(dataPath + QStringLiteral("User.xml"));
            if (!userSaved)
                conversion.fault = QStringLiteral("The file User.xml could not be written.");
        }
        if (userSaved)
            putAsideOldConfig(dataPath, conversion);
    }
    // This reports either the converter's own fault or the missing User.xml.
    if (!conversion.fault.isEmpty()) {
        showError(
            QStringLiteral("The settings of the old database in \"%1\" were not converted.\r\n%2\r\nThe file keeps "
                           "its name; Corvellum tries again to convert it at its next start.")
                .arg(conversion.fileName, conversion.fault));
    }
}

void TForm1::migrationModeCategories()
{
    // Nothing is converted or completed once the user has declined.
    if (!askForConversion())
        return;
    completeAllMissingFiles();
    const TOldCategoriesConversion conversion = convertOldCategories(dataPath, [this](int number) {
        // Maps a category number counted across all columns to its column and position: with 10
        // categories per column, number 23 gives column 22/10+1 = 3 and position 23-20 = 3.
        const int column = (number - 1) / CATEGORIES_PER_COLUMN + 1;
        return columns_->category(column, number - CATEGORIES_PER_COLUMN * (column - 1)).categoryName;
    });
    traceMessage(QStringLiteral("migrationModeCategories: %1 old files").arg(conversion.outcomes.size()));

    // The converted database opens at its first category.
    userData.userSelectedColumn = 1;
    categoryBar_->actualCategory = 1;
    categoryBar_->columnPosition(1) = {1, 1};
    actualPage = 1;
    categoryBar_->showColumnState();
    // Marks the reset selection as a change of the user data, so that it is saved.
    userDataChanged = true;

    // The conversion counts as complete only when complete() holds for its outcomes. Otherwise the
    // report built from the outcomes is shown as an error.
    if (conversion.complete()) {
        showInformation(
            QStringLiteral("The conversion to the new database Corvellum was successfull!\r\nAll files of "
                           "the old database have been renamed with '-deprecated-'\r\nand can be deleted."));
    } else {
        showError(oldCategoriesReport(conversion, dataPath));
    }
}
