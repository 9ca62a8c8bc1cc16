#pragma once
// What the window commands ask of the main window: its texts, its layout, its changed settings, and
// minimizing and leaving once it is idle.
#include "shell/WindowCommands.h"

#include <QObject>

class TForm1;

class TWindowCommandsHostOfWindow : public QObject, public TWindowCommandsHost {
    Q_OBJECT
public:
    explicit TWindowCommandsHostOfWindow(TForm1& form);

    void Internationalization() override;
    void computeZoom() override;
    void relayout() override;
    bool applyingLayoutAtStart() const override;
    void userDataChanged() override;
    void minimizeWhenIdle() override;
    void exitNoSaveWhenIdle() override;
    void exitWhenIdle() override;

private:
    TForm1& form_;
};
