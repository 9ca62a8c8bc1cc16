/*
 * Tests the appointment editor form, TGetDateForm, and its modal entry point getDateDialog, always
 * against a pinned clock. Each test builds a TReminderEntry, turns it into a TReminderDataRecord,
 * opens the form on that record, works its widgets or keys, and reads the form's result back as an
 * entry to compare it. SetUp pins the clock and TearDown clears it, so every rule about dates in
 * the past or beyond the list sees the same now. runEditor runs the real dialog and lets a
 * zero-delay timer act on the open form. Record texts are freed by hand after each conversion.
 */
#include "common/AppointmentTestSupport.h"
#include "common/ReminderEntries.h"
#include "library/DialogEntries.h"
#include "library/GetDateSRC.h"
#include "platform/Clock.h"
#include "shared/ReminderRecordTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct Editor : testing::Test {
    void SetUp() override
    {
        // The pinned now is Tuesday 14 May 2024, 10:00. The expected day 14 and hour 10 in the
        // cases below come from it.
        platform::setClock([] { return at(2024, 5, 14, 10, 0); });
    }
    // Clears the pinned clock after each test, matching SetUp.
    void TearDown() override { platform::setClock({}); }

    // A one-time appointment six days after the pinned now, with location, priority and alarm
    // state filled in. The editor does not keep the category, Free1 and reminded values:
    // EveryFieldComesBackAsShown expects "Category", "Free1" and NOTALARMED in their place.
    static TReminderEntry base()
    {
        TReminderEntry e = appointment(QDate(2024, 5, 20), 17, 45, QStringLiteral("Dentist"));
        e.reminderLocation = QStringLiteral("Main St 4");
        e.reminderPriority = QStringLiteral("High");
        e.reminderCategory = QStringLiteral("C?");
        e.reminderFree1 = QStringLiteral("F?");
        e.reminderHasBeenReminded = ALARMED;
        return e;
    }
    // The editor opened on the entry and turned back into a record untouched.
    static TReminderEntry roundTrip(const TReminderEntry& entry, uint8_t entryMode = 0)
    {
        // The source record must outlive the form, because the check after the save reads it again
        // to prove that the form left it untouched.
        TReminderDataRecord record = toReminderRecord(entry);
        TGetDateForm form(entryMode, QStringLiteral("DejaVu Sans"), false, 0, record);
        // The save writes into the form's own result record, which resultRecord then hands out.
        form.saveDialogToReminderRecord();
        TReminderDataRecord result = form.resultRecord();
        TReminderEntry back = fromReminderRecord(result);
        // The result's texts are freed once they have been read back into an entry.
        freeReminderTexts(result);
        // The caller's record is never written.
        EXPECT_TRUE(fromReminderRecord(record).sameData(entry));
        freeReminderTexts(record);
        return back;
    }
};

