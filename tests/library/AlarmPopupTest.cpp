/*
 * Raises alarm popups through showAlarmPopup and checks the dialog left in ShowAlarmDialog: its
 * title, which picture shows, how the subject is split over two lines by kind, repeat count and
 * length, its font, its topmost state and how it closes and deletes itself. Each popup is closed
 * and its deferred deletion is run before the next case, so every check looks only at the popup
 * just raised.
 */
#include "library/DialogEntries.h"
#include "library/PictureButton.h"
#include "library/ShowAlarmSRC.h"
#include "platform/WindowTopmost.h"

#include <QApplication>
#include <QLabel>
#include <QtTest/QTest>
#include <QTimer>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// The date, time, place and font are fixed, so only kind, subject and repeat count differ between
// cases; the popup is read back from ShowAlarmDialog after the call.
TShowAlarmDialog* raise(const QString& kind, const QString& subject, int repeatCount = 0)
{
    showAlarmPopup(kind, subject, QStringLiteral("Today, Tuesday (May.14)"), QStringLiteral("14:30"),
        QStringLiteral("at work"), repeatCount, false, true, QStringLiteral("DejaVu Sans"), 0);
    return ShowAlarmDialog.data();
}

void closeAndFlush(TShowAlarmDialog* dialog)
{
    dialog->closeDialog();
    // Deletion is deferred; running the pending DeferredDelete events now removes the popup before
    // the next case raises its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AlarmPopup, TitleAndLinesByKindAndSubjectLength)
{
    // 45 characters split at 30: the first line takes 30 and the second the other 15.
    const QString subject45 = QStringLiteral("Meeting with the whole project team in Room 4");
    ASSERT_EQ(subject45.size(), 45);
    const struct {
        const char* kind;
        QString subject;
        int repeatCount;
        const char* title;
        bool repetitionPicture;
        QString line1; // empty: hidden
        QString line2;
        int line2Top;
    } cases[] = {
        {"VORALARM", QStringLiteral("Dentist"), 0, "Advance Warning", false, {}, QStringLiteral("Dentist"), 70},
        {"ALARM", subject45, 0, "Reminder", false, subject45.left(30), subject45.mid(30), 89},
        {"MISSED", QString(120, u'x'), 0, "Missed", false, QString(30, u'x'), QString(60, u'x'), 89},
        {"REPETITION", subject45, 3, "Repetition", true, QStringLiteral("A date will be repeated 3\u00D7:"), subject45,
            89},
        {"REPETITION", QStringLiteral("Gym"), 1, "Repetition", true, QStringLiteral("A date will be repeated: "),
            QStringLiteral("Gym"), 89},
        {"OTHER", QStringLiteral("Gym"), 0, "Repetition", false, {}, QStringLiteral("Gym"), 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TShowAlarmDialog* popup = raise(QLatin1String(c.kind), c.subject, c.repeatCount);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(popup->lblDefinitionTermin->text(), QLatin1String(c.title));
        // isVisibleTo checks visibility relative to the dialog, apart from whether the dialog
        // itself is shown.
        EXPECT_EQ(popup->imgRepetition->isVisibleTo(popup), c.repetitionPicture);
        EXPECT_EQ(popup->imgAlarm->isVisibleTo(popup), !c.repetitionPicture);
        EXPECT_EQ(popup->lblTermin1->isVisibleTo(popup), !c.line1.isEmpty());
        if (!c.line1.isEmpty()) {
            EXPECT_EQ(popup->lblTermin1->text(), c.line1);
        }
        EXPECT_EQ(popup->lblTermin2->text(), c.line2);
        EXPECT_EQ(popup->lblTermin2->y(), c.line2Top);
        EXPECT_EQ(popup->lblDatum->text(), QStringLiteral("Today, Tuesday (May.14)"));
        EXPECT_EQ(popup->lblUhrzeit->text(), QStringLiteral("14:30"));
        EXPECT_EQ(popup->lblTermin2->font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_FALSE(popup->isModal());
        EXPECT_TRUE(platform::isTopmost(popup));
        closeAndFlush(popup);
    }
}

TEST(AlarmPopup, SeveralStandAtOnceAndEachClosesAndDeletesItself)
{
    // A QPointer turns null when its dialog is deleted, which is how the test sees each popup
    // delete itself.
    QPointer<TShowAlarmDialog> first = raise(QStringLiteral("ALARM"), QStringLiteral("first"));
    QPointer<TShowAlarmDialog> second = raise(QStringLiteral("MISSED"), QStringLiteral("second"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());

    // Escape closes only the popup it is sent to; the other stays shown and its timer keeps
    // running.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(first.data(), &escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->tmrAlarmTimer->isActive());

    QTest::mouseClick(second->imgOKButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

} // namespace
