#pragma once
// The freeform editor's and the full-page view's host in the running program: the window's size, the
// store's lock and changed state, and the other mode.
#include "pages/FreeformEditor.h"
#include "pages/FullPageView.h"

class TForm1;

class TEditingModesHostOfWindow final : public TFreeformHost, public TFullPageViewHost {
public:
    explicit TEditingModesHostOfWindow(TForm1& form)
        : form_(form)
    {
    }

    bool lockActualCategory() override;
    bool categoryChanged() override;
    void freezeFormSize() override;
    void unfreezeFormSize() override;
    void TurnMaximizeModeOff() override;

private:
    TForm1& form_;
};
