#pragma once
// The program around the appointment panel, for tests of the panel alone: a list, a notebook rectangle
// and a day of its own; the commands it receives are recorded in calls.
#include "program/appointments/AppointmentGridPanel.h"

#include <QAction>
#include <stdexcept>
#include <string>
#include <vector>

struct TAppointmentGridHostStandIn : TAppointmentGridHost {
    std::vector<TReminderEntry> list;
    QRect notebook{30, 102, 1000, 500};
    QDate day{2026, 3, 4};
    bool otherCopyChangedTheFile = false;
    bool fontFails = false; // the header's font size throws, as a broken paint would
    std::vector<std::string> calls;
    QAction newDate{QStringLiteral("&New Date")}, change{QStringLiteral("&Change")}, remove{QStringLiteral("&Delete")},
        configuration{QStringLiteral("C&onfiguration")}, printPortrait{QStringLiteral("Print Portrait")},
        printLandscape{QStringLiteral("Print Landscape")};

    TAppointmentMenuCommands menu()
    {
        return {&newDate, &change, &remove, &configuration, &printPortrait, &printLandscape};
    }

    const std::vector<TReminderEntry>* reminderList() const override { return &list; }
    bool testForReminderChange() override { return otherCopyChangedTheFile; }
    void watcherOff() override { calls.push_back("off"); }
    void watcherOnWhenPending() override { calls.push_back("on"); }
    QRect notebookRect() const override { return notebook; }
    int headerFontSize() const override
    {
        if (fontFails)
            throw std::runtime_error("broken font");
        return 0;
    }
    void TerminEingebenEin() override { calls.push_back("new"); }
    void TerminBearbeitenEin(int index) override { calls.push_back("change " + std::to_string(index)); }
    void xpbDeleteDateClick() override { calls.push_back("delete"); }
    void tbnCalendarclick() override { calls.push_back("calendar"); }
    void bringCalendarToFront() override { calls.push_back("calendar to front"); }
    void showFailure(const QString& operation, const QString&) override
    {
        calls.push_back("failure " + operation.toStdString());
    }
    QDate today() const override { return day; }
};
