// A move stopped at any step, then the next start: every category's name and colour stand beside its own
// notes again, and nothing of the move is left in the folder.
#include "CategoryBarFixture.h"
#include "categories/InterruptedSaves.h"
#include "shell/CategoryMoveRecord.h"
#include "shell/CategoryMoves.h"
#include "shell/InterruptedMoves.h"

#include <QDateTime>
#include <optional>

namespace {

struct KillPoint {
    const char* point;
    bool threeRenames; // the file system cannot exchange two names in one step
    int from;          // the moved category: button 5 moves down within column 1, 20 across into column 2
    bool finished;     // the next start completes the move; otherwise it undoes it
    const char* restored = "";
    int steps = 1; // a drop moves by several steps, each a move of its own; the last one is stopped
    // The file system renames only by a link and an unlink; the point is met this many times first.
    bool linked = false;
    int passes = 0;
};

// The point's name as the test's name.
std::string caseName(const ::testing::TestParamInfo<KillPoint>& info)
{
    std::string name = std::string(info.param.point).substr(info.param.linked ? 7 : 5)
        + (info.param.linked ? "_" + std::to_string(info.param.passes + 1) : std::string())
        + (info.param.threeRenames ? "_ThreeRenames" : "") + (info.param.from == 20 ? "_AcrossColumns" : "")
        + (info.param.steps > 1 ? "_ThirdStepOfADrop" : "");
    for (char& c : name) {
        if (c == '-' || c == ':')
            c = '_';
    }
    return name;
}

struct InterruptedMovesTest : CategoryBarTest, ::testing::WithParamInterface<KillPoint> {
    void TearDown() override
    {
        qunsetenv("CV_BOOT_ID");
        CategoryBarTest::TearDown();
    }
    // The next start, after a restart of the machine: the moving copy has ended.
    QString restart()
    {
        qputenv("CV_BOOT_ID", "a-later-boot");
        const QString moved = interruptedMovesMessage(recoverInterruptedMoves(dataPath), dataPath);
        recoverInterruptedSaves(dataPath, [this](const TLeftoverQuestion&) {
            ++questions;
            return TLeftoverChoice::Keep;
        });
        return moved;
    }
    TCategory entryOnDisk(int number) const
    {
        return columnOnDisk((number - 1) / 20 + 1).columnCategories[size_t((number - 1) % 20)];
    }
    // The name that belongs to the notes in a category file ("notes of category 5" is "C1B5").
    QString nameOfNotesIn(int number) const
    {
        const QString notes = QString::fromLatin1(readFile(categoryPath(number)));
        for (int n = 1; n <= 60; ++n) {
            if (notes == categoryText(n))
                return QStringLiteral("C%1B%2").arg((n - 1) / 20 + 1).arg((n - 1) % 20 + 1);
        }
        return QStringLiteral("(notes of no category: %1)").arg(notes);
    }
    int questions = 0;
};

} // namespace

