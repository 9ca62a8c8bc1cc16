#pragma once
// What the plugins' symbol menu needs of the main window: the interface language.
#include "shell/PluginsController.h"

#include <QObject>

class TForm1;

class TPluginsHostOfWindow : public QObject, public TPluginsHost {
    Q_OBJECT
public:
    explicit TPluginsHostOfWindow(TForm1& form);

    void ensureInternationalized() override;

private:
    TForm1& form_;
};
