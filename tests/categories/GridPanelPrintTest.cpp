// The appointment panel's print entries print the grid it shows.
#include "common/AppointmentGridHostStandIn.h"
#include "PrintHostStandIn.h"
#include "common/PdfReading.h"
#include "common/ReminderEntries.h"
#include "appointments/AppointmentGridPanel.h"
#include "categories/PrintCommands.h"
#include "platform/Printer.h"
#include "shared/ZoomHelper.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Wraps the shared helper with minute 0 and adds a location and a High priority, so both columns
// can be checked in the print.
TReminderEntry appointment(QDate date, int hour, const char* subject, const char* location)
{
    TReminderEntry e = ::appointment(date, hour, 0, QString::fromLatin1(subject));
    e.reminderLocation = QString::fromLatin1(location);
    e.reminderPriority = QStringLiteral("High");
    return e;
}

} // namespace

TEST(GridPanelPrint, PrintEntriesAskThenPrintTheShownColumns)
{
    // A fixed locale keeps the printed day and time texts the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grid.pdf");
    platform::PdfPrinterService printer(pdf);
    QWidget window;
    window.resize(1100, 700);
    window.show();
    TReminderConfig config = defaultReminderConfig();
    // With the Location column hidden, "Main Street" and "Office" must not appear in the print.
    config.reminderConfigColumns[3].reminderConfigColumnVisible = false; // Location
    bool changed = false;
    TAppointmentGridHostStandIn host;
    TWindowLayout layout;
    TAppointmentGrid grid(host, host.menu(), config, changed, layout, &window);
    const QDate today = host.day;
    host.list
        = {appointment(today, 8, "Dentist", "Main Street"), appointment(today.addDays(3), 9, "Meeting", "Office")};
    // Fills, refreshes, applies the column settings and sizes the columns before printing.
    grid.ReminderEin();
    grid.refreshReminder();
    grid.applyReminderConfigColumns();
    grid.adjustAllColumnWidthsWithEvenSpace(); // as the settings are applied at start

    TPrintHostStandIn printHost;
    // The print commands print the grid widget that the panel shows.
    printHost.grid = grid.stgReminder;
    TMainWindowState state;
    TPrintCommands printing(printHost, state, dir.path() + "/");
    TPrintBoxes boxes;
    // The panel's print actions are wired to the print commands here, one action for each
    // orientation.
    QObject::connect(grid.mnuPrintLandscape, &QAction::triggered, [&] { printing.mnuReminderPrintLandscapeClick(); });
    QObject::connect(grid.mnuPrintPortrait, &QAction::triggered, [&] { printing.mnuReminderPrintPortraitClick(); });

    // The question is answered yes, so the landscape print is written to the pdf.
    grid.mnuPrintLandscape->trigger();
    EXPECT_EQ(boxes.questions(),
        QStringList{"Do you want to print the reminder dates now?\r\nIt is no print preview possible!"});
    EXPECT_TRUE(boxes.errors().isEmpty());
    const QString text = pdfText(pdf);
    for (const char* shown : {"Corvellum Reminder", "Dentist", "Meeting", "Today", "08:00", "High", "Page: 1 of 1"})
        EXPECT_TRUE(text.contains(shown)) << shown << " in " << text.toStdString();
    EXPECT_FALSE(text.contains("Main Street"));
    EXPECT_FALSE(text.contains("Office"));
    // Landscape gives a page wider than it is tall.
    EXPECT_GT(pdfPageSize(pdf).width, pdfPageSize(pdf).height);

    // No prints nothing; a printer that cannot be opened is reported.
    QFile::remove(pdf);
    // Answering no prints nothing, so the removed file is not written again.
    boxes.answer = false;
    grid.mnuPrintPortrait->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    boxes.answer = true;
    // A path inside a folder that does not exist cannot be opened, and the failure is reported
    // with printProblemText.
    printer.path = dir.filePath("missing/grid.pdf");
    grid.mnuPrintPortrait->trigger();
    EXPECT_EQ(boxes.errors(), QStringList{TPrintCommands::printProblemText()});
}
