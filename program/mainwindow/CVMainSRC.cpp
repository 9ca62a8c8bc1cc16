/*
 * Builds and tears down the main window. The constructors create the pieces in an order where each
 * one exists before any piece that takes it by reference, then connect their signals; only the
 * full constructor loads settings and runs the creation stage. The pieces share the window's state
 * object, command registry, layout and user data, and call back into the window through small
 * adapter objects it creates for them. The destructor deletes them in an order where nothing goes
 * after what it refers to. A file-scope pointer marks the newest window, whose hot key handler
 * stays installed until that window is destroyed.
 */
#include "mainwindow/CVMainSRC.h"

#include <QGuiApplication>

#include "appointments/Appointments.h"
#include "appointments/AppointmentsController.h"
#include "mainwindow/AppointmentsControllerHostOfWindow.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CategoryStoreHostOfWindow.h"
#include "mainwindow/ColumnFilesHostOfWindow.h"
#include "mainwindow/RepairQuestionOfWindow.h"
#include "categories/ClipboardController.h"
#include "categories/ElementMenu.h"
#include "categories/SearchController.h"
#include "mainwindow/TextFieldKeysHostOfWindow.h"
#include "appointments/CalendarPanel.h"
#include "categories/TextFieldKeys.h"
#include "categories/FontColorButton.h"
#include "categories/TextTools.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/KeyHandler.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/PagesHostOfWindow.h"
#include "mainwindow/WindowCommandsHostOfWindow.h"
#include "pages/PagesAndTabs.h"
#include "mainwindow/CategoryBarHostOfWindow.h"
#include "shell/CategoryBar.h"
#include "shell/CommandSurface.h"
#include "shell/ToolBarRow.h"
#include "shell/ColumnFiles.h"
#include "shell/InstanceWindow.h"
#include "shell/Skin.h"
#include "shell/StayOnTop.h"
#include "shell/WindowCommands.h"
#include "platform/HotKeys.h"
#include "shared/ZoomHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace {
// The newest main window: it holds the process's hot key handler until it is gone.
TForm1* hotKeyWindow = nullptr;
} // namespace

