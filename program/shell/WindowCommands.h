#pragma once
// The window's own general commands, which belong to no area of the notes: stay on top, showing and
// hiding the tool bars, opening the main menu from its tool button, the manual, minimizing and the two
// ways of leaving. Owns the stay-on-top marker on the frame.
#include <QObject>
#include <QString>
#include <memory>

class QMainWindow;
class TCommandRegistry;
class TCommandSurface;
class TClickImage;
class TFullPageView;
class TMainWindowState;
class TPagesAndTabs;
struct TWindowLayout;

// What the window commands ask of the main window.
class TWindowCommandsHost {
public:
    virtual ~TWindowCommandsHost() = default;
    virtual void Internationalization() = 0; // the texts of the chosen language, before the main menu opens
    virtual void computeZoom() = 0;          // the layout metrics of the window's size
    virtual void relayout() = 0;
    virtual bool applyingLayoutAtStart() const = 0; // the start lays out the pages itself
    virtual void userDataChanged() = 0;             // the user settings need saving
    // Minimizing and the two ways of leaving, once no save asks and no dialog is open.
    virtual void minimizeWhenIdle() = 0;
    virtual void exitNoSaveWhenIdle() = 0;
    virtual void exitWhenIdle() = 0;
};

class TWindowCommands : public QObject {
    Q_OBJECT
public:
    // Registers the commands, then builds the main menu and the tool bars from the registry.
    // layout is the window's layout, which places the tool bars; stayOnTop is the user's setting, which
    // the command toggles; dataPath the program's folder.
    TWindowCommands(QMainWindow& window, TWindowCommandsHost& host, TCommandRegistry& commands, TMainWindowState& state,
        TPagesAndTabs& pages, TFullPageView& fullPageView, const TWindowLayout& layout, bool& stayOnTop,
        const QString& dataPath);
    ~TWindowCommands() override;
    TCommandSurface& surface() { return *surface_; }

    // Stay on top: the window topmost and every marker on (the frame's picture, the menu check, the tool
    // button's picture), or all off.
    void stayOnTopOn();
    void stayOnTopOff();
    void mnuStayOnTopClick(); // toggles the user's setting
    bool stayOnTopActive() const { return stayOnTopActive_; }
    TClickImage* const imgMenuStayOnTop; // red marker over the frame's menu picture

    // The tool bars (imgMenuZuClick also ends a field's full-page view first).
    void imgMenuZuClick();
    void imgMenuAufClick();
    void toggleToolBars();
    void tbnOpenMainMenuMouseDown();
    void mnuOnlineHelpClick();

private:
    void registerCommands();
    void hideButtonsForNarrowBar();
    void showStayOnTop(bool on);   // the topmost state and every marker
    void showToolBars(bool shown); // the bars, their switch pictures and the window's search box
    void relayoutAfterToolBars();

    QMainWindow& window_;
    TWindowCommandsHost& host_;
    TCommandRegistry& commands_;
    TMainWindowState& state_;
    TPagesAndTabs& pages_;
    TFullPageView& fullPageView_;
    const TWindowLayout& layout_;
    bool& stayOnTop_;
    const QString& dataPath_;
    std::unique_ptr<TCommandSurface> surface_;
    bool stayOnTopActive_ = false;
};
