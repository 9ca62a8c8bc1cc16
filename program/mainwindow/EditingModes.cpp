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

void TForm1::createEditingModes()
{
    fullPageView = new TFullPageView(*pages, *state, centralWidget());
    freeformEditor = new TFreeformEditor(*pages, *store, *fullPageView, *state, *store, centralWidget());
}

void TForm1::wireEditingModes()
{
    connect(freeformEditor, &TFreeformEditor::modeChanged, state, &TMainWindowState::setFreeformModeOn);
    connect(fullPageView, &TFullPageView::modeChanged, state, &TMainWindowState::setMaximizeModeOn);
    // The window keeps its size while either mode changes the page, and may be sized again after it.
    const auto keepSize = [this](bool on) { on ? freezeFormSize() : unfreezeFormSize(); };
    connect(freeformEditor, &TFreeformEditor::modeChanged, this, keepSize);
    connect(fullPageView, &TFullPageView::modeChanged, this, keepSize);

    // Whoever asks the state object to leave the editing modes ends the full-page view, then freeform editing.
    connect(state, &TMainWindowState::leavingEditingModes, fullPageView, [this] { fullPageView->TurnMaximizeModeOff(); });
    connect(state, &TMainWindowState::leavingEditingModes, freeformEditor,
        [this] { freeformEditor->xpbFreeformCancelClick(); });

}

void TForm1::registerEditingModeCommands()
{
    TFreeformEditor* f = freeformEditor;
    TFullPageView* v = fullPageView;
    commands->add({
        {QStringLiteral("mnuFreeformModeStartClick"), QStringLiteral("Freeform Design"), QStringLiteral("F5"),
            QStringLiteral("Start the Freeform Mode [F5]")},
        {QStringLiteral("xpbFreeformOkayClick"), QStringLiteral("Ok")},
        {QStringLiteral("xpbFreeformCancelClick"), QStringLiteral("Cancel")},
        {QStringLiteral("imgFreeformInsertFieldClick"), QString(), QString(),
            f->imgFreeformInsertField->toolTip()},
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
    commands->attach(QStringLiteral("mnuMaximizeFieldClick"), v,
        [this, v] { v->TurnMaximizeModeOn(pages->elements().popupElement()); });
    commands->attach(QStringLiteral("mnuFreeformModeStartClick"), f, [f] { f->mnuFreeformModeStartClick(); });
    commands->attach(QStringLiteral("xpbFreeformOkayClick"), f, [f] { f->xpbFreeformOkayClick(); });
    commands->attach(QStringLiteral("xpbFreeformCancelClick"), f, [f] { f->xpbFreeformCancelClick(); });
    commands->attach(QStringLiteral("imgFreeformInsertFieldClick"), f, [f] { f->imgFreeformInsertFieldClick(); });
    commands->attach(QStringLiteral("imgFreeformSplitFieldClick"), f, [f] { f->imgFreeformSplitFieldClick(); });
    commands->attach(QStringLiteral("imgFreeformDeleteFieldClick"), f, [f] { f->imgFreeformDeleteFieldClick(); });
    commands->attach(QStringLiteral("imgFreeformToggleDescriptionClick"), f,
        [f] { f->imgFreeformToggleDescriptionClick(); });
    commands->attach(QStringLiteral("tbnFeldVergroessernClick"), v,
        [v] { v->tbnFeldVergroessernClick(QApplication::focusWidget()); });
    commands->attach(QStringLiteral("mnuMinimizeFieldClick"), v, [v] { v->TurnMaximizeModeOff(); });
    // Ctrl+Space and Alt+Space in an element: its field fills the page, or the page comes back.
    commands->attach(QStringLiteral("MaximizeFieldToFullScreen"), v, [v] {
        if (v->maximizeModeOn())
            v->TurnMaximizeModeOff();
        else
            v->TurnMaximizeModeOn(QApplication::focusWidget());
    });
    for (const auto& [name, picture] : {std::pair{"mnuFreeformModeStartClick", PICTURE_FREEFORM_START},
             std::pair{"tbnFeldVergroessernClick", PICTURE_FIELD_FULL_PAGE},
             std::pair{"mnuMinimizeFieldClick", PICTURE_FIELD_BACK}})
        commands->action(QString::fromLatin1(name))->setIcon(QIcon(pagePicture(picture, QSize(32, 32))));

    // The editor's tools act while their pictures are active, so that the keys belong to the fields
    // and lines otherwise.
    commands->addStateRule([this, f, v] {
        const bool on = f->freeformModeOn();
        commands->setEnabled(QStringLiteral("mnuFreeformModeStartClick"), !on);
        commands->setEnabled(QStringLiteral("xpbFreeformOkayClick"), on);
        commands->setEnabled(QStringLiteral("xpbFreeformCancelClick"), on);
        commands->setEnabled(QStringLiteral("imgFreeformInsertFieldClick"), on && !f->imgFreeformInsertField->isHidden());
        commands->setEnabled(QStringLiteral("imgFreeformSplitFieldClick"), on && !f->imgFreeformSplitField->isHidden());
        commands->setEnabled(QStringLiteral("imgFreeformDeleteFieldClick"), on && !f->imgFreeformDeleteField->isHidden());
        commands->setEnabled(QStringLiteral("imgFreeformToggleDescriptionClick"),
            on && !f->imgFreeformToggleDescription->isHidden());
        commands->setVisible(QStringLiteral("tbnFeldVergroessernClick"), !v->maximizeModeOn());
        commands->setVisible(QStringLiteral("mnuMinimizeFieldClick"), v->maximizeModeOn());
    });

    // The text fields' own key (the window's table lists the editor's keys).
    keys.add({
        {Qt::CTRL | Qt::Key_Space, QStringLiteral("MaximizeFieldToFullScreen"), TKeyGroup::NotStarting},
        {Qt::ALT | Qt::Key_Space, QStringLiteral("MaximizeFieldToFullScreen"), TKeyGroup::NotStarting},
    });
}

void TForm1::leaveSpecialModes()
{
    state->leaveSpecialModes();
}

void TForm1::freezeFormSize()
{
    setFixedSize(size());
}

void TForm1::unfreezeFormSize()
{
    setMinimumSize(400, 345);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
