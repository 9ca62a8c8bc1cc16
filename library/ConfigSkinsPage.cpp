// The configuration dialog's Skins page: the skin folders below "Skins" of the data folder, a preview of
// the chosen one, any other folder, and the maker's skins page.
#include "library/ConfigSRC.h"

#include "library/ConfigWidgets.h"
#include "library/CongruencySRC.h"
#include "library/DialogArtwork.h"
#include "platform/FileChoosers.h"
#include "platform/FileSystem.h"
#include "platform/RichEdit.h"
#include "shared/GeneralHelperLibrary.h"
#include "shared/MakerAddresses.h"
#include "shared/QWColorButton.h"
#include "shared/SkinFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// Builds the Skins page, lists the skin folders found below DatabasePath + "Skins" and keeps
// userData.userSkinFolder and the page in step. A click on a list entry or a folder picked in the
// chooser stores the new folder, sets the layout flag and asks MakeSkin for a preview. A double
// click or Enter confirms through cbtOKclick. MakeSkin draws at once only while this page is
// current; otherwise previewPending_ and previewFolder_ hold the request until cbtSkinsclick runs
// as the page shows. SKINS_PAGE is this page's index in pages and ntbConfigNotebook.
constexpr int SKINS_PAGE = 1;
const QColor LIST_COLOUR(197, 214, 224);

// Pictures of older skin versions; a chosen skin folder keeps them only under an "-outdated-" name.
const char* const OUTDATED_SKIN_FILES[] = {"Menue.jpg", "HotButtonCalendar.bmp", "Button.bmp", "Logobig.jpg",
    "LogoMini.jpg", "LogoSmall.jpg", "CalendarLeft.bmp", "CalendarRight.bmp", "CalendarMonth.bmp", "CalendarToday.bmp",
    "ConfigDown.jpg", "ConfigDownMini.jpg", "ConfigUp.jpg", "ConfigUpMini.jpg", "Go!.jpg", "Go!Mini.jpg",
    "SaveButton.jpg", "Saving.jpg"};

// Adds '/' only when it is missing, so withSlash("a/b") == withSlash("a/b/") and the two spellings
// of one folder compare equal.
QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

// Drops a single trailing '/' but leaves "/" as it is; ".../Skins/Blue/" becomes ".../Skins/Blue",
// whose QFileInfo file name is "Blue".
QString withoutSlash(const QString& path)
{
    return path.endsWith(u'/') && path.size() > 1 ? path.chopped(1) : path;
}

// Only the stretched label scales its picture to the bounds; the others show the picture at its
// own size from the top-left corner and cut off whatever lies outside the label.
QLabel* previewPicture(QWidget* parent, const char* name, QRect bounds, bool stretched)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(bounds);
    label->setScaledContents(stretched);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Loads a preview picture; false when the file is missing or unreadable.
bool showPreview(QLabel* label, const QString& folder, const char* file)
{
    // An empty path from skinFilePath counts as a missing file, just like a failed load.
    const QString path = skinFilePath(folder, QLatin1String(file));
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path))
        return false;
    label->setPixmap(picture);
    return true;
}

} // namespace