TEST_P(InterruptedMovesTest, TheNextStartPutsEveryNameBesideItsNotes)
{
    const KillPoint& k = GetParam();
    if (k.from == 20) {
        columns->category(1, 20).categoryColor = CATEGORYRED;
        ASSERT_EQ(saveColumn(columns->column(1), columns->columnPath(1), true), 0);
    }
    if (k.threeRenames)
        platform::injectFileFault(platform::FileOp::Exchange, "*");
    if (k.linked)
        platform::injectFileFault(platform::FileOp::NoReplace, "*");
    bar->CategorySelected(k.from);
    platform::armCrashPoint(QString::fromLatin1(k.point), k.steps - 1 + k.passes);
    if (k.steps > 1)
        EXPECT_THROW(bar->moves().moveByDrop(k.from, k.from + k.steps, false), platform::SimulatedCrash);
    else
        EXPECT_THROW(bar->moves().keyMoveCategory(false), platform::SimulatedCrash);
    platform::armCrashPoint({});
    platform::clearFileFaults();
    ASSERT_FALSE(filesMatching("CategoryMove_*").isEmpty()); // the move was under way

    const QString message = restart();
    // The steps before the stopped one are done: the moved category has come to a.
    const int a = k.from + k.steps - 1, b = a + 1;
    for (int number = k.from; number <= b; ++number) {
        EXPECT_EQ(entryOnDisk(number).categoryName, nameOfNotesIn(number)) << number;
        EXPECT_EQ(entryOnDisk(number).categoryColor == CATEGORYRED, nameOfNotesIn(number) == "C1B20") << number;
    }
    const QString movedName = QStringLiteral("C%1B%2").arg((k.from - 1) / 20 + 1).arg((k.from - 1) % 20 + 1);
    EXPECT_EQ(nameOfNotesIn(b) == movedName, k.finished);
    EXPECT_TRUE(message.contains(k.finished ? u"completed" : u"undone")) << message.toStdString();
    EXPECT_EQ(message.contains(u"put back"), *k.restored != 0) << message.toStdString();
    if (*k.restored) {
        EXPECT_TRUE(message.contains(QLatin1String(k.restored))) << message.toStdString();
    }
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(filesMatching("*.tmp").isEmpty()) << filesMatching("*").join(' ').toStdString();
    // The dead copy's column locks are given back; a category lock taken before the files changed is
    // taken over at the next edit, as any other.
    for (const QString& name : readOnlyFiles())
        EXPECT_EQ(name, getCategoryFilenameFromIndex1to60(a)) << k.point;
    if (k.steps > 1) {
        EXPECT_EQ(nameOfNotesIn(k.from), QStringLiteral("C1B%1").arg(k.from + 1)); // the first step stays done
    }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, InterruptedMovesTest,
    ::testing::Values(KillPoint{"move:recorded", false, 5, false}, KillPoint{"move:exchanged", false, 5, true},
        KillPoint{"move:columns-written", false, 5, true}, KillPoint{"move:renamed-1", true, 5, false, "01-06"},
        KillPoint{"move:renamed-2", true, 5, true, "01-05"}, KillPoint{"move:exchanged", false, 20, true},
        KillPoint{"move:recorded-before-save", false, 20, false},
        KillPoint{"move:first-column-written", false, 20, true}, KillPoint{"move:recorded", false, 3, false, "", 3},
        KillPoint{"move:exchanged", false, 3, true, "", 3},
        // Killed between the link and the unlink of each of the three renames: one file under two names.
        KillPoint{"rename:linked", true, 5, false, "", 1, true, 0},
        KillPoint{"rename:linked", true, 5, false, "01-06", 1, true, 1},
        KillPoint{"rename:linked", true, 5, true, "", 1, true, 2}),
    caseName);

// Without a record (an earlier version's swap): the notes of a third name go back where a category file
// is missing, or go when a file holds them already; nothing else is guessed.
TEST_F(CategoryBarTest, AnOrphanedSwapFileGoesBackWhereACategoryIsMissing)
{
    const QString swap = dataPath + QStringLiteral("Rename_{12345678-1234-1234-1234-123456789ABC}.tmp");
    QFile::rename(categoryPath(7), swap);
    const QString same = dataPath + QStringLiteral("Rename_{22345678-1234-1234-1234-123456789ABC}.tmp");
    QFile::copy(categoryPath(9), same);
    const TInterruptedMoves moves = recoverInterruptedMoves(dataPath);
    EXPECT_EQ(moves.restored, QStringList{"01-07-Category.cvw"});
    EXPECT_EQ(readFile(categoryPath(7)), categoryText(7).toLatin1());
    EXPECT_TRUE(filesMatching("*.tmp").isEmpty());

    // Two missing: which one it was cannot be told, so it is kept and named.
    QFile::rename(categoryPath(7), swap);
    QFile::remove(categoryPath(8));
    const TInterruptedMoves unclear = recoverInterruptedMoves(dataPath);
    EXPECT_EQ(unclear.kept, QStringList{QFileInfo(swap).fileName()});
    EXPECT_TRUE(interruptedMovesMessage(unclear, dataPath).contains(QFileInfo(swap).fileName()));
}

