/*
 * Checks how exceptions that escape event handling are reported. unknownErrorText builds a fixed
 * heading, then the exception's message if it has one, then its demangled type in brackets.
 * deliverGuarded wraps a delivery, shows that text once in an error box with an OK button, returns
 * false, and lets no exception out, even one from the report itself. ScriptedMessageBoxes records
 * each box and answers it through the onShow callback.
 */
#include "mainwindow/CVMainSRC.h"
#include "common/QtPrinters.h"
#include "shell/ApplicationExceptions.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowTopmost.h"

#include <QEvent>
#include <gtest/gtest.h>
#include <stdexcept>

namespace corvellum_test {
// Not derived from std::exception, so the report has an empty message part and only the type name.
struct EDiskGone {
    int code = 5;
};
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
} // namespace corvellum_test

namespace {

// Throws the value and captures it, giving an exception_ptr whose stored object has exactly type
// E.
template <class E> std::exception_ptr thrown(E e)
{
    try {
        throw e;
    } catch (...) {
        return std::current_exception();
    }
}

TEST(ApplicationExceptions, TextNamesMessageAndDemangledClass)
{
    EXPECT_EQ(unknownErrorText(thrown(std::runtime_error("disk gone"))),
        "An unknown error occured:\r\ndisk gone (std::runtime_error)");
    EXPECT_EQ(unknownErrorText(thrown(corvellum_test::EFileError("Could not open"))),
        "An unknown error occured:\r\nCould not open (corvellum_test::EFileError)");
    // Exceptions that are no std::exception still name their type.
    EXPECT_EQ(unknownErrorText(thrown(corvellum_test::EDiskGone{})),
        "An unknown error occured:\r\n (corvellum_test::EDiskGone)");
    EXPECT_EQ(unknownErrorText(thrown(42)), "An unknown error occured:\r\n (int)");
}

// Throws only for QEvent::User; any other event goes on to QObject::event, so a later delivery
// shows whether the receiver still works.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::out_of_range("index 61");
        return QObject::event(e);
    }
};

TEST(ApplicationExceptions, ExceptionOfAHandlerIsShownAndDeliveryGoesOn)
{
    TForm1 form;
    form.show();
    // The form is set stay-on-top, and the box callback records isTopmost while the box is open.
    form.userData.userWindowStayOnTop = true;
    platform::setTopmost(&form, true);
    platform::ScriptedMessageBoxes boxes;
    bool topmostWhileShown = false;
    boxes.onShow([&](const platform::MessageRequest&) {
        topmostWhileShown = platform::isTopmost(&form);
        return platform::MessageAnswer::OK;
    });

    Throwing receiver;
    QEvent event(QEvent::User);
    // What the application's notify does around Qt's own delivery.
    const bool delivered = deliverGuarded([&] { return qApp->QApplication::notify(&receiver, &event); });
    EXPECT_FALSE(delivered);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.lastText(), "An unknown error occured:\r\nindex 61 (std::out_of_range)");
    EXPECT_EQ(boxes.shown().front().kind, platform::MessageKind::ERROR);
    EXPECT_EQ(boxes.shown().front().buttons, platform::MessageButtons::OK);
    // Shown directly, so the main window keeps its topmost state.
    EXPECT_TRUE(topmostWhileShown);

    QEvent other(QEvent::None);
    // A normal event afterwards passes without throwing and shows no further box.
    EXPECT_NO_THROW(deliverGuarded([&] { return qApp->QApplication::notify(&receiver, &other); }));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(ApplicationExceptions, AFailingReportDoesNotEscape)
{
    platform::ScriptedMessageBoxes boxes;
    // The box itself throws; deliverGuarded must still return false without letting the exception
    // out.
    boxes.onShow([](const platform::MessageRequest&) -> platform::MessageAnswer { throw std::bad_alloc(); });
    bool result = true;
    EXPECT_NO_THROW(result = deliverGuarded([]() -> bool { throw std::runtime_error("x"); }));
    EXPECT_FALSE(result);
}

} // namespace
