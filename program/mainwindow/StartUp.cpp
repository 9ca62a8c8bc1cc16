// How the main window comes up: the user settings at creation, FormCreate, and the two one-shot start
// timers that run once the window and its first layout exist.
#include "mainwindow/CVMainSRC.h"
#include "categories/SearchController.h"
#include "shell/WindowFrame.h"

#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/PluginsController.h"
#include "shell/InstanceWindow.h"
#include "shell/InterruptedMoves.h"
#include "shell/MessageRoutines.h"
#include "shell/MissingFiles.h"
#include "categories/FirstStartFiles.h"
#include "categories/OldDatabaseFiles.h"
#include "shell/ToolBarIcons.h"
#include "shell/Trace.h"
#include "appointments/Appointments.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "appointments/NextAppointmentBar.h"
#include "categories/InterruptedSaves.h"
#include "categories/CategoryStore.h"
#include "mainwindow/RepairQuestionOfWindow.h"
#include "mainwindow/WindowZoomRules.h"
#include "library/CongruencySRC.h"
#include "library/CvExports.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "shared/FileOperations.h"
#include "shared/ZoomHelper.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace {

QString userFileDescription()
{
    return QStringLiteral("File \"%s\" contains many settings, e.g. for the layout, the fonts and the controls, but "
                          "does not contain notes or data.\r\n\r\nThis error has been found:\r\n%s");
}

// The box about the values of User.xml a start could not keep as they stood.
QString userValuesMessage(const QString& file, const TUserValueChanges& changes)
{
    const QString adjusted = changes.adjusted.join(QStringLiteral("\r\n"));
    if (changes.reset.isEmpty())
        return QStringLiteral("Some settings in the file %1 have been adjusted:\r\n\r\n%2").arg(file, adjusted);
    QString text = QStringLiteral("Some settings in the file %1 could not be read and have been reset:\r\n\r\n%2")
                       .arg(file, changes.reset.join(QStringLiteral("\r\n")));
    if (!adjusted.isEmpty())
        text += QStringLiteral("\r\n\r\nThese settings have been adjusted:\r\n\r\n") + adjusted;
    return text;
}

// Runs once the window is first exposed: a window manager places a window before it maps it, so its
// place is known by then.
class TOnFirstExposure : public QObject {
public:
    TOnFirstExposure(QWindow* window, QObject* context, std::function<void()> run)
        : QObject(window)
        , context_(context)
        , run_(std::move(run))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Not inside the expose: the run may show a box.
            QTimer::singleShot(0, context_, std::move(run_));
            deleteLater();
        }
        return false;
    }

private:
    QObject* context_;
    std::function<void()> run_;
};

QSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

// ---- User.xml ---------------------------------------------------------------------------------

void TForm1::loadUserDataCreateParams()
{
    userValuesReset_.clear();
    userData = loadUser(dataPath + QStringLiteral("User.xml"), dataPath, &userValuesReset_);
    userDataAsRead_.reset();
    if (userData.userInternalLoadSaveState != RESULT_LOADSAVEOKAY) {
        // Nothing is shown yet: FormCreate loads once more and reports then.
        userLoadFailedAtCreation_ = true;
        userData = defaultUser(dataPath);
    } else {
        userDataAsRead_ = userData;
    }
}

void TForm1::loadUserData()
{
    const QString path = dataPath + QStringLiteral("User.xml");
    userValuesReset_.clear();
    userData = loadUser(path, dataPath, &userValuesReset_);
    userDataAsRead_.reset();
    if (userData.userInternalLoadSaveState == RESULT_LOADSAVEOKAY)
        userDataAsRead_ = userData;
    switch (userData.userInternalLoadSaveState) {
    case RESULT_ERRORLOCKED:
        showLoadErrorLocked(path);
        store_->NotfallExitNixSpeichern(false);
        break;
    case RESULT_ERRORNOTEXISTS:
        checkProgramFolderRights();
        userDataChanged = false;
        break;
    case RESULT_LOADSAVEOKAY: userDataChanged = false; break;
    case RESULT_ERRORINDEX:
    case RESULT_ERRORPARSE:
    case RESULT_ERROREMPTY: {
        const TInternalLoadSaveState state = userData.userInternalLoadSaveState;
        // The window goes on with the defaults whatever the answer; on No the program is leaving.
        userData = defaultUser(dataPath);
        userValuesReset_.clear();
        if (repairQuestion_->repairSettingsFile(path, QStringLiteral("User.xml"), QStringLiteral("User"), state,
                userFileDescription())) {
            applyAndSaveUserData();
            userDataChanged = false;
        }
        break;
    }
    default: break;
    }
}