// A record of a copy that still runs, or one that never came into place, changes no file.
TEST_F(CategoryBarTest, AMoveOfALiveCopyIsLeftAloneAndAnUnplacedRecordGoes)
{
    TCategoryMove move;
    move.numbers = {3, 4};
    move.entries = {columns->category(1, 3), columns->category(1, 4)};
    move.digests = {fileMd5Hex(categoryPath(3)), fileMd5Hex(categoryPath(4))};
    move.swapName = QStringLiteral("Rename_{32345678-1234-1234-1234-123456789ABC}.tmp");
    move.owner = platform::currentProcess();
    move.boot = platform::currentBoot();
    const QString record = writeMoveRecord(dataPath, move);
    ASSERT_FALSE(record.isEmpty());
    ASSERT_TRUE(platform::exchangeFiles(categoryPath(3), categoryPath(4)) == platform::ExchangeResult::Exchanged);
    QFile::copy(categoryPath(5), dataPath + move.swapName);
    const TInterruptedMoves live = recoverInterruptedMoves(dataPath);
    EXPECT_TRUE(live.finished.isEmpty() && live.undone.isEmpty() && live.kept.isEmpty());
    EXPECT_TRUE(platform::fileExists(record));
    EXPECT_TRUE(platform::fileExists(dataPath + move.swapName));
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B3");

    // A record written whole but never renamed into place: the move never began.
    QFile::remove(dataPath + move.swapName);
    QFile::rename(record, record + QStringLiteral("_{42345678-1234-1234-1234-123456789ABC}.tmp"));
    qputenv("CV_BOOT_ID", "a-later-boot");
    const TInterruptedMoves unplaced = recoverInterruptedMoves(dataPath);
    qunsetenv("CV_BOOT_ID");
    EXPECT_EQ(unplaced.removed, 1);
    EXPECT_TRUE(filesMatching("*.tmp").isEmpty());
}

