// Putting the calendar's date into a note, and playing a field's lines as a play list.
#include "categories/TextTools.h"

#include "appointments/CalendarPanel.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"
#include "platform/Clock.h"
#include "platform/ShellLauncher.h"
#include "shared/GeneralHelperLibrary.h"
#include "shared/LoadSaveUser.h"
#include "shell/Trace.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QSaveFile>

// Example: a Monday, 5 March in an English locale gives "Mon Mar.05". That is the short day name,
// a space, the short month name, a dot and the day padded to two digits.
QString TTextTools::insertionDateText(const QDate& date)
{
    const QLocale locale = QLocale::system();
    return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + u' '
        + locale.monthName(date.month(), QLocale::ShortFormat) + u'.'
        + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Returns the calendar's selected date, which need not be today.
QDate TTextTools::dateToInsert()
{
    TCalendarPanel& calendar = calendar_;
    // The day may have changed while the program ran: the calendar comes to today first.
    if (platform::now().date().day() != calendar.todayDay)
        calendar.setCalendarToToday();
    calendar.update();
    return calendar.selectedDate();
}

// Takes the lock before anything else, so a null field or a refused lock inserts nothing. Focus
// moves to the field only while the main window is visible. Exceptions are traced and not passed
// on.
void TTextTools::InsertDateInRich(TTextFieldControl* field)
{
    if (!field || !lock())
        return;
    try {
        const QDate date = dateToInsert();
        if (window_.isVisible())
            field->setFocus(Qt::OtherFocusReason);
        // The date becomes a paragraph of its own, followed by a tab.
        insertParagraphNearCaret(field, insertionDateText(date) + u'\t');
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

void TTextTools::InsertDateInEdit(QLineEdit* line)
{
    if (!line || !lock())
        return;
    try {
        const QDate date = dateToInsert();
        if (window_.isVisible())
            line->setFocus(Qt::OtherFocusReason);
        // QLineEdit::insert replaces selected text, so the selection is cleared first and the date
        // goes in at the caret without a tab.
        line->deselect();
        line->insert(insertionDateText(date));
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

void TTextTools::mnuDatumEinfuegenClick()
{
    // One handler goes to onPopupElement for a text field and one for a line edit.
    onPopupElement([this](TTextFieldControl* f) { InsertDateInRich(f); },
        [this](QLineEdit* l) { InsertDateInEdit(l); });
}

QString TTextTools::GetOutListFileName()
{
    // The name is made once and kept in outListFile_. An empty GUID string falls back to the plain
    // OutList.m3u name.
    if (outListFile_.isEmpty()) {
        const QString guid = newGuidString();
        outListFile_ = guid.isEmpty() ? QStringLiteral("OutList.m3u") : QStringLiteral("OutList_") + guid + ".m3u";
    }
    return outListFile_;
}

void TTextTools::mnuAllesSpielenClick()
{
    TTextFieldControl* field = popupField();
    if (!field)
        return;
    try {
        field->selectAll();
        // Without wrapping, the lines are the ones the user typed.
        field->setWordWrap(false);
        const QStringList lines = paragraphLines(field);
        const QString path = dataPath_ + GetOutListFileName();
        // Any old list is removed first. written stays false after a failed open or any failed
        // write, and the list is opened only when every write and the commit succeeded.
        QFile::remove(path);
        // Players on this system read play lists as UTF-8, the system's own encoding.
        QSaveFile file(path);
        bool written = file.open(QIODevice::WriteOnly);
        for (const QString& line : lines)
            written = written && file.write(line.toUtf8() + "\r\n") >= 0;
        if (written && file.commit())
            platform::openDocument(path);
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
    // This runs after the try block, so the user's wrap setting comes back even when writing
    // threw.
    field->setWordWrap(userData_.userWordWrap);
}

void TTextTools::registerInsertionCommands()
{
    commands_.add({{QStringLiteral("tbnInsertDateClick"), QStringLiteral("Insert &Date"), QString(),
                       QStringLiteral("Inserts the date from the calendar into current field")},
        {QStringLiteral("mnuDatumEinfuegenClick"), QStringLiteral("&Insert Date")},
        {QStringLiteral("mnuInsertPictureClick"), QStringLiteral("Insert Pict&ure")},
        {QStringLiteral("mnuAllesmarkierenClick"), QStringLiteral("Select &All")},
        {QStringLiteral("mnuAllesSpielenClick"), QStringLiteral("Pla&y All")}});
    // The toolbar command prefers a visible active text field over a visible active line.
    commands_.attach(QStringLiteral("tbnInsertDateClick"), this, [this] {
        if (TTextFieldControl* field = visibleActiveField())
            InsertDateInRich(field);
        else if (QLineEdit* line = visibleActiveLine())
            InsertDateInEdit(line);
    });
    commands_.attach(QStringLiteral("mnuDatumEinfuegenClick"), this, [this] { mnuDatumEinfuegenClick(); });
    commands_.attach(QStringLiteral("mnuInsertPictureClick"), this, [this] { tbnInsertImageClick(); });
    commands_.attach(QStringLiteral("mnuAllesmarkierenClick"), this,
        [this] { onPopupElement([](TTextFieldControl* f) { f->selectAll(); }, [](QLineEdit* l) { l->selectAll(); }); });
    commands_.attach(QStringLiteral("mnuAllesSpielenClick"), this, [this] { mnuAllesSpielenClick(); });
}