// Expects pages[SKINS_PAGE] to exist already. It only creates and connects the controls;
// cbtSkinsclick fills the list and MakeSkin the preview later.
void TConfigForm::buildSkinsPage()
{
    QWidget* group = pages[SKINS_PAGE];
    const QString folderHint
        = QStringLiteral("This is the skin folder - below it are the skins you can select from it!");
    lblSkinFolder
        = configLabel(group, "lblSkinFolder", QStringLiteral("Skin-Folder: "), {9, 8, 229, 19}, 15, true, folderHint);
    lblSkinFolderPath = configLabel(group, "lblSkinFolderPath", QString(), {9, 28, 229, 19}, 13, false, folderHint);

    lbxSkinNames = new QListWidget(group);
    lbxSkinNames->setObjectName(QStringLiteral("lbxSkinNames"));
    lbxSkinNames->setGeometry(9, 53, 229, 230);
    lbxSkinNames->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxSkinNames->setFrameShape(QFrame::NoFrame);
    lbxSkinNames->setToolTip(QStringLiteral("This is the actual skin of Corvellum"));
    lbxSkinNames->setToolTipDuration(kConfigHintMs);
    QFont listFont = lbxSkinNames->font();
    listFont.setPixelSize(17);
    lbxSkinNames->setFont(listFont);
    lbxSkinNames->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; } QListWidget::item { height: 19px; }").arg(LIST_COLOUR.name()));
    // Both list signals go through guarded, so an exception in a handler shows the error box and
    // the dialog stays open.
    connect(lbxSkinNames, &QListWidget::itemClicked, this, [this] { guarded([this] { lbxSkinNamesClick(); }); });
    connect(lbxSkinNames, &QListWidget::itemDoubleClicked, this,
        [this] { guarded([this] { lbxSkinNamesDblClick(); }); });

    richReleaseNotes = new platform::RichEdit(group);
    richReleaseNotes->setObjectName(QStringLiteral("richReleaseNotes"));
    richReleaseNotes->setGeometry(9, 292, 229, 122);
    richReleaseNotes->setReadOnly(true);
    richReleaseNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richReleaseNotes->setFrameShape(QFrame::NoFrame);
    QPalette notes = richReleaseNotes->palette();
    notes.setColor(QPalette::Base, LIST_COLOUR);
    richReleaseNotes->setPalette(notes);
    // Stays hidden until showSkinPreview has streamed in a release notes file.
    richReleaseNotes->hide();

    // Later pictures lie above earlier ones.
    imgSkinTopRight = previewPicture(group, "imgSkinTopRight", {255, 3, 200, 100}, false);
    imgSkinRight = previewPicture(group, "imgSkinRight", {325, 3, 130, 192}, false);
    ImgSkinSkinBackground = previewPicture(group, "ImgSkinSkinBackground", {255, 33, 70, 162}, true);
    // Made last, so the placeholder lies over the top 70 pixels of the stretched background
    // picture.
    imgSkinPlatzhalter = previewPicture(group, "imgSkinPlatzhalter", {255, 33, 70, 70}, false);
    imgSkinPlatzhalter->setPixmap(QPixmap::fromImage(configSkinPlaceholder()));

    cbtNewSkinsOnline = configColourButton(group, "cbtNewSkinsOnline", QStringLiteral("Load new Skins"),
        {260, 352, 190, 25}, QStringLiteral("Go to the Skins Homepage"));
    connectGuarded(cbtNewSkinsOnline, &TConfigForm::cbtNewSkinsOnlineclick);
    cbtSelectSkin = configColourButton(group, "cbtSelectSkin", QStringLiteral("Other folder"), {260, 389, 190, 25},
        QStringLiteral("Select a new graphic surface for Corvellum"));
    connectGuarded(cbtSelectSkin, &TConfigForm::cbtSelectSkinclick);
}

void TConfigForm::cbtSkinsclick()
{
    FindAllSkinFilenames();
    // Only DatabasePath is shortened to 33 characters, and "Skins/" is appended after that, so the
    // ellipsis never cuts the "Skins/" part.
    lblSkinFolderPath->setText(shortenTextWithEllipsis(DatabasePath, 33) + QStringLiteral("Skins/"));
    fitShortenedText(lblSkinFolderPath);
    selectCurrentSkin();
    // The flag is cleared before drawing, so a later show of the page does not decode the same
    // pictures again.
    if (previewPending_) {
        previewPending_ = false;
        showSkinPreview(previewFolder_);
    }
}

void TConfigForm::FindAllSkinFilenames()
{
    lbxSkinNames->clear();
    lbxSkinNames->addItems(skinNames(DatabasePath + QStringLiteral("Skins")));
}

// Matches by the last path part only, so "/data/Skins/Blue/" selects "Blue". An empty name or no
// match leaves nothing selected, because the current item was cleared first.
void TConfigForm::selectCurrentSkin()
{
    lbxSkinNames->clearSelection();
    lbxSkinNames->setCurrentItem(nullptr);
    const QString current = QFileInfo(withoutSlash(userData.userSkinFolder)).fileName();
    const QList<QListWidgetItem*> found = lbxSkinNames->findItems(current, Qt::MatchExactly);
    if (!current.isEmpty() && !found.isEmpty())
        lbxSkinNames->setCurrentItem(found.first());
}

void TConfigForm::lbxSkinNamesClick()
{
    // Nothing happens unless an entry is current and still selected.
    const QListWidgetItem* item = lbxSkinNames->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString folder = DatabasePath + QStringLiteral("Skins/") + item->text();
    // The stored folder ends in a slash: the first click on the current skin counts as a choice.
    if (folder == userData.userSkinFolder)
        return;
    // The folder is stored before MakeSkin and the flag, so OK writes the new folder even when the
    // preview cannot be drawn.
    userData.userSkinFolder = folder;
    MakeSkin(folder);
    UserLayoutChangedClick();
    try {
        // Each older-version picture that exists is renamed to "-outdated-" + name + ".txt", e.g.
        // Button.bmp becomes -outdated-Button.bmp.txt. The folder has no trailing '/' here, so one
        // is inserted.
        for (const char* name : OUTDATED_SKIN_FILES) {
            const QString file = folder + u'/' + QLatin1String(name);
            if (platform::fileExists(file))
                platform::renameNoReplace(file, folder + QStringLiteral("/-outdated-") + QLatin1String(name) + ".txt");
        }
    } catch (...) {
        // Renaming is a courtesy; the skin is chosen all the same.
    }
}

