/*
 * Builds the borderless configuration dialog and drives its whole lifetime. The constructor lays
 * out the picture frame, the page buttons with their hidden pressed twins, the stacked pages and
 * the Plugins page object, then installs itself as event filter on every child. configDialog
 * creates the form, runs prepare to load the files and clear every change flag, shows it through
 * runLibraryDialog, reads resultCode and deletes it. OK calls each saver in turn, and the
 * calendar, reminder and plugin savers skip themselves when their flag is clear. Cancel, the close
 * picture, F12 and reject all mark the dialog as cancelled, and every user handler runs inside
 * guarded.
 */
#include "library/ConfigSRC.h"

#include "library/ConfigPluginsPage.h"
#include "library/ConfigWidgets.h"
#include "library/CvExports.h"
#include "library/CongruencySRC.h"
#include "library/DialogArtwork.h"
#include "library/DialogEntries.h"
#include "library/DialogFrame.h"
#include "library/DialogPlacement.h"
#include "library/PictureButton.h"
#include "library/RadioGroup.h"
#include "library/RestoreSRC.h"
#include "platform/ExceptionText.h"
#include "platform/MessageBoxes.h"
#include "platform/WindowTopmost.h"
#include "shared/QWColorButton.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>

// Points at the open form; being a QPointer, it reads null once the form is deleted.
QPointer<TConfigForm> ConfigForm;