void TForm1::reportResetUserValues()
{
    if (!userDataAsRead_)
        return;
    const TUser written = userDataWithWindowState();
    TUser read = *userDataAsRead_;
    // The skins folder itself and the data folder stand for "a shipped skin" and "the built-in look":
    // the start choosing for them resets nothing the user chose.
    const QString stored = QDir::cleanPath(read.userSkinFolder);
    if (stored == QDir::cleanPath(dataPath + QStringLiteral("Skins")) || stored == QDir::cleanPath(dataPath))
        read.userSkinFolder = written.userSkinFolder;
    const TUserValueChanges changes = changedUserValues(read, written, userValuesReset_);
    userDataAsRead_.reset();
    userValuesReset_.clear();
    if (changes.tell())
        showInformation(userValuesMessage(dataPath + QStringLiteral("User.xml"), changes));
}

void TForm1::checkProgramFolderRights()
{
    state_->setFirstStart(true);
    const uint8_t code = testFolderWriteAccess(dataPath);
    if (code == 0) {
        copyTutorialFiles(dataPath);
        completeAllMissingFiles();
        applyAndSaveUserData();
        return;
    }
    showFileRightsError(code, dataPath);
    store_->categoryChanged = false;
    clearOtherChangedFlags();
    if (askYesNo(QStringLiteral("Corvellum needs full Windows User Rights in it's own folder to work properly!\r\n\r\n"
                                "Do you need some tips how to possibly solve this problem?"))) {
        showInformation(
            QStringLiteral("You can un-install Corvellum. Then install Corvellum in a folder where you have "
                           "full access. For example in your documents folder. Or a simple folder like "
                           "C:\\Corvellum. Or a folder on your desktop you created."));
        showInformation(QStringLiteral("Alternatively, you can give yourself enough User-Rights in the folder:\r\n%1")
                            .arg(dataPath));
        showInformation(QStringLiteral("You can do this by right clicking on the folder, select Properties, select "
                                       "Security, and Edit the User Right of your logged in Username. Allow yourself "
                                       "Full control in this folder."));
        showInformation(QStringLiteral("You can also download the archive edition of Corvellum from our web site and "
                                       "unpack it to a folder of your choice where you have full access."));
        showInformation(QStringLiteral("If nothing helps, please ask in the Corvellum forum or write to us:\r\n")
            + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS));
    }
    store_->NotfallExitNixSpeichern(false);
}

void TForm1::applyAndSaveUserData()
{
    applyUserDataConfiguration();
    applyUserDataLayout();
    userDataChanged = true;
    saveUserData();
}

TUser TForm1::userDataWithWindowState() const
{
    TUser user = userData;
    const QSize screen = primaryScreenSize();
    user.userFormPositionLeft = x();
    user.userFormPositionTop = y();
    user.userZoomWindowHorizontal = zoomOfWindowLength(width(), screen.width(), user.userZoomWindowHorizontal);
    user.userZoomWindowVertical = zoomOfWindowLength(height(), screen.height(), user.userZoomWindowVertical);
    user.userMenuBarVisible = state_->toolBarsVisible();
    TColumnPosition* shown[] = {&user.userColumn1, &user.userColumn2, &user.userColumn3};
    if (user.userSelectedColumn >= 1 && user.userSelectedColumn <= COLUMN_COUNT) {
        const int page = std::clamp(pages_->selectedTab() + 1, 1, 50);
        *shown[user.userSelectedColumn - 1] = {uint8_t(actualCategory()), uint8_t(page)};
    }
    return user;
}

