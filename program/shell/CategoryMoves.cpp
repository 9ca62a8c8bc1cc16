#include "shell/CategoryMoves.h"

#include "shell/CategoryBar.h"
#include "shell/CategoryMoveRecord.h"
#include "shell/LockTakeover.h"
#include "shell/ColumnFiles.h"
#include "mainwindow/MainWindowState.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "categories/LockOwner.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace {

// A copy left by an interrupted save of fileName, which the next start offers to put in place or keeps and
// names; empty when there is none.
QString interruptedSaveCopyOf(const QString& dataPath, const QString& fileName)
{
    const QStringList copies = QDir(dataPath).entryList({fileName + QStringLiteral("_{*}.tmp")}, QDir::Files);
    const auto left = std::find_if(copies.cbegin(), copies.cend(),
        [&](const QString& copy) { return !platform::isBeingWritten(dataPath + copy); });
    return left == copies.cend() ? QString() : *left;
}

// A start keeps a copy that is older than a later save of its file: waiting for the next start alone does not
// free the move then, and the user is told what does.
QString moveBlockedByCopyMessage(const QString& fileName, const QString& dataPath, const QString& copy)
{
    return QStringLiteral("A save of %1 was interrupted earlier, and the copy it left is still in the folder "
                          "%2:\r\n%3\r\n\r\nThe category is not moved while that copy is there, so that the copy can "
                          "never take the place of another category's notes. The next start of Corvellum offers to "
                          "put the copy in place; if a start has kept the copy instead, open it with a text editor "
                          "and delete it when you no longer need it. Then move the category again.")
        .arg(fileName, dataPath, copy);
}

QString supportAddress()
{
    return QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS);
}

const QString CHECK_MEDIUM
    = QStringLiteral("Please check the medium where you save the files and check your Corvellum database for integry.");

void showChecksumFailure()
{
    showError(QStringLiteral("FATAL ERROR: While moving the categories a checksum error has occured that could "
                             "not be solved! ")
        + CHECK_MEDIUM);
    showError(QStringLiteral("Please report this bug and all the circumstances to the Corvellum team:\r\n")
        + supportAddress());
}

enum class ChecksumWarning { SAME, SWITCHED, WRONG };

void showChecksumWarning(int which, ChecksumWarning warning)
{
    QString detail;
    switch (warning) {
    case ChecksumWarning::SAME: detail = QStringLiteral("Both checksums of the moved files are the same! "); break;
    case ChecksumWarning::SWITCHED: detail = QStringLiteral("Both checksums of the moved files are switched! "); break;
    case ChecksumWarning::WRONG:
        detail = QStringLiteral("checksum%1 of the moved files is not correct! ").arg(which);
        break;
    }
    showError(QStringLiteral("ERROR: While moving the categories a checksum%1 error has occured! ").arg(which) + detail
        + CHECK_MEDIUM);
}

void showChecksumReport()
{
    showError(QStringLiteral("If this bug occurs again, please report this bug to the Corvellum team:\r\n")
        + supportAddress());
}

TCategory& entryOf(std::array<TColumn, 3>& columns, int number)
{
    return columns[size_t(columnOfCategory(number) - 1)].columnCategories[size_t(buttonOfCategory(number) - 1)];
}

// A neighbour's lock left by a copy on this computer that has ended holds nothing unsaved of this copy's:
// the move takes it over (after the moves that copy left with it are settled) instead of refusing.
bool lockedAgainstMove(const QString& dataPath, const QString& path)
{
    return platform::isReadOnly(path)
        && !takeOverLockAfterMoves(dataPath, path, movesNamingFile(QFileInfo(path).fileName())).taken;
}

} // namespace

QString writeProtectionMessage(const QString& path)
{
    return QStringLiteral("Cannot access %1 because it is write protected. If you work in a network, another user "
                          "may write in this Category at this time. Wait a while and try again. If you do not "
                          "work in a network, remove the write protection manually.")
        .arg(path);
}

QString moveFailureMessage(int step)
{
    QString text = QStringLiteral("FATAL ERROR! Could not move Category! Please close Corvellum with\r\nthe option "
                                  "\"Exit (No Save)\" from the main menu, make a backup of your Corvellum "
                                  "folder.\r\nPlease contact ")
        + supportAddress();
    if (step > 0)
        text += QLatin1Char(' ') + QString::number(step);
    return text;
}