TForm1::TForm1(const TStartOptions& options, QWidget* parent)
    : QMainWindow(parent)
    , state_(new TMainWindowState(this))
    , commands_(new TCommandRegistry(this))
    , terminate_(options.terminate)
{
    state_->setMinimizeParameter(options.minimizeParameter);
    setObjectName(QStringLiteral("Form1"));
    setBorderless();
    // A later window takes this over; the destructor clears the hot key handler only if this
    // window is still the newest.
    hotKeyWindow = this;
    announceTopmostWindow(this, userData.userWindowStayOnTop);

    // Creation parameters.
    const QString folder = QDir(options.dataPath).absolutePath();
    // absolutePath gives no trailing slash except for the root. "/" is kept as it is, and a folder
    // such as /srv/notes becomes /srv/notes/.
    dataPath = folder.endsWith(u'/') ? folder : folder + u'/';
    // Relative file names used by the later steps resolve in the program's folder.
    QDir::setCurrent(dataPath);
    // The settings come before the skin and the pieces: readSkinAhead decodes the skin they name,
    // and createPieces hands userData to the pieces.
    loadUserDataCreateParams();
    skin_ = new TSkin(this);
    readSkinAhead();

    createPieces();
    wirePieces();
    FormCreate();
    answerSessionManager();
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , state_(new TMainWindowState(this))
    , commands_(new TCommandRegistry(this))
{
    setObjectName(QStringLiteral("Form1"));
    setBorderless();
    hotKeyWindow = this;
    announceTopmostWindow(this, userData.userWindowStayOnTop);
    // Defaults take the place of loading. FormCreate and answerSessionManager are never called, so
    // this window reads no settings file.
    userData = defaultUser(QString());
    createPieces();
    wirePieces();
    setWindowTitle(SINGLE_INSTANCE_TITLE);
    resize(800, 600);
}

TForm1::~TForm1()
{
    // The bar and the keys refer to the column files and the store; they go first.
    delete appointmentsArea_; // with the appointments it owns
    delete textFieldKeys_;
    delete categoryBar_;
    // The store was built on the pages, so it is released before them.
    store_.reset();
    delete pages_;
    columns_.reset();
    // An older window going away leaves the handler of a newer window in place.
    if (hotKeyWindow == this) {
        hotKeyWindow = nullptr;
        platform::setHotKeyHandler({});
    }
    withdrawTopmostWindow(this);
}

void TForm1::setBorderless()
{
    // Before the native window exists: a later change of flags would create it anew.
    setWindowFlag(Qt::FramelessWindowHint);
    unfreezeFormSize();
}

void TForm1::resetSearchState()
{
    state_->setSearchState(TSearchState::Idle);
}

bool TForm1::emergencyExit() const
{
    return state_->emergencyExit();
}

int TForm1::actualCategory() const
{
    return categoryBar_->actualCategory;
}

void TForm1::terminateApplication()
{
    // Both flags are set first, so hasLeft and the close handling see the end at once. A terminate
    // callback from the start options takes precedence. Otherwise the quit is queued, so it runs
    // once control is back in the event loop and not inside the current call.
    closing_ = true;
    terminated_ = true;
    if (terminate_)
        terminate_();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void TForm1::createPieces()
{
    setCentralWidget(new QWidget(this));
    QWidget* client = centralWidget();
    client->setObjectName(QStringLiteral("pnlClient"));

    // From here on, each piece is built after every piece it takes by reference: the pages, then
    // the store on the pages, the column files on the store, and the bar on the column files.
    pagesHost_ = std::make_unique<TPagesHostOfWindow>(*this);
    pages_ = new TPagesAndTabs(client, *pagesHost_, *state_, windowLayout_);
    // The pages get the main font and word wrap as userData holds them now.
    pages_->elements().settings.userFontMain = userData.userFontMain;
    pages_->elements().settings.userWordWrap = userData.userWordWrap;
    storeHost_ = std::make_unique<TCategoryStoreHostOfWindow>(*this);
    columnsHost_ = std::make_unique<TColumnFilesHostOfWindow>(*this);
    repairQuestion_ = std::make_unique<TRepairQuestionOfWindow>(*this);
    store_
        = std::make_unique<TCategoryStore>(*pages_, dataPath, *storeHost_, *this, *state_, *state_, *repairQuestion_);
    store_->connectPages();
    columns_ = std::make_unique<TColumnFiles>(dataPath, userData, *columnsHost_, *state_, *store_, *repairQuestion_);
    auto* barHost = new TCategoryBarHostOfWindow(*this);
    categoryBar_ = new TCategoryBar(client, *barHost, *state_, *commands_, *columns_, userData, windowLayout_);
    barHost->setParent(categoryBar_); // lives as long as the bar it answers
    auto* keysHost = new TTextFieldKeysHostOfWindow(*this);
    textFieldKeys_ = new TTextFieldKeys(*store_, *state_, *keysHost, this);
    keysHost->setParent(textFieldKeys_); // lives as long as the keys it answers
    textFieldKeys_->attach();
    searchArea_ = new TSearchController(*this, *commands_, *state_, *pages_, *categoryBar_, *columns_, *store_,
        userDataChanged);
    clipboardArea_ = new TClipboardController(this, *commands_, *state_, *store_, *columns_, *categoryBar_, *pages_);
    auto* appointmentsHost = new TAppointmentsControllerHostOfWindow(*this);
    appointmentsArea_ = new TAppointmentsController(*this, *appointmentsHost, *commands_, *state_, *store_,
        *repairQuestion_, *pages_, windowLayout_, userData, dataPath, reminderConfigChanged);
    appointmentsHost->setParent(appointmentsArea_); // lives as long as the appointments it answers
    // Points into the appointments controller, so it stays valid only while that controller lives.
    // The destructor deletes the controller first.
    appointments_ = &appointmentsArea_->appointmentList();
    createEditingModes();
    createPrinting();
    // Needs the calendar, so it comes after the appointments.
    textTools_ = new TTextTools(*this, *commands_, *state_, *store_, *pages_, *categoryBar_,
        *appointmentsArea_->calendar, userData, windowLayout_, dataPath);
    createSkin();

    tmrAnwendungsStart_ = new QTimer(this);
    tmrAnwendungsStart_->setObjectName(QStringLiteral("tmrAnwendungsStart"));
    // The start timers are only set up here: single shot, 1 ms and 1000 ms.
    tmrAnwendungsStart_->setSingleShot(true);
    tmrAnwendungsStart_->setInterval(1);
    connect(tmrAnwendungsStart_, &QTimer::timeout, this, [this] { tmrAnwendungsStartOnTimer(); });
    tmrAnwendungStartOneSecond_ = new QTimer(this);
    tmrAnwendungStartOneSecond_->setObjectName(QStringLiteral("tmrAnwendungStartOneSecond"));
    tmrAnwendungStartOneSecond_->setSingleShot(true);
    tmrAnwendungStartOneSecond_->setInterval(1000);
    connect(tmrAnwendungStartOneSecond_, &QTimer::timeout, this, [this] { tmrAnwendungStartOneSecondTimer(); });

    tmrAntiFlackern_ = new QTimer(this);
    tmrAntiFlackern_->setObjectName(QStringLiteral("tmrAntiFlackern"));
    tmrAntiFlackern_->setSingleShot(true);
    // Single shot with 20 ms: the notebook is laid out once, 20 ms after the last trigger.
    tmrAntiFlackern_->setInterval(20);
    connect(tmrAntiFlackern_, &QTimer::timeout, this, [this] { tmrAntiFlackernTimer(); });

    // Runs once every area above exists, because each one registers its commands on the shared
    // registry.
    registerCommands();
    registerEditingModeCommands();
    // The element menu lists commands of the areas above.
    elementMenu_ = new TElementMenu(
        pages_->elements(), *commands_, *state_, [this] { return store_->lockActualCategory(); },
        [this] { return appointmentsArea_->calendar->selectedDate(); }, this);
    createPlugins();
    auto* windowCommandsHost = new TWindowCommandsHostOfWindow(*this);
    windowCommands_ = new TWindowCommands(*this, *windowCommandsHost, *commands_, *state_, *pages_, *fullPageView_,
        windowLayout_, userData.userWindowStayOnTop, dataPath);
    windowCommandsHost->setParent(windowCommands_); // lives as long as the commands it answers
    // The font colour button stands among the text tools, behind the styles.
    windowCommands_->surface().tbrSmallToolBar->insertWidget(textTools_->fontColorButton(),
        QStringLiteral("tbnSmallToolbarSeperator4"));
    searchArea_->placeInToolBar(*windowCommands_->surface().tbrBigToolBar);
    createFrame(); // its tray menu lists the window commands
    addKeyRules();
    // Command states are computed once all commands are registered and the frame exists.
    commands_->updateStates();
    // Built after addKeyRules, so it starts with the full key table.
    keyHandler_ = new TKeyHandler(this, keys_, *commands_, *state_);
    listenToHotkey();
}

void TForm1::registerCommands()
{
    categoryBar_->registerCommands(*commands_);
    pages_->registerCommands(*commands_);
    store_->registerCommands(*commands_);
    registerDialogCommands();
    registerDesignCommands();
}

void TForm1::wirePieces()
{
    connect(pages_, &TPagesAndTabs::pageShown, this, [this](int page) {
        // The page is recorded always, but it only counts as a settings change once start-up is
        // over, so the page the start shows is not written back as a change.
        actualPage = page;
        if (!state_->startingUp())
            userDataChanged = true;
    });
    connect(pages_, &TPagesAndTabs::refreshCategoryButtons, categoryBar_, &TCategoryBar::makeOnlyNamedCategoriesVisual);
    connect(pages_, &TPagesAndTabs::categoryRenameFinished, categoryBar_, &TCategoryBar::categoryRenameFinished);

    connectCategoryBar(*this);

    // The day may have changed while the program was in the background.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        // Only becoming the active application counts, and not during start-up, when the start
        // stages handle showing and dates themselves.
        if (appState != Qt::ApplicationActive || state_->startingUp())
            return;
        if (state_->startedMinimized())
            show(); // still counts as started minimized until the tray or the hot key restores it
        appointments_->refreshAllDateRelevantThings();
    });

    wireEditingModes();
    wirePrinting();
    wireFrame();
    wireSkin();
    commands_->requireComplete(); // every area is built and wired: each menu item and key acts
}
