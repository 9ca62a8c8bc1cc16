/*
 * Runs the start timer's handler, then the one-second stage only when its timer is running.
 */
#include "MainWindowStart.h"

#include "CVMainSRC.h"

#include <QTimer>

void runStartStages(TForm1& form)
{
    if (!form.tmrAnwendungsStart->isActive())
        return;
    form.tmrAnwendungsStartOnTimer();
    if (form.tmrAnwendungStartOneSecond->isActive())
        form.tmrAnwendungStartOneSecondTimer();
}
