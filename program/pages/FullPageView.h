#pragma once
// One text field shown over the whole field area of its page, its description line in the title
// line's place. Nothing of it is stored: ending it lays every page out again from the page table.
#include "pages/TextFieldControl.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QToolButton;
class TPagesAndTabs;

// Services of the window. An empty hook does nothing.
struct TFullPageViewHooks {
    std::function<bool()> freeformModeOn;
    std::function<void()> freezeFormSize;
    std::function<void()> unfreezeFormSize;
    std::function<bool()> toolBarsVisible;
    std::function<void(bool on)> modeChanged; // the tool buttons swap
};

class TFullPageView : public QObject {
    Q_OBJECT
public:
    // The floating panel (used while the tool bars are hidden) is a hidden child of client.
    TFullPageView(TPagesAndTabs& pages, QWidget* client);

    TFullPageViewHooks hooks;
    QWidget* const pnlMinimizeField;
    QToolButton* const imgMinimizeField;

    bool maximizeModeOn() const { return on_; }
    TTextFieldControl* maximizedField() const { return field_; }

    // The view for an element: a text field, or a description line's field; a title line starts nothing.
    void TurnMaximizeModeOn(QWidget* element);
    void MaximizeFieldToFullScreen(TTextFieldControl* field);
    void TurnMaximizeModeOff();
    // The tool button ("enlarge field"): the active text field, else the active description line's field.
    void tbnFeldVergroessernClick(QWidget* activeElement);
    void DisplayMinimizeFieldPanel();

private:
    TPagesAndTabs& pages_;
    bool on_ = false;
    QPointer<TTextFieldControl> field_;
};
