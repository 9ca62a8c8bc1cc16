/*
 * Builds and drives the borderless main window's frame: TFramePicture widgets lie on the client
 * along its edges and corners and paint their set pixmap, or a drawn one when none is set.
 * TWindowFrame watches the client, every picture and the menu marker through one event filter, so
 * all frame mouse input goes through frameMouseEvent. Presses on icons trigger commands, a left
 * press in an edge zone starts sizing, and a left press elsewhere on the frame starts a pending
 * move. Later moves and the release read the shared drag_ fields, and the window rules compute the
 * geometry. The tray icon and the symbol menu bring the window back through restoreFromTray, which
 * only raises it while busy_ returns true.
 */
#include "shell/WindowFrame.h"

#include "appointments/Appointments.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/FrameZones.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"
#include "shell/Trace.h"
#include "shell/WindowFrameRules.h"
#include "shared/LoadSaveUser.h"
#include "shared/ZoomHelper.h"
#include "platform/MenuPopup.h"
#include "platform/TaskbarEntry.h"
#include "platform/TrayIcon.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

namespace {

// The four icon pictures; createPictures, layoutPictures and isIcon all walk this list.
const char* const kIcons[] = {"imgMinimizeIcon", "imgMaximizeIcon", "imgExitIcon", "imgMenu"};

bool isIcon(const QString& name)
{
    for (const char* icon : kIcons)
        if (name == QLatin1String(icon))
            return true;
    // A widget named imgMenuStayOnTop also counts as an icon, so frameMouseEvent sends its presses
    // the way it sends the menu picture's.
    return name == u"imgMenuStayOnTop";
}

} // namespace

TFramePicture::TFramePicture(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    // Not opaque, because the drawn icons leave transparent corners outside their rounded
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Tracking lets the frame filter see moves with no button held; those moves set the sizing
    // cursor over the edges.
    setMouseTracking(true);
}

void TFramePicture::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void TFramePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With no pixmap set, one is drawn on every paint for the current name and size, so it always
    // fits after a resize.
    if (picture_.isNull())
        painter.drawPixmap(rect(), frameFallbackPicture(objectName(), size()));
    else
        painter.drawPixmap(rect(), picture_);
}

namespace {

const QString FALLBACK_TITLE = QStringLiteral("Corvellum");

// One font serves both drawing and measuring, so frameFallbackTitleRect matches the text that
// frameFallbackPicture writes.
QFont fallbackTitleFont()
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(16);
    return font;
}

} // namespace

QRect frameFallbackTitleRect(QSize corner)
{
    // Right-aligned, clear of the window buttons at the right.
    const QFontMetrics metrics(fallbackTitleFont());
    const int width = metrics.horizontalAdvance(FALLBACK_TITLE);
    // Example: corner width 250 and text width 80 give x = 250 - 70 - 80 = 100, at y = 4.
    return QRect(corner.width() - 70 - width, 4, width, metrics.height());
}

