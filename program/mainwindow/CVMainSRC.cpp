#include "mainwindow/CVMainSRC.h"

#include <QGuiApplication>

#include "appointments/Appointments.h"
#include "appointments/AppointmentsController.h"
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
#include "pages/PagesAndTabs.h"
#include "mainwindow/CategoryBarHostOfWindow.h"
#include "shell/CategoryBar.h"
#include "shell/CommandSurface.h"
#include "shell/ToolBarRow.h"
#include "shell/ColumnFiles.h"
#include "shell/InstanceWindow.h"
#include "shell/WindowCommands.h"
#include "platform/HotKeys.h"
#include "shared/ZoomHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

TForm1* Form1 = nullptr;

TForm1::TForm1(const TStartOptions& options, QWidget* parent)
    : QMainWindow(parent)
    , state(new TMainWindowState(this))
    , commands(new TCommandRegistry(this))
    , terminate_(options.terminate)
{
    state->setMinimizeParameter(options.minimizeParameter);
    setObjectName(QStringLiteral("Form1"));
    setBorderless();
    Form1 = this;

    // Creation parameters.
    const QString folder = QDir(options.dataPath).absolutePath();
    dataPath = folder.endsWith(u'/') ? folder : folder + u'/';
    QDir::setCurrent(dataPath);
    loadUserDataCreateParams();

    createPieces();
    wirePieces();
    FormCreate();
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , state(new TMainWindowState(this))
    , commands(new TCommandRegistry(this))
{
    setObjectName(QStringLiteral("Form1"));
    setBorderless();
    Form1 = this;
    userData = defaultUser(QString());
    createPieces();
    wirePieces();
    setWindowTitle(SINGLE_INSTANCE_TITLE);
    resize(800, 600);
}

TForm1::~TForm1()
{
    // The bar and the keys refer to the column files and the store; they go first.
    delete appointmentsArea; // with the appointments it owns
    delete textFieldKeys;
    delete categoryBar;
    store.reset();
    delete pages;
    columns.reset();
    if (Form1 == this) {
        Form1 = nullptr;
        platform::setHotKeyHandler({});
    }
}

void TForm1::setBorderless()
{
    // Before the native window exists: a later change of flags would create it anew.
    setWindowFlag(Qt::FramelessWindowHint);
    unfreezeFormSize();
}

void TForm1::resetSearchState()
{
    state->setSearchState(TSearchState::Idle);
}

bool TForm1::emergencyExit() const
{
    return state->emergencyExit();
}

int TForm1::actualCategory() const
{
    return categoryBar->actualCategory;
}

void TForm1::terminateApplication()
{
    closing_ = true;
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

    pagesHost_ = std::make_unique<TPagesHostOfWindow>(*this);
    pages = new TPagesAndTabs(client, *pagesHost_, *state, windowLayout);
    pages->elements().settings.userFontMain = userData.userFontMain;
    pages->elements().settings.userWordWrap = userData.userWordWrap;
    storeHost = std::make_unique<TCategoryStoreHostOfWindow>(*this);
    columnsHost = std::make_unique<TColumnFilesHostOfWindow>(*this);
    repairQuestion = std::make_unique<TRepairQuestionOfWindow>(*this);
    store = std::make_unique<TCategoryStore>(*pages, dataPath, *storeHost, *this, *state, *state, *repairQuestion);
    store->connectPages();
    columns = std::make_unique<TColumnFiles>(dataPath, userData, *columnsHost, *state, *store, *repairQuestion);
    auto* barHost = new TCategoryBarHostOfWindow(*this);
    categoryBar = new TCategoryBar(client, *barHost, *state, *commands, *columns, userData, windowLayout);
    barHost->setParent(categoryBar); // lives as long as the bar it answers
    auto* keysHost = new TTextFieldKeysHostOfWindow(*this);
    textFieldKeys = new TTextFieldKeys(*store, *state, *keysHost, *commands, this);
    keysHost->setParent(textFieldKeys); // lives as long as the keys it answers
    textFieldKeys->attach();
    searchArea = new TSearchController(*this);
    clipboardArea = new TClipboardController(*this);
    appointmentsArea = new TAppointmentsController(*this);
    appointments = &appointmentsArea->appointmentList();
    createEditingModes();
    createPrinting();
    textTools = new TTextTools(*this);
    createSkin();

    tmrAnwendungsStart = new QTimer(this);
    tmrAnwendungsStart->setObjectName(QStringLiteral("tmrAnwendungsStart"));
    tmrAnwendungsStart->setSingleShot(true);
    tmrAnwendungsStart->setInterval(1);
    connect(tmrAnwendungsStart, &QTimer::timeout, this, [this] { tmrAnwendungsStartOnTimer(); });
    tmrAnwendungStartOneSecond = new QTimer(this);
    tmrAnwendungStartOneSecond->setObjectName(QStringLiteral("tmrAnwendungStartOneSecond"));
    tmrAnwendungStartOneSecond->setSingleShot(true);
    tmrAnwendungStartOneSecond->setInterval(1000);
    connect(tmrAnwendungStartOneSecond, &QTimer::timeout, this, [this] { tmrAnwendungStartOneSecondTimer(); });

    tmrAntiFlackern = new QTimer(this);
    tmrAntiFlackern->setObjectName(QStringLiteral("tmrAntiFlackern"));
    tmrAntiFlackern->setSingleShot(true);
    tmrAntiFlackern->setInterval(20);
    connect(tmrAntiFlackern, &QTimer::timeout, this, [this] { tmrAntiFlackernTimer(); });
    // Sizing's end lays out everything that waited for it.
    connect(state, &TMainWindowState::windowSizingChanged, this, [this](bool on) {
        if (!on) {
            relayout();
            pages->elements().makeAllPagesDesign();
        }
    });

    registerCommands();
    registerEditingModeCommands();
    // The element menu lists commands of the areas above.
    elementMenu = new TElementMenu(pages->elements(), *commands, *state, [this] { return store->lockActualCategory(); },
        [this] { return appointmentsArea->calendar->selectedDate(); }, this);
    createPlugins();
    windowCommands = new TWindowCommands(*this);
    // The font colour button stands among the text tools, behind the styles.
    windowCommands->surface().tbrSmallToolBar->insertWidget(textTools->fontColorButton(), QStringLiteral("tbnSmallToolbarSeperator4"));
    searchArea->placeInToolBar(*windowCommands->surface().tbrBigToolBar);
    createFrame(); // its tray menu lists the window commands
    addKeyRules();
    commands->updateStates();
    keyHandler_ = new TKeyHandler(this, keys, *commands, *state);
    listenToHotkey();
}

void TForm1::registerCommands()
{
    categoryBar->registerCommands(*commands);
    pages->registerCommands(*commands);
    store->registerCommands(*commands);
    registerDialogCommands();
    registerDesignCommands();
}

void TForm1::wirePieces()
{
    connect(pages, &TPagesAndTabs::pageShown, this, [this](int page) {
        actualPage = page;
        if (!state->startingUp())
            userDataChanged = true;
    });
    connect(pages, &TPagesAndTabs::refreshCategoryButtons, categoryBar, &TCategoryBar::makeOnlyNamedCategoriesVisual);
    connect(pages, &TPagesAndTabs::categoryRenameFinished, categoryBar, &TCategoryBar::categoryRenameFinished);

    connectCategoryBar(*this);

    // The day may have changed while the program was in the background.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        if (appState != Qt::ApplicationActive || state->startingUp())
            return;
        if (state->startedMinimized())
            show(); // still counts as started minimized until the tray or the hot key restores it
        appointments->refreshAllDateRelevantThings();
    });

    wireEditingModes();
    wirePrinting();
    wireFrame();
    wireSkin();
}