namespace {

// These three tables are indexed by page number: index 6 is Plugins and 7 is Reminder, matching
// pages[6] and pages[7] used by those pages.
const char* const kPageNames[TConfigForm::PAGE_COUNT]
    = {"Info", "Skins", "Backup", "Fonts", "Controls", "Layout", "Plugins", "Reminder"};
const char* const kButtonCaptions[TConfigForm::PAGE_COUNT]
    = {"    Info", "    Skins", "    Backup", "    Font", "    Controls", "    Layout", "    Plugins", "    Reminder"};
const char* const kButtonNames[TConfigForm::PAGE_COUNT]
    = {"cbtInfo", "cbtSkins", "cbtBackup", "cbtFonts", "cbtControls", "cbtLayout", "cbtPlugins", "cbtReminder"};
// The page the constructor shows, which stays in view when StartPage is out of range.
constexpr int kBackupPage = 2;

// Adds a trailing '/' only when it is missing, so "db" becomes "db/" and file names can be
// appended directly.
QString withDelimiter(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QLabel* framePiece(QWidget* parent, const char* name, QRect bounds, const QImage& picture)
{
    auto* piece = new QLabel(parent);
    piece->setObjectName(QLatin1String(name));
    piece->setGeometry(bounds);
    piece->setPixmap(QPixmap::fromImage(picture));
    return piece;
}

} // namespace

// Build order matters here: buildFrame creates pages[], the page builders fill those pages, and
// the Plugins page needs pages[6]. The filter loop comes last so that it reaches every widget
// created here.
TConfigForm::TConfigForm(const QString& databasePath, uint8_t startPage, uint64_t mainHandle)
    : QDialog(nullptr, kWindowWithoutButtons)
    , DatabasePath(withDelimiter(databasePath))
    , StartPage(startPage)
    , MainHandle(mainHandle)
{
    setObjectName(QStringLiteral("ConfigForm"));
    setWindowTitle(QStringLiteral("Corvellum configuration"));
    setFixedSize(640, 480);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(13);
    setFont(font);
    // The backup and restore dialogs sit behind replaceable function members.
    runBackup = backupDialog;
    runRestore = restoreDialog;

    buildFrame();
    buildInfoPage();
    buildBackupPage();
    buildControlsPage();
    buildFontsPage();
    buildLayoutPage();
    buildReminderPage();
    buildSkinsPage();
    pluginsPage = new TConfigPluginsPage(*this, pages[6], DatabasePath);
    // The notebook's initial page, shown when no start page is chosen.
    ntbConfigNotebook->setCurrentIndex(kBackupPage);

    // The dialog sees F1 and F12 before any of its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TConfigForm::~TConfigForm() = default;

void TConfigForm::buildFrame()
{
    imgBackgroundLeft = framePiece(this, "imgBackgroundLeft", {0, 0, 171, 480}, configFrameLeft());
    imgBackgroundTop = framePiece(this, "imgBackgroundTop", {171, 0, 469, 44}, configFrameTop());
    imgBackgroundRight = framePiece(this, "imgBackgroundRight", {631, 44, 9, 425}, configFrameRight());
    imgBackgroundDown = framePiece(this, "imgBackgroundDown", {171, 469, 469, 11}, configFrameBottom());
    ntbConfigNotebook = new QStackedWidget(this);
    ntbConfigNotebook->setObjectName(QStringLiteral("ntbConfigNotebook"));
    ntbConfigNotebook->setGeometry(171, 41, 460, 431);

    // The frame pictures give the window its outline; their transparent corners are not part of it.
    QRegion outline(171, 41, 460, 431);
    // Each piece's mask is in the piece's own coordinates, so it is moved to the piece's position
    // before joining; the notebook rectangle counts in full.
    for (QLabel* piece : {imgBackgroundLeft, imgBackgroundTop, imgBackgroundRight, imgBackgroundDown})
        outline += QRegion(piece->pixmap().mask()).translated(piece->pos());
    setMask(outline);

    imgExit = new TPictureButton(this);
    imgExit->setObjectName(QStringLiteral("imgExit"));
    imgExit->setGeometry(602, 6, 21, 21);
    // The three pictures are the button's states 0, 1 and 2.
    imgExit->setPictures(configCloseButton(0), configCloseButton(1), configCloseButton(2));
    connectGuarded(imgExit, &TConfigForm::cbtCancelclick);

    cbtOK = configColourButton(this, "cbtOK", QStringLiteral("    &OK"), {16, 353, 130, 25});
    connectGuarded(cbtOK, &TConfigForm::cbtOKclick);
    cbtCancel = configColourButton(this, "cbtCancel", QStringLiteral("    Cancel"), {16, 388, 130, 25});
    connectGuarded(cbtCancel, &TConfigForm::cbtCancelclick);

    // The eight pages show one picture.
    pageBackground_ = QPixmap::fromImage(configPageBackground());
    for (int k = 0; k < PAGE_COUNT; ++k) {
        // Buttons stack 30 px apart from y 70, so button 3 (Font) sits at y 160.
        const QRect bounds(15, 70 + 30 * k, 131, 25);
        pageButtons[k] = configColourButton(this, kButtonNames[k], QLatin1String(kButtonCaptions[k]), bounds);
        connect(pageButtons[k], &TQWColorButton::onclick, this,
            [this, k] { guarded([this, k] { pageButtonClick(k); }); });
        const QByteArray twinName = QByteArray(kButtonNames[k]) + "Down";
        // Each button has a twin in the same place showing the pressed look, and pageButtonClick
        // swaps the two.
        pressedTwins[k] = configColourButton(this, twinName.constData(), QString(), bounds);
        pressedTwins[k]->setBackBitmap(configPressedTwinBack());
        pressedTwins[k]->hide();
        makePage(k, QLatin1String(kPageNames[k]));
    }
    // Only the Info twin answers a click.
    connect(pressedTwins[0], &TQWColorButton::onclick, this, [this] { guarded([this] { pageButtonClick(0); }); });
}

QWidget* TConfigForm::makePage(int index, const QString& name)
{
    // The outer page has no parent until addWidget, which hands its ownership to the notebook.
    auto* page = new QWidget;
    page->setObjectName(name);
    // The page's group box and its background picture.
    auto* group = new QWidget(page);
    group->setObjectName(QStringLiteral("grp") + name);
    group->setGeometry(0, 3, 460, 428);
    auto* background = new QLabel(group);
    background->setObjectName(QStringLiteral("img") + name + QStringLiteral("Background"));
    background->setGeometry(0, 0, 460, 428);
    background->setPixmap(pageBackground_);
    ntbConfigNotebook->addWidget(page);
    // The inner group, not the outer page, is stored and handed to the page builders.
    pages[index] = group;
    return group;
}

QWidget* TConfigForm::page(const QString& name) const
{
    // Matches on the outer page's object name, so "Plugins" returns pages[6]; an unknown name
    // gives null.
    for (QWidget* group : pages)
        if (group && group->parentWidget()->objectName() == name)
            return group;
    return nullptr;
}

QString TConfigForm::shownPageName() const
{
    return ntbConfigNotebook->currentWidget() ? ntbConfigNotebook->currentWidget()->objectName() : QString();
}

// Moves every twin off to x 1000 and every page button back to x 15, keeping their heights.
void TConfigForm::MakeDownButtonsInvisible()
{
    for (int k = 0; k < PAGE_COUNT; ++k) {
        pressedTwins[k]->move(1000, pressedTwins[k]->y());
        pageButtons[k]->move(15, pageButtons[k]->y());
    }
}

// Lays the twin over the clicked button with the same caption and moves the button off to x 1000.
// Page 1 (Skins) also runs cbtSkinsclick.
void TConfigForm::pageButtonClick(int k)
{
    MakeDownButtonsInvisible();
    pressedTwins[k]->setCaption(pageButtons[k]->caption());
    pressedTwins[k]->setGeometry(pageButtons[k]->geometry());
    pressedTwins[k]->show();
    pageButtons[k]->move(1000, pageButtons[k]->y());
    ntbConfigNotebook->setCurrentIndex(k);
    if (k == 1)
        cbtSkinsclick();
}

// Files load before the page switch and text fitting, and the flags are cleared last. Any flag
// raised during loading, such as pluginsChanged from filling defaults, is therefore dropped,
// except where loadPlugins has already saved.
void TConfigForm::prepare()
{
    loadUserData();
    loadBackupInfo();
    loadPlugins();
    loadCalendar();
    loadReminderConfig();
    // A StartPage of PAGE_COUNT or more keeps the Backup page from the constructor, with no twin
    // shown.
    if (StartPage < PAGE_COUNT)
        pageButtonClick(StartPage);
    lblCorvellumVersion->setText(QString::fromLatin1(CV_VERSION_TEXT));
    lblInstallDirectory->setText(shortenTextWithEllipsis(DatabasePath, 41));
    lblDatabaseDirectory->setText(shortenTextWithEllipsis(DatabasePath, 41));
    fitTexts();
    cancelled = recovered = restartChanged = userConfigurationChanged = userLayoutChanged = userFontChanged = false;
    calendarChanged = reminderChanged = pluginsChanged = backupChanged = previewFieldChanged = false;
}

// Cancellation wins over everything, then recovery, then restart. Otherwise one changed group
// gives its own code and two or more give CONFIG_SEVERALCHANGED: reminder alone gives
// CONFIG_REMINDERCHANGED, while reminder plus font gives CONFIG_SEVERALCHANGED. pluginsChanged and
// backupChanged count toward none of these.
uint8_t TConfigForm::resultCode() const
{
    if (cancelled)
        return CONFIG_NOCHANGE;
    if (recovered)
        return CONFIG_RECOVERED;
    if (restartChanged)
        return CONFIG_RESTART;
    const std::pair<bool, uint8_t> groups[] = {{userConfigurationChanged, CONFIG_USERCONFIGURATIONCHANGED},
        {userLayoutChanged, CONFIG_USERLAYOUTCHANGED}, {calendarChanged, CONFIG_CALENDARCHANGED},
        {reminderChanged, CONFIG_REMINDERCHANGED}, {userFontChanged, CONFIG_USERFONTCHANGED}};
    int set = 0;
    uint8_t code = CONFIG_NOCHANGE;
    for (const auto& [flag, value] : groups) {
        if (flag) {
            ++set;
            code = value;
        }
    }
    return set > 1 ? uint8_t(CONFIG_SEVERALCHANGED) : code;
}

// A save that fails through writeFile shows its message and returns, and the next saver still
// runs.
void TConfigForm::cbtOKclick()
{
    saveUserData();
    saveCalendar();
    saveReminderConfig();
    pluginsPage->savePlugins();
    saveBackupInfo();
    accept();
}

void TConfigForm::cbtCancelclick()
{
    // The flag is set before closing, so resultCode returns CONFIG_NOCHANGE whatever else was
    // changed.
    cancelled = true;
    QDialog::reject();
}

void TConfigForm::reject()
{
    // Escape through QDialog ends up here and takes the Cancel path under guarded.
    guarded([this] { cbtCancelclick(); });
}

// Shared by keyPressEvent and eventFilter: F1 opens the manual and F12 cancels, and true means the
// key was consumed.
bool TConfigForm::previewKey(int key)
{
    if (key == Qt::Key_F1) {
        guarded([this] { cbtManualclick(); });
        return true;
    }
    if (key == Qt::Key_F12) {
        guarded([this] { cbtCancelclick(); });
        return true;
    }
    return false;
}

void TConfigForm::keyPressEvent(QKeyEvent* event)
{
    if (previewKey(event->key()))
        return;
    // Enter has no role here: no button is the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// Runs for every child widget: function keys first, then the skin list's own keys, then dragging
// by the background.
bool TConfigForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && previewKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    if (event->type() == QEvent::KeyPress && watched == lbxSkinNames) {
        bool took = false;
        // The skin list handler decides whether it consumes the key; if it does not, the list
        // receives the key as usual.
        guarded([&] { took = lbxSkinNamesKeyDown(static_cast<QKeyEvent*>(event)->key()); });
        if (took)
            return true;
    }
    // The frame, the notebook and the page backgrounds drag the borderless window.
    if (event->type() == QEvent::MouseButtonPress && isDragSurface(watched)
        && dragByBackground(this, static_cast<QMouseEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Besides the four frame pieces and the notebook, any object named "img…Background" counts, which
// covers every page background label made by makePage.
bool TConfigForm::isDragSurface(QObject* watched) const
{
    if (watched == imgBackgroundLeft || watched == imgBackgroundTop || watched == imgBackgroundRight
        || watched == imgBackgroundDown || watched == ntbConfigNotebook)
        return true;
    return watched->objectName().startsWith(QStringLiteral("img"))
        && watched->objectName().endsWith(QStringLiteral("Background"));
}

// Topmost is applied only when the user chose it, but the window is raised and activated in every
// case.
void TConfigForm::turnStayOnTopIfActive_On()
{
    if (cbxStayOnTop->isChecked())
        platform::setTopmost(this, true);
    raise();
    activateWindow();
}

void TConfigForm::turnStayOnTopIfActive_Off()
{
    if (cbxStayOnTop->isChecked())
        platform::setTopmost(this, false);
}

// Any exception leaving a handler becomes a topmost error box parented to the dialog, and the
// dialog stays open.
void TConfigForm::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        platform::MessageRequest request;
        request.kind = platform::MessageKind::ERROR;
        request.text = platform::unknownErrorText(std::current_exception());
        request.parent = this;
        request.topmost = true;
        platform::showMessage(request);
    }
}

// Each overload ties one widget's signal to a member handler run under guarded; the widget's type
// picks the overload.
void TConfigForm::connectGuarded(TQWColorButton* button, void (TConfigForm::*handler)())
{
    connect(button, &TQWColorButton::onclick, this,
        [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

void TConfigForm::connectGuarded(TPictureButton* button, void (TConfigForm::*handler)())
{
    connect(button, &TPictureButton::clicked, this,
        [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

void TConfigForm::connectGuarded(TRadioGroup* group, void (TConfigForm::*handler)())
{
    connect(group, &TRadioGroup::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

// activated fires only on a user's choice, so the setCurrentIndex calls in the Apply functions
// raise no change flags.
void TConfigForm::connectGuarded(QComboBox* list, void (TConfigForm::*handler)())
{
    connect(list, &QComboBox::activated, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

void TConfigForm::showErrorMessage(const QString& text)
{
    platform::MessageRequest request;
    request.kind = platform::MessageKind::ERROR;
    request.text = text;
    request.caption = QStringLiteral("Error");
    request.parent = this;
    request.topmost = true;
    platform::showMessage(request);
}

// Only these three states have a text, and any other state shows nothing. The "%s" marker is
// swapped for the file name with replace, not arg.
void TConfigForm::displayLoadMessage(TInternalLoadSaveState state, const QString& fileName)
{
    QString text;
    if (state == RESULT_ERRORNOTEXISTS)
        text = QStringLiteral("Load Error! File not found:\r\n%s\r\nYou can try to reload the file or get a backup. "
                              "If you are working in a network or from an USB stick, check the connection.");
    else if (state == RESULT_ERRORINDEX)
        text = QStringLiteral("Load Error! File damaged:\r\n%s\r\n\r\nMaybe there is a file system problem. You can "
                              "try to reload the file, get a backup or inspect the file with a text editor to "
                              "recover some of the data.");
    else if (state == RESULT_ERRORLOCKED)
        text = QStringLiteral("Load Error! File %s is in use and locked. Close the program that uses the file and "
                              "try again. Corvellum exists now.");
    if (!text.isEmpty())
        showErrorMessage(text.replace(QStringLiteral("%s"), fileName));
}

void TConfigForm::displayErrorMessageLockedFileOnSave(const QString& fileName)
{
    showErrorMessage(QStringLiteral("Save Error! File %1 is in use and locked.\r\nSaving to this file is not "
                                    "possible. Find out which progam locks the file and turn it off.")
                         .arg(fileName));
}

TInternalLoadSaveState TConfigForm::writeFile(const QString& fileName,
    const std::function<TInternalLoadSaveState()>& write)
{
    // Starts as locked, so a write that throws std::exception is reported as locked; other
    // exception types propagate to the caller.
    TInternalLoadSaveState result = RESULT_ERRORLOCKED;
    try {
        result = write();
    } catch (const std::exception&) {
        result = RESULT_ERRORLOCKED;
    }
    if (result != RESULT_LOADSAVEOKAY)
        displayErrorMessageLockedFileOnSave(fileName);
    return result;
}

void TConfigForm::loadPlugins()
{
    // Forwards to the Plugins page object, which exists only once the constructor has run.
    pluginsPage->loadPlugins();
}

uint8_t configDialog(const QString& databasePath, uint8_t startPage, uint64_t mainHandle)
{
    auto* form = new TConfigForm(databasePath, startPage, mainHandle);
    ConfigForm = form;
    uint8_t code = CONFIG_NOCHANGE;
    try {
        form->prepare();
        // The callback creates the native window handle first, then applies stay-on-top and raises
        // the dialog.
        runLibraryDialog(form, mainHandle, QSize(640, 480), [form] {
            form->winId();
            form->turnStayOnTopIfActive_On();
        });
        code = form->resultCode();
    } catch (...) {
        delete form;
        throw;
    }
    delete form;
    return code;
}
