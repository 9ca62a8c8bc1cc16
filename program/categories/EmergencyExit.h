#pragma once
// The emergency exit: leaving at once, writing nothing, after a file failure that could lose data.
// Every reader and writer that can meet such a failure is given one; there is no way to build them
// without it.

class TEmergencyExit {
public:
    // "Notfall-Exit, nix speichern": emergency exit, save nothing. showMessage: tell the user why.
    virtual void NotfallExitNixSpeichern(bool showMessage) = 0;

protected:
    ~TEmergencyExit() = default;
};

// What the exit needs of the main window: forget every other unsaved change and end the program.
class TEmergencyExitWindow {
public:
    virtual void resetSearchState() = 0;
    virtual void leaveSpecialModes() = 0;      // the editing modes: freeform editing, a field's full-page view
    virtual void clearOtherChangedFlags() = 0; // user data, columns, plugins, calendar, appointments
    virtual void ExitNoSaveClick() = 0;        // leaves without writing anything

protected:
    ~TEmergencyExitWindow() = default;
};
