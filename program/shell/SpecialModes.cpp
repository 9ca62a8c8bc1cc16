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
#include "shared/ZoomHelper.h"

void TForm1::createSpecialModes()
{
    freeformEditor = new TFreeformEditor(*pages, centralWidget());
    fullPageView = new TFullPageView(*pages, centralWidget());
}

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
    f.NotfallExitNixSpeichern = [this] { store->NotfallExitNixSpeichern(true); };
    f.clearTextField = [this](TTextFieldControl* field) { clearTextField(field, pages->elements().settings); };
    f.fieldIsEmpty = [this](const TTextFieldControl* field) {
        return checkIfTextFieldAndDescriptionLineAreEmpty(pages->elements(), field);
    };

    TFullPageViewHooks& v = fullPageView->hooks;
    v.freeformModeOn = [this] { return freeformEditor->freeformModeOn(); };
    v.freezeFormSize = f.freezeFormSize;
    v.unfreezeFormSize = f.unfreezeFormSize;
    v.toolBarsVisible = [] { return toolBarsVisible; };

    auto freeformOn = [this] { return freeformEditor->freeformModeOn(); };
    auto maximizeOn = [this] { return fullPageView->maximizeModeOn(); };
    auto leave = [this] { leaveSpecialModes(); };

    TCategoryStoreHooks& s = store->hooks;
    s.maximizeModeOn = maximizeOn;
    s.TurnMaximizeModeOff = [this] { fullPageView->TurnMaximizeModeOff(); };
    s.maximizedField = [this]() -> QWidget* { return fullPageView->maximizedField(); };
    s.MaximizeFieldToFullScreen = [this](QWidget* field) {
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
    k.MaximizeFieldToFullScreen = [this](QWidget* element) { fullPageView->TurnMaximizeModeOn(element); };
    k.TurnMaximizeModeOff = [this] { fullPageView->TurnMaximizeModeOff(); };
}

void TForm1::leaveSpecialModes()
{
    fullPageView->TurnMaximizeModeOff();
    freeformEditor->xpbFreeformCancelClick();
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