TEST(MoveRepairRules, TheFilesOnDiskDecideAndTheColumnsFollow)
{
    const TCategory work{QStringLiteral("Work"), CATEGORYRED}, home{QStringLiteral("Home"), CATEGORYNORMAL};
    TCategoryMove move;
    move.numbers = {4, 5};
    move.entries = {work, home};
    using H = THolder;
    using Step = TFileStep;
    const H first = H::First, second = H::Second, none = H::Missing, other = H::Other;
    const TFileStep removeThird{Step::RemoveName, kThirdName};
    struct Case {
        const char* what;
        std::array<THolder, 3> names; // the moved category's name, the neighbour's, the third name
        std::array<TCategory, 2> column;
        TMoveOutcome outcome;
        std::array<std::optional<TCategory>, 2> written;
        QList<TFileStep> steps = {};
        bool keepsThird = false;
    };
    const Case cases[] = {
        {"record only", {first, second, none}, {work, home}, TMoveOutcome::Undone, {}},
        {"files exchanged", {second, first, none}, {work, home}, TMoveOutcome::Finished, {home, work}},
        {"files and columns exchanged", {second, first, none}, {home, work}, TMoveOutcome::Finished, {}},
        {"one column written, files back", {first, second, none}, {home, home}, TMoveOutcome::Undone,
            {work, std::nullopt}},
        {"moved category saved after the exchange", {second, other, none}, {work, home}, TMoveOutcome::Finished,
            {home, work}},
        {"moved category saved, not moved", {other, second, none}, {work, home}, TMoveOutcome::Undone, {}},
        {"first rename of three", {first, none, second}, {work, home}, TMoveOutcome::Undone, {},
            {{Step::PutThirdNameAt, 1}}},
        {"second rename of three", {none, first, second}, {work, home}, TMoveOutcome::Finished, {home, work},
            {{Step::PutThirdNameAt, 0}}},
        {"third name left beside both", {second, first, second}, {home, work}, TMoveOutcome::Finished, {},
            {removeThird}},
        // A rename by link and unlink stopped between them: one file under two names.
        {"first rename linked", {first, second, second}, {work, home}, TMoveOutcome::Undone, {}, {removeThird}},
        {"second rename linked", {first, first, second}, {work, home}, TMoveOutcome::Undone, {},
            {{Step::RemoveName, 1}, {Step::PutThirdNameAt, 1}}},
        {"third rename linked", {second, first, second}, {work, home}, TMoveOutcome::Finished, {home, work},
            {removeThird}},
        {"a file gone for good", {first, none, none}, {work, home}, TMoveOutcome::Unknown, {}},
        {"both files changed since", {other, other, none}, {work, home}, TMoveOutcome::Unknown, {}},
        {"a third name of neither", {first, second, other}, {work, home}, TMoveOutcome::Undone, {}, {}, true},
        {"an entry renamed since", {second, first, none}, {TCategory{QStringLiteral("New")}, home},
            TMoveOutcome::Finished, {std::nullopt, work}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const TMoveRepair repair = decideMoveRepair(move, TMoveOnDisk{k.names, k.column});
        EXPECT_EQ(repair.outcome, k.outcome);
        EXPECT_EQ(repair.writeEntries, k.written);
        EXPECT_EQ(repair.steps, k.steps);
        EXPECT_EQ(repair.keepsThirdName, k.keepsThird);
    }

    // Equal files, told by digests: the column files decide, and nothing needs writing; unless the moved
    // category was saved since, which tells where it stands.
    move.digests = {QStringLiteral("aaa"), QStringLiteral("aaa")};
    const std::optional<QString> same = QStringLiteral("aaa"), saved = QStringLiteral("ccc"), missing;
    const auto byDigest = [&](std::optional<QString> a, std::optional<QString> b, std::array<TCategory, 2> column) {
        return decideMoveRepair(move, TMoveOnDisk{holdersByDigest(move, {a, b, missing}), column});
    };
    const TMoveRepair equal = byDigest(same, same, {home, work});
    EXPECT_EQ(equal.outcome, TMoveOutcome::Finished);
    EXPECT_FALSE(equal.writeEntries[0] || equal.writeEntries[1]);
    EXPECT_EQ(byDigest(same, saved, {work, home}).writeEntries, (std::array{std::optional{home}, std::optional{work}}));
    EXPECT_EQ(byDigest(saved, same, {home, work}).writeEntries, (std::array{std::optional{work}, std::optional{home}}));
}

// Identities tell equal files apart and see one file under two names; a disk that comes back under another
// device number is told by its inodes.
TEST(MoveRepairRules, IdentitiesTellWhichFileEachNameHolds)
{
    TCategoryMove move;
    move.identities = {platform::FileIdentity{7, 100}, platform::FileIdentity{7, 200}};
    using Found = std::optional<platform::FileIdentity>;
    const Found first = platform::FileIdentity{7, 100}, second = platform::FileIdentity{7, 200},
                saved = platform::FileIdentity{7, 300}, none;
    const auto holders = [&](Found a, Found b, Found third, std::optional<uint64_t> device = 7) {
        return holdersByIdentity(move, {a, b, third}, device);
    };
    using H = THolder;
    EXPECT_EQ(holders(second, first, none), (std::array{H::Second, H::First, H::Missing}));
    EXPECT_EQ(holders(first, first, second), (std::array{H::First, H::First, H::Second}));
    EXPECT_EQ(holders(saved, second, none), (std::array{H::Other, H::Second, H::Missing}));
    // Another device with the same inode is another file, unless the whole folder moved to that device.
    const Found elsewhere = platform::FileIdentity{8, 100};
    EXPECT_EQ(holders(elsewhere, second, none), (std::array{H::Other, H::Second, H::Missing}));
    EXPECT_EQ(holders(elsewhere, platform::FileIdentity{8, 200}, none, 8),
        (std::array{H::First, H::Second, H::Missing}));
}

namespace {

// The move of category 3 of column 1 down by owner, under the lock of column 1, as it stands now.
TCategoryMove moveOfThreeAndFour(TColumnFiles& columns, const TLockOwner& owner)
{
    TCategoryMove move;
    move.numbers = {3, 4};
    move.entries = {columns.category(1, 3), columns.category(1, 4)};
    EXPECT_TRUE(noteFilesOfMove(move, columns.dataPath()));
    move.swapName = QStringLiteral("Rename_{52345678-1234-1234-1234-123456789ABC}.tmp");
    move.lockedColumns = {1};
    move.owner = owner.process;
    move.boot = owner.boot;
    return move;
}

} // namespace

// A record left by a copy that has ended never touches a lock another copy holds now: a column whose note
// names someone else is neither written nor given back, and where the names would need it, the files
// follow the names instead. Another machine's record waits for its own copy, however old.
TEST_F(CategoryBarTest, AMoveOfAnEndedCopyLeavesALiveCopysColumnLockAlone)
{
    const TLockOwners owners;
    const QString column1 = columns->columnPath(1);
    const auto recordMove
        = [&](const TLockOwner& owner) { return writeMoveRecord(dataPath, moveOfThreeAndFour(*columns, owner)); };
    const auto lockedByLiveCopy = [&] {
        platform::setReadOnly(column1, true);
        noteLockTaken(lockNotesFolder(), column1, owners.live);
    };

    // Done but for its record (ended between giving back the columns and removing it); a live copy has
    // locked the column since.
    ASSERT_FALSE(recordMove(owners.ended).isEmpty());
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);
    TColumn swapped = columnOnDisk(1);
    std::swap(swapped.columnCategories[2], swapped.columnCategories[3]);
    ASSERT_EQ(saveColumn(swapped, column1, true), 0);
    lockedByLiveCopy();
    TInterruptedMoves moves = recoverInterruptedMoves(dataPath);
    EXPECT_EQ(moves.finished.size(), 1);
    EXPECT_TRUE(platform::isReadOnly(column1));
    EXPECT_EQ(columnOnDisk(1), swapped);
    EXPECT_TRUE(filesMatching("CategoryMove_*").isEmpty());

    // Files exchanged but the column not written yet, and now locked by a live copy: a start that cannot write
    // the names moves no file; the record waits until the column can be written, and nothing offers the column
    // of the ended copy meanwhile.
    platform::setReadOnly(column1, false);
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);
    ASSERT_EQ(saveColumn(columns->column(1), column1, true), 0);
    const QString waiting = recordMove(owners.ended); // the files as they stand now
    ASSERT_FALSE(waiting.isEmpty());
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);
    lockedByLiveCopy();
    moves = recoverInterruptedMoves(dataPath);
    EXPECT_TRUE(moves.undone.isEmpty() && moves.finished.isEmpty());
    EXPECT_EQ(moves.waiting.size(), 1);
    EXPECT_TRUE(interruptedMovesMessage(moves, dataPath).contains(u"could not be settled yet"));
    EXPECT_TRUE(platform::isReadOnly(column1));
    EXPECT_EQ(readFile(categoryPath(3)), categoryText(4).toLatin1());
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B3");
    EXPECT_TRUE(platform::fileExists(waiting));
    platform::setReadOnly(column1, false); // the live copy has given its lock back
    moves = recoverInterruptedMoves(dataPath);
    EXPECT_EQ(moves.finished.size(), 1) << interruptedMovesMessage(moves, dataPath).toStdString();
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B4");
    EXPECT_EQ(readFile(categoryPath(3)), categoryText(4).toLatin1());
    EXPECT_TRUE(filesMatching("CategoryMove_*").isEmpty());
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);
    ASSERT_EQ(saveColumn(columns->column(1), column1, true), 0);

    // Another machine's copy cannot be asked: its record stays, its files and names untouched.
    platform::setReadOnly(column1, false);
    const QString record = recordMove(owners.otherMachine);
    ASSERT_TRUE(platform::exchangeFiles(categoryPath(3), categoryPath(4)) == platform::ExchangeResult::Exchanged);
    QFile old(record);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    moves = recoverInterruptedMoves(dataPath);
    EXPECT_TRUE(moves.finished.isEmpty() && moves.undone.isEmpty());
    EXPECT_TRUE(platform::fileExists(record));
    EXPECT_EQ(readFile(categoryPath(3)), categoryText(4).toLatin1());
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B3");
}

