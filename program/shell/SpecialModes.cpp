// The two modes that change the shown page for a while, the freeform editor and the full-page view
// of a field: created and wired here, ended together before saves, switches and dialogs.
#include "CVMainSRC.h"

#include "categories/CategoryEmptiness.h"
#include "categories/CategoryStore.h"
#include "categories/TextFieldKeys.h"
#include "pages/ElementClearing.h"
#include "pages/FreeformEditor.h"
#include "pages/FullPageView.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "pages/FreeformPictures.h"
#include "shared/ZoomHelper.h"

#include <QAction>
#include <QApplication>

void TForm1::createSpecialModes()
{
    // Both modes work on the same pages and are children of the central widget; the commands come
    // after both exist, because their handlers and hooks use both objects.
    freeformEditor = new TFreeformEditor(*pages, centralWidget());
    fullPageView = new TFullPageView(*pages, centralWidget());
    createSpecialModeCommands();
}

// Links the two modes with the store, the pages, the category bar and the text-field keys through
// hook callbacks on this form. Each lambda reads the current state when it is called, so this must
// run after all six objects exist.
void TForm1::wireSpecialModes()
{
    TFreeformHooks& f = freeformEditor->hooks;
    f.lockActualCategory = [this] { return store->lockActualCategory(); };
    f.categoryChanged = [this] { return store->categoryChanged; };
    f.freezeFormSize = [this] { freezeFormSize(); };
    f.unfreezeFormSize = [this] { unfreezeFormSize(); };
    f.maximizeModeOn = [this] { return fullPageView->maximizeModeOn(); };
    f.TurnMaximizeModeOff = [this] { fullPageView->TurnMaximizeModeOff(); };
    f.resetSearchState = [this] { textFieldKeys->setSearchState(0); };
    f.emergencyExit = [this] { return emergencyExit(); };
    // The editor's emergency exit passes true, the store's show-message flag.
    f.NotfallExitNixSpeichern = [this] { store->NotfallExitNixSpeichern(true); };
    f.clearTextField = [this](TTextFieldControl* field) { clearTextField(field, pages->elements().settings); };
    f.fieldIsEmpty = [this](const TTextFieldControl* field) {
        return checkIfTextFieldAndDescriptionLineAreEmpty(pages->elements(), field);
    };

    TFullPageViewHooks& v = fullPageView->hooks;
    v.freeformModeOn = [this] { return freeformEditor->freeformModeOn(); };
    // The view shares the editor's callables, so both modes freeze and unfreeze the form the same
    // way.
    v.freezeFormSize = f.freezeFormSize;
    v.unfreezeFormSize = f.unfreezeFormSize;
    // This reads the global toolBarsVisible at call time and captures nothing.
    v.toolBarsVisible = [] { return toolBarsVisible; };

    auto freeformOn = [this] { return freeformEditor->freeformModeOn(); };
    auto maximizeOn = [this] { return fullPageView->maximizeModeOn(); };
    // The store, the pages and the category bar share this one path, so each of them ends both
    // modes together.
    auto leave = [this] { leaveSpecialModes(); };

    TCategoryStoreHooks& s = store->hooks;
    s.maximizeModeOn = maximizeOn;
    s.TurnMaximizeModeOff = [this] { fullPageView->TurnMaximizeModeOff(); };
    s.maximizedField = [this]() -> QWidget* { return fullPageView->maximizedField(); };
    s.MaximizeFieldToFullScreen = [this](QWidget* field) {
        // The store hands over a plain widget; qobject_cast gives null for anything that is not a
        // text field control.
        fullPageView->MaximizeFieldToFullScreen(qobject_cast<TTextFieldControl*>(field));
    };
    s.leaveSpecialModes = leave;

    TPagesHooks& p = pages->hooks;
    p.leaveSpecialModes = leave;
    p.freeformModeOn = freeformOn;
    p.maximizeModeOn = maximizeOn;
    p.freeformDesign = [this] { freeformEditor->mnuFreeformModeStartClick(); };

    TCategoryBarHooks& b = categoryBar->hooks;
    b.leaveSpecialModes = leave;
    b.freeformModeOn = freeformOn;
    b.maximizeModeOn = maximizeOn;

    TTextFieldKeyHooks& k = textFieldKeys->hooks;
    k.freeformModeOn = freeformOn;
    k.maximizeModeOn = maximizeOn;
    // The key hook of this name calls TurnMaximizeModeOn, while the store's hook of the same name
    // calls MaximizeFieldToFullScreen.
    k.MaximizeFieldToFullScreen = [this](QWidget* element) { fullPageView->TurnMaximizeModeOn(element); };
    k.TurnMaximizeModeOff = [this] { fullPageView->TurnMaximizeModeOff(); };
}

