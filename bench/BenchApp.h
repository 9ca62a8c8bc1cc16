#pragma once
// The one application object of the benchmark program, on the offscreen platform unless told otherwise.
#include <QApplication>

QApplication& benchApp();

#include <functional>

// Work to do before the program ends, while the application object is still fully alive.
void atBenchEnd(std::function<void()> routine);
void runBenchEndRoutines();