// A running copy that takes over the column lock of a copy that ended in a move settles that move first, so
// it never writes names while the files stand crossed; it reads the column again and says what it did.
TEST_F(CategoryBarTest, TakingOverTheColumnLockOfAnEndedMoveSettlesItFirst)
{
    const TLockOwners owners;
    const QString column1 = columns->columnPath(1);
    ASSERT_FALSE(writeMoveRecord(dataPath, moveOfThreeAndFour(*columns, owners.ended)).isEmpty());
    platform::setReadOnly(column1, true);
    noteLockTaken(lockNotesFolder(), column1, owners.ended);
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);

    bar->CategorySelected(7);
    bar->moves().keyMoveCategory(false); // the column's lock is taken over for the move of 7
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts()[0].contains(u"It has been completed")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(nameAt(1, 3), "C1B4");
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B4");
    EXPECT_EQ(readFile(categoryPath(3)), categoryText(4).toLatin1());
    EXPECT_EQ(nameAt(1, 8), "C1B7"); // and the move itself ran
    EXPECT_TRUE(filesMatching("CategoryMove_*").isEmpty());
    EXPECT_FALSE(platform::isReadOnly(column1));
}

// A record is put in place whole by one rename: one that cannot be read at a start is never taken for half
// written. It waits, the start says so, and the next start settles it.
TEST_F(CategoryBarTest, ARecordThatCannotBeReadWaitsForTheNextStart)
{
    const TLockOwners owners;
    const QString record = writeMoveRecord(dataPath, moveOfThreeAndFour(*columns, owners.ended));
    ASSERT_FALSE(record.isEmpty());
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);
    const QString swap = dataPath + QStringLiteral("Rename_{62345678-1234-1234-1234-123456789ABC}.tmp");
    QFile::copy(categoryPath(9), swap); // a third name that such a record may still need

    platform::injectFileFault(platform::FileOp::Read, QStringLiteral("CategoryMove_*"), 1);
    TInterruptedMoves moves = recoverInterruptedMoves(dataPath);
    const QString told = interruptedMovesMessage(moves, dataPath);
    EXPECT_TRUE(told.contains(u"could not be settled yet") && told.contains(QFileInfo(record).fileName()))
        << told.toStdString();
    EXPECT_TRUE(platform::fileExists(record));
    EXPECT_TRUE(platform::fileExists(swap));
    EXPECT_EQ(readFile(categoryPath(3)), categoryText(4).toLatin1());
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B3");

    moves = recoverInterruptedMoves(dataPath);
    EXPECT_EQ(moves.finished.size(), 1) << interruptedMovesMessage(moves, dataPath).toStdString();
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B4");
    EXPECT_EQ(columnOnDisk(1).columnCategories[3].categoryName, "C1B3");
    EXPECT_TRUE(filesMatching("CategoryMove_*").isEmpty());
}