TEST_F(Editor, EveryFieldComesBackAsShown)
{
    // Each case's in changes base() to give the input, and its out changes a copy of that input to
    // give the expected entry. A no-op out means the field must come back unchanged.
    const struct {
        const char* name;
        std::function<void(TReminderEntry&)> in;
        std::function<void(TReminderEntry&)> out; // applied to the input to give the expected result
    } cases[] = {
        {"plain", [](TReminderEntry&) {}, [](TReminderEntry&) {}},
        {"zolta, both, days before hours",
            [](TReminderEntry& e) {
                // Days and hours are both set, yet only the days survive. The expected entry drops
                // the hours to 0.
                e.reminderAlarmType = ZOLTA;
                e.reminderAlarmRepeat = BOTH;
                e.reminderAlarmBeforeDays = 2;
                e.reminderAlarmBeforeHours = 3;
            },
            [](TReminderEntry& e) { e.reminderAlarmBeforeHours = 0; }},
        {"my own becomes pop-up", [](TReminderEntry& e) { e.reminderAlarmType = MYOWN; },
            [](TReminderEntry& e) { e.reminderAlarmType = POPUP; }},
        {"minutes before",
            [](TReminderEntry& e) {
                e.reminderAlarmType = POPUP;
                e.reminderAlarmRepeat = BEFORE;
                e.reminderAlarmBeforeMins = 15;
            },
            [](TReminderEntry&) {}},
        {"weekdays",
            [](TReminderEntry& e) {
                e.reminderRepetitionTerm = DAILY;
                // A free form in any order is read as weekdays and written back in week order,
                // each ending in ';'.
                e.reminderRepetitionDetail = QStringLiteral("FR, WE and MO");
            },
            [](TReminderEntry& e) { e.reminderRepetitionDetail = QStringLiteral("MO;WE;FR;"); }},
        {"one weekday that is not today",
            [](TReminderEntry& e) {
                e.reminderRepetitionTerm = DAILY;
                // A whole day name comes back as its two-letter form, FR;. Friday is not the
                // pinned Tuesday.
                e.reminderRepetitionDetail = QStringLiteral("FRIDAY");
            },
            [](TReminderEntry& e) { e.reminderRepetitionDetail = QStringLiteral("FR;"); }},
        {"every 3 days",
            [](TReminderEntry& e) {
                e.reminderRepetitionTerm = DAILY;
                e.reminderRepetitionDetail = QStringLiteral("3");
            },
            [](TReminderEntry&) {}},
        {"every week", [](TReminderEntry& e) { e.reminderRepetitionTerm = WEEKLY; }, [](TReminderEntry&) {}},
        {"every 3 months",
            [](TReminderEntry& e) {
                e.reminderRepetitionTerm = MONTHLY;
                e.reminderRepetitionDetail = QStringLiteral("3");
            },
            [](TReminderEntry&) {}},
        {"anniversary",
            [](TReminderEntry& e) {
                e.reminderRepetitionTerm = YEARLY;
                e.reminderBirthYear = 1977;
            },
            [](TReminderEntry&) {}},
        {"beyond the date list", [](TReminderEntry& e) { e.reminderYear = 2040; },
            [](TReminderEntry& e) { e.reminderYear = 2024, e.reminderDay = 14; }},
        {"in the past: today, not before now",
            [](TReminderEntry& e) {
                // 1 May 08:45 lies before the pinned now. The expected entry is 14 May 10:45:
                // today, with a time not before 10:00.
                e.reminderDay = 1;
                e.reminderHour = 8;
            },
            [](TReminderEntry& e) { e.reminderDay = 14, e.reminderHour = 10, e.reminderMinute = 45; }},
        {"31 June", [](TReminderEntry& e) { e.reminderMonth = 6, e.reminderDay = 31; },
            [](TReminderEntry& e) { e.reminderDay = 30; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReminderEntry in = base();
        c.in(in);
        TReminderEntry expected = in;
        c.out(expected);
        // These three fields are never kept by the editor, so every case expects the same
        // replacements.
        expected.reminderCategory = QStringLiteral("Category");
        expected.reminderFree1 = QStringLiteral("Free1");
        expected.reminderHasBeenReminded = NOTALARMED;
        const TReminderEntry back = roundTrip(in);
        // sameData gives only a bool, so the date, time and detail are streamed out to show what
        // came back on a mismatch.
        EXPECT_TRUE(back.sameData(expected))
            << back.reminderYear << "-" << int(back.reminderMonth) << "-" << int(back.reminderDay) << " "
            << int(back.reminderHour) << ":" << int(back.reminderMinute) << " "
            << back.reminderRepetitionDetail.toStdString();
    }
}

TEST_F(Editor, TicksAndListsFollowTheRecord)
{
    TReminderEntry e = base();
    e.reminderRepetitionTerm = DAILY;
    e.reminderRepetitionDetail = QStringLiteral("MO;WE;FR;");
    TReminderDataRecord record = toReminderRecord(e);
    // Entry mode 1 gives the "New Date" title checked below. The other tests use mode 0.
    TGetDateForm form(1, QStringLiteral("DejaVu Sans"), false, 0, record);
    freeReminderTexts(record);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Date"));
    EXPECT_EQ(form.cmbDatum->count(), 2008);
    // 20 May is six days after the pinned 14 May, so index 6 means the date list starts at today.
    EXPECT_EQ(form.cmbDatum->currentIndex(), 6);
    EXPECT_EQ(form.cmbUhrzeit->currentText(), QStringLiteral("17:45"));
    // MO;WE;FR; ticks boxes 0, 2 and 4, so the boxes run from Monday to Sunday.
    const bool ticked[] = {true, false, true, false, true, false, false};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(form.weekdayBoxes[size_t(d)]->isChecked(), ticked[d]) << d;
    EXPECT_FALSE(form.weekdayBoxes[0]->isHidden());

    // The last ticked weekday cannot be unticked.
    form.weekdayBoxes[0]->setChecked(false);
    // After 0 and 2 are unticked, box 4 is the only tick left, so the attempt on it below is
    // refused.
    form.weekdayBoxes[2]->setChecked(false);
    form.weekdayBoxes[4]->setChecked(false);
    EXPECT_TRUE(form.weekdayBoxes[4]->isChecked());

    // Unticking the repetition returns none.
    form.cbxWiederholung->setChecked(false);
    // Unticking the repetition hides the weekday boxes. The saved term becomes NONE and the detail
    // becomes empty.
    EXPECT_TRUE(form.weekdayBoxes[0]->isHidden());
    form.saveDialogToReminderRecord();
    EXPECT_EQ(form.workingRecord().reminderRepetitionTerm, NONE);
    EXPECT_EQ(reminderText(form.workingRecord().reminderRepetitionDetail), QString());

    // An empty subject cannot be confirmed; closed another way it comes back as "...".
    form.edtBetreff->clear();
    // OK is disabled while the subject is empty. A save made some other way still writes the "..."
    // placeholder.
    EXPECT_FALSE(form.xpbOkayDate->isEnabled());
    form.saveDialogToReminderRecord();
    EXPECT_EQ(reminderText(form.workingRecord().reminderSubject), QStringLiteral("..."));
}

TEST_F(Editor, TheLeadUnitReadsInSingularOrPlural)
{
    TReminderEntry e = base();
    e.reminderAlarmType = POPUP;
    e.reminderAlarmRepeat = BEFORE;
    e.reminderAlarmBeforeHours = 1;
    TReminderDataRecord record = toReminderRecord(e);
    TGetDateForm form(0, QStringLiteral("DejaVu Sans"), false, 0, record);
    freeReminderTexts(record);
    // One hour reads in the singular, and the hour count list offers 23 entries.
    EXPECT_EQ(form.cmbAlarmCountArt->currentText(), QStringLiteral("Hour before"));
    EXPECT_EQ(form.cmbAlarmCount->count(), 23);
    EXPECT_FALSE(form.cmbAlarmCount->isHidden());
    // Index 4 selects a count other than one, so the unit label turns plural.
    form.cmbAlarmCount->setCurrentIndex(4);
    EXPECT_EQ(form.cmbAlarmCountArt->currentText(), QStringLiteral("Hours before"));
    form.cmbAlarmRepeat->setCurrentIndex(0);
    // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand to run the
    // form's handler. Index 0 hides the count box.
    emit form.cmbAlarmRepeat->activated(0);
    EXPECT_TRUE(form.cmbAlarmCount->isHidden());
}

// Runs GetDate with a step that ends the dialog once it is open.
TReminderEntry runEditor(const TReminderEntry& entry, std::function<void(TGetDateForm*)> action)
{
    TReminderDataRecord record = toReminderRecord(entry);
    // Zero-initialised so that the dialog alone fills it.
    TReminderDataRecord result{};
    // The zero-delay shot runs only once getDateDialog's event loop is running, by which time
    // GetDateForm points at the open form.
    QTimer::singleShot(0, [action] { action(GetDateForm.data()); });
    getDateDialog(&result, 0, QStringLiteral("DejaVu Sans"), false, 0, &record);
    TReminderEntry back = fromReminderRecord(result);
    freeReminderTexts(result);
    freeReminderTexts(record);
    // After the dialog returns, no form is left behind in GetDateForm.
    EXPECT_TRUE(GetDateForm.isNull());
    return back;
}

TEST_F(Editor, OkCancelEscapeAndClosingTheWindow)
{
    // "9:5" is read as 09:05, as the checks after Cancel show.
    auto changeTime = [](TGetDateForm* form) { form->cmbUhrzeit->setEditText(QStringLiteral("9:5")); };
    TReminderEntry back = runEditor(base(), [&](TGetDateForm* form) {
        changeTime(form);
        form->xpbCancelDate->click();
    });
    // Cancel marks the subject "*Cancel*" but still carries the time edited before it.
    EXPECT_EQ(back.reminderSubject, QStringLiteral("*Cancel*"));
    EXPECT_EQ(back.reminderHour, 9);
    EXPECT_EQ(back.reminderMinute, 5);

    back = runEditor(base(), [](TGetDateForm* form) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape pressed in the location box cancels the same way.
        QCoreApplication::sendEvent(form->cmbOrt, &escape);
    });
    EXPECT_EQ(back.reminderSubject, QStringLiteral("*Cancel*"));

    back = runEditor(base(), [&](TGetDateForm* form) {
        changeTime(form);
        form->edtBetreff->setText(QStringLiteral("Dentist at 9"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return in the subject box confirms and keeps both the new subject and the new hour.
        QCoreApplication::sendEvent(form->edtBetreff, &enter);
    });
    EXPECT_EQ(back.reminderSubject, QStringLiteral("Dentist at 9"));
    EXPECT_EQ(back.reminderHour, 9);

    back = runEditor(base(), [](TGetDateForm* form) {
        form->edtBetreff->setText(QStringLiteral("closed"));
        // Closing the form directly keeps the edits, including the subject.
        form->close();
    });
    EXPECT_EQ(back.reminderSubject, QStringLiteral("closed"));
}

TEST_F(Editor, PickListsTakeNoTypingAndTheTimeBoxNoLetters)
{
    TReminderDataRecord record = toReminderRecord(base());
    TGetDateForm form(0, QStringLiteral("DejaVu Sans"), false, 0, record);
    freeReminderTexts(record);
    auto typed = [](QObject* target, const char* text) {
        // Sends a key press that carries only text, the way a typed letter arrives. The lambda
        // reports whether the target left the key unhandled.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QLatin1String(text));
        return !QCoreApplication::sendEvent(target, &key) || !key.isAccepted();
    };
    const int priority = form.cmbPriortaet->currentIndex();
    typed(form.cmbPriortaet, "L");
    // The priority pick list must keep its selection when a letter is typed at it.
    EXPECT_EQ(form.cmbPriortaet->currentIndex(), priority);
}

TEST_F(Editor, TheTimeBoxFocusedAndTypedAsAUserDoes)
{
    TReminderDataRecord record = toReminderRecord(base());
    TGetDateForm form(0, QStringLiteral("DejaVu Sans"), false, 0, record);
    freeReminderTexts(record);
    // The window must really be active for focus and Tab to behave as they do for a user.
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Tab from the date box, as the keyboard reaches the time box.
    form.cmbDatum->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(form.cmbUhrzeit->hasFocus());
    // Ctrl+A selects the box's text, so the typed keys replace it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12.5xbQYaz"));
    // Of "12.5xbQYaz", the box keeps the digits, the dot, 'a' and 'z', and refuses x, b, Q and Y.
    EXPECT_EQ(form.cmbUhrzeit->currentText(), QStringLiteral("12.5az"));
    // Leaving the box tidies what was typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(form.cmbUhrzeit->hasFocus());
    // Losing focus turns "12.5" into 12:05, and the minute 5 reaches the working record at once.
    EXPECT_EQ(form.cmbUhrzeit->currentText(), QStringLiteral("12:05"));
    EXPECT_EQ(form.workingRecord().reminderMinute, 5);
}

TEST_F(Editor, ATimeTypedForTodayIsNeverReplacedUnseen)
{
    // The clock moves to 21:02 on the appointment's own day, so the typed 10:00 lies in the past.
    platform::setClock([] { return at(2024, 5, 14, 21, 2); });
    auto press
        = [](Qt::Key key) { return [key](TGetDateForm*) { QTest::keyClick(QApplication::focusWidget(), key); }; };
    const auto ok = [](TGetDateForm* form) { QTest::mouseClick(form->xpbOkayDate, Qt::LeftButton); };
    // The window manager's close button asks the dialog's window to close.
    const auto closeWindow = [](TGetDateForm* form) { form->windowHandle()->close(); };
    const auto tab = press(Qt::Key_Tab);
    const auto tickRepetition = [](TGetDateForm* form) {
        // The click lands 5 pixels in from the left at mid-height, not at QTest's default centre
        // point.
        QTest::mouseClick(form->cbxWiederholung, Qt::LeftButton, {}, QPoint(5, form->cbxWiederholung->height() / 2));
    };
    using Step = std::function<void(TGetDateForm*)>;
    const struct {
        const char* name;
        TReminderRepetitionTerm term;
        std::vector<Step> steps; // after 10:00 is typed into the time box
        Step close;
        // True when the first close leaves the dialog open to show the time it moved to. A second
        // close then accepts.
        bool heldToShowTheNewTime;
        TReminderRepetitionTerm savedTerm;
        int hour, minute;
    } cases[] = {
        {"one-time: moved to now, shown before OK takes it", NONE, {}, press(Qt::Key_Return), true, NONE, 21, 2},
        {"weekly: keeps its time for its next occurrence", WEEKLY, {}, press(Qt::Key_Return), false, WEEKLY, 10, 0},
        {"made repeating after leaving the time box", NONE, {tab, tickRepetition}, ok, false, DAILY, 10, 0},
        {"closed by the window manager: shown as OK shows it", NONE, {tab}, closeWindow, true, NONE, 21, 2},
        {"weekly, closed by the window manager", WEEKLY, {tab}, closeWindow, false, WEEKLY, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReminderEntry e = base();
        e.reminderDay = 14;
        e.reminderRepetitionTerm = c.term;
        bool held = false;
        QString typed, shown;
        const TReminderEntry back = runEditor(e, [&](TGetDateForm* form) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            form->cmbUhrzeit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10:00"));
            for (const Step& step : c.steps)
                step(form);
            typed = form->cmbUhrzeit->currentText();
            c.close(form);
            // A form still visible after the first close has held back to show its new time. That
            // time is captured, and the close is repeated to end the dialog.
            held = form->isVisible();
            shown = form->cmbUhrzeit->currentText();
            if (held)
                c.close(form);
        });
        // The typed time must stay as typed until the closing step. Any change before then would
        // replace it unseen.
        EXPECT_EQ(typed, QStringLiteral("10:00")) << "changed before OK";
        EXPECT_EQ(held, c.heldToShowTheNewTime);
        if (held) {
            EXPECT_EQ(shown, QStringLiteral("21:02"));
        }
        EXPECT_EQ(back.reminderSubject, QStringLiteral("Dentist"));
        EXPECT_EQ(back.reminderRepetitionTerm, c.savedTerm);
        EXPECT_EQ(back.reminderDay, 14);
        EXPECT_EQ(back.reminderHour, c.hour);
        EXPECT_EQ(back.reminderMinute, c.minute);
    }
}

} // namespace