void TForm1::saveUserData()
{
    if (!userDataChanged) {
        traceMessage(QStringLiteral("Try saveUserData...NOT Changed, Exit"));
        return;
    }
    userData = userDataWithWindowState();

    const QString path = dataPath + QStringLiteral("User.xml");
    try {
        userData.userInternalLoadSaveState = saveUser(userData, path, state_->saveErrorReported());
    } catch (...) {
        // Reported here already: no retry question, but the settings stay unsaved.
        userData.userInternalLoadSaveState = RESULT_LOADSAVEOKAY;
        showSaveErrorLocked(path);
        state_->setSettingsFileSaved(path, false);
        return;
    }
    if (userData.userInternalLoadSaveState != RESULT_LOADSAVEOKAY) {
        // The settings stay marked as changed (unless the repeated write succeeded), so leaving tries again.
        state_->setSettingsFileSaved(path, false);
        if (!state_->saveErrorReported()) {
            if (askYesNo(categorySaveRetryQuestion(path)))
                saveUserData();
            state_->setSaveErrorReported(true);
        }
    } else {
        state_->setSaveErrorReported(false);
        state_->setSettingsFileSaved(path, true);
        userDataChanged = false;
    }
}

void TForm1::completeAllMissingFiles()
{
    if (missingFilesCompleted_)
        return;
    try {
        ::completeAllMissingFiles(dataPath, missingFilesCompleted_, state_->saveErrorReported(),
            [this](int column, const TColumn& data) { columns_->column(column) = data; });
    } catch (...) {
        traceMessage(QStringLiteral("Exception in completeAllMissingFiles"));
    }
}

// ---- FormCreate -------------------------------------------------------------------------------

void TForm1::reportInterruptedSaves()
{
    try {
        const auto ask = [](const TLeftoverQuestion& question) {
            const QString text = leftoverQuestionText(question);
            traceDialogText(text);
            switch (platform::showMessage(platform::MessageKind::CONFIRMATION, platform::MessageButtons::YES_NO_CANCEL,
                text)) {
            case platform::MessageAnswer::YES: return TLeftoverChoice::PutInPlace;
            case platform::MessageAnswer::NO: return TLeftoverChoice::Remove;
            default: return TLeftoverChoice::Keep;
            }
        };
        // A move first: what it decides may make a column file's leftover copy the same as the file.
        const QString moves = interruptedMovesMessage(recoverInterruptedMoves(dataPath), dataPath);
        if (!moves.isEmpty())
            showInformation(moves);
        const QString text = interruptedSavesMessage(recoverInterruptedSaves(dataPath, ask), dataPath);
        if (!text.isEmpty())
            showInformation(text);
    } catch (...) {
        traceMessage(QStringLiteral("Exception in reportInterruptedSaves"));
    }
}

void TForm1::FormCreate()
{
    const QSize screen = primaryScreenSize();
    traceMessage(QStringLiteral("FormCreate: window %1 x %2, minimum %3 x %4, screen %5 x %6")
                     .arg(width())
                     .arg(height())
                     .arg(minimumWidth())
                     .arg(minimumHeight())
                     .arg(screen.width())
                     .arg(screen.height()));
    setWindowTitle(SINGLE_INSTANCE_TITLE);

    // An older database is converted only with the user's consent, asked before anything is touched.
    const bool olderDatabase = olderDatabasePresent(dataPath);
    if (olderDatabase && !askForConversion())
        return;
    if (olderDatabase && !findFileAnyCase(dataPath, oldConfigFileName()).isEmpty()) {
        migrationMode();
        loadUserData();
    } else if (userLoadFailedAtCreation_) {
        loadUserData();
    }
    if (emergencyExit())
        return;

    applyUserDataConfiguration();
    applyingLayoutAtStart_ = true;
    applyUserDataLayout();
    applyingLayoutAtStart_ = false;
    reportInterruptedSaves();
    appointmentsArea_->loadCalendar();
    if (emergencyExit())
        return;
    appointmentsArea_->calendar->setCalendarToToday();
    plugins_->loadPlugins();
    if (emergencyExit())
        return;
    columns_->loadColumnN(1);
    columns_->loadColumnN(2);
    columns_->loadColumnN(3);
    if (emergencyExit())
        return;
    categoryBar_->refreshColumns();
    if (userData.userCategoriesAutoHide)
        categoryBar_->makeOnlyNamedCategoriesVisual();
    else
        categoryBar_->makeAllCategoriesVisible();
    tmrAnwendungsStart_->start();
}

// ---- the two start timers ---------------------------------------------------------------------

