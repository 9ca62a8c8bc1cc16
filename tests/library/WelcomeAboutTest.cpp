/*
 * Checks the welcome and about dialogs from the outside. showWelcomeDialog and showAboutDialog
 * each run until their box is closed, so each test queues a zero-delay timer that fires inside the
 * dialog's own event loop, reads the box through the shared WelcomeBox or AboutBox pointer,
 * records what it sees and then closes it. After the call returns the test checks the records and
 * that the shared pointer is null. Mouse and key events are sent straight to widgets.
 */
#include "library/DialogEntries.h"
#include "library/PictureButton.h"
#include "library/ShowAboutSRC.h"
#include "library/ShowWelcomeSRC.h"
#include "platform/ShellLauncher.h"
#include "platform/WindowTopmost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The press and move carry the left button as held; the release carries no held button.
void sendMouse(QWidget* widget, QEvent::Type type)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget)
{
    sendMouse(widget, QEvent::MouseButtonPress);
    sendMouse(widget, QEvent::MouseButtonRelease);
}

// Sends only the key press, no release.
void key(QWidget* widget, int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST(WelcomeBox, EveryWayOfClosingEndsShowWelcome)
{
    const std::pair<const char*, std::function<void(TWelcomeBox&)>> ways[] = {
        {"Enter", [](TWelcomeBox& b) { key(&b, Qt::Key_Return); }},
        {"Esc", [](TWelcomeBox& b) { key(&b, Qt::Key_Escape); }},
        {"start button", [](TWelcomeBox& b) { click(b.imgStartButton); }},
        {"first text line", [](TWelcomeBox& b) { click(b.lblText1); }},
        {"background", [](TWelcomeBox& b) { click(b.imgWelcomeBackground); }},
    };
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        QString seen;
        bool topmost = false;
        QSize size;
        QTimer::singleShot(0, [&] {
            // Returns without closing when no box exists, leaving the guard to close it.
            if (!WelcomeBox)
                return;
            seen = WelcomeBox->lblText1->text() + "|" + WelcomeBox->lblText8->text();
            topmost = platform::isTopmost(WelcomeBox);
            size = WelcomeBox->size();
            close(*WelcomeBox);
        });
        // Rejects a box still open after five seconds so a way that fails to close does not hang
        // the test; a guard still active after showWelcomeDialog returns proves the box closed
        // before it.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (WelcomeBox)
                WelcomeBox->reject();
        });
        guard.start(5000);
        showWelcomeDialog();
        EXPECT_TRUE(guard.isActive()) << "closed only by the guard";
        EXPECT_EQ(seen, "Welcome to Corvellum!|Thank you for testing Corvellum!");
        EXPECT_TRUE(topmost);
        EXPECT_EQ(size, QSize(559, 340));
        EXPECT_TRUE(WelcomeBox.isNull());
    }
}

TEST(AboutBox, ShowsVersionLinkAndClosesByKeyOrButton)
{
    struct Recorder : platform::ShellLauncher {
        QStringList urls;
        bool openUrl(const QUrl& url) override
        {
            urls << url.toString();
            return true;
        }
        bool startProgram(const QString&, const QStringList&, const QString&) override { return true; }
        bool showInFileManager(const QUrl&, bool) override { return true; }
    } recorder;
    platform::setShellLauncher(&recorder);
    for (bool stayOnTop : {false, true}) {
        SCOPED_TRACE(stayOnTop);
        QString caption, version, linkColours;
        // Starts at the opposite of the expected value, so a callback that never runs makes the
        // check fail.
        bool topmost = !stayOnTop;
        QTimer::singleShot(0, [&] {
            if (!AboutBox)
                return;
            caption = AboutBox->windowTitle();
            version = AboutBox->lblVersionString->text();
            topmost = platform::isTopmost(AboutBox);
            click(AboutBox->llaGoHome); // opens the home page; the box stays
            sendMouse(AboutBox->llaGoHome, QEvent::MouseMove);
            // Moving onto the link should turn its style black and moving onto the background
            // grey.
            linkColours = AboutBox->llaGoHome->styleSheet().contains("#000000") ? "black" : "?";
            sendMouse(AboutBox->imgAboutBackground, QEvent::MouseMove);
            linkColours += AboutBox->llaGoHome->styleSheet().contains("#808080") ? " grey" : " ?";
            if (stayOnTop)
                click(AboutBox->imgOKButton);
            else
                key(AboutBox, Qt::Key_Escape);
        });
        showAboutDialog(stayOnTop, 0);
        EXPECT_EQ(caption, "About Corvellum");
        EXPECT_EQ(version, "1.9.6 (64bit)");
        EXPECT_EQ(topmost, stayOnTop);
        EXPECT_EQ(linkColours, "black grey");
        EXPECT_TRUE(AboutBox.isNull());
    }
    platform::setShellLauncher(nullptr);
    // One URL per loop pass, each from the click on the home link.
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0], "http://www.corvellum.org");
}

} // namespace
