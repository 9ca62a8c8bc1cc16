/*
 * Drives repairSettingsFile through scripted message boxes and checks what it says, what it does
 * to the damaged file and whether it ends the program. Each run answers a load-error box, then a
 * box made from kTemplate, then the repair question. A yes renames the file aside to
 * Calendar_{GUID}.tmp and names the new file in a fourth box. A no offers to open the file
 * explorer and then calls the emergency exit, except for the Plugins kind. A failed rename shows
 * an error box and exits whatever the kind.
 */
#include "common/RecordingEmergencyExit.h"
#include "common/FirstStartTestSupport.h"
#include "shell/RepairQuestion.h"

#include <QRegularExpression>

using platform::FileOp;
using platform::MessageAnswer;

namespace {

// The first %s receives the file name shown to the user and the second receives the fault text of
// the load state; a % in the name is not read as a further placeholder.
const QString kTemplate = QStringLiteral(
    "File \"%s\" is unimportant and contains only settings of the calendar.\r\n\r\nThis error has been found:\r\n%s");

// Expected text of the third box, the yes/no repair question.
const QString kQuestion = QStringLiteral("Do you want to repair the file \"Calendar.xml\" automatically? The file will "
                                         "be recreated with standard values. The old file will be renamed.\r\n\r\n"
                                         "Repair now?");
// Expected text of the fourth box, shown only after the repair is declined.
const QString kExplorerQuestion
    = QStringLiteral("Do you want to open the folder with the damaged file in the file explorer?");

} // namespace

class RepairQuestionTest : public DataFolderTest {
protected:
    // Every test starts from these bytes, so a declined or failed repair must leave exactly
    // "damaged\r\n" behind.
    void SetUp() override { write("Calendar.xml", "damaged\r\n"); }

    // The first argument is the full path that is renamed; the second is the name shown in the
    // boxes.
    bool repair(TInternalLoadSaveState state = RESULT_ERRORPARSE, const QString& kind = QStringLiteral("Calendar"))
    {
        return repairSettingsFile(data() + "Calendar.xml", "Calendar.xml", kind, state, kTemplate, exit);
    }

    // Records each emergency-exit call in place of ending the process, so a test can check whether
    // and how the program would end.
    TRecordingEmergencyExit exit;
    QList<bool>& exits = exit.calls; // the emergency exit's showMessage argument, per call
    // Records each explorer opening as "select " plus the path instead of launching anything.
    RecordingLauncher launcher;
};

TEST_F(RepairQuestionTest, YesRenamesTheDamagedFileAsideAndTellsWhere)
{
    // Each failing state is paired with the fault text the second box must end with. That text is
    // also written into the file, so the renamed copy can be matched to its run.
    const std::pair<TInternalLoadSaveState, const char*> states[] = {{RESULT_ERRORINDEX, "XML tag not found"},
        {RESULT_ERRORPARSE, "XML parsing error"}, {RESULT_ERROREMPTY, "The file is empty or to short"}};
    for (const auto& [state, fault] : states) {
        SCOPED_TRACE(fault);
        write("Calendar.xml", QByteArray("damaged ") + fault);
        // The answers are consumed in box order: load error, template box, then the repair
        // question.
        boxes.clear();
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::YES);
        ASSERT_TRUE(repair(state));

        EXPECT_FALSE(exists("Calendar.xml"));
        // Exactly one match is expected because each run removes its renamed copy at the end of
        // the loop.
        const QStringList moved = QDir(data()).entryList({"Calendar_*.tmp"});
        ASSERT_EQ(moved.size(), 1);
        // The aside name is the base name with a braced, upper-case GUID and the .tmp ending.
        EXPECT_TRUE(QRegularExpression("^Calendar_\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}\\.tmp$")
                        .match(moved[0])
                        .hasMatch());
        EXPECT_EQ(read(moved[0]), QByteArray("damaged ") + fault);

        const QStringList texts = boxes.texts();
        ASSERT_EQ(texts.size(), 4);
        EXPECT_TRUE(texts[0].startsWith("Load Error! File damaged:\r\n" + data() + "Calendar.xml"));
        EXPECT_EQ(texts[1],
            "File \"Calendar.xml\" is unimportant and contains only settings of the calendar.\r\n\r\n"
            "This error has been found:\r\n"
                + QString::fromLatin1(fault));
        EXPECT_EQ(texts[2], kQuestion);
        EXPECT_EQ(texts[3],
            "The old file has been renamed to:\r\n" + moved[0] + "\r\nin this folder:\r\n" + data()
                + "\r\n\r\nYou can delete the file if the repair was successfully.");
        QFile::remove(data() + moved[0]);
    }
    // Accepting the repair never ends the program and never opens the explorer.
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_TRUE(launcher.shown.isEmpty());
}