QString columnInUseMessage(const QString& path)
{
    return QStringLiteral("The category cannot be moved: the file %1 is write protected. It may be in use by another "
                          "task or user. Wait a while and try again. If you are sure this is not the case, remove "
                          "the write protection manually.")
        .arg(path);
}

QString moveNotWrittenMessage()
{
    return QStringLiteral("The category has been moved, but the new order of the names could not be written yet. "
                          "Corvellum writes it again when you leave; until it is written, the next start puts every "
                          "name beside its notes.");
}

QString moveNotSettledMessage()
{
    return QStringLiteral("The names of the two categories could not all be written back yet. Corvellum writes them "
                          "again when you leave; until they are written, the next start puts every name beside its "
                          "notes.");
}

QString moveNotSavedMessage(const QString& name)
{
    return QStringLiteral("The category \"%1\" could not be saved, so it has not been moved. Its text stays on "
                          "screen; once it can be saved, move it again.")
        .arg(name);
}

QString folderWriteProtectedMessage(const QString& dataPath)
{
    return QStringLiteral("The category cannot be moved: no file can be written in the folder %1. It may be "
                          "write protected or full. Nothing has been changed.")
        .arg(dataPath);
}

bool switchColumnEntries(std::array<TColumn, 3>& columns, int shownColumn, int a, int b)
{
    const int first = linearCategoryNumber(shownColumn, 1);
    const int last = linearCategoryNumber(shownColumn, CATEGORIES_PER_COLUMN);
    const bool allowed = shownColumn >= 1 && shownColumn <= 3 && a >= 1 && a <= 60
        && ((b >= first && b <= last) || (b == first - 1 && shownColumn > 1) || (b == last + 1 && shownColumn < 3));
    if (!allowed) {
        showError(QStringLiteral("Error: Switch Category Problem %1!").arg(shownColumn));
        return false;
    }
    std::swap(entryOf(columns, a), entryOf(columns, b));
    return true;
}

// ---- TCategoryMoves

TCategoryMoves::TCategoryMoves(TCategoryBar& bar, TColumnFiles& columns)
    : bar_(bar)
    , columns_(columns)
{
}

void TCategoryMoves::saveCategory()
{
    bar_.host().SaveCategory();
}

bool TCategoryMoves::lockForMove(bool allColumns)
{
    // Asked before any lock is taken: a move in a folder that takes no new file would only end in failed
    // saves and locks to give back.
    if (testFolderWriteAccess(columns_.dataPath()) != 0) {
        showError(folderWriteProtectedMessage(columns_.dataPath()));
        return false;
    }
    if (!allColumns)
        return columns_.lockColumn(); // a refusal asks its own question
    if (columns_.lockAllColumns())
        return true;
    if (const int column = columns_.columnLockedByAnotherCopy())
        showError(columnInUseMessage(columns_.columnPath(column)));
    return false;
}

void TCategoryMoves::unlockAfterMove(bool allColumns)
{
    if (allColumns)
        columns_.UNlockAllColumnsAndSave();
    else
        columns_.UNlockColumnAndSave();
}

void TCategoryMoves::removeFinishedRecords()
{
    // A column whose new order could not be written yet keeps the records for the next start.
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        if (columns_.columnSaveFailed[size_t(n - 1)])
            return;
    }
    // A record that cannot be removed now names a move that is done: the next start removes it.
    QStringList left;
    for (const QString& record : std::exchange(finishedRecords_, {})) {
        if (!removeMoveRecord(record) && platform::fileExists(record))
            left << record;
    }
    finishedRecords_ = left;
}

void TCategoryMoves::mnuDeleteCategoryClick()
{
    bar_.btnCategoryClick(bar_.popupButton);
    clearCategoryButAsk();
}

void TCategoryMoves::clearCategoryButAsk()
{
    if (!columns_.lockBoth())
        return;
    const bool empty = bar_.host().checkIfWholeCategoryIsEmpty();
    if (!empty
        && !askYesNo(QStringLiteral("Do you really want to delete the Category '%1' with all pages?")
                         .arg(bar_.getCategoryName()))) {
        columns_.UNlockColumnKeineAenderung();
        return;
    }
    bar_.host().ClearWholeCategory(true);
    columns_.category(bar_.shownColumn(), bar_.actualCategory) = TCategory{};
    bar_.host().makeCategoryDesign(6);
    columns_.UNlockColumnAndSave();
    bar_.refreshColumns();
}