namespace {
QAction* command(QWidget* window, const char* name, const QString& text, QList<QKeySequence> keys,
    std::function<void()> run)
{
    // Each action is owned by the window and added to it, so its shortcut fires while focus is
    // anywhere in this window.
    auto* action = new QAction(text, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, std::move(run));
    window->addAction(action);
    return action;
}
} // namespace

void TForm1::createSpecialModeCommands()
{
    TFreeformEditor* f = freeformEditor;
    tbnFreeformModeStart = command(this, "tbnFreeformModeStart", QStringLiteral("Start the Freeform Mode [F5]"),
        {QKeySequence(Qt::Key_F5)}, [this] {
            // F5 does nothing while startingUp is set.
            if (!startingUp)
                freeformEditor->mnuFreeformModeStartClick();
        });
    tbnFreeformModeStart->setIcon(QIcon(pagePicture(PICTURE_FREEFORM_START, QSize(32, 32))));
    // The editor's keys act only while it runs, so that fields and lines keep them otherwise.
    const QList<QAction*> editorKeys{
        command(this, "keyFreeformOkay", QStringLiteral("Ok"), {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
            [f] { f->xpbFreeformOkayClick(); }),
        command(this, "keyFreeformCancel", QStringLiteral("Cancel"), {QKeySequence(Qt::Key_Escape)},
            [f] { f->xpbFreeformCancelClick(); }),
        command(this, "keyFreeformInsertField", QStringLiteral("Insert"), {QKeySequence(Qt::Key_Insert)},
            [f] { f->imgFreeformInsertFieldClick(); }),
        command(this, "keyFreeformDeleteField", QStringLiteral("Delete"),
            {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}, [f] { f->imgFreeformDeleteFieldClick(); }),
        command(this, "keyFreeformToggleDescription", QStringLiteral("Toggle description"), {QKeySequence(Qt::Key_Home)},
            [f] { f->imgFreeformToggleDescriptionClick(); }),
        command(this, "keyFreeformSplitField", QStringLiteral("Split"), {QKeySequence(Qt::Key_End)},
            [f] { f->imgFreeformSplitFieldClick(); }),
    };
    // These actions start disabled so that Return, Escape, Delete, Home and End reach the fields
    // while the editor is off.
    for (QAction* key : editorKeys)
        key->setEnabled(false);
    // While the editor runs, its keys are enabled and its start button is disabled; the editor
    // reports each change through this hook.
    f->hooks.modeChanged = [this, editorKeys](bool on) {
        for (QAction* key : editorKeys)
            key->setEnabled(on);
        tbnFreeformModeStart->setEnabled(!on);
    };

    tbnFeldVergroessern = command(this, "tbnFeldVergroessern",
        QStringLiteral("View active field in full Page view [CTRL + Space]"), {}, [this] {
            // The widget that has focus at the moment of the click is the one offered for the
            // full-page view.
            fullPageView->tbnFeldVergroessernClick(QApplication::focusWidget());
        });
    tbnFeldVergroessern->setIcon(QIcon(pagePicture(PICTURE_FIELD_FULL_PAGE, QSize(32, 32))));
    tbnFeldVerkleinern = command(this, "tbnFeldVerkleinern",
        QStringLiteral("Minimize back from full Page view  [CTRL + Space]"), {},
        [this] { fullPageView->TurnMaximizeModeOff(); });
    tbnFeldVerkleinern->setIcon(QIcon(pagePicture(PICTURE_FIELD_BACK, QSize(32, 32))));
    // Only one of the two buttons is visible at a time; the view's modeChanged hook swaps them.
    tbnFeldVerkleinern->setVisible(false);
    fullPageView->hooks.modeChanged = [this](bool on) {
        tbnFeldVergroessern->setVisible(!on);
        tbnFeldVerkleinern->setVisible(on);
    };
}

void TForm1::leaveSpecialModes()
{
    // This ends the full-page view first, then the freeform editor through the handler that its
    // Escape key also runs.
    fullPageView->TurnMaximizeModeOff();
    freeformEditor->xpbFreeformCancelClick();
}

void TForm1::freezeFormSize()
{
    // While frozen, the minimum and maximum sizes both equal the current size, so the window
    // cannot be resized.
    setFixedSize(size());
}

void TForm1::unfreezeFormSize()
{
    // The limits are set to fixed values, a minimum of 400 by 345 and no maximum, rather than to
    // whatever they were before the freeze.
    setMinimumSize(400, 345);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
