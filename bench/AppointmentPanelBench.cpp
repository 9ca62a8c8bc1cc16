// The appointment panel with a long list (500 appointments, a third of high priority): a step of a drag that
// changes the panel's width (the contents arranged and the columns spread again), and a refill of the grid
// followed by the spread, which measures every text once.
#include "BenchApp.h"
#include "appointments/AppointmentGridPanel.h"
#include "shared/ZoomHelper.h"

#include <QAction>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// A host whose list is the field list and whose other calls do nothing or return fixed values (a
// notebook rectangle, header size 8, a fixed today), so every run builds the same rows.
struct ListHost : TAppointmentGridHost {
    std::vector<TReminderEntry> list;
    QAction action;

    const std::vector<TReminderEntry>* reminderList() const override { return &list; }
    bool testForReminderChange() override { return false; }
    void watcherOff() override { }
    void watcherOnWhenPending() override { }
    QRect notebookRect() const override { return {30, 102, 1000, 500}; }
    int headerFontSize() const override { return 8; }
    void TerminEingebenEin() override { }
    void TerminBearbeitenEin(int) override { }
    void xpbDeleteDateClick() override { }
    void tbnCalendarclick() override { }
    void bringCalendarToFront() override { }
    void showFailure(const QString&, const QString&) override { }
    QDate today() const override { return {2026, 3, 4}; }
};

struct PanelWithLongList {
    // The members are built in declaration order: the application comes before the window, and the
    // grid comes last because it takes references to host, config, changed and layout.
    QApplication& app = benchApp();
    QWidget window;
    TReminderConfig config = defaultReminderConfig();
    bool changed = false;
    ListHost host;
    TWindowLayout layout;
    // All six actions handed to the grid are the one host.action.
    TAppointmentGrid grid{host, {&host.action, &host.action, &host.action, &host.action, &host.action, &host.action},
        config, changed, layout, &window};

    PanelWithLongList()
    {
        for (int i = 0; i < 500; ++i) {
            TReminderEntry entry;
            // Dates run from two days before today to 57 days after (i % 60 - 2 gives -2..57), so
            // the 500 entries repeat over 60 days. Hours cycle 0..23 and rooms 0..39. Every third
            // entry (i = 0, 3, 6, ...) is High, which makes 167 of 500.
            const QDate date = host.today().addDays(i % 60 - 2);
            entry.reminderYear = date.year();
            entry.reminderMonth = uint8_t(date.month());
            entry.reminderDay = uint8_t(date.day());
            entry.reminderHour = uint8_t(i % 24);
            entry.reminderSubject = QStringLiteral("Appointment number %1 with a few more words").arg(i);
            entry.reminderLocation = QStringLiteral("Room %1").arg(i % 40);
            entry.reminderPriority = i % 3 == 0 ? QStringLiteral("High") : QStringLiteral("Normal");
            host.list.push_back(entry);
        }
        window.resize(1100, 700);
        window.show();
        config.reminderConfigMainReminderPosition = {5000, 2000, 4500, 7000};
        grid.ReminderEin();
        grid.refreshReminder();
        // Posted events from the show and the first fill are handled here, before any timing
        // starts.
        QCoreApplication::processEvents();
    }
};

void BM_AppointmentPanelDragStep(benchmark::State& state)
{
    PanelWithLongList panel;
    int step = 0;
    for (auto _ : state) {
        // ++step % 2 alternates the width: step 1 gives 460 and step 2 gives 400. Every iteration
        // is therefore a real size change before the contents are arranged.
        panel.grid.pnlReminder->resize(400 + (++step % 2) * 60, 400);
        panel.grid.arrangeReminderPanelContents();
    }
}
BENCHMARK(BM_AppointmentPanelDragStep)->Unit(benchmark::kMillisecond);

void BM_AppointmentPanelRefillAndSpread(benchmark::State& state)
{
    PanelWithLongList panel;
    int day = 0;
    for (auto _ : state) {
        // Only the first entry's day changes. 1 + (++day % 28) gives 2 for day 1, 28 for day 27
        // and 1 for day 28, so the text differs on each of the 28 steps of a cycle.
        panel.host.list.front().reminderDay = uint8_t(1 + ++day % 28); // new texts to measure
        panel.grid.refreshReminder();
        panel.grid.adjustAllColumnWidthsWithEvenSpace();
    }
}
BENCHMARK(BM_AppointmentPanelRefillAndSpread)->Unit(benchmark::kMillisecond);

} // namespace