void TCategoryMoves::menuMove(bool up)
{
    if (bar_.categoryMoveRunning)
        return;
    bar_.categoryMoveRunning = true;
    bar_.btnCategoryClick(bar_.popupButton);
    lockedStep(up);
    bar_.categoryMoveRunning = false;
}

bool TCategoryMoves::lockedStep(bool up)
{
    // A step across the column's edge changes two columns.
    const int a = bar_.actualCategory;
    const bool allColumns = up ? a == 1 : a == CATEGORIES_PER_COLUMN;
    if (!lockForMove(allColumns))
        return false;
    moveCheckThenMove(up);
    saveCategory();
    unlockAfterMove(allColumns);
    removeFinishedRecords();
    return true;
}

void TCategoryMoves::keyMoveCategory(bool up)
{
    const int linear = bar_.getLinearCategoryNumber();
    if (up ? linear <= 1 : linear >= COLUMN_COUNT * CATEGORIES_PER_COLUMN)
        return;
    if (bar_.host().renameEditorVisible()) {
        bar_.host().RenameFinished();
    } else if (!bar_.categoryMoveRunning) {
        bar_.categoryMoveRunning = true;
        if (lockedStep(up))
            bar_.refreshColumns();
        bar_.categoryMoveRunning = false;
    }
    emit bar_.categoryChosen();
}

bool TCategoryMoves::moveCheckThenMove(bool up)
{
    bar_.state().leaveSpecialModes();
    if (!columns_.lockActualCategory())
        return false;
    const int neighbour = bar_.getLinearCategoryNumber() + (up ? -1 : 1);
    if (neighbour < 1 || neighbour > COLUMN_COUNT * CATEGORIES_PER_COLUMN)
        return false;
    const QString path = columns_.dataPath() + getCategoryFilenameFromIndex1to60(neighbour);
    if (lockedAgainstMove(columns_.dataPath(), path)) {
        showError(writeProtectionMessage(path));
        return false;
    }
    // Such a copy belongs to the category under its file's name: after a move another category would stand
    // there, and a Yes at the next start would put the copy over its notes.
    for (const int number : {bar_.getLinearCategoryNumber(), neighbour}) {
        const QString fileName = getCategoryFilenameFromIndex1to60(number);
        if (const QString copy = interruptedSaveCopyOf(columns_.dataPath(), fileName); !copy.isEmpty()) {
            showError(moveBlockedByCopyMessage(fileName, columns_.dataPath(), copy));
            return false;
        }
    }
    return moveCategory(up);
}

bool TCategoryMoves::moveCategory(bool up)
{
    try {
        const int from = bar_.getLinearCategoryNumber();
        const int to = from + (up ? -1 : 1);
        if (to < 1 || to > CATEGORY_COUNT)
            return false;
        const int targetColumn = columnOfCategory(to);
        const bool crossing = targetColumn != bar_.shownColumn();
        const TCategoryMove move = describeMove(from, to);
        std::optional<TMoveTransaction> transaction;
        if (crossing) {
            // Noted before the save, which the locks of the columns wait for: a crash in it is a move too.
            transaction = TMoveTransaction::begin(columns_.dataPath(), move, lockNotesFolder());
            if (!transaction) {
                showError(folderWriteProtectedMessage(columns_.dataPath()));
                return false;
            }
            platform::crashPoint("move:recorded-before-save");
            saveCategory();
            // A move whose category could not be saved does not begin: its text stays on screen, and the
            // files stand as the record found them.
            if (bar_.host().categorySaveRefused()) {
                if (!transaction->finish())
                    finishedRecords_ << transaction->recordPath();
                showError(moveNotSavedMessage(bar_.getCategoryName()));
                return false;
            }
            // The record names the files as the move will find them: the save gave the category a new one.
            if (!transaction->noteFilesAgain()) {
                if (!transaction->finish())
                    finishedRecords_ << transaction->recordPath();
                showError(folderWriteProtectedMessage(columns_.dataPath()));
                return false;
            }
        }
        // When the files did not change places the selection stays, so the shown notes are never saved
        // into the neighbour's file.
        if (!switchCategory(move, transaction))
            return false;
        if (crossing) {
            TColumnPosition& position = bar_.columnPosition(targetColumn);
            position.columnLastSelectedCategory = up ? CATEGORIES_PER_COLUMN : 1;
            position.columnLastSelectedPage = uint8_t(bar_.host().selectedTab() + 1);
            bar_.host().selectTab(0);
            bar_.selectColumn(targetColumn);
        } else {
            bar_.actualCategory = to - CATEGORIES_PER_COLUMN * (targetColumn - 1);
            bar_.layoutCategoryButtons();
            bar_.makeOnlyNamedCategoriesVisual();
        }
        return true;
    } catch (const platform::SimulatedCrash&) {
        throw;
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
        showError(moveFailureMessage());
        return false;
    }
}

