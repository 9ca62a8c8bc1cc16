/*
 * Runs the dialog that creates or edits one reminder: subject, a date picked from a list, time,
 * location and priority. It also holds an optional alarm with a lead time, and an optional
 * repetition by weekdays, interval or anniversary year. The constructor copies the caller's record
 * into working and builds every control at fixed positions inside a self-drawn caption frame.
 * loadReminderRecordToDialog then sets the controls from that copy, and the Change and Click
 * handlers keep dependent controls shown, hidden and refilled. After exec returns, however the
 * dialog closed, getDateDialog calls saveDialogToReminderRecord and hands the caller a copy
 * through resultRecord.
 */
#include "library/GetDateSRC.h"

#include "library/AppointmentDates.h"
#include "library/DialogEntries.h"
#include "library/DialogFrame.h"
#include "library/DialogPlacement.h"
#include "platform/Clock.h"
#include "platform/WindowTopmost.h"
#include "shared/LoadSaveReminder.h"
#include "shared/ReminderRecordTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

// QPointer turns null once the form is deleted, so this never points at a dead form.
QPointer<TGetDateForm> GetDateForm;

namespace {

// The weekday codes kept in the repetition detail, Monday first and each ending in a semicolon.
// Index d matches weekdayBoxes[d] and dayOfWeek() - 1.
const char* const kWeekdayCodes[] = {"MO;", "TU;", "WE;", "TH;", "FR;", "SA;", "SU;"};
const char* const kWeekdayCaptions[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
// The left edges of the weekday boxes, 50 pixels apart.
constexpr int kWeekdayLeft[] = {26, 76, 126, 176, 226, 276, 326};
// These are the item indexes of cmbAlarmCountArt, cmbAlarmRepeat and cmbRepetitionTerm. They must
// match the order in which Internationalization adds those items.
enum { UNIT_MINUTES = 0, UNIT_HOURS = 1, UNIT_DAYS = 2 };
enum { WHEN_ATDATE = 0, WHEN_BEFORE = 1, WHEN_BOTH = 2 };
enum { TERM_DAILY = 0, TERM_WEEKLY = 1, TERM_MONTHLY = 2, TERM_YEARLY = 3 };
// Cancel writes this into the subject. getDateDialog saves the dialog even after Cancel, so the
// caller's record carries it as its subject.
const QString kCancelSubject = QStringLiteral("*Cancel*");
using Widgets = std::initializer_list<QWidget*>;

QComboBox* makeCombo(QWidget* parent, const char* name, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    // With NoInsert, typing into an editable box never adds the text as a new item.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(16);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QCheckBox* makeCheck(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QFrame* makeBevel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    return frame;
}

// Adds from..to inclusive as text; from > to adds nothing.
void fillNumbers(QComboBox* box, int from, int to)
{
    QStringList items;
    for (int n = from; n <= to; ++n)
        items << QString::number(n);
    box->addItems(items);
}

// A whole number of at least 0, else -1.
qlonglong wholeNumber(const QString& text)
{
    // Blanks around the number are ignored: "12" gives 12 and " 7 " gives 7, while "-3", "" and
    // "1.5" give -1.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    return ok && n >= 0 ? n : -1;
}

} // namespace

TGetDateForm::TGetDateForm(uint8_t entryMode, const QString& fontName, bool stayOnTop, uint64_t mainHandle,
    const TReminderDataRecord& entry)
    : QDialog(nullptr, kWindowWithoutButtons)
    , EntryMode(entryMode)
    , FontName(fontName)
    , StayOnTop(stayOnTop)
    , MainHandle(mainHandle)
    , working(copyReminderRecord(entry))
{
    setObjectName(QStringLiteral("GetDateForm"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    setAutoFillBackground(true);

    // The client area is 413×467, so the window becomes 415×491 with the caption and the border.
    // Every control below is a child of client_ and is placed in its coordinates.
    client_ = addCaptionAndSingleBorder(this, {413, 467});
    sttBetreff = makeLabel(client_, "sttBetreff");
    edtBetreff = new QLineEdit(client_);
    edtBetreff->setObjectName(QStringLiteral("edtBetreff"));
    edtBetreff->setMaxLength(100);
    sttDatum = makeLabel(client_, "sttDatum");
    cmbDatum = makeCombo(client_, "cmbDatum", false);
    sttUhrzeit = makeLabel(client_, "sttUhrzeit");
    cmbUhrzeit = makeCombo(client_, "cmbUhrzeit", true);
    // One item per half hour: half 3 gives hour 1 and minute 30, and half 47 gives 23:30.
    for (int half = 0; half < 48; ++half)
        cmbUhrzeit->addItem(hourMinuteText(uint8_t(half / 2), uint8_t(half % 2 * 30)));
    sttOrt = makeLabel(client_, "sttOrt");
    cmbOrt = makeCombo(client_, "cmbOrt", true);
    sttPriority = makeLabel(client_, "sttPriority");
    cmbPriortaet = makeCombo(client_, "cmbPriortaet", false);
    bvlErinnern = makeBevel(client_, "bvlErinnern");
    cbxErinnern = makeCheck(client_, "cbxErinnern");
    cmbAlarmArt = makeCombo(client_, "cmbAlarmArt", false);
    cmbAlarmRepeat = makeCombo(client_, "cmbAlarmRepeat", false);
    cmbAlarmCount = makeCombo(client_, "cmbAlarmCount", true);
    cmbAlarmCountArt = makeCombo(client_, "cmbAlarmCountArt", false);
    bvlWiederholung = makeBevel(client_, "bvlWiederholung");
    cbxWiederholung = makeCheck(client_, "cbxWiederholung");
    cmbRepetitionTerm = makeCombo(client_, "cmbRepetitionTerm", false);
    cbxBirthday = makeCheck(client_, "cbxBirthday");
    cmbBirthyear = makeCombo(client_, "cmbBirthyear", true);
    static const char* const kWeekdayNames[]
        = {"cbxMonday", "cbxTuesday", "cbxWednesday", "cbxThursday", "cbxFriday", "cbxSaturday", "cbxSunday"};
    for (int d = 0; d < 7; ++d)
        weekdayBoxes[size_t(d)] = makeCheck(client_, kWeekdayNames[d]);
    pnlButtons = new QFrame(client_);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setAutoFillBackground(true);
    QPalette barPal = pnlButtons->palette();
    barPal.setColor(QPalette::Window, QColor(224, 224, 228));
    pnlButtons->setPalette(barPal);
    xpbOkayDate = new QPushButton(pnlButtons);
    xpbOkayDate->setObjectName(QStringLiteral("xpbOkayDate"));
    xpbCancelDate = new QPushButton(pnlButtons);
    xpbCancelDate->setObjectName(QStringLiteral("xpbCancelDate"));
    // With autoDefault off, no button becomes the default that takes Enter; Enter goes through the
    // event filter instead.
    for (QPushButton* b : {xpbOkayDate, xpbCancelDate})
        b->setAutoDefault(false);
    cmbReminderDetail = makeCombo(client_, "cmbReminderDetail", false);

    // The alarm and repetition parts start hidden, and the checkbox handlers show them.
    for (QWidget* w : Widgets{bvlErinnern, cmbAlarmArt, cmbAlarmRepeat, cmbAlarmCount, cmbAlarmCountArt,
             bvlWiederholung, cmbRepetitionTerm, cbxBirthday, cmbBirthyear, cmbReminderDetail})
        w->hide();
    for (QCheckBox* box : weekdayBoxes)
        box->hide();

    // Pick lists swallow typing; Enter and Esc act on the whole dialog.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->installEventFilter(this);
        // An editable box's line edit gets the filter too, because keys can reach it directly.
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    edtBetreff->installEventFilter(this);

    connect(edtBetreff, &QLineEdit::textChanged, this, &TGetDateForm::edtBetreffChange);
    connect(cbxErinnern, &QCheckBox::toggled, this, &TGetDateForm::cbxErinnernClick);
    connect(cmbAlarmRepeat, &QComboBox::activated, this, &TGetDateForm::cmbAlarmRepeatChange);
    // The count is watched both when an item is picked and when text is typed, and either one
    // relabels the units.
    connect(cmbAlarmCount, &QComboBox::activated, this, &TGetDateForm::cmbAlarmCountChange);
    connect(cmbAlarmCount, &QComboBox::editTextChanged, this, &TGetDateForm::cmbAlarmCountChange);
    connect(cmbAlarmCountArt, &QComboBox::activated, this, &TGetDateForm::cmbAlarmCountArtChange);
    connect(cbxWiederholung, &QCheckBox::toggled, this, &TGetDateForm::cbxWiederholungClick);
    connect(cmbRepetitionTerm, &QComboBox::activated, this, &TGetDateForm::cmbRepetitionTermChange);
    connect(cmbReminderDetail, &QComboBox::activated, this, &TGetDateForm::cmbReminderDetailChange);
    for (QCheckBox* box : weekdayBoxes)
        connect(box, &QCheckBox::toggled, this, [this, box] { cbxDayClick(box); });
    connect(cbxBirthday, &QCheckBox::toggled, this, &TGetDateForm::cbxBirthdayClick);
    connect(xpbOkayDate, &QPushButton::clicked, this, &TGetDateForm::imgOKButtonclick);
    connect(xpbCancelDate, &QPushButton::clicked, this, &TGetDateForm::xpbCancelDateClick);

    // The order matters. The items must exist before loadReminderRecordToDialog selects them, and
    // the positions use size hints that depend on the fonts applyFonts sets.
    Internationalization();
    loadReminderRecordToDialog();
    applyFonts();
    positionDialogElements();
}

TGetDateForm::~TGetDateForm()
{
    freeReminderTexts(working);
}

void TGetDateForm::Internationalization()
{
    // Any nonzero entry mode means a new date.
    setWindowTitle(EntryMode != 0 ? QStringLiteral("New Date") : QStringLiteral("Change Date"));
    setToolTip(QStringLiteral("Press down left mouse button to move this dialog window around."));
    sttBetreff->setText(QStringLiteral("Subject"));
    sttDatum->setText(QStringLiteral("Date"));
    sttUhrzeit->setText(QStringLiteral("Time"));
    sttOrt->setText(QStringLiteral("Location"));
    sttPriority->setText(QStringLiteral("Priority"));
    cmbOrt->addItems({QStringLiteral("at home"), QStringLiteral("at work"), QStringLiteral("en route")});
    cmbPriortaet->addItems({QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")});
    cbxErinnern->setText(QStringLiteral("Alarm"));
    cbxErinnern->setToolTip(QStringLiteral("Click here to set up an alarm"));
    cmbAlarmArt->addItems({QStringLiteral("Pop-up"), QStringLiteral("Kestrin-Timer")});
    cmbAlarmRepeat->addItems(
        {QStringLiteral("at the date"), QStringLiteral("before"), QStringLiteral("before and at the date")});
    // Three empty unit items, whose texts cmbAlarmCountChange writes.
    cmbAlarmCountArt->addItems({QString(), QString(), QString()});
    cbxWiederholung->setText(QStringLiteral("Repetition"));
    cbxWiederholung->setToolTip(QStringLiteral("Select this checkbox to repeat the date"));
    cmbRepetitionTerm->addItems(
        {QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"), QStringLiteral("Yearly")});
    cmbRepetitionTerm->setToolTip(QStringLiteral("Choose the term for the repetition"));
    cbxBirthday->setText(QStringLiteral("Anniversary"));
    cbxBirthday->setToolTip(QStringLiteral("Check this box if the date is an anniversary"));
    cmbBirthyear->setToolTip(QStringLiteral("Select the year of the anniversary and Corvellum will for example "
                                            "calculate\r\nthe age of a person which has a birthday and attach it to "
                                            "the subject"));
    for (int d = 0; d < 7; ++d) {
        weekdayBoxes[size_t(d)]->setText(QLatin1String(kWeekdayCaptions[d]));
        // Saturday and Sunday (d 5 and 6) are shown in red.
        if (d >= 5) {
            QPalette red = weekdayBoxes[size_t(d)]->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            weekdayBoxes[size_t(d)]->setPalette(red);
        }
    }
    xpbOkayDate->setText(QStringLiteral("Ok"));
    xpbCancelDate->setText(QStringLiteral("Cancel"));
}

void TGetDateForm::applyFonts()
{
    // Every control takes the caller's font family at its own size, except the repetition detail
    // list, which gets a fixed family. The frames and the button bar are skipped.
    for (QWidget* w : client_->findChildren<QWidget*>()) {
        if (w == bvlErinnern || w == bvlWiederholung || w == pnlButtons)
            continue;
        QFont font = w->font();
        font.setFamily(w == cmbReminderDetail ? QStringLiteral("Times New Roman") : FontName);
        w->setFont(font);
    }
    QFont font = this->font();
    font.setFamily(FontName);
    setFont(font);
    // Editable boxes end up with no text selected.
    for (QComboBox* box : findChildren<QComboBox*>())
        if (box->lineEdit())
            box->lineEdit()->deselect();
}

void TGetDateForm::positionDialogElements()
{
    struct Place {
        QWidget* w;
        int left, top, width, height;
    };
    // A width or height of -1 takes the control's size hint. The two buttons are placed in
    // pnlButtons' coordinates, since that is their parent.
    const Place places[] = {{sttBetreff, 12, 6, -1, -1}, {edtBetreff, 12, 28, 391, -1}, {sttDatum, 12, 58, -1, -1},
        {cmbDatum, 12, 80, 237, -1}, {sttUhrzeit, 267, 58, -1, -1}, {cmbUhrzeit, 267, 80, 136, -1},
        {sttOrt, 12, 110, -1, -1}, {cmbOrt, 12, 132, 237, -1}, {sttPriority, 267, 110, -1, -1},
        {cmbPriortaet, 267, 132, 136, -1}, {bvlErinnern, 12, 195, 391, 90}, {cbxErinnern, 12, 173, -1, -1},
        {cmbAlarmArt, 26, 209, 135, -1}, {cmbAlarmRepeat, 180, 209, 208, -1}, {cmbAlarmCount, 180, 247, 60, -1},
        {cmbAlarmCountArt, 253, 247, 135, -1}, {bvlWiederholung, 12, 324, 391, 90}, {cbxWiederholung, 12, 302, -1, -1},
        {cmbRepetitionTerm, 26, 338, 135, -1}, {cbxBirthday, 180, 342, -1, -1}, {cmbBirthyear, 285, 338, 103, -1},
        {pnlButtons, -1, 420, 415, 48}, {xpbOkayDate, 212, 11, 88, 25}, {xpbCancelDate, 315, 11, 88, 25},
        {cmbReminderDetail, 190, 338, 176, -1}};
    for (const Place& p : places) {
        const QSize hint = p.w->sizeHint();
        p.w->setGeometry(p.left, p.top, p.width < 0 ? hint.width() : p.width, p.height < 0 ? hint.height() : p.height);
    }
    for (int d = 0; d < 7; ++d) {
        QCheckBox* box = weekdayBoxes[size_t(d)];
        // The weekday row sits at y 380, and each box is 48 wide at its kWeekdayLeft position.
        box->setGeometry(kWeekdayLeft[d], 380, 48, box->sizeHint().height());
    }
    // Lowered below every sibling so the frames never cover the controls drawn inside them.
    bvlErinnern->lower();
    bvlWiederholung->lower();
}

void TGetDateForm::checkTodaysWeekday()
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Wednesday (3) ticks box 2.
    weekdayBoxes[size_t(platform::now().date().dayOfWeek() - 1)]->setChecked(true);
}

void TGetDateForm::fillDateList()
{
    // Kept so that the save turns a list position back into a date counted from the day the list
    // was built.
    dateListStart = platform::now();
    cmbDatum->addItems(dateListTexts(dateListStart.date()));
    cmbDatum->setCurrentIndex(0);
}

void TGetDateForm::loadReminderRecordToDialog()
{
    // Reset.
    edtBetreff->setText(QStringLiteral("..."));
    cmbDatum->clear();
    cmbUhrzeit->setCurrentIndex(cmbUhrzeit->findText(QStringLiteral("12:00")));
    cmbOrt->setCurrentIndex(-1);
    cmbOrt->setEditText(QString());
    cmbPriortaet->setCurrentIndex(cmbPriortaet->findText(QStringLiteral("Normal")));
    cmbAlarmArt->setCurrentIndex(0);
    cmbAlarmRepeat->setCurrentIndex(0);
    cmbAlarmCountArt->setCurrentIndex(0);
    // Setting values from code emits no activated signal, so the handlers are called directly to
    // refresh the labels and visibility.
    cmbAlarmCountArtChange();
    cmbAlarmCount->setCurrentIndex(0);
    cbxErinnern->setChecked(false);
    cbxWiederholung->setChecked(false);
    cmbRepetitionTerm->setCurrentIndex(TERM_DAILY);
    cmbRepetitionTermChange();
    cmbAlarmCountChange();
    cmbReminderDetailChange();
    fillDateList();

    TReminderDataRecord& r = working;
    cmbUhrzeit->setEditText(hourMinuteText(r.reminderHour, r.reminderMinute));
    edtBetreff->setText(reminderText(r.reminderSubject));
    cmbOrt->setEditText(reminderText(r.reminderLocation));
    cmbPriortaet->setCurrentIndex(cmbPriortaet->findText(reminderText(r.reminderPriority)));

    // The list is rebuilt from today before the stored date's position is looked up in it.
    cmbDatum->clear();
    fillDateList();
    cmbDatum->setCurrentIndex(
        listPositionOfStoredDate(r.reminderYear, r.reminderMonth, r.reminderDay, platform::now().date()));

    // Alarm.
    if (r.reminderAlarmType == OFF) {
        cbxErinnern->setChecked(false);
    } else {
        cbxErinnern->setChecked(true);
        // ZOLTA selects the second alarm kind, and every other type that is not OFF shows as the
        // first.
        cmbAlarmArt->setCurrentIndex(r.reminderAlarmType == ZOLTA ? 1 : 0);
        cmbAlarmRepeat->setCurrentIndex(r.reminderAlarmRepeat == BEFORE ? WHEN_BEFORE
                : r.reminderAlarmRepeat == BOTH                         ? WHEN_BOTH
                                                                        : WHEN_ATDATE);
        cmbAlarmCountArt->setCurrentIndex(UNIT_MINUTES);
        // Only one lead unit is kept: days win over hours and hours over minutes, and the other
        // two are zeroed in working. Days 0, hours 3 and minutes 15 show "3" hours and drop the
        // 15.
        if (cmbAlarmRepeat->currentIndex() != WHEN_ATDATE) {
            int position = -1;
            if (r.reminderAlarmBeforeDays > 0) {
                cmbAlarmCountArt->setCurrentIndex(UNIT_DAYS);
                position = r.reminderAlarmBeforeDays - 1;
                r.reminderAlarmBeforeHours = r.reminderAlarmBeforeMins = 0;
            } else if (r.reminderAlarmBeforeHours > 0) {
                cmbAlarmCountArt->setCurrentIndex(UNIT_HOURS);
                position = r.reminderAlarmBeforeHours - 1;
                r.reminderAlarmBeforeDays = r.reminderAlarmBeforeMins = 0;
            } else if (r.reminderAlarmBeforeMins > 0) {
                cmbAlarmCountArt->setCurrentIndex(UNIT_MINUTES);
                position = r.reminderAlarmBeforeMins - 1;
                r.reminderAlarmBeforeDays = r.reminderAlarmBeforeHours = 0;
            }
            if (position >= 0)
                cmbAlarmCount->setCurrentIndex(qMin(position, cmbAlarmCount->count() - 1));
            cmbAlarmCountChange();
            // Refilling the counts for the chosen unit keeps the index, cut to the new list's end,
            // so 20 days ends on 14.
            cmbAlarmCountArtChange();
            showCountAndUnit(true);
        } else {
            showCountAndUnit(false);
        }
    }

    // Repetition.
    if (r.reminderRepetitionTerm == NONE) {
        cbxWiederholung->setChecked(false);
        cmbRepetitionTerm->setCurrentIndex(TERM_DAILY);
        // With no repetition, today's weekday is ticked so the weekday row never starts empty.
        checkTodaysWeekday();
    } else {
        const QString detail = reminderText(r.reminderRepetitionDetail);
        int position = 0;
        // A daily detail longer than two characters is a list of weekday codes such as "MO;". A
        // shorter one is read as an interval number.
        if (r.reminderRepetitionTerm == DAILY && detail.size() > 2) {
            // Ticks first: unticking first could meet the at-least-one rule and keep a day the detail lacks.
            for (bool tick : {true, false})
                for (int d = 0; d < 7; ++d)
                    if (detail.contains(QLatin1String(kWeekdayCodes[d], 2)) == tick)
                        weekdayBoxes[size_t(d)]->setChecked(tick);
        } else if (r.reminderRepetitionTerm == DAILY
            || ((r.reminderRepetitionTerm == WEEKLY || r.reminderRepetitionTerm == MONTHLY) && !detail.isEmpty())) {
            bool ok = false;
            const int n = detail.trimmed().toInt(&ok);
            // An interval n maps to list position n - 1, so detail "3" picks "every 3 days". Text
            // that is not a number gives position 0.
            position = ok ? n - 1 : 0;
        }
        cbxWiederholung->setChecked(true);
        cmbRepetitionTerm->setCurrentIndex(r.reminderRepetitionTerm == WEEKLY ? TERM_WEEKLY
                : r.reminderRepetitionTerm == MONTHLY                         ? TERM_MONTHLY
                : r.reminderRepetitionTerm == YEARLY                          ? TERM_YEARLY
                                                                              : TERM_DAILY);
        // The term change refills the detail list and resets it to 0, so the stored position is
        // set only after it.
        cmbRepetitionTermChange();
        // Position 0 is already selected by the refill, and a position past the list's end is
        // dropped.
        if (position > 0 && position < cmbReminderDetail->count())
            cmbReminderDetail->setCurrentIndex(position);
        cmbReminderDetailChange();
    }

    // Anniversary.
    if (r.reminderRepetitionTerm == YEARLY && r.reminderBirthYear > 0) {
        cbxBirthday->setChecked(true);
        cmbBirthyear->setEditText(QString::number(r.reminderBirthYear));
    } else {
        cbxBirthday->setChecked(false);
    }
}

TNormalizedTime TGetDateForm::normalizedTime(bool notInThePast) const
{
    // A repeating appointment keeps its time even today: the watcher moves a past one to its next
    // occurrence at that time.
    const bool today = cmbDatum->currentIndex() == 0 && !cbxWiederholung->isChecked();
    return ::normalizeTimeText(cmbUhrzeit->currentText(), notInThePast && today, platform::now().time());
}

// Returns true when today's clock would change the time. In that case it writes the moved time,
// focuses the time box and selects its text so the user sees the change, and the dialog stays
// open.
bool TGetDateForm::showTimeMovedToNow()
{
    const TNormalizedTime moved = normalizedTime(true);
    // Both sides are normalised alike, so only a move caused by the clock counts.
    if (moved.text == normalizedTime(false).text)
        return false;
    normalizeTimeText(true);
    cmbUhrzeit->setFocus(Qt::OtherFocusReason);
    cmbUhrzeit->lineEdit()->selectAll();
    return true;
}

void TGetDateForm::normalizeTimeText(bool notInThePast)
{
    const TNormalizedTime t = normalizedTime(notInThePast);
    cmbUhrzeit->setEditText(t.text);
    // working takes the normalised hour and minute, not the raw text.
    working.reminderHour = t.hour;
    working.reminderMinute = t.minute;
}

// Writes every control back into working, however the dialog ended.
void TGetDateForm::saveDialogToReminderRecord()
{
    TReminderDataRecord& r = working;
    const QDate date = dateOfListPosition(dateListStart, cmbDatum->currentIndex(), platform::now().date());
    r.reminderYear = date.year();
    r.reminderMonth = uint8_t(date.month());
    r.reminderDay = uint8_t(date.day());
    // The time is checked against today's clock once more, as OK did.
    normalizeTimeText(true);
    const QString subject = edtBetreff->text();
    // An empty subject is stored as "...".
    replaceReminderText(r.reminderSubject, subject.isEmpty() ? QStringLiteral("...") : subject);
    replaceReminderText(r.reminderLocation, cmbOrt->currentText());
    replaceReminderText(r.reminderPriority, cmbPriortaet->currentText());
    r.reminderAlarmType = !cbxErinnern->isChecked() ? OFF : cmbAlarmArt->currentIndex() == 1 ? ZOLTA : POPUP;
    const int when = cmbAlarmRepeat->currentIndex();
    r.reminderAlarmRepeat = when == WHEN_BEFORE ? BEFORE : when == WHEN_BOTH ? BOTH : ATDATE;
    // All three leads are zeroed first, so at most one ends up nonzero and ATDATE keeps none.
    r.reminderAlarmBeforeDays = r.reminderAlarmBeforeHours = r.reminderAlarmBeforeMins = 0;
    if (when == WHEN_BEFORE || when == WHEN_BOTH) {
        // Typed counts beyond the list are taken too: 300 minutes is stored as 255. Blank or
        // negative text stores no lead.
        const qlonglong count = wholeNumber(cmbAlarmCount->currentText());
        if (count >= 0) {
            const auto lead = uint8_t(qMin<qlonglong>(count, 255)); // beyond the byte: its largest value
            switch (cmbAlarmCountArt->currentIndex()) {
            case UNIT_MINUTES: r.reminderAlarmBeforeMins = lead; break;
            case UNIT_HOURS: r.reminderAlarmBeforeHours = lead; break;
            case UNIT_DAYS: r.reminderAlarmBeforeDays = lead; break;
            default: break;
            }
        }
    }
    // Category, page, field and the two free texts are set to fixed words on every save.
    replaceReminderText(r.reminderCategory, QStringLiteral("Category"));
    replaceReminderText(r.reminderPage, QStringLiteral("Page"));
    replaceReminderText(r.reminderField, QStringLiteral("Field"));

    const int term = cmbRepetitionTerm->currentIndex();
    r.reminderRepetitionTerm = !cbxWiederholung->isChecked() ? NONE
        : term == TERM_DAILY                                 ? DAILY
        : term == TERM_WEEKLY                                ? WEEKLY
        : term == TERM_MONTHLY                               ? MONTHLY
        : term == TERM_YEARLY                                ? YEARLY
                                                             : NONE;
    QString detail;
    const int position = cmbReminderDetail->currentIndex();
    if (r.reminderRepetitionTerm == DAILY) {
        // Position 0 is "custom weekdays": the detail becomes the ticked codes in Monday-first
        // order, so Monday and Friday give "MO;FR;". Any other position p stores p + 1, the
        // interval.
        if (position == 0) {
            for (int d = 0; d < 7; ++d)
                if (weekdayBoxes[size_t(d)]->isChecked())
                    detail += QLatin1String(kWeekdayCodes[d]);
        } else if (position > 0) {
            detail = QString::number(position + 1);
        }
    } else if ((r.reminderRepetitionTerm == WEEKLY || r.reminderRepetitionTerm == MONTHLY) && position > 0) {
        detail = QString::number(position + 1);
    }
    replaceReminderText(r.reminderRepetitionDetail, detail);
    const qlonglong birthYear = wholeNumber(cmbBirthyear->currentText());
    // Stored only when the anniversary box is ticked. A year above 65535 becomes 65535, and zero
    // or text that is not a number gives 0.
    r.reminderBirthYear = cbxBirthday->isChecked() && birthYear > 0 ? uint16_t(qMin<qlonglong>(birthYear, 65535)) : 0;
    replaceReminderText(r.reminderFree1, QStringLiteral("Free1"));
    replaceReminderText(r.reminderFree2, QStringLiteral("Free2"));
    // Every save marks the reminder as not yet alarmed.
    r.reminderHasBeenReminded = NOTALARMED;
}

TReminderDataRecord TGetDateForm::resultRecord() const
{
    return copyReminderRecord(working);
}

void TGetDateForm::edtBetreffChange()
{
    // An empty subject turns the field red and disables OK; enterClosesAsOk refuses Enter for the
    // same reason.
    const bool filled = !edtBetreff->text().isEmpty();
    QPalette pal = edtBetreff->palette();
    pal.setColor(QPalette::Base, filled ? QColor(255, 255, 255) : QColor(255, 0, 0));
    edtBetreff->setPalette(pal);
    xpbOkayDate->setEnabled(filled);
}

void TGetDateForm::showCountAndUnit(bool show)
{
    cmbAlarmCount->setVisible(show);
    cmbAlarmCountArt->setVisible(show);
}

void TGetDateForm::cbxErinnernClick()
{
    const bool on = cbxErinnern->isChecked();
    for (QWidget* w : Widgets{bvlErinnern, cmbAlarmArt, cmbAlarmRepeat})
        w->setVisible(on);
    // The count and unit show only while the alarm is on and fires before the date.
    if (!on || cmbAlarmRepeat->currentIndex() <= WHEN_ATDATE) {
        showCountAndUnit(false);
        return;
    }
    cmbAlarmCountChange();
    cmbAlarmCountArtChange();
    showCountAndUnit(true);
}

void TGetDateForm::cmbAlarmRepeatChange()
{
    if (cmbAlarmRepeat->currentIndex() <= WHEN_ATDATE) {
        showCountAndUnit(false);
        return;
    }
    cmbAlarmCountChange();
    cmbAlarmCountArtChange();
    showCountAndUnit(true);
}

void TGetDateForm::cmbAlarmCountArtChange()
{
    // Refills the count list for the unit: 1..59 minutes, 1..23 hours or 1..14 days. It keeps the
    // old position, cut to the new end, or the typed text when no item was selected. Signals are
    // blocked so the refill does not run cmbAlarmCountChange through editTextChanged.
    const int before = cmbAlarmCount->currentIndex();
    const QString typed = cmbAlarmCount->currentText();
    const QSignalBlocker block(cmbAlarmCount);
    cmbAlarmCount->clear();
    switch (cmbAlarmCountArt->currentIndex()) {
    case UNIT_MINUTES: fillNumbers(cmbAlarmCount, 1, 59); break;
    case UNIT_HOURS: fillNumbers(cmbAlarmCount, 1, 23); break;
    case UNIT_DAYS: fillNumbers(cmbAlarmCount, 1, 14); break;
    default: break;
    }
    if (before >= 0 && cmbAlarmCount->count() > 0)
        cmbAlarmCount->setCurrentIndex(qMin(before, cmbAlarmCount->count() - 1));
    else
        cmbAlarmCount->setEditText(typed);
}

void TGetDateForm::cmbAlarmCountChange()
{
    // Item 0 is the count 1, so the unit names are singular only then.
    const bool singular = cmbAlarmCount->currentIndex() == 0;
    const QString before = cmbAlarmRepeat->itemText(1);
    const QStringList units = singular
        ? QStringList{QStringLiteral("Minute %1"), QStringLiteral("Hour %1"), QStringLiteral("Day %1")}
        : QStringList{QStringLiteral("Minutes %1"), QStringLiteral("Hours %1"), QStringLiteral("Days %1")};
    // Each unit item takes the "before" repeat item's text after it, for example "Minutes before".
    for (int i = 0; i < 3 && i < cmbAlarmCountArt->count(); ++i)
        cmbAlarmCountArt->setItemText(i, units[i].arg(before));
}

void TGetDateForm::cbxWiederholungClick()
{
    if (!cbxWiederholung->isChecked()) {
        for (QWidget* w : Widgets{bvlWiederholung, cmbRepetitionTerm, cmbReminderDetail, cbxBirthday, cmbBirthyear})
            w->hide();
        for (QCheckBox* box : weekdayBoxes)
            box->hide();
        return;
    }
    bvlWiederholung->show();
    cmbRepetitionTermChange();
    cmbRepetitionTerm->show();
    const QString typed = cmbBirthyear->currentText();
    // Rebuilt as the 121 years up to the current one, with no item selected and the typed text
    // kept, so a loaded year survives.
    cmbBirthyear->clear();
    const int year = platform::now().date().year();
    fillNumbers(cmbBirthyear, year - 120, year);
    cmbBirthyear->setCurrentIndex(-1);
    cmbBirthyear->setEditText(typed);
}

void TGetDateForm::followMonday()
{
    // Tuesday to Sunday copy Monday's visibility, so callers set box 0 only. isHidden is read
    // because before the dialog is shown, isVisible is false for every child.
    for (int d = 1; d < 7; ++d)
        weekdayBoxes[size_t(d)]->setVisible(!weekdayBoxes[0]->isHidden());
}

void TGetDateForm::cmbRepetitionTermChange()
{
    const int term = cmbRepetitionTerm->currentIndex();
    const bool repeating = cbxWiederholung->isChecked();
    weekdayBoxes[0]->setVisible(term == TERM_DAILY && repeating);
    followMonday();
    // A term change never leaves all weekdays unticked, because today's day is ticked then.
    if (std::none_of(weekdayBoxes.begin(), weekdayBoxes.end(), [](QCheckBox* b) { return b->isChecked(); }))
        checkTodaysWeekday();

    cmbReminderDetail->clear();
    QStringList details;
    // Position n - 1 always means "every n": daily reaches 99 days and weekly 52 weeks. Monthly
    // reaches 36 months, and yearly gets the same list but keeps it hidden.
    if (term == TERM_DAILY) {
        details << QStringLiteral("custom weekdays");
        for (int n = 2; n <= 99; ++n)
            details << QStringLiteral("every %1 days").arg(n);
    } else if (term == TERM_WEEKLY) {
        details << QStringLiteral("every week");
        for (int n = 2; n <= 52; ++n)
            details << QStringLiteral("every %1 weeks").arg(n);
    } else {
        details << QStringLiteral("every month");
        for (int n = 2; n <= 36; ++n)
            details << QStringLiteral("every %1 months").arg(n);
    }
    cmbReminderDetail->addItems(details);
    cmbReminderDetail->setCurrentIndex(0);

    cmbReminderDetail->setVisible(repeating && term >= TERM_DAILY && term <= TERM_MONTHLY);
    cbxBirthday->setVisible(repeating && term == TERM_YEARLY);
    // The year box follows the anniversary tick only while the anniversary box is shown.
    cmbBirthyear->setVisible(!cbxBirthday->isHidden() && cbxBirthday->isChecked());
}

void TGetDateForm::cmbReminderDetailChange()
{
    // The weekdays show only for a daily repetition with "custom weekdays" picked.
    weekdayBoxes[0]->setVisible(cmbReminderDetail->currentIndex() == 0
        && cmbRepetitionTerm->currentIndex() == TERM_DAILY && cbxWiederholung->isChecked());
    followMonday();
}

void TGetDateForm::cbxDayClick(QCheckBox* box)
{
    // At least one weekday stays ticked.
    if (!box->isChecked()
        && std::none_of(weekdayBoxes.begin(), weekdayBoxes.end(), [](QCheckBox* b) { return b->isChecked(); }))
        box->setChecked(true);
}

void TGetDateForm::cbxBirthdayClick()
{
    cmbBirthyear->setVisible(cbxBirthday->isChecked());
}

void TGetDateForm::imgOKButtonclick()
{
    // A time that today's clock has passed becomes now; the user sees that before it is taken.
    if (showTimeMovedToNow())
        return;
    accept();
}

void TGetDateForm::xpbCancelDateClick()
{
    // Hidden first, so that closeEvent skips its time check.
    hide();
    edtBetreff->setText(kCancelSubject);
    done(QDialog::Rejected);
}

bool TGetDateForm::enterClosesAsOk()
{
    // With an empty subject nothing happens, though the caller still consumes Enter.
    if (edtBetreff->text().isEmpty())
        return false;
    imgOKButtonclick();
    return true;
}

bool TGetDateForm::isTimeBox(const QObject* watched) const
{
    // The combo box keeps the focus and hands keys and focus changes to its line edit by a direct call that
    // passes no event filter, so the box itself is where typing is seen; the line edit is asked as well
    // for whatever reaches it straight.
    return watched == cmbUhrzeit || watched == cmbUhrzeit->lineEdit();
}

bool TGetDateForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Consumed whether or not the dialog closed, so the focused box never sees Enter.
            enterClosesAsOk();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            xpbCancelDateClick();
            return true;
        }
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text[0].isPrint();
        if (isTimeBox(watched))
            return typed && !timeKeyAccepted(text[0]);
        auto* box = qobject_cast<QComboBox*>(watched);
        if (box && !box->isEditable())
            return typed; // pick lists take no typing
    }
    if (watched == edtBetreff) {
        // The first click after the subject has lost focus selects its whole text; later clicks
        // place the cursor as usual.
        if (event->type() == QEvent::MouseButtonRelease && subjectClickSelects) {
            subjectClickSelects = false;
            edtBetreff->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            subjectClickSelects = true;
        }
    }
    // Leaving the box only tidies the text: whether today's clock has passed it is decided at OK, when the
    // repetition is known.
    if (isTimeBox(watched) && event->type() == QEvent::FocusOut)
        normalizeTimeText(false);
    return QDialog::eventFilter(watched, event);
}

void TGetDateForm::closeEvent(QCloseEvent* event)
{
    // Closed from outside (the window manager), the dialog still returns what it shows, so it is checked as
    // OK checks it. Cancel has hidden it already.
    if (isVisible() && showTimeMovedToNow()) {
        // Ignoring the close keeps the dialog open to show the moved time.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TGetDateForm::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the dialog itself, rather than a filtered child, get the same Esc and Enter
    // meaning.
    if (event->key() == Qt::Key_Escape) {
        xpbCancelDateClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enterClosesAsOk();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGetDateForm::mousePressEvent(QMouseEvent* event)
{
    if (!dragByBackground(this, event))
        QDialog::mousePressEvent(event);
}

void TGetDateForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The subject field takes the focus each time the dialog is shown.
    edtBetreff->setFocus();
}

void getDateDialog(TReminderDataRecord* result, uint8_t entryMode, const QString& fontName, bool stayOnTop,
    uint64_t mainHandle, const TReminderDataRecord* entry)
{
    // Without both records nothing is shown and result stays as it was.
    if (!result || !entry)
        return;
    auto* dialog = new TGetDateForm(entryMode, fontName, stayOnTop, mainHandle, *entry);
    // Set before exec, so GetDateForm points at the form while it runs.
    GetDateForm = dialog;
    try {
        // Window-modal on the main window, so that alarm popups raised meanwhile still work.
        if (QWidget* main = mainHandle ? QWidget::find(WId(mainHandle)) : nullptr) {
            dialog->setParent(main->window(), dialog->windowFlags());
            dialog->setWindowModality(Qt::WindowModal);
        }
        // Centred for its own fixed size, which the frame set in the constructor.
        centreOnMonitorOf(dialog, mainHandle, dialog->size());
        if (stayOnTop) {
            // The native window must exist before setTopmost can raise it.
            dialog->winId();
            platform::setTopmost(dialog, true);
        }
        dialog->exec();
        // Saved whether the dialog was accepted or cancelled; the cancel subject marks the second
        // case.
        dialog->saveDialogToReminderRecord();
        *result = dialog->resultRecord();
    } catch (...) {
        // An exception from exec or from the save still frees the dialog before it passes on.
        delete dialog;
        throw;
    }
    delete dialog;
}
