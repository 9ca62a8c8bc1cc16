#pragma once
// The program body: hand over to a running copy, or set up the application and run it.
// Returns the process's exit code.
int runCorvellum(int argc, char** argv);