// With one entry, it confirms only when that entry is selected and has text. With several entries,
// any double click confirms. An empty list does nothing.
void TConfigForm::lbxSkinNamesDblClick()
{
    const int count = lbxSkinNames->count();
    if (count == 1) {
        const QListWidgetItem* item = lbxSkinNames->item(0);
        if (item->isSelected() && !item->text().isEmpty())
            cbtOKclick();
    } else if (count > 1) {
        cbtOKclick();
    }
}

bool TConfigForm::lbxSkinNamesKeyDown(int key)
{
    // Other keys return false so the list handles them itself.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    lbxSkinNamesDblClick();
    return true;
}

void TConfigForm::cbtSelectSkinclick()
{
    // A stored folder that no longer exists is replaced by Skins, or by the data folder when Skins
    // is missing too. This happens before the chooser opens, so the replacement stays even if the
    // chooser is cancelled.
    if (!platform::folderExists(userData.userSkinFolder)) {
        const QString skins = DatabasePath + QStringLiteral("Skins");
        userData.userSkinFolder = platform::folderExists(skins) ? skins : DatabasePath;
    }
    platform::ChooserRequest request;
    request.title = QStringLiteral("Please select Skin Folder!");
    request.allowNewFolder = false;
    request.startFolder = userData.userSkinFolder;
    request.parent = this;
    const QString chosen = platform::chooseFolder(request);
    // A cancel (empty result) or the same folder leaves userSkinFolder as it is, but the
    // selection, the preview and the layout flag below still run.
    if (!chosen.isEmpty() && withSlash(chosen) != withSlash(userData.userSkinFolder)) {
        userData.userSkinFolder = withSlash(QFileInfo(chosen).absoluteFilePath());
        // Skins itself, the data folder or "/" is still stored. The message only warns that it
        // holds no skin.
        if (userData.userSkinFolder == DatabasePath + QStringLiteral("Skins/")
            || userData.userSkinFolder == DatabasePath || userData.userSkinFolder == u"/")
            showErrorMessage(QStringLiteral("No skin folder! Please select a sub folder of ../Corvellum/Skins/ with a "
                                            "double click and select OK!"));
    }
    selectCurrentSkin();
    MakeSkin(userData.userSkinFolder);
    UserLayoutChangedClick();
}

// Always records the folder, so the last call wins when several come while another page is
// showing.
void TConfigForm::MakeSkin(const QString& folder)
{
    // Decoding the pictures is the larger part of opening the dialog on another page: the preview waits
    // until its page shows.
    previewPending_ = ntbConfigNotebook->currentIndex() != SKINS_PAGE;
    previewFolder_ = folder;
    if (!previewPending_)
        showSkinPreview(folder);
}

void TConfigForm::showSkinPreview(const QString& folder)
{
    // The previous skin's pictures and notes are cleared first, so a failed load leaves empty
    // places instead of mixing two skins.
    for (QLabel* preview : {imgSkinRight, imgSkinTopRight, ImgSkinSkinBackground})
        preview->clear();
    richReleaseNotes->clear();
    richReleaseNotes->hide();
    const QString base = withSlash(folder);
    // The first picture that cannot be shown ends the preview; the later ones stay empty.
    if (!showPreview(imgSkinRight, base, "Right.JPG") || !showPreview(imgSkinTopRight, base, "TopRight.JPG")
        || !showPreview(ImgSkinSkinBackground, base, "Background.bmp"))
        return;
    // Release notes appear only when all three pictures loaded, the file opened and streamIn
    // accepted the text. The view is then scrolled to its start.
    const QString notesFile = skinFilePath(base, QStringLiteral("releasenotes.rtf"));
    QFile notes(notesFile);
    if (notesFile.isEmpty() || !notes.open(QIODevice::ReadOnly) || !richReleaseNotes->streamIn(notes.readAll()))
        return;
    richReleaseNotes->show();
    richReleaseNotes->moveCursor(QTextCursor::Start);
    richReleaseNotes->ensureCursorVisible();
}

// Hands the UTF-16 constant CORVELLUM_SKINS_PAGE to openWithShell. No flag is set and nothing in
// the dialog changes.
void TConfigForm::cbtNewSkinsOnlineclick()
{
    openWithShell(QString::fromUtf16(CORVELLUM_SKINS_PAGE));
}
