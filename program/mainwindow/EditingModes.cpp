// The two modes that change the shown page for a while, the freeform editor and the full-page view
// of a field: created and wired here, ended together before saves, switches and dialogs.
#include "mainwindow/CVMainSRC.h"

#include "categories/CategoryStore.h"
#include "pages/FreeformEditor.h"
#include "pages/FullPageView.h"
#include "pages/PagesAndTabs.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "shell/CategoryBar.h"
#include "pages/FreeformPictures.h"
#include "shared/ZoomHelper.h"

#include <QApplication>
#include <QToolButton>

// The full-page view is created first because the freeform editor is handed a reference to it;
// both are children of the central widget and are deleted with it.
void TForm1::createEditingModes()
{
    fullPageView_ = new TFullPageView(*pages_, *state_, centralWidget());
    freeformEditor_ = new TFreeformEditor(*pages_, *store_, *fullPageView_, *state_, *store_, centralWidget());
}

void TForm1::wireEditingModes()
{
    // These flags are what the key rules and other code read through the state object, so they
    // follow every mode change the two objects announce.
    connect(freeformEditor_, &TFreeformEditor::modeChanged, state_, &TMainWindowState::setFreeformModeOn);
    connect(fullPageView_, &TFullPageView::modeChanged, state_, &TMainWindowState::setMaximizeModeOn);
    // The window keeps its size while either mode changes the page, and may be sized again after it.
    const auto keepSize = [this](bool on) { on ? freezeFormSize() : unfreezeFormSize(); };
    // Qt calls slots in connection order, so the state flag is already set when the size is frozen
    // or released.
    connect(freeformEditor_, &TFreeformEditor::modeChanged, this, keepSize);
    connect(fullPageView_, &TFullPageView::modeChanged, this, keepSize);

    // Whoever asks the state object to leave the editing modes ends the full-page view, then freeform editing.
    connect(state_, &TMainWindowState::leavingEditingModes, fullPageView_,
        [this] { fullPageView_->TurnMaximizeModeOff(); });
    // Using the mode objects as context removes these connections when either object is destroyed.
    connect(state_, &TMainWindowState::leavingEditingModes, freeformEditor_,
        [this] { freeformEditor_->xpbFreeformCancelClick(); });
}