// A copy that meets the column lock of a copy that ended in a move takes it over only once that move is
// settled: while its record cannot be read, the lock stays (the files may stand crossed), the wait is told
// once, and the next try after the record can be read settles the move and takes the lock.
TEST_F(CategoryBarTest, ALockIsNotTakenOverWhileTheMoveOfItsOwnerWaits)
{
    const TLockOwners owners;
    const QString column1 = columns->columnPath(1);
    ASSERT_FALSE(writeMoveRecord(dataPath, moveOfThreeAndFour(*columns, owners.ended)).isEmpty());
    platform::setReadOnly(column1, true);
    noteLockTaken(lockNotesFolder(), column1, owners.ended);
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);
    bar->CategorySelected(7);

    platform::injectFileFault(platform::FileOp::Read, QStringLiteral("CategoryMove_*"), 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        boxes.clear();
        bar->moves().keyMoveCategory(false);
        const QStringList shown = boxes.texts();
        ASSERT_EQ(shown.size(), attempt == 0 ? 2 : 1) << shown.join('|').toStdString();
        if (attempt == 0) {
            EXPECT_TRUE(shown[0].contains(u"could not be settled yet")) << shown[0].toStdString();
        }
        EXPECT_TRUE(shown.last().startsWith(u"This Column is write protected")) << shown.last().toStdString();
        EXPECT_TRUE(platform::isReadOnly(column1));
        EXPECT_EQ(nameAt(1, 7), "C1B7");
        EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B3");
    }

    boxes.clear();
    bar->moves().keyMoveCategory(false);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts()[0].contains(u"It has been completed")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B4");
    EXPECT_EQ(nameAt(1, 8), "C1B7");
    EXPECT_TRUE(filesMatching("CategoryMove_*").isEmpty());
}

