/*
 * Drives real QMessageBox dialogs through platform::showMessage with the Qt presenter. A timer
 * polls for the modal box, lets a test callback inspect it, then presses a button or dismisses it.
 * The tests check how button sets map to standard buttons and presses map to answers. They also
 * check that the close button and reject answer like Escape, along with text format, line breaks,
 * caption, icon and topmost state. The last test checks that an unscripted box on the offscreen
 * platform returns at once.
 */
#include "common/QtPrinters.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowTopmost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageKind;

namespace {

// How the test ends the box when inspect() returns NoButton.
enum class Dismiss { ESCAPE_KEY, CLOSE_BUTTON, REJECT };

// Shows a real box; once it is open, inspect() looks at it and picks the button to press.
MessageAnswer showAndAnswer(const platform::MessageRequest& request,
    const std::function<QMessageBox::StandardButton(QMessageBox*)>& inspect, Dismiss dismiss = Dismiss::ESCAPE_KEY)
{
    // seen makes the test fail if the request never produced a box.
    bool seen = false;
    // poll reschedules itself through the captured std::function, so it is declared before the
    // lambda is assigned. It and the locals it captures live on this frame while showMessage runs
    // its modal loop.
    std::function<void()> poll;
    poll = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // No modal box yet: look again in 10 ms; the box's event loop keeps the timer running.
            QTimer::singleShot(10, poll);
            return;
        }
        seen = true;
        const QMessageBox::StandardButton pick = inspect(box);
        if (pick != QMessageBox::NoButton) {
            // Clicks the chosen standard button, which the box must offer.
            box->button(pick)->click();
        } else if (dismiss == Dismiss::ESCAPE_KEY) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else if (dismiss == Dismiss::CLOSE_BUTTON) {
            box->close();
        } else {
            box->reject();
        }
    };
    // Queued before showMessage, so the first poll fires from inside the box's event loop.
    QTimer::singleShot(0, poll);
    // The Qt presenter is swapped in only for this call and then restored, so other tests keep
    // whichever presenter was set before.
    platform::MessageBoxPresenter* previous = platform::setMessageBoxPresenter(platform::qtMessageBoxPresenter());
    const MessageAnswer answer = platform::showMessage(request);
    platform::setMessageBoxPresenter(previous);
    EXPECT_TRUE(seen);
    return answer;
}

TEST(RealMessageBoxes, ButtonsAnswersAndEscape)
{
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButtons expected;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    };
    // Each row gives the requested buttons, the standard buttons the box must show, the press
    // (NoButton meaning Escape) and the answer. With Escape, Yes/No answers NO, Yes/No/Cancel
    // answers CANCEL, and OK/Ignore answers OK.
    const Case cases[] = {
        {MessageButtons::OK, QMessageBox::Ok, QMessageBox::Ok, MessageAnswer::OK},
        {MessageButtons::OK, QMessageBox::Ok, QMessageBox::NoButton, MessageAnswer::OK},
        {MessageButtons::YES_NO, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, MessageAnswer::YES},
        {MessageButtons::YES_NO, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, MessageAnswer::NO},
        {MessageButtons::OK_IGNORE, QMessageBox::Ok | QMessageBox::Ignore, QMessageBox::Ignore, MessageAnswer::IGNORE},
        {MessageButtons::OK_IGNORE, QMessageBox::Ok | QMessageBox::Ignore, QMessageBox::NoButton, MessageAnswer::OK},
        {MessageButtons::YES_NO_CANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
            MessageAnswer::NO},
        {MessageButtons::YES_NO_CANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton,
            MessageAnswer::CANCEL},
        {MessageButtons::OK_CANCEL, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton,
            MessageAnswer::CANCEL},
    };
    for (const Case& c : cases) {
        QMessageBox::StandardButtons offered;
        const MessageAnswer answer
            = showAndAnswer({MessageKind::CONFIRMATION, c.buttons, "q", {}, nullptr, false}, [&](QMessageBox* box) {
                  offered = box->standardButtons();
                  return c.press;
              });
        EXPECT_EQ(offered, c.expected) << int(c.buttons);
        EXPECT_EQ(answer, c.answer) << int(c.buttons) << " press " << int(c.press);
    }
    // Closed by the window's close button or from outside: the same as Escape.
    for (Dismiss d : {Dismiss::CLOSE_BUTTON, Dismiss::REJECT}) {
        // On a Yes/No box, both the close button and reject answer NO, as Escape does.
        EXPECT_EQ(showAndAnswer(
                      {MessageKind::CONFIRMATION, MessageButtons::YES_NO, "q", {}, nullptr, false},
                      [](QMessageBox*) { return QMessageBox::NoButton; }, d),
            MessageAnswer::NO);
    }
}

TEST(RealMessageBoxes, TextIsPlainWithUnixLineBreaksAndCaptionFollowsKind)
{
    QString text, caption;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool topmost = false;
    // The text mixes "\r\n" and a lone "\r", which must both become "\n". The markup must stay
    // literal because the box uses plain text, and the last field asks for a topmost box.
    showAndAnswer({MessageKind::ERROR, MessageButtons::OK, "File <b>x</b>\r\nsecond\rthird", {}, nullptr, true},
        [&](QMessageBox* box) {
            text = box->text();
            caption = box->windowTitle();
            format = box->textFormat();
            icon = box->icon();
            topmost = platform::isTopmost(box);
            return QMessageBox::Ok;
        });
    EXPECT_EQ(text, "File <b>x</b>\nsecond\nthird");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(topmost);

    // A caption given in the request replaces the one chosen by kind, and this request does not
    // ask for topmost.
    showAndAnswer({MessageKind::INFORMATION, MessageButtons::OK, "i", "Corvellum", nullptr, false},
        [&](QMessageBox* box) {
            caption = box->windowTitle();
            topmost = platform::isTopmost(box);
            return QMessageBox::Ok;
        });
    EXPECT_EQ(caption, "Corvellum");
    EXPECT_FALSE(topmost);
}

// Without a script, a box on a screen nobody sees must not block the run.
TEST(RealMessageBoxes, UnscriptedBoxOffscreenAnswersAtOnce)
{
    // Relies on the offscreen platform; no presenter is swapped in, and the answers are NO and OK.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_EQ(platform::showMessage(MessageKind::CONFIRMATION, MessageButtons::YES_NO, "q"), MessageAnswer::NO);
    EXPECT_EQ(platform::showMessage(MessageKind::ERROR, MessageButtons::OK, "e"), MessageAnswer::OK);
}

} // namespace
