/*
 * Checks the shell's message routines through platform::ScriptedMessageBoxes, which records each
 * box request and answers from a queue filled by answerNext or from an onShow handler. The fixture
 * shows a TForm1 and routes the trace sink into a vector, so each test can check a box's text,
 * kind, buttons and parent along with the dialog-text trace. The tests cover how answers and
 * thrown failures turn into results, how a stay-on-top window is dropped and restored around every
 * box, the fixed file-error texts, and how runGuarded reports a failure and falls back to a
 * default.
 */
#include "mainwindow/CVMainSRC.h"
#include "common/QtPrinters.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowTopmost.h"

#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;
using platform::MessageRequest;

namespace {

// The fixture state is form, which every box must name as its parent; boxes, which captures
// requests; and trace, which collects each (kind, text) pair given to the trace sink.
struct MessageRoutinesTest : ::testing::Test {
    TForm1 form;
    platform::ScriptedMessageBoxes boxes;
    std::vector<std::pair<TTraceKind, QString>> trace;

    void SetUp() override
    {
        form.show();
        // The lambda captures this, so TearDown must clear the sink before the fixture dies, or a
        // later trace would write into a destroyed vector.
        setTraceSink([this](TTraceKind kind, const QString& text) { trace.emplace_back(kind, text); });
    }
    void TearDown() override { setTraceSink({}); }
};

TEST_F(MessageRoutinesTest, EachRoutineShowsItsBoxAndTracesTheText)
{
    // Each Case pairs a call with the kind and buttons its box must have; the two questions are
    // wrapped so their results are dropped and all four fit one signature.
    struct Case {
        std::function<void(const QString&)> call;
        MessageKind kind;
        MessageButtons buttons;
    };
    const Case cases[] = {
        {[](const QString& t) { showInformation(t); }, MessageKind::INFORMATION, MessageButtons::OK},
        {[](const QString& t) { showError(t); }, MessageKind::ERROR, MessageButtons::OK},
        {[](const QString& t) { askConfirmation(t); }, MessageKind::CONFIRMATION, MessageButtons::YES_NO},
        {[](const QString& t) { askYesNo(t); }, MessageKind::CONFIRMATION, MessageButtons::YES_NO},
    };
    // n numbers the cases, so each text is distinct (the first ends in "<b>1</b>"), and it is
    // streamed into failure messages to name the failing case.
    int n = 0;
    for (const Case& c : cases) {
        // The CRLF and HTML tags check that the text reaches both the box and the trace unchanged.
        const QString text = QStringLiteral("Line one\r\nline <b>%1</b>").arg(++n);
        // Both recorders are cleared per case, so the size-1 checks count only this call.
        boxes.clear();
        trace.clear();
        c.call(text);
        // ASSERT stops here, so front() is never read from an empty list.
        ASSERT_EQ(boxes.shown().size(), 1u) << n;
        const MessageRequest& r = boxes.shown().front();
        EXPECT_EQ(r.text, text);
        EXPECT_EQ(r.kind, c.kind) << n;
        EXPECT_EQ(r.buttons, c.buttons) << n;
        EXPECT_EQ(r.parent, &form) << n;
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_EQ(trace.front().first, TTraceKind::TRACE_DIALOGTEXT);
        EXPECT_EQ(trace.front().second, text);
    }
}

TEST_F(MessageRoutinesTest, QuestionsMapAnswersAndFailures)
{
    // Answers are used one per question in queue order, so YES, NO and NONE give CONFIRM_YES,
    // CONFIRM_NO and CONFIRM_FAILED.
    boxes.answerNext(MessageAnswer::YES);
    boxes.answerNext(MessageAnswer::NO);
    boxes.answerNext(MessageAnswer::NONE);
    EXPECT_EQ(askConfirmation(u"a"_s), CONFIRM_YES);
    EXPECT_EQ(askConfirmation(u"b"_s), CONFIRM_NO);
    EXPECT_EQ(askConfirmation(u"c"_s), CONFIRM_FAILED);

    boxes.answerNext(MessageAnswer::YES);
    boxes.answerNext(MessageAnswer::NO);
    boxes.answerNext(MessageAnswer::NONE);
    // askYesNo reduces the same three answers to a bool, so NO and NONE both read as false.
    EXPECT_TRUE(askYesNo(u"d"_s));
    EXPECT_FALSE(askYesNo(u"e"_s));
    EXPECT_FALSE(askYesNo(u"f"_s));

    // Unscripted questions get the escape answer, never Yes.
    EXPECT_FALSE(askYesNo(u"g"_s));

    // The throwing handler makes every box fail: the two questions swallow the exception and
    // report failure, while showError and showInformation let it reach the caller.
    boxes.onShow([](const MessageRequest&) -> MessageAnswer { throw std::runtime_error("no display"); });
    EXPECT_EQ(askConfirmation(u"h"_s), CONFIRM_FAILED);
    EXPECT_FALSE(askYesNo(u"i"_s));
    EXPECT_THROW(showError(u"j"_s), std::runtime_error);
    EXPECT_THROW(showInformation(u"k"_s), std::runtime_error);
}

TEST_F(MessageRoutinesTest, StayOnTopIsDroppedDuringTheBoxAndRestoredAfter)
{
    form.userData.userWindowStayOnTop = true;
    platform::setTopmost(&form, true);
    std::vector<bool> topmostWhileShown;
    // The handler records the window's topmost state at the moment each box is shown; all four
    // must read false, and the window must be topmost again afterwards.
    boxes.onShow([&](const MessageRequest&) {
        topmostWhileShown.push_back(platform::isTopmost(&form));
        return MessageAnswer::YES;
    });
    showInformation(u"1"_s);
    showError(u"2"_s);
    askConfirmation(u"3"_s);
    askYesNo(u"4"_s);
    EXPECT_EQ(topmostWhileShown, std::vector<bool>(4, false));
    EXPECT_TRUE(platform::isTopmost(&form));

    // Restored also when the box fails.
    boxes.onShow([](const MessageRequest&) -> MessageAnswer { throw std::runtime_error("x"); });
    EXPECT_THROW(showError(u"5"_s), std::runtime_error);
    EXPECT_TRUE(platform::isTopmost(&form));
    // askYesNo swallows the failure and returns false, and topmost must still come back.
    EXPECT_FALSE(askYesNo(u"6"_s));
    EXPECT_TRUE(platform::isTopmost(&form));
}

TEST_F(MessageRoutinesTest, WithStayOnTopOffTheWindowNeverBecomesTopmost)
{
    // SetUp only shows the form, so it starts non-topmost, and with the setting off no routine may
    // turn topmost on.
    form.userData.userWindowStayOnTop = false;
    showError(u"x"_s);
    askYesNo(u"y"_s);
    EXPECT_FALSE(platform::isTopmost(&form));
}

TEST_F(MessageRoutinesTest, TopmostSwitchKeepsTheWindowAndItsGeometry)
{
    // Handle and geometry are captured after setGeometry, so the test can prove that switching
    // topmost on and off neither recreates the native window nor moves, resizes or hides it.
    form.setGeometry(100, 120, 640, 480);
    const QWindow* handle = form.windowHandle();
    const QRect geometry = form.geometry();
    platform::setTopmost(&form, true);
    EXPECT_TRUE(platform::isTopmost(&form));
    platform::setTopmost(&form, false);
    EXPECT_FALSE(platform::isTopmost(&form));
    EXPECT_EQ(form.windowHandle(), handle);
    EXPECT_EQ(form.geometry(), geometry);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MessageRoutinesTest, FixedFileMessages)
{
    // Each expected message is the fixed text, then CRLF, then this folder, which ends in a
    // separator.
    const QString folder = QStringLiteral("/data/Corvellum/");
    const QString tail = QStringLiteral("\r\n/data/Corvellum/");
    const std::pair<int, QString> rights[] = {
        {1,
            "Error: Corvellum could not create any files! Please check if you have sufficient Windows User "
            "rights to create files in this folder:"},
        {2,
            "Attributes: Problem at setting file readable/read-only! Please check if you have sufficient rights "
            "to change file settings in:"},
        {3, "Write: Problem to save to file! Please check if you have sufficient rights to save in files in:"},
        {4,
            "Read: Problem to read exact text from test file! Please check if you have sufficient rights to read "
            "from files in:"},
        {5,
            "Delete: Cannot delete a exiting file! Please check if you have sufficient rights to delete files "
            "in:"},
    };
    for (const auto& [code, text] : rights) {
        boxes.clear();
        showFileRightsError(code, folder);
        ASSERT_EQ(boxes.shown().size(), 1u) << code;
        EXPECT_EQ(boxes.lastText(), text + tail) << code;
        EXPECT_EQ(boxes.shown().front().kind, MessageKind::ERROR);
    }
    // Codes outside 1 to 5, here 0 and 6, show no box at all.
    boxes.clear();
    showFileRightsError(0, folder);
    showFileRightsError(6, folder);
    EXPECT_TRUE(boxes.shown().empty());

    // A file name is inserted as it stands, even when it looks like a placeholder.
    showLoadErrorLocked(u"/d/%1 User.xml"_s);
    EXPECT_EQ(boxes.lastText(),
        "Load Error! File /d/%1 User.xml is in use and locked. Close the program that uses "
        "the file and try again. Corvellum exists now.");
    showSaveErrorLocked(u"/d/Calendar.xml"_s);
    EXPECT_EQ(boxes.lastText(),
        "Save Error! File /d/Calendar.xml is in use and locked.\r\nSaving to this file is "
        "not possible. Find out which progam locks the file and turn it off.");
    showLoadErrorDamaged(u"/d/Column1.xml"_s);
    // Only the start is checked, and the file name sits on its own line between CRLFs.
    EXPECT_TRUE(boxes.lastText().startsWith("Load Error! File damaged:\r\n/d/Column1.xml\r\n\r\nMaybe there is"));
}

TEST_F(MessageRoutinesTest, GuardedOperationsReportAndReturnTheirFailureValue)
{
    // tail is the fixed bug-report suffix, and guardedExceptionText puts "Exception in <name>: "
    // and, when given, "<detail>: " before it.
    const QString tail = QStringLiteral("This is - likely - an undiscovered bug!\r\nPlease report the bug to the "
                                        "Corvellum team at:\r\n")
        + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS) + QStringLiteral("    Thank you!");
    EXPECT_EQ(guardedExceptionText(u"LoadCategory"_s), "Exception in LoadCategory: " + tail);
    EXPECT_EQ(guardedExceptionText(u"SaveCategory"_s, u"Could not create Temp File"_s),
        "Exception in SaveCategory: Could not create Temp File: " + tail);

    // runGuarded catches the exception, shows one error box whose text omits the exception's own
    // message "bad", and returns the given failure value -1.
    const int result = runGuarded(u"PastePage"_s, -1, []() -> int { throw std::logic_error("bad"); });
    EXPECT_EQ(result, -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.lastText(), "Exception in PastePage: " + tail);
    EXPECT_EQ(boxes.shown().front().kind, MessageKind::ERROR);

    // With no exception the body's result 3 passes through and no box appears, which the final
    // count of 2 confirms.
    EXPECT_EQ(runGuarded(u"Fine"_s, -1, [] { return 3; }), 3);
    bool ran = false;
    // The overload without a failure value runs the body and also catches a thrown int, which adds
    // the second box.
    runGuarded(u"NoResult"_s, [&] {
        ran = true;
        throw 7;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.shown().size(), 2u);
}

} // namespace
