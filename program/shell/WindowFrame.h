#pragma once
// The borderless main window's frame: the frame pictures along its edges, sizing at the edges and
// moving by the frame with the window's own mouse loop (so a drag has an exact start and end), the
// minimize, maximize, exit and menu pictures, the tray icon, and the window commands they run.
//
// A sizing drag sets the state object's windowSizing from press to release; the window's own relayout
// stays the window's and follows that state.
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <map>

class QMenu;
class QMouseEvent;
class TAppointments;
class TCategoryBar;
class TCommandRegistry;
class TMainWindowState;
class TPagesAndTabs;
struct TWindowLayout;
struct TUser;

namespace platform {
class TrayIcon;
}

// One picture of the frame, drawn stretched over its rectangle.
class TFramePicture : public QWidget {
    Q_OBJECT
public:
    TFramePicture(const QString& name, QWidget* parent);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// A stand-in picture for a frame element, drawn at run time, for when the skin has none.
QPixmap frameFallbackPicture(const QString& name, QSize size);
// Where that stand-in for the top-right corner writes the program's name, within a corner of that size.
QRect frameFallbackTitleRect(QSize corner);

class TWindowFrame : public QObject {
    Q_OBJECT
public:
    // Creates the pictures on client (the window's whole inside) and registers the window commands.
    // busy: a category is being saved or loaded, or a box or dialog of the program is open; the tray and
    // its menu must not minimize or leave then (a second save would meet the first one). pages: its
    // rename is finished before a drag and its first field takes the focus after a minimized start;
    // appointments: the date texts follow today after a restore; categoryBar: a press on the right edge
    // shows all its buttons; mainMenu: opened from the menu picture; layout: places the icons.
    TWindowFrame(std::function<bool()> busy, TPagesAndTabs& pages, TAppointments& appointments,
        TCategoryBar& categoryBar, QMenu& mainMenu, const TWindowLayout& layout, QWidget* window, QWidget* client,
        TCommandRegistry& commands, TMainWindowState& state, TUser& userData, bool& userDataChanged);
    ~TWindowFrame() override;

    // Frame pictures by name (imgTop, imgDown, imgLeft, imgRight, imgTopLeft, imgTopRight,
    // imgDownLeft, imgDownRight, imgMinimizeIcon, imgMaximizeIcon, imgExitIcon, imgMenu); nullptr
    // for another name.
    TFramePicture* picture(const QString& name) const;
    // Places the pictures for the window's size; the pictures lie under every other control.
    void layoutPictures();

    // The tray icon's menu (pmnSymbolMenu): the window commands; the plugin items join it later.
    QMenu* pmnSymbolMenu = nullptr;
    // The symbol menu with the plugin items takes the place of the frame's own menu (tray and right press).
    void useSymbolMenu(QMenu* menu);
    platform::TrayIcon* CVTrayIcon = nullptr;

    // The tray icon is shown exactly in tray mode, and only where a tray exists; the window has a
    // task-bar button exactly when it has no tray icon.
    void ShowInTrayOrBar();
    // Tray mode that can work now: the setting, and a tray to come back from.
    bool trayModeActive() const;
    // A click on the tray icon and the tray menu's restore item: the window comes back at its saved
    // place (only raised while the program is busy).
    void CVTrayIconClick();
    void mnuRestoreClick();
    // Maximizes a normal window; brings a maximized or minimized one back to normal.
    void MaximizeMinimizeWindow();
    // A press on the menu picture: the main menu, or for the left button what userClickedOnSymbol says.
    void imgMenuMouseDown(Qt::MouseButton button, QPoint globalPos, QWidget* picture);

    // Runs work unless the program is busy (a save or load, an open box or dialog); then the window
    // only comes forward. The tray, its menu and the frame's exit and minimize go through here.
    void whenIdle(const std::function<void()>& work);
    // The stay-on-top marker that lies over the menu picture answers presses as the menu picture does.
    void addMenuMarker(QWidget* marker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPictures(QWidget* client);
    void registerCommands();
    void restoreFromTray(bool raiseOnly);
    bool frameMouseEvent(QWidget* widget, QMouseEvent* event);
    // The window's bare inside or a frame picture lies at this point of the client, no other control.
    bool isFrameAt(QPoint clientPos) const;
    void WMEnterSizeMove(); // a sizing drag begins: an open rename is finished first
    void WMExitSizeMove();  // it ended: the window is laid out again
    int zoneAt(QWidget* widget, QPoint localPos) const;

    void RenameFinishedIfOpen();
    void focusFirstTextField();

    std::function<bool()> busy_;
    TPagesAndTabs& pages_;
    TAppointments& appointments_;
    TCategoryBar& categoryBar_;
    QMenu& mainMenu_;
    const TWindowLayout& layout_;
    QWidget* window_;
    QWidget* client_;
    TCommandRegistry& commands_;
    TMainWindowState& state_;
    TUser& userData_;
    bool& userDataChanged_;
    std::map<QString, TFramePicture*> pictures_;
    QWidget* menuMarker_ = nullptr;

    // The drag in progress: sizing from a zone, or moving once the pointer left the drag distance.
    enum class Drag { NONE, PENDING_MOVE, MOVE, SIZE };
    Drag drag_ = Drag::NONE;
    int dragZone_ = 0;
    QPoint dragStartGlobal_;
    QRect dragStartGeometry_;
};
