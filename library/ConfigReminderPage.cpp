// The configuration dialog's Reminder page and its side of Calendar.xml and ReminderConfig.xml.
#include "library/ConfigSRC.h"

#include "library/ConfigWidgets.h"
#include "library/RadioGroup.h"

#include <QComboBox>
#include <QLabel>

namespace {

// File names appended to DatabasePath, which the constructor makes end in '/'.
const QString kCalendarXml = QStringLiteral("Calendar.xml");
const QString kReminderConfigXml = QStringLiteral("ReminderConfig.xml");

// Maps a stored show mode to the radio group: item 0 ("on") for these two values and item 1
// ("off") for any other value.
bool previewShown(uint8_t show)
{
    // The next-appointment bar shows for both of these.
    return show == ALWAYSVISIBLE || show == INTELLIGENTVISIBLE;
}

} // namespace

void TConfigForm::buildReminderPage()
{
    // pages[7] is the Reminder group that makePage created in buildFrame, so buildFrame must run
    // before this.
    QWidget* group = pages[7];
    configHeading(group, "pnlStartOfWeek", QStringLiteral("Week begins on"), {10, 4, 204, 23});
    // The item index is the weekday with Sunday at 0. ApplyCalendarConfigs and saveCalendar
    // convert it to and from calendarStartOfWeek with an offset of one.
    cmbStartOfWeek = configList(group, "cmbStartOfWeek",
        {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
            QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")},
        {10, 42, 150, 23}, QStringLiteral("The first weekday that the calendar starts with"));
    configHeading(group, "pnlPreviewField", QStringLiteral("Date preview field"), {10, 137, 204, 22});
    pnlPreview = configLabel(group, "pnlPreview", QStringLiteral("At 15:30 is a date"), {37, 164, 159, 20}, 13, false);
    pnlPreview->setAutoFillBackground(true);
    QPalette white = pnlPreview->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlPreview->setPalette(white);
    pnlPreview->setAlignment(Qt::AlignCenter);
    rgpPreviewField = configRadioGroup(group, "rgpPreviewField", {QStringLiteral("on"), QStringLiteral("off")},
        {8, 189, 209, 82}, QStringLiteral("Here you can turn the little preview field on or off"));
    configHeading(group, "pnlDrawReminderGrid", QStringLiteral("Draw Reminder Grid"), {10, 304, 204, 23});
    rgpDrawReminderGrid = configRadioGroup(group, "rgpDrawReminderGrid", {QStringLiteral("on"), QStringLiteral("off")},
        {8, 330, 172, 62}, QStringLiteral("Turn the grid of the reminder on or off"));
    // Both switches start on "off" until a successful read sets them.
    rgpPreviewField->setItemIndex(1);
    rgpDrawReminderGrid->setItemIndex(1);

    // Each control's handler runs under guarded, and a combo box reacts only to a user's choice,
    // not to setCurrentIndex.
    connectGuarded(cmbStartOfWeek, &TConfigForm::CalendarChangedClick);
    // The preview switch also raises previewFieldChanged, so saveReminderConfig rewrites the show
    // mode only after the user has touched it.
    connect(rgpPreviewField, &TRadioGroup::clicked, this, [this] {
        guarded([this] {
            previewFieldChanged = true;
            ReminderChangedClick();
        });
    });
    connectGuarded(rgpDrawReminderGrid, &TConfigForm::ReminderChangedClick);
}

void TConfigForm::loadCalendar()
{
    // Both controls stay enabled only when the file was read.
    calendarConfig = loadCalendarConfig(DatabasePath + kCalendarXml);
    if (calendarConfig.calendarInternalLoadSaveState == RESULT_LOADSAVEOKAY) {
        ApplyCalendarConfigs();
        return;
    }
    // Not read (a missing file too): not offered, so OK cannot write it.
    cmbStartOfWeek->setEnabled(false);
    cmbFontSizeCalendar->setEnabled(false);
}

void TConfigForm::ApplyCalendarConfigs()
{
    const int start = calendarConfig.calendarStartOfWeek;
    // A stored value v selects item v+1, so a stored 1 selects item 2; a value above SATURDAY
    // falls back to item 0.
    cmbStartOfWeek->setCurrentIndex(start <= SATURDAY ? start + 1 : 0);
    // Sizes 0 to 21 are used directly as the list index; a larger size gives -1, meaning no
    // selection, and saveCalendar then keeps the stored size.
    cmbFontSizeCalendar->setCurrentIndex(calendarConfig.calendarFontSize < 22 ? calendarConfig.calendarFontSize : -1);
}

void TConfigForm::saveCalendar()
{
    if (!calendarChanged)
        return;
    const int start = cmbStartOfWeek->currentIndex();
    // This is the reverse of the load mapping: item 2 stores 1, and item 0 stores SUNDAY.
    calendarConfig.calendarStartOfWeek = start <= 0 ? SUNDAY : TCalendarStartOfWeek(start - 1);
    if (cmbFontSizeCalendar->currentIndex() >= 0)
        calendarConfig.calendarFontSize = uint8_t(cmbFontSizeCalendar->currentIndex());
    const QString fileName = DatabasePath + kCalendarXml;
    const TInternalLoadSaveState result = writeFile(fileName, [&] {
        return saveCalendarConfig(calendarConfig, fileName, false) == 0 ? RESULT_LOADSAVEOKAY : RESULT_ERRORLOCKED;
    });
    // A failed write is recorded in the config's state; writeFile has already shown the message.
    if (result != RESULT_LOADSAVEOKAY)
        calendarConfig.calendarInternalLoadSaveState = result;
}

void TConfigForm::loadReminderConfig()
{
    reminderConfig = loadReminderConfigFile(DatabasePath + kReminderConfigXml);
    if (reminderConfig.reminderConfigInternalLoadSaveState == RESULT_LOADSAVEOKAY) {
        ApplyReminderConfigs();
        return;
    }
    // After a failed read the reminder font lists and both switches are disabled, so the user
    // cannot change what would be saved.
    for (QWidget* control : {static_cast<QWidget*>(cmbFontSizeReminder), static_cast<QWidget*>(cmbFontSizePreview),
             static_cast<QWidget*>(rgpPreviewField), static_cast<QWidget*>(rgpDrawReminderGrid)})
        control->setEnabled(false);
}

void TConfigForm::ApplyReminderConfigs()
{
    // This uses the same rule as the calendar size: 14 selects item 14, while 30 gives -1 and
    // selects nothing.
    const auto entry = [](uint8_t value) { return value < 22 ? int(value) : -1; };
    cmbFontSizeReminder->setCurrentIndex(entry(reminderConfig.reminderConfigFontSizeMainReminder));
    cmbFontSizePreview->setCurrentIndex(entry(reminderConfig.reminderConfigPreviewFieldFontSize));
    rgpPreviewField->setItemIndex(previewShown(reminderConfig.reminderConfigPreviewFieldShow) ? 0 : 1);
    // Any nonzero grid value shows as "on".
    rgpDrawReminderGrid->setItemIndex(reminderConfig.reminderConfigColumnGrid ? 0 : 1);
}

void TConfigForm::saveReminderConfig()
{
    if (!reminderChanged)
        return;
    // An index of -1, meaning no selection, leaves the stored size unchanged.
    if (cmbFontSizeReminder->currentIndex() >= 0)
        reminderConfig.reminderConfigFontSizeMainReminder = uint8_t(cmbFontSizeReminder->currentIndex());
    if (cmbFontSizePreview->currentIndex() >= 0)
        reminderConfig.reminderConfigPreviewFieldFontSize = uint8_t(cmbFontSizePreview->currentIndex());
    // Only a change of the switch itself changes the bar; "on" keeps a stored value that already shows it.
    if (previewFieldChanged) {
        // If "on" is chosen, a stored INTELLIGENTVISIBLE stays as it is, while any non-showing
        // value becomes ALWAYSVISIBLE; "off" always stores NEVERVISIBLE.
        uint8_t& show = reminderConfig.reminderConfigPreviewFieldShow;
        if (rgpPreviewField->itemIndex() == 0)
            show = previewShown(show) ? show : uint8_t(ALWAYSVISIBLE);
        else
            show = NEVERVISIBLE;
    }
    // The grid flag is written from the switch on every save, unlike the show mode.
    reminderConfig.reminderConfigColumnGrid = rgpDrawReminderGrid->itemIndex() == 0;
    const QString fileName = DatabasePath + kReminderConfigXml;
    const TInternalLoadSaveState result
        = writeFile(fileName, [&] { return saveReminderConfigFile(reminderConfig, fileName, false); });
    if (result != RESULT_LOADSAVEOKAY)
        reminderConfig.reminderConfigInternalLoadSaveState = result;
}