TCategoryMove TCategoryMoves::describeMove(int a, int b) const
{
    TCategoryMove move;
    move.numbers = {a, b};
    move.entries = {entryOf(columns_.columnData, a), entryOf(columns_.columnData, b)};
    for (int n = 1; n <= COLUMN_COUNT; ++n) {
        if (columns_.columnChanged[size_t(n - 1)] && platform::isReadOnly(columns_.columnPath(n)))
            move.lockedColumns << n;
    }
    // A name of its own for every swap: a leftover of an earlier failure is never overwritten or reused.
    const QString guid = newGuidString();
    if (guid.isEmpty())
        throw std::runtime_error("no name for the swap");
    move.swapName = QStringLiteral("Rename_") + guid + QStringLiteral(".tmp");
    if (!noteFilesOfMove(move, columns_.dataPath()))
        throw std::runtime_error("the files of the move cannot be told");
    move.owner = platform::currentProcess();
    move.boot = platform::currentBoot();
    return move;
}

bool TCategoryMoves::switchCategory(int a, int b)
{
    std::optional<TMoveTransaction> transaction;
    return switchCategory(describeMove(a, b), transaction);
}

bool TCategoryMoves::switchCategory(const TCategoryMove& move, std::optional<TMoveTransaction>& transaction)
{
    const int a = move.numbers[0], b = move.numbers[1];
    const QString dataPath = columns_.dataPath();
    // Noted before the first file changes, so that a failure or a crash from here on can be settled.
    if (!transaction)
        transaction = TMoveTransaction::begin(dataPath, move, lockNotesFolder());
    if (!transaction) {
        showError(folderWriteProtectedMessage(dataPath));
        return false;
    }
    platform::crashPoint("move:recorded");
    if (const int step = transaction->apply())
        return settleFailedMove(*transaction, step);
    // This copy's own calls say the files stand exchanged. Where the file system keeps no identities, their
    // digests are compared as well, for a medium that does not hold what was written; a file that cannot be
    // read now changes nothing of what the calls said.
    if (!move.byIdentity())
        warnOfDigestsAfterExchange(*transaction);
    // The column files take the new order while this copy still holds their lock; only then is the move
    // done as a later start sees it.
    platform::crashPoint("move:exchanged");
    if (!switchColumnEntries(columns_.columnData, bar_.shownColumn(), a, b))
        return settleFailedMove(*transaction, 0);
    const auto columnsWritten = [&] {
        if (!columns_.saveLockedColumn(columnOfCategory(a)))
            return false;
        if (columnOfCategory(b) == columnOfCategory(a))
            return true;
        platform::crashPoint("move:first-column-written");
        return columns_.saveLockedColumn(columnOfCategory(b));
    };
    if (!columnsWritten()) {
        std::swap(entryOf(columns_.columnData, a), entryOf(columns_.columnData, b));
        return settleFailedMove(*transaction, 5);
    }
    platform::crashPoint("move:columns-written");
    // Removed once the moved category is saved and the columns are unlocked, so that a start after a
    // crash meanwhile also gives back the column locks.
    finishedRecords_ << transaction->recordPath();
    showMoveOnScreen();
    return true;
}

