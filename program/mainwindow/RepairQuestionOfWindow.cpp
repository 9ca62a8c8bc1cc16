#include "mainwindow/RepairQuestionOfWindow.h"

#include "categories/CategoryStore.h"
#include "mainwindow/CVMainSRC.h"

bool TRepairQuestionOfWindow::repairSettingsFile(const QString& path, const QString& name, const QString& kind,
    TInternalLoadSaveState state, const QString& description)
{
    // The store is created after this question, so it is looked up when a file is damaged.
    return ::repairSettingsFile(path, name, kind, state, description, *form_.store());
}