void TForm1::tmrAnwendungsStartOnTimer()
{
    tmrAnwendungsStart_->stop();
    placeWindowAt(userData.userFormPositionLeft, userData.userFormPositionTop);
    // Any old category file under its original name: a first conversion, or one that stopped half-way.
    if (oldCategoryFilesPresent(dataPath))
        migrationModeCategories();
    if (conversionDeclined_)
        return;
    store_->LoadCategory();
    if (emergencyExit())
        return; // the category file was locked: the program is leaving without showing itself
    // The search controls start idle; the window's own search box shows only while the bars are hidden.
    for (const auto& [name, shown] : {std::pair{"ggpProgressBar", false}, std::pair{"JvPanelQuitSearch", false},
             std::pair{"imgSchriftzug", false}, std::pair{"edtSearchBox", !state_->toolBarsVisible()}})
        if (QWidget* control = centralWidget()->findChild<QWidget*>(QLatin1String(name)))
            control->setVisible(shown);
    state_->setStartedMinimized(state_->minimizeParameter());
    if (!state_->startedMinimized()) {
        try {
            show();
            // The frame may be known only now.
            placeWindowAt(userData.userFormPositionLeft, userData.userFormPositionTop);
        } catch (...) {
            traceMessage(QStringLiteral("Exception"));
        }
    }
    // The settings are applied and the page is shown; what leaving will write is known once the window
    // stands where the window manager let it.
    if (QWindow* handle = windowHandle(); handle && isVisible() && !handle->isExposed())
        new TOnFirstExposure(handle, this, [this] { reportResetUserValues(); });
    else
        reportResetUserValues();
    appointments_->start(dataPath, state_->firstStart());
    if (emergencyExit())
        return;
    tmrAnwendungStartOneSecond_->start();
}

void TForm1::tmrAnwendungStartOneSecondTimer()
{
    tmrAnwendungStartOneSecond_->stop();
    Internationalization();
    setAcceptDrops(true); // dropped files go into a text field
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(0xC9, 0xE3, 0xFD));
    QToolTip::setPalette(hints);

    if (state_->firstStart()) {
        registerUserHotkey(DEFAULT_HOTKEY_CODE);
        userData.userSearchWindowPosition = TOPRIGHT;
        placeSearchBoxRight();
        searchArea_->firstStart();
        userData.userCategoriesAutoHide = false;
        userData.userMenuBarVisible = true;
        categoryBar_->makeAllCategoriesVisible();
        appointmentsArea_->applyFirstStartWeekStart();
        if (!detectPreviousInstallations(dataPath))
            libraryCalls.showWelcome();
        userDataChanged = true;
        appointmentsArea_->calendar->calendarChanged = true;
    }
    state_->setStartingUp(false);
    releaseToolBarSheets(); // every tool button has its picture now
    // End-to-end tests wait for this mark instead of guessing how long a start takes.
    if (const QString mark = qEnvironmentVariable("CV_STARTED_FILE"); !mark.isEmpty()) {
        QFile file(mark);
        file.open(QIODevice::WriteOnly);
    }

    if (state_->startedMinimized()) {
        if (frame_->trayModeActive()) {
            // Only the tray icon shows; the window stays hidden until the tray or the hot key asks for it.
            frame_->ShowInTrayOrBar();
        } else {
            // Without a tray the window must stay reachable: a minimized window, never drawn on the screen.
            state_->setStartedMinimized(false);
            showMinimized();
        }
    }

    try {
        const QString reply = QString::fromUtf16(
            TestCongruency(reinterpret_cast<const char16_t*>(QString::fromLatin1(CV_VERSION_TEXT).utf16()),
                reinterpret_cast<const char16_t*>(getLanguageNameGerman().utf16())));
        if (!reply.isEmpty())
            showError(reply);
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
        showError(QStringLiteral("Attention! The used DLL is not compatible!\r\nThis can happen when the installation "
                                 "has been incomplete.\r\nTo solve this error, please close Corvellum with the menu\r\n"
                                 "entry \"Exit\" and execute the setup again."));
    }

    for (const QString& predecessor : {QStringLiteral("qd5.exe"), QStringLiteral("System/qd5.dll")}) {
        const QString path = dataPath + predecessor;
        if (platform::fileExists(path) && !platform::removeFile(path))
            traceMessage(QStringLiteral("Exception"));
    }
    appointmentsArea_->bar->PreviewDateEin();
}
