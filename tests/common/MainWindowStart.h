#pragma once
// Runs the main window's two timed start stages at once, as the timers would, so that a test
// has a started window without waiting.
class TForm1;

void runStartStages(TForm1& form);