QPixmap frameFallbackPicture(const QString& name, QSize size)
{
    // Growing to at least 1 x 1 keeps the pixmap non-null for a widget that has not been laid out
    // yet, so QPainter has a device to draw on.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(pixmap.size()));
    const QColor frame(0x3A, 0x55, 0x7A);
    const QColor light(0x6F, 0x8F, 0xB8);
    // Names ending in "Icon" or starting with "imgMenu", including imgMenuStayOnTop, become
    // rounded buttons; every other name becomes a shaded strip.
    if (name.endsWith(u"Icon") || name.startsWith(u"imgMenu")) {
        const bool exit = name == u"imgExitIcon";
        const bool stayOnTop = name == u"imgMenuStayOnTop";
        p.setBrush(exit ? QColor(0xC0, 0x39, 0x2B) : stayOnTop ? QColor(0xD0, 0x20, 0x20) : light);
        p.setPen(QPen(Qt::white, 1));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(QPen(Qt::white, 2));
        // The mark's area lies a quarter of the size in from each side: a 20 x 20 icon gets a 10 x
        // 10 area at (5, 5).
        const QRectF in = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
        if (exit) {
            p.drawLine(in.topLeft(), in.bottomRight());
            p.drawLine(in.topRight(), in.bottomLeft());
        } else if (name == u"imgMaximizeIcon") {
            p.setBrush(Qt::NoBrush);
            p.drawRect(in);
        } else if (name == u"imgMinimizeIcon") {
            p.drawLine(QPointF(in.left(), in.bottom()), in.bottomRight());
        } else {
            p.setPen(QPen(Qt::white, 1));
            for (int k = 0; k < 3; ++k) {
                // With k = 0, 1 and 2 the lines fall at the top, the middle and the bottom of the
                // inner area.
                const double y = in.top() + k * in.height() / 2;
                p.drawLine(QPointF(in.left(), y), QPointF(in.right(), y));
            }
        }
        return pixmap;
    }
    // The side strips shade from left to right; the top, the bottom and the corners shade from top
    // to bottom.
    QLinearGradient shade(r.topLeft(), name == u"imgLeft" || name == u"imgRight" ? r.topRight() : r.bottomLeft());
    shade.setColorAt(0, light);
    shade.setColorAt(1, frame);
    p.fillRect(r, shade);
    if (name == u"imgTopRight") {
        p.setPen(Qt::white);
        p.setFont(fallbackTitleFont());
        p.drawText(frameFallbackTitleRect(pixmap.size()), Qt::AlignRight | Qt::AlignTop, FALLBACK_TITLE);
    }
    return pixmap;
}

TWindowFrame::TWindowFrame(std::function<bool()> busy, TPagesAndTabs& pages, TAppointments& appointments,
    TCategoryBar& categoryBar, QMenu& mainMenu, const TWindowLayout& layout, QWidget* window, QWidget* client,
    TCommandRegistry& commands, TMainWindowState& state, TUser& userData, bool& userDataChanged)
    : QObject(window)
    , busy_(std::move(busy))
    , pages_(pages)
    , appointments_(appointments)
    , categoryBar_(categoryBar)
    , mainMenu_(mainMenu)
    , layout_(layout)
    , window_(window)
    , client_(client)
    , commands_(commands)
    , state_(state)
    , userData_(userData)
    , userDataChanged_(userDataChanged)
{
    // The filter on the client catches presses on the window's bare inside; isFrameAt then treats
    // them as frame presses.
    createPictures(client);
    client->setMouseTracking(true);
    client->installEventFilter(this);

    // The menu must exist before the tray icon takes it as its context menu and before
    // registerCommands fills it.
    pmnSymbolMenu = new QMenu(window);
    pmnSymbolMenu->setObjectName(QStringLiteral("pmnSymbolMenu"));
    CVTrayIcon = new platform::TrayIcon(this);
    CVTrayIcon->setObjectName(QStringLiteral("CVTrayIcon"));
    CVTrayIcon->setIcon(QIcon(frameFallbackPicture(QStringLiteral("imgMenu"), QSize(32, 32))));
    CVTrayIcon->setToolTip(QStringLiteral("Corvellum"));
    CVTrayIcon->setContextMenu(pmnSymbolMenu);
    connect(CVTrayIcon, &platform::TrayIcon::clicked, this, &TWindowFrame::CVTrayIconClick);
    // This comes last because it fills pmnSymbolMenu and refers to commands_ and window_, all of
    // which are set by now.
    registerCommands();
}

TWindowFrame::~TWindowFrame() = default;