void TCategoryMoves::warnOfDigestsAfterExchange(const TMoveTransaction& transaction)
{
    const std::array<QString, 2>& old = transaction.move().digests;
    const std::optional<QString> newA = fileMd5HexIfReadable(transaction.categoryPath(0));
    const std::optional<QString> newB = fileMd5HexIfReadable(transaction.categoryPath(1));
    if (!newA || !newB) {
        traceMessage(QStringLiteral("The digests of a moved category's files cannot be read now"));
        return;
    }
    if (*newA != old[1]) {
        if (*newA == *newB)
            showChecksumWarning(1, ChecksumWarning::SAME);
        else if (*newA == old[0])
            showChecksumWarning(1, ChecksumWarning::SWITCHED);
        else
            showChecksumWarning(1, ChecksumWarning::WRONG);
        showChecksumReport();
    }
    if (*newB != old[0]) {
        if (*newA == *newB)
            showChecksumWarning(2, ChecksumWarning::SAME);
        else if (*newB != old[1])
            showChecksumWarning(2, ChecksumWarning::WRONG);
        showChecksumReport();
    }
}

bool TCategoryMoves::fileCameBack(const TMoveTransaction& transaction, int index)
{
    const TCategoryMove& move = transaction.move();
    const QString path = transaction.categoryPath(index);
    if (move.byIdentity())
        return platform::fileIdentity(path) == move.identities[size_t(index)];
    return fileMd5HexIfReadable(path) == move.digests[size_t(index)];
}

bool TCategoryMoves::settleFailedMove(TMoveTransaction& transaction, int step)
{
    const int a = transaction.move().numbers[0], b = transaction.move().numbers[1];
    const TSettleResult settled = transaction.settle(TSettleGoal::Undo, TColumnLocks::HeldByThisCopy);
    for (const int column : settled.columnsWritten)
        columns_.columnFileTime[size_t(column - 1)] = platform::fileTime(columns_.columnPath(column));
    if (settled.outcome != TMoveOutcome::Unknown && settled.filesExchanged) {
        // The files could only be brought to the move's end: the move stands done, and the names follow.
        traceMessage(QStringLiteral("A failed move of category %1 could not be undone and has been completed").arg(a));
        std::swap(entryOf(columns_.columnData, a), entryOf(columns_.columnData, b));
        if (!settled.settled) {
            finishedRecords_ << transaction.recordPath();
            showError(moveNotWrittenMessage());
        }
        showMoveOnScreen();
        return true;
    }
    if (step > 0)
        showError(moveFailureMessage(step));
    // The files must have come back unchanged.
    for (int i = 0; i < 2; ++i) {
        if (!fileCameBack(transaction, i))
            showChecksumFailure();
    }
    if (settled.swapFileKept) {
        showError(QStringLiteral("The notes of %1 could not be put back. They are kept in the file:\r\n%2\r\n"
                                 "The next start of Corvellum puts them back.")
                      .arg(transaction.categoryPath(1), columns_.dataPath() + transaction.move().swapName));
    } else if (!settled.settled) {
        showError(moveNotSettledMessage());
    }
    return false;
}

void TCategoryMoves::showMoveOnScreen()
{
    try {
        bar_.refreshColumns();
        // Painted now, but no key or close request may act on the category before the move has chosen it: a
        // close here would save the shown notes over the neighbour's file.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        showError(moveFailureMessage(5));
    }
}

void TCategoryMoves::moveByDrop(int from, int target, bool crossing)
{
    const int steps = std::abs(target - from);
    const bool down = target > from;
    if (!lockForMove(crossing))
        return;
    bar_.makeAllCategoriesVisible();
    bool blocked = false;
    const int linear = bar_.getLinearCategoryNumber();
    for (int k = 1; k <= steps && !blocked; ++k) {
        const int number = linear + (down ? k : -k);
        if (number < 1 || number > COLUMN_COUNT * CATEGORIES_PER_COLUMN)
            break;
        const QString path = columns_.dataPath() + getCategoryFilenameFromIndex1to60(number);
        if (lockedAgainstMove(columns_.dataPath(), path)) {
            showError(writeProtectionMessage(path));
            blocked = true;
        }
    }
    // A step that did not move ends the drop: the later steps would only repeat its failure.
    for (int k = 1; k <= steps && !blocked; ++k) {
        if (!moveCheckThenMove(!down))
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // the columns stay locked until the end
    }
    saveCategory();
    unlockAfterMove(crossing);
    removeFinishedRecords();
    bar_.refreshColumns();
}