TEST_F(RepairQuestionTest, OtherStatesNameNoFaultAndAPercentInTheNameStaysText)
{
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::NO);
    // RESULT_LOADSAVEOKAY supplies an empty fault, so the second box ends right after
    // "found:\r\n", and "100%s.xml" appears as written.
    EXPECT_FALSE(
        repairSettingsFile(data() + "Calendar.xml", "100%s.xml", "Calendar", RESULT_LOADSAVEOKAY, kTemplate, exit));
    EXPECT_EQ(boxes.texts().value(1),
        "File \"100%s.xml\" is unimportant and contains only settings of the calendar."
        "\r\n\r\nThis error has been found:\r\n");
}

TEST_F(RepairQuestionTest, DeclineLeavesTheFileAndEndsTheProgramAfterTheExplorerOffer)
{
    // Both answers to the explorer offer are tried; the exit happens either way.
    for (const bool openExplorer : {false, true}) {
        SCOPED_TRACE(openExplorer);
        boxes.clear();
        exits.clear();
        launcher.shown.clear();
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::OK);
        boxes.answerNext(MessageAnswer::NO);
        boxes.answerNext(openExplorer ? MessageAnswer::YES : MessageAnswer::NO);
        EXPECT_FALSE(repair());

        EXPECT_EQ(read("Calendar.xml"), "damaged\r\n");
        EXPECT_EQ(entries(), QStringList{"Calendar.xml"});
        EXPECT_EQ(boxes.texts().value(3), kExplorerQuestion);
        EXPECT_EQ(boxes.texts().size(), 4);
        // One exit call with a false showMessage argument.
        EXPECT_EQ(exits, QList<bool>{false});
        EXPECT_EQ(launcher.shown, openExplorer ? QStringList{"select " + data() + "Calendar.xml"} : QStringList{});
    }
}

TEST_F(RepairQuestionTest, DeclinedPluginsFileLetsTheProgramGoOn)
{
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::NO);
    boxes.answerNext(MessageAnswer::NO);
    // For the Plugins kind, declining returns false but lets the program go on.
    EXPECT_FALSE(repair(RESULT_ERRORINDEX, "Plugins"));
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_EQ(read("Calendar.xml"), "damaged\r\n");
}

TEST_F(RepairQuestionTest, AFailedRenameIsReportedAndNothingMayBeRecreated)
{
    // The rename of this file is made to fail, so the yes answer cannot move it.
    platform::injectFileFault(FileOp::Rename, "Calendar.xml");
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::OK);
    boxes.answerNext(MessageAnswer::YES);
    EXPECT_FALSE(repair(RESULT_ERRORINDEX, "Plugins"));

    EXPECT_EQ(read("Calendar.xml"), "damaged\r\n");
    EXPECT_EQ(entries(), QStringList{"Calendar.xml"});
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[3].kind, platform::MessageKind::ERROR);
    EXPECT_TRUE(
        boxes.shown()[3].text.startsWith("The damaged file could not be renamed:\r\n" + data() + "Calendar.xml"));
    // Even the plugins file leaves: the program must not go on writing beside a file it could not move.
    EXPECT_EQ(exits, QList<bool>{false});
}
