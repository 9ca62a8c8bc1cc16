#pragma once
// The state that many pieces of the main window read: the modes, the start-up flags, the search state,
// the one save-error flag and the emergency exit. Readers ask the getters; whoever must react to a change
// connects to its signal. A setter only signals a real change.
#include <QObject>

// Search across the categories: idle, running (a search step is going on), or a hit is shown.
enum class TSearchState { Idle = 0, Running = 1, Found = 2 };

class TMainWindowState : public QObject {
    Q_OBJECT
public:
    explicit TMainWindowState(QObject* parent = nullptr);

    // Until the one-second start stage: element changes are no edits meanwhile, most keys do nothing.
    bool startingUp() const { return startingUp_; }
    void setStartingUp(bool on);
    bool firstStart() const { return firstStart_; } // User.xml was missing at this start
    void setFirstStart(bool on);
    bool minimizeParameter() const { return minimizeParameter_; } // the first parameter was "-m"
    void setMinimizeParameter(bool on);
    bool startedMinimized() const { return startedMinimized_; } // started with "-m" and not shown yet
    void setStartedMinimized(bool on);

    // Modes of the shown page.
    bool freeformModeOn() const { return freeformModeOn_; } // the page's layout is being edited
    void setFreeformModeOn(bool on);
    bool maximizeModeOn() const { return maximizeModeOn_; } // one field fills the page
    void setMaximizeModeOn(bool on);
    bool categoryMoveRunning() const { return categoryMoveRunning_; }
    void setCategoryMoveRunning(bool on);
    bool toolBarsVisible() const { return toolBarsVisible_; }
    void setToolBarsVisible(bool on);
    // Fonts are being applied to the elements: the changes that causes are no edits.
    bool applyingFonts() const { return applyingFonts_; }
    void setApplyingFonts(bool on) { applyingFonts_ = on; }
    // Asks the owners of freeform editing and of a field's full-page view to end them.
    void leaveSpecialModes() { emit leavingSpecialModes(); }

    TSearchState searchState() const { return searchState_; }
    void setSearchState(TSearchState state);
    bool searchRunning() const { return searchState_ == TSearchState::Running; }

    // One flag for every writer: a failed save has been reported and no save succeeded since.
    bool saveErrorReported() const { return saveErrorReported_; }
    void setSaveErrorReported(bool on);
    // The program is ending without saving; nothing may be written any more.
    bool emergencyExit() const { return emergencyExit_; }
    void setEmergencyExit(bool on);

signals:
    void startingUpChanged(bool on);
    void firstStartChanged(bool on);
    void minimizeParameterChanged(bool on);
    void startedMinimizedChanged(bool on);
    void freeformModeChanged(bool on);
    void maximizeModeChanged(bool on);
    void categoryMoveRunningChanged(bool on);
    void toolBarsVisibleChanged(bool on);
    void searchStateChanged(TSearchState state);
    void saveErrorReportedChanged(bool on);
    void emergencyExitChanged(bool on);
    void leavingSpecialModes();

private:
    bool startingUp_ = true;
    bool firstStart_ = false;
    bool minimizeParameter_ = false;
    bool startedMinimized_ = false;
    bool freeformModeOn_ = false;
    bool maximizeModeOn_ = false;
    bool categoryMoveRunning_ = false;
    bool toolBarsVisible_ = false;
    bool applyingFonts_ = false;
    TSearchState searchState_ = TSearchState::Idle;
    bool saveErrorReported_ = false;
    bool emergencyExit_ = false;
};
