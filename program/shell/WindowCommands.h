#pragma once
// The window's own general commands, which belong to no area of the notes: stay on top, showing and
// hiding the tool bars, opening the main menu from its tool button, the manual, minimizing and the two
// ways of leaving. Owns the stay-on-top marker on the frame.
#include <QObject>
#include <memory>

class TForm1;
class TCommandSurface;
class TClickImage;

class TWindowCommands : public QObject {
    Q_OBJECT
public:
    // Registers the commands, then builds the main menu and the tool bars from the registry.
    explicit TWindowCommands(TForm1& form);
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
    void showStayOnTop(bool on); // the topmost state and every marker
    void showToolBars(bool shown); // the bars, their switch pictures and the window's search box
    void relayoutAfterToolBars();

    TForm1& form_;
    std::unique_ptr<TCommandSurface> surface_;
    bool stayOnTopActive_ = false;
};