// A finished move whose record its copy could not remove, after which both category files were saved, each by a
// new file put in place: a file system that gives a freed inode number to the next new file (ext4 does) may give
// the neighbour's new file the number the moved file had when the move began. The next start still sees the move
// done, and every name stays beside its notes.
TEST_F(CategoryBarTest, AFinishedMoveStaysDoneWhenASavedFileGetsAFreedInodeNumber)
{
    const TLockOwners owners;
    const QString column1 = columns->columnPath(1);
    const TCategoryMove move = moveOfThreeAndFour(*columns, owners.ended);
    ASSERT_TRUE(move.byIdentity());
    ASSERT_FALSE(writeMoveRecord(dataPath, move).isEmpty());
    ASSERT_EQ(platform::exchangeFiles(categoryPath(3), categoryPath(4)), platform::ExchangeResult::Exchanged);
    TColumn swapped = columnOnDisk(1);
    std::swap(swapped.columnCategories[2], swapped.columnCategories[3]);
    ASSERT_EQ(saveColumn(swapped, column1, true), 0);
    // Birth times tick coarsely: the files below are born after the tick that saw the moved file's birth.
    const QString probe = QDir(dataPath).filePath(QStringLiteral("probe"));
    for (;;) {
        ASSERT_TRUE(platform::replaceFileAtomically(probe, "probe"));
        const std::optional<platform::FileIdentity> born = platform::fileIdentity(probe);
        ASSERT_TRUE(born);
        if (born->birthNanoseconds == 0 || born->birthNanoseconds != move.identities[0]->birthNanoseconds)
            break;
    }
    ASSERT_TRUE(platform::removeFile(probe));
    // The moved category saved at its new place (its old file's number is freed), then its neighbour.
    ASSERT_TRUE(platform::replaceFileAtomically(categoryPath(4), categoryText(3).toLatin1() + "saved\r\n"));
    ASSERT_TRUE(platform::replaceFileAtomically(categoryPath(3), categoryText(4).toLatin1() + "saved\r\n"));
    if (platform::fileIdentity(categoryPath(3))->inode != move.identities[0]->inode)
        GTEST_SKIP() << "this file system gave the neighbour's new file another inode number";

    const TInterruptedMoves moves = recoverInterruptedMoves(dataPath);
    EXPECT_TRUE(moves.undone.isEmpty()) << interruptedMovesMessage(moves, dataPath).toStdString();
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryName, "C1B4");
    EXPECT_EQ(columnOnDisk(1).columnCategories[3].categoryName, "C1B3");
    EXPECT_TRUE(filesMatching("CategoryMove_*").isEmpty());
}
