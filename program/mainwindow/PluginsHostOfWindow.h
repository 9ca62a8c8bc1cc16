#pragma once
// What the plugins' symbol menu needs of the main window: the interface language and the category
// buttons' strip.
#include "shell/PluginsController.h"

#include <QObject>

class TForm1;

class TPluginsHostOfWindow : public QObject, public TPluginsHost {
    Q_OBJECT
public:
    explicit TPluginsHostOfWindow(TForm1& form);

    void ensureInternationalized() override;
    QRect categoryStripRect() const override;
    void makeAllCategoriesVisible() override;

private:
    TForm1& form_;
};
