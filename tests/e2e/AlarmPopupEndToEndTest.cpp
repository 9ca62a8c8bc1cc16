// The alarm popup of the running program under a window manager: its own single border and caption in
// place of the manager's frame with its minimize and maximize buttons, its background picture, and its
// OK picture button with hover and pressed looks.
#include "TypingSession.h"
#include "appointments/ReminderDataFile.h"
#include "common/ReminderEntries.h"
#include "shared/FileOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Where the popup puts its OK button and where the background's symbol stands, in the window: the client
// area lies inside a 4-pixel border below the caption.
const QPoint kClient(4, 41);
const QRect kOkButton = QRect(311, 129, 66, 23).translated(kClient);
const QRect kSymbolStrip = QRect(0, 30, 92, 100).translated(kClient);

struct AlarmPopupEndToEnd : e2e::ManagedTypingSession {
    void SetUp() override
    {
        ManagedTypingSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(e2e::fakeTimeLibrary().isEmpty()) << "libfaketime is missing (Debian package faketime)";
    }

    QImage shot(const QString& window, const char* name) const
    {
        const QString file = QDir::temp().filePath(QStringLiteral("cv-alarm-popup-%1-%2.png")
                                                       .arg(QCoreApplication::applicationPid())
                                                       .arg(QLatin1String(name)));
        if (!display->screenshot(window, file))
            return {};
        QImage image(file);
        QFile::remove(file);
        return image;
    }
    static int colours(const QImage& image, const QRect& area)
    {
        QSet<QRgb> seen;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }
    bool pointer(const QString& window, QPoint at) const
    {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                           QString::number(at.x()), QString::number(at.y())})
            .has_value();
    }
};

TEST_F(AlarmPopupEndToEnd, AMissedAlarmShowsItsPictureAndItsPictureButtonWithoutWindowButtons)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    TReminderEntry dentist = appointment(QDate(2027, 3, 1), 9, 0, QStringLiteral("Dentist"));
    dentist.reminderAlarmType = POPUP;
    ASSERT_TRUE(writeXmlLinesOverwrite(copy.folder() + QStringLiteral("/ReminderData.xml"),
        buildReminderDataLines({dentist}), 1, true));

    QProcess* cv = copy.startAtFakeTime("@2027-03-01 10:00:00");
    ASSERT_NE(cv, nullptr);
    // Raised at once, over the welcome box of the first start.
    const QString popup = copy.waitForWindowOverWelcomeBox(cv, QStringLiteral("Missed"));
    ASSERT_FALSE(popup.isEmpty()) << copy.whatRuns(cv).toStdString();
    ASSERT_FALSE(copy.waitForStartedWindow(cv, e2e::kMainWindowTitle).isEmpty());
    ASSERT_TRUE(display->waitForMapped(popup, true));

    // The window manager draws no frame, so none of its buttons.
    const std::optional<QString> extents = e2e::runTool(QStringLiteral("xprop"),
        {QStringLiteral("-id"), popup, QStringLiteral("_NET_FRAME_EXTENTS")}, display->name());
    ASSERT_TRUE(extents.has_value());
    EXPECT_TRUE(extents->contains(u"= 0, 0, 0, 0")) << extents->toStdString();

    // The pointer away from the button, then over it, then pressing it: three looks of one picture.
    ASSERT_TRUE(pointer(popup, QPoint(200, 20)));
    const QImage normal = shot(popup, "normal");
    ASSERT_FALSE(normal.isNull());
    ASSERT_GE(normal.width(), kOkButton.right());
    EXPECT_GT(colours(normal, kSymbolStrip), 20) << "the background shows no picture";
    EXPECT_GT(colours(normal, kOkButton), 10) << "the OK button shows no picture";
    ASSERT_TRUE(pointer(popup, kOkButton.center()));
    QImage hot;
    e2e::waitUntil([&] { return (hot = shot(popup, "hot")).copy(kOkButton) != normal.copy(kOkButton); });
    EXPECT_NE(hot.copy(kOkButton), normal.copy(kOkButton)) << "no hover look";
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}).has_value());
    QImage pressed;
    e2e::waitUntil([&] { return (pressed = shot(popup, "pressed")).copy(kOkButton) != hot.copy(kOkButton); });
    EXPECT_NE(pressed.copy(kOkButton), hot.copy(kOkButton)) << "no pressed look";
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}).has_value());
    EXPECT_TRUE(display->waitForMapped(popup, false)) << "the OK button did not close the popup";
}

} // namespace
