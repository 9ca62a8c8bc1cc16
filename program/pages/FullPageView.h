#pragma once
// One text field shown over the whole field area of its page, its description line in the title
// line's place. Nothing of it is stored: ending it lays every page out again from the page table.
#include "pages/TextFieldControl.h"

#include <QObject>
#include <QPointer>

class QToolButton;
class TMainWindowState;
class TPagesAndTabs;

class TFullPageView : public QObject {
    Q_OBJECT
public:
    // The floating panel (used while the tool bars are hidden) is a hidden child of client.
    TFullPageView(TPagesAndTabs& pages, TMainWindowState& state, QWidget* client);
    QWidget* const pnlMinimizeField;
    QToolButton* const imgMinimizeField;

    // The inherited names say "maximize" for the full-page view and "minimize" for leaving it.
    bool maximizeModeOn() const { return on_; }                  // the full-page view is on
    TTextFieldControl* maximizedField() const { return field_; } // the field shown over the full page

    // Starts the full-page view for an element: a text field, or a description line's field; a title line
    // starts nothing.
    void TurnMaximizeModeOn(QWidget* element);
    void MaximizeFieldToFullScreen(TTextFieldControl* field); // shows this field over the full page
    void TurnMaximizeModeOff();                               // ends the full-page view
    // The tool button ("enlarge field"): the active text field, else the active description line's field.
    void tbnFeldVergroessernClick(QWidget* activeElement);
    // Shows the floating panel with the button back from the full-page view (while the tool bars are hidden).
    void DisplayMinimizeFieldPanel();

signals:
    // A field started or stopped filling the page (the tool buttons swap).
    void modeChanged(bool on);

private:
    TPagesAndTabs& pages_;
    TMainWindowState& state_;
    bool on_ = false;
    QPointer<TTextFieldControl> field_;
};