void TWindowFrame::createPictures(QWidget* client)
{
    const char* const strips[]
        = {"imgTop", "imgDown", "imgLeft", "imgRight", "imgTopLeft", "imgTopRight", "imgDownLeft", "imgDownRight"};
    for (const char* name : strips) {
        auto* picture = new TFramePicture(QLatin1String(name), client);
        picture->installEventFilter(this);
        // The map is keyed by object name; picture(), layoutPictures and isFrameAt look the
        // pictures up here.
        pictures_[picture->objectName()] = picture;
    }
    for (const char* name : kIcons) {
        auto* picture = new TFramePicture(QLatin1String(name), client);
        // frameMouseEvent returns before its cursor code for icons, so an icon keeps this arrow
        // cursor.
        picture->setCursor(Qt::ArrowCursor);
        picture->installEventFilter(this);
        pictures_[picture->objectName()] = picture;
    }
    pictures_.at(QStringLiteral("imgMinimizeIcon"))->setToolTip(QStringLiteral("Minimize"));
    pictures_.at(QStringLiteral("imgMaximizeIcon"))->setToolTip(QStringLiteral("Maximize"));
    pictures_.at(QStringLiteral("imgExitIcon"))->setToolTip(QStringLiteral("Exit"));
    pictures_.at(QStringLiteral("imgMenu"))->setToolTip(QStringLiteral("Menu"));
}