void TForm1::registerEditingModeCommands()
{
    // Local copies of the pointers are captured, so the lambdas below do not go back through the
    // window's members.
    TFreeformEditor* f = freeformEditor_;
    TFullPageView* v = fullPageView_;
    // Each entry gives a name and optionally text, shortcut and tooltip; the editor's tools take
    // their tooltips from their own buttons, and entries with only a name carry no text.
    commands_->add({
        {QStringLiteral("mnuFreeformModeStartClick"), QStringLiteral("Freeform Design"), QStringLiteral("F5"),
            QStringLiteral("Start the Freeform Mode [F5]")},
        {QStringLiteral("xpbFreeformOkayClick"), QStringLiteral("Ok")},
        {QStringLiteral("xpbFreeformCancelClick"), QStringLiteral("Cancel")},
        {QStringLiteral("imgFreeformInsertFieldClick"), QString(), QString(), f->imgFreeformInsertField->toolTip()},
        {QStringLiteral("imgFreeformSplitFieldClick"), QString(), QString(), f->imgFreeformSplitField->toolTip()},
        {QStringLiteral("imgFreeformDeleteFieldClick"), QString(), QString(), f->imgFreeformDeleteField->toolTip()},
        {QStringLiteral("imgFreeformToggleDescriptionClick"), QString(), QString(),
            f->imgFreeformToggleDescription->toolTip()},
        {QStringLiteral("tbnFeldVergroessernClick"), QStringLiteral("View full page"), QStringLiteral("Ctrl+Space"),
            QStringLiteral("View active field in full Page view [CTRL + Space]")},
        {QStringLiteral("mnuMinimizeFieldClick"), QStringLiteral("Minimize from full page"),
            QStringLiteral("Ctrl+Space"), QStringLiteral("Minimize back from full Page view  [CTRL + Space]")},
        {QStringLiteral("MaximizeFieldToFullScreen")},
        {QStringLiteral("mnuMaximizeFieldClick"), QStringLiteral("View full page")},
    });
    // From the menu the field maximized is the element the popup was opened on, not the focused
    // widget as with the key.
    commands_->attach(QStringLiteral("mnuMaximizeFieldClick"), v,
        [this, v] { v->TurnMaximizeModeOn(pages_->elements().popupElement()); });
    commands_->attach(QStringLiteral("mnuFreeformModeStartClick"), f, [f] { f->mnuFreeformModeStartClick(); });
    commands_->attach(QStringLiteral("xpbFreeformOkayClick"), f, [f] { f->xpbFreeformOkayClick(); });
    commands_->attach(QStringLiteral("xpbFreeformCancelClick"), f, [f] { f->xpbFreeformCancelClick(); });
    commands_->attach(QStringLiteral("imgFreeformInsertFieldClick"), f, [f] { f->imgFreeformInsertFieldClick(); });
    commands_->attach(QStringLiteral("imgFreeformSplitFieldClick"), f, [f] { f->imgFreeformSplitFieldClick(); });
    commands_->attach(QStringLiteral("imgFreeformDeleteFieldClick"), f, [f] { f->imgFreeformDeleteFieldClick(); });
    commands_->attach(QStringLiteral("imgFreeformToggleDescriptionClick"), f,
        [f] { f->imgFreeformToggleDescriptionClick(); });
    // Both this command and mnuMinimizeFieldClick show Ctrl+Space; the state rule below keeps only
    // one of them visible at a time.
    commands_->attach(QStringLiteral("tbnFeldVergroessernClick"), v,
        [v] { v->tbnFeldVergroessernClick(QApplication::focusWidget()); });
    commands_->attach(QStringLiteral("mnuMinimizeFieldClick"), v, [v] { v->TurnMaximizeModeOff(); });
    // Ctrl+Space and Alt+Space in an element: its field fills the page, or the page comes back.
    commands_->attach(QStringLiteral("MaximizeFieldToFullScreen"), v, [v] {
        // One command toggles, so the same keys both maximize and restore the field.
        if (v->maximizeModeOn())
            v->TurnMaximizeModeOff();
        else
            v->TurnMaximizeModeOn(QApplication::focusWidget());
    });
    // Every name here must have been added above, since the action is used without a null check.
    for (const auto& [name, picture] : {std::pair{"mnuFreeformModeStartClick", PICTURE_FREEFORM_START},
             std::pair{"tbnFeldVergroessernClick", PICTURE_FIELD_FULL_PAGE},
             std::pair{"mnuMinimizeFieldClick", PICTURE_FIELD_BACK}})
        commands_->action(QString::fromLatin1(name))->setIcon(pageIcon(picture, QSize(32, 32)));

    // The editor's tools act while their pictures are active, so that the keys belong to the fields
    // and lines otherwise.
    commands_->addStateRule([this, f, v] {
        // State rules run whenever the registry updates its states, for example before a key's
        // command is triggered.
        const bool on = f->freeformModeOn();
        commands_->setEnabled(QStringLiteral("mnuFreeformModeStartClick"), !on);
        commands_->setEnabled(QStringLiteral("xpbFreeformOkayClick"), on);
        commands_->setEnabled(QStringLiteral("xpbFreeformCancelClick"), on);
        // A tool is enabled only in freeform mode and while its button is not hidden, so a hidden
        // tool's key goes to the fields.
        commands_->setEnabled(QStringLiteral("imgFreeformInsertFieldClick"),
            on && !f->imgFreeformInsertField->isHidden());
        commands_->setEnabled(QStringLiteral("imgFreeformSplitFieldClick"),
            on && !f->imgFreeformSplitField->isHidden());
        commands_->setEnabled(QStringLiteral("imgFreeformDeleteFieldClick"),
            on && !f->imgFreeformDeleteField->isHidden());
        commands_->setEnabled(QStringLiteral("imgFreeformToggleDescriptionClick"),
            on && !f->imgFreeformToggleDescription->isHidden());
        // Exactly one of the two full-page commands is visible, depending on whether the view is
        // maximized.
        commands_->setVisible(QStringLiteral("tbnFeldVergroessernClick"), !v->maximizeModeOn());
        commands_->setVisible(QStringLiteral("mnuMinimizeFieldClick"), v->maximizeModeOn());
    });
}

void TForm1::leaveSpecialModes()
{
    // Delegates to the state object; its leavingEditingModes signal is connected in
    // wireEditingModes to end both modes.
    state_->leaveSpecialModes();
}

void TForm1::freezeFormSize()
{
    // A fixed size sets both minimum and maximum to the current size, so the window cannot be
    // resized while a mode changes the page.
    setFixedSize(size());
}

void TForm1::unfreezeFormSize()
{
    // Restores the window's usual limits: no smaller than 400 by 345, no upper bound.
    setMinimumSize(400, 345);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
