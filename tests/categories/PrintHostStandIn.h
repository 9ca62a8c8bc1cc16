/*
 * Two helpers for the print tests: a host whose notebook and scroll bar lookups are replaceable
 * callbacks, while its other members return fixed neutral values, and a message-box recorder that
 * sorts the texts it has shown by kind.
 */
#pragma once
// The window around the print commands, as the print tests script it, and the boxes they ask and report
// through: every question is answered with `answer`.
#include "categories/PrintCommands.h"
#include "mainwindow/MainWindowState.h"
#include "platform/MessageBoxes.h"

#include <QStringList>
#include <functional>

struct TPrintHostStandIn : TPrintCommandsHost {
    // The callbacks default to returning no widget; a test replaces them to supply widgets, record
    // state or throw.
    std::function<QWidget*()> notebookWidget = [] { return nullptr; };
    std::function<QWidget*()> scrollBarWidget = [] { return nullptr; };
    QWidget* tabs = nullptr;
    std::vector<QWidget*> panels;
    platform::StringGrid* grid = nullptr;

    QWidget* notebook() const override { return notebookWidget(); }
    QWidget* tabStrip() const override { return tabs; }
    QWidget* scrollBar() const override { return scrollBarWidget(); }
    std::vector<QWidget*> overlayPanels() const override { return panels; }
    platform::StringGrid* reminderGrid() const override { return grid; }
    void SaveCategory() override { }
    int getLinearCategoryNumber() const override { return 1; }
    QString getCategoryName() const override { return QString(); }
    QString userFontMain() const override { return QString(); }
    bool userWindowStayOnTop() const override { return false; }
    uint64_t mainHandle() const override { return 0; }
    QString fieldHeading(QWidget*) const override { return QString(); }
};

struct TPrintBoxes {
    platform::ScriptedMessageBoxes boxes;
    bool answer = true;

    TPrintBoxes()
    {
        // One answer serves every box shown. Since `answer` is read at show time, changing it
        // affects later boxes.
        boxes.onShow([this](const platform::MessageRequest&) {
            return answer ? platform::MessageAnswer::YES : platform::MessageAnswer::NO;
        });
    }
    QStringList questions() const { return textsOf(platform::MessageKind::CONFIRMATION); }
    QStringList errors() const { return textsOf(platform::MessageKind::ERROR); }

private:
    // Keeps the order in which the boxes were shown, filtered to one kind.
    QStringList textsOf(platform::MessageKind kind) const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : boxes.shown())
            if (request.kind == kind)
                texts << request.text;
        return texts;
    }
};
