#pragma once
// The state that many pieces of the main window read: the modes, the start-up flags, the search state,
// the one save-error flag and the emergency exit. Readers ask the getters; a flag that some piece must
// react to has a ...Changed signal, sent only on a real change.
#include "categories/SaveErrorFlag.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

// Search across the categories: idle, running (a search step is going on), or a hit is shown.
enum class TSearchState { Idle = 0, Running = 1, Found = 2 };

class TMainWindowState : public QObject, public TSaveErrorFlag {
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
    bool maximizeModeOn() const { return maximizeModeOn_; } // "maximize mode": a field's full-page view is on
    void setMaximizeModeOn(bool on);
    bool categoryMoveRunning() const { return categoryMoveRunning_; }
    void setCategoryMoveRunning(bool on);
    bool toolBarsVisible() const { return toolBarsVisible_; }
    void setToolBarsVisible(bool on);
    // The user drags the window's edge: the expensive layout steps wait until the movement ends.
    bool windowSizing() const { return windowSizing_; }
    void setWindowSizing(bool on)
    {
        if (on != windowSizing_) {
            windowSizing_ = on;
            emit windowSizingChanged(on);
        }
    }
    // Fonts are being applied to the elements: the changes that causes are no edits.
    bool applyingFonts() const { return applyingFonts_; }
    void setApplyingFonts(bool on) { applyingFonts_ = on; }
    // "Leave the special modes": asks the owners of the editing modes (freeform editing and a field's
    // full-page view) to end them.
    void leaveSpecialModes() { emit leavingEditingModes(); }

    TSearchState searchState() const { return searchState_; }
    void setSearchState(TSearchState state);
    bool searchRunning() const { return searchState_ == TSearchState::Running; }

    // The element that had the focus last: a text field or a title or description line, never both.
    // Tool-bar commands and the plain-text paste act on it; showing another page or category clears it.
    QWidget* activeTextField() const { return activeTextField_; }
    QWidget* activeEditLine() const { return activeEditLine_; }
    void setActiveTextField(QWidget* field);
    void setActiveEditLine(QWidget* line);
    void clearActiveElements();

    // One flag for every writer: a failed save has been reported and no save succeeded since.
    bool saveErrorReported() const override { return saveErrorReported_; }
    void setSaveErrorReported(bool on) override;
    // The program is ending without saving; nothing may be written any more.
    bool emergencyExit() const { return emergencyExit_; }
    void setEmergencyExit(bool on);
    // Settings files (by path) whose last save failed: while one is left, the user may leave without
    // saving, since leaving normally cannot write it either.
    bool settingsFileUnsaved() const { return !unsavedSettingsFiles_.isEmpty(); }
    void setSettingsFileSaved(const QString& path, bool saved);

signals:
    void freeformModeChanged(bool on);
    void maximizeModeChanged(bool on);
    void toolBarsVisibleChanged(bool on);
    void windowSizingChanged(bool on);
    void searchStateChanged(TSearchState state);
    void leavingEditingModes();
    void settingsFileUnsavedChanged(bool unsaved);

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
    bool windowSizing_ = false;
    TSearchState searchState_ = TSearchState::Idle;
    bool saveErrorReported_ = false;
    bool emergencyExit_ = false;
    QSet<QString> unsavedSettingsFiles_;
    QPointer<QWidget> activeTextField_;
    QPointer<QWidget> activeEditLine_;
};