// find rather than at, so an unknown name gives nullptr instead of throwing.
TFramePicture* TWindowFrame::picture(const QString& name) const
{
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

void TWindowFrame::layoutPictures()
{
    const int w = client_->width();
    const int h = client_->height();
    const int strip = 30;
    // at() throws for an unknown name, so every name placed here must have been created in
    // createPictures.
    auto place = [this](const char* name, const QRect& r) { pictures_.at(QLatin1String(name))->setGeometry(r); };
    // Top and bottom span the width; left and right fill the height between them.
    place("imgTop", QRect(0, 0, w, strip));
    place("imgDown", QRect(0, h - strip, w, strip));
    place("imgLeft", QRect(0, strip, strip, h - 2 * strip));
    // Example for an 800 x 600 client: imgTop (0, 0, 800, 30), imgDown (0, 570, 800, 30), imgLeft
    // (0, 30, 30, 540), imgRight (620, 30, 180, 540).
    place("imgRight", QRect(w - 180, strip, 180, h - 2 * strip));
    place("imgTopLeft", QRect(0, 0, 100, 100));
    place("imgTopRight", QRect(w - 250, 0, 250, 100));
    place("imgDownLeft", QRect(0, h - 100, 100, 100));
    place("imgDownRight", QRect(w - 250, h - 100, 250, 100));
    // Strips first, corners over them, all under the window's controls.
    for (const char* name :
        {"imgDownRight", "imgDownLeft", "imgTopRight", "imgTopLeft", "imgRight", "imgLeft", "imgDown", "imgTop"})
        pictures_.at(QLatin1String(name))->lower();
    // The icons take their rectangles from the layout metrics; the menu picture uses the
    // pnlImageMainMenu element's rectangle.
    place("imgExitIcon", elementRect(layout_.metrics, u"imgExitIcon"));
    place("imgMaximizeIcon", elementRect(layout_.metrics, u"imgMaximizeIcon"));
    place("imgMinimizeIcon", elementRect(layout_.metrics, u"imgMinimizeIcon"));
    place("imgMenu", elementRect(layout_.metrics, u"pnlImageMainMenu"));
    // Each lower() sends a picture to the bottom, so imgTop ends up lowest and imgDownRight
    // highest of the eight. The icons are raised afterwards to stay above the corners they
    // overlap.
    for (const char* name : kIcons)
        pictures_.at(QLatin1String(name))->raise();
    // The marker is raised last so it stays on top of the menu picture.
    if (menuMarker_)
        menuMarker_->raise();
}

void TWindowFrame::registerCommands()
{
    commands_.add({
        {QStringLiteral("imgMaximizeIconClick"), QStringLiteral("Ma&ximize"), {}, QStringLiteral("Maximize")},
        {QStringLiteral("mnuRestoreClick"), QStringLiteral("&Restore")},
    });
    commands_.attach(QStringLiteral("imgMaximizeIconClick"), this, [this] { MaximizeMinimizeWindow(); });
    commands_.attach(QStringLiteral("mnuRestoreClick"), this, [this] { mnuRestoreClick(); });
    // The restore item shows only while the window is minimized or hidden; updateStates is
    // connected to the menu's aboutToShow below.
    commands_.addStateRule([this] {
        const bool minimized = window_->isMinimized() || window_->isHidden();
        commands_.setVisible(QStringLiteral("mnuRestoreClick"), minimized);
    });
    commands_.fillMenu(pmnSymbolMenu,
        {QStringLiteral("mnuStayOnTopClick"), QStringLiteral("-"), QStringLiteral("mnuRestoreClick"),
            QStringLiteral("imgMinimizeIconClick"), QStringLiteral("-"), QStringLiteral("imgExitIconClick")});
    connect(pmnSymbolMenu, &QMenu::aboutToShow, &commands_, &TCommandRegistry::updateStates);
}

void TWindowFrame::useSymbolMenu(QMenu* menu)
{
    // A null menu or the current menu is ignored. Otherwise deleteLater removes the old menu only
    // once control is back in the event loop.
    if (!menu || menu == pmnSymbolMenu)
        return;
    pmnSymbolMenu->deleteLater();
    pmnSymbolMenu = menu;
    CVTrayIcon->setContextMenu(menu);
    // The new menu needs the same update on showing that the old menu had.
    connect(menu, &QMenu::aboutToShow, &commands_, &TCommandRegistry::updateStates);
}

void TWindowFrame::whenIdle(const std::function<void()>& work)
{
    // While busy, the work is dropped, not queued; the window only comes forward.
    if (busy_())
        restoreFromTray(true);
    else
        work();
}

void TWindowFrame::addMenuMarker(QWidget* marker)
{
    menuMarker_ = marker;
    // The filter sends presses on the marker to frameMouseEvent, and isFrameAt counts the marker
    // as frame.
    marker->installEventFilter(this);
}

bool TWindowFrame::trayModeActive() const
{
    // The tray setting is ignored where no tray exists, so the window keeps a way back.
    return userData_.userShowInstance == TRAYSYMBOL && platform::TrayIcon::available();
}

void TWindowFrame::ShowInTrayOrBar()
{
    // Without a tray the window keeps its task-bar button, or a minimized window could not be found.
    const bool tray = trayModeActive();
    // One flag drives both calls, so the window has either the tray icon or a task-bar button,
    // never both and never neither.
    CVTrayIcon->setVisible(tray);
    platform::setSkipTaskbar(window_, tray);
}

void TWindowFrame::restoreFromTray(bool raiseOnly)
{
    if (raiseOnly) {
        // While a box is open only the window comes forward; the box stays in charge.
        if (!window_->isHidden() && !state_.startedMinimized()) {
            if (window_->isMinimized())
                window_->showNormal();
            window_->raise();
        }
        return;
    }
    window_->showNormal();
    // The first full restore after a minimized start shows the window, clears the flag and focuses
    // the first field; because the flag is cleared, this happens once.
    if (state_.startedMinimized()) {
        window_->show();
        state_.setStartedMinimized(false);
        focusFirstTextField();
    }
    // The window returns to the saved position, then is raised and activated. The appointments'
    // date texts are refreshed last.
    window_->move(userData_.userFormPositionLeft, userData_.userFormPositionTop);
    window_->raise();
    window_->activateWindow();
    appointments_.refreshAllDateRelevantThings();
}

void TWindowFrame::focusFirstTextField()
{
    // Any exception is traced and swallowed, so a failed focus does not stop the restore.
    try {
        if (QWidget* field = pages_.elements().getFirstTextFieldOfPage(pages_.shownPage()))
            field->setFocus();
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

void TWindowFrame::RenameFinishedIfOpen()
{
    if (!pages_.edtRename->isHidden())
        pages_.RenameFinished();
}

void TWindowFrame::CVTrayIconClick()
{
    // busy_ chooses between raising only and a full restore.
    restoreFromTray(busy_());
}

void TWindowFrame::mnuRestoreClick()
{
    restoreFromTray(busy_());
}

void TWindowFrame::MaximizeMinimizeWindow()
{
    // The flag is set in both branches, so returning to normal also marks the user data for
    // saving.
    userDataChanged_ = true;
    // A minimized window goes back to normal here, not to maximized.
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        window_->showNormal();
    else
        window_->showMaximized();
}

void TWindowFrame::imgMenuMouseDown(Qt::MouseButton button, QPoint globalPos, QWidget* /*picture*/)
{
    // The right button always opens the main menu; other buttons open it too unless
    // userClickedOnSymbol names exit or minimize.
    if (button != Qt::RightButton) {
        if (userData_.userClickedOnSymbol == SYMBOLEXIT) {
            commands_.trigger(QStringLiteral("imgExitIconClick"));
            return;
        }
        if (userData_.userClickedOnSymbol == SYMBOLMINIMIZE) {
            commands_.trigger(QStringLiteral("imgMinimizeIconClick"));
            return;
        }
    }
    platform::popupMenu(&mainMenu_, globalPos);
}

void TWindowFrame::WMEnterSizeMove()
{
    if (!pages_.edtRename->isHidden()) {
        pages_.RenameFinished();
        // Pending events are processed so the finished rename takes effect before sizing starts.
        QCoreApplication::processEvents();
    }
    state_.setWindowSizing(true);
}

void TWindowFrame::WMExitSizeMove()
{
    // Cleared even while starting: the notebook would never follow the window's size again.
    state_.setWindowSizing(false);
    // Moves and sizes made during start-up do not mark the user data as changed.
    if (!state_.startingUp())
        userDataChanged_ = true;
}

int TWindowFrame::zoneAt(QWidget* widget, QPoint localPos) const
{
    // A maximized window has no edges to drag.
    if (window_->isMaximized())
        return ZONE_INSIDE;
    // The point is mapped into window coordinates, so every watched widget gives the same zone for
    // the same screen spot.
    return hitTestWindowEdge(window_->size(), widget->mapTo(window_, localPos));
}

bool TWindowFrame::isFrameAt(QPoint clientPos) const
{
    // childAt gives the topmost child, so a control lying over a picture does not count as frame;
    // an empty spot is the bare client.
    QWidget* under = client_->childAt(clientPos);
    if (!under || under == menuMarker_)
        return true;
    const auto picture = pictures_.find(under->objectName());
    // The object name alone is not enough; the widget must be the very picture stored under that
    // name.
    return picture != pictures_.end() && picture->second == under;
}

bool TWindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events on objects that are not widgets pass through untouched.
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press that a control let pass on its way up (a text field ignores the right button) stays
        // the control's: it must not move the window or open the symbol menu besides the control's menu.
        if (widget == client_ && !isFrameAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        return frameMouseEvent(widget, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
    // Moves and releases are not checked with isFrameAt; only presses decide whether a frame
    // action starts.
    case QEvent::MouseMove: return frameMouseEvent(widget, static_cast<QMouseEvent*>(event));
    default: return false;
    }
}

bool TWindowFrame::frameMouseEvent(QWidget* widget, QMouseEvent* event)
{
    const QString name = widget->objectName();
    const QPoint local = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();

    // Every event on an icon is consumed, but only the press acts, so the release and a
    // double-click do nothing.
    if (isIcon(name)) {
        if (event->type() != QEvent::MouseButtonPress)
            return true;
        // The press acts, so that the window goes on the press; the click that follows does nothing.
        if (name == u"imgMenu" || name == u"imgMenuStayOnTop")
            imgMenuMouseDown(event->button(), global, widget);
        else if (event->button() == Qt::LeftButton)
            commands_.trigger(name == u"imgMinimizeIcon" ? QStringLiteral("imgMinimizeIconClick")
                    : name == u"imgMaximizeIcon"         ? QStringLiteral("imgMaximizeIconClick")
                                                         : QStringLiteral("imgExitIconClick"));
        return true;
    }

    switch (event->type()) {
    case QEvent::MouseMove: {
        if (drag_ == Drag::SIZE) {
            // The geometry comes from the start geometry and the total offset since the press, so
            // clamping at a size limit does not build up drift.
            window_->setGeometry(sizedWindowGeometry(dragZone_, dragStartGeometry_, global - dragStartGlobal_,
                window_->minimumSize(), window_->maximumSize()));
            return true;
        }
        // The move starts once the offset's manhattanLength reaches startDragDistance; if that
        // distance is 10, an offset of (6, 5) gives 11 and starts the move.
        if (drag_ == Drag::PENDING_MOVE
            && (global - dragStartGlobal_).manhattanLength() >= QApplication::startDragDistance()) {
            drag_ = Drag::MOVE;
        }
        if (drag_ == Drag::MOVE) {
            const QPoint wanted = dragStartGeometry_.topLeft() + (global - dragStartGlobal_);
            const QScreen* screen = window_->screen();
            window_->move(
                snappedWindowPosition(wanted, window_->size(), screen ? screen->availableGeometry() : QRect()));
            return true;
        }
        if (event->buttons() == Qt::NoButton) {
            const int zone = zoneAt(widget, local);
            if (zone == ZONE_INSIDE || zone == ZONE_OUTSIDE)
                widget->unsetCursor();
            else
                widget->setCursor(zoneCursor(zone));
        }
        // False lets the move go on to the widget itself.
        return false;
    }
    case QEvent::MouseButtonPress: {
        const int zone = zoneAt(widget, local);
        // Only the left button sizes; WMEnterSizeMove finishes an open rename and sets
        // windowSizing before the first move.
        if (event->button() == Qt::LeftButton && zone != ZONE_INSIDE && zone != ZONE_OUTSIDE) {
            drag_ = Drag::SIZE;
            dragZone_ = zone;
            dragStartGlobal_ = global;
            dragStartGeometry_ = window_->geometry();
            WMEnterSizeMove();
            return true;
        }
        // A press on the right edge shows all categories and then goes on to the move or menu
        // handling below.
        if (name == u"imgRight")
            categoryBar_.makeAllCategoriesVisible();
        // A left press on the top-right corner is consumed without starting a drag, so drag_ stays
        // NONE and its release shows the about command.
        if (name == u"imgTopRight") {
            if (event->button() == Qt::RightButton)
                commands_.trigger(QStringLiteral("mnuStayOnTopClick"));
            return true;
        }
        // A left press elsewhere on the frame only arms a move, so a plain click does not move the
        // window.
        if (event->button() == Qt::LeftButton) {
            RenameFinishedIfOpen();
            drag_ = Drag::PENDING_MOVE;
            dragStartGlobal_ = global;
            dragStartGeometry_ = window_->geometry();
            return true;
        }
        if (event->button() == Qt::RightButton) {
            platform::popupMenu(pmnSymbolMenu, global);
            return true;
        }
        // The middle and other buttons pass through.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (name == u"imgTopRight" && drag_ == Drag::NONE && event->button() == Qt::LeftButton) {
            commands_.trigger(QStringLiteral("imgLogoShowAboutClick"));
            return true;
        }
        const Drag ended = drag_;
        // drag_ is cleared before acting, so every release ends whatever drag was on.
        drag_ = Drag::NONE;
        if (ended == Drag::SIZE) {
            WMExitSizeMove();
            return true;
        }
        if (ended == Drag::MOVE) {
            // The position is saved only after a real move, not after a press that never left the
            // drag distance.
            userData_.userFormPositionLeft = window_->x();
            userData_.userFormPositionTop = window_->y();
            userDataChanged_ = true;
            return true;
        }
        // The release of a press that armed a move is consumed, since the frame consumed that
        // press; with no drag the release passes through.
        return ended == Drag::PENDING_MOVE;
    }
    case QEvent::MouseButtonDblClick: {
        const int zone = zoneAt(widget, local);
        // A double-click in an edge zone is consumed and only marks the user data as changed, so
        // it never maximizes.
        if (zone != ZONE_INSIDE && zone != ZONE_OUTSIDE) {
            userDataChanged_ = true;
            return true;
        }
        if (name == u"imgTop") {
            // The drag is cleared so the release that follows the double-click is not taken as the
            // end of a move.
            drag_ = Drag::NONE;
            MaximizeMinimizeWindow();
            return true;
        }
        return false;
    }
    default: return false;
    }
}
