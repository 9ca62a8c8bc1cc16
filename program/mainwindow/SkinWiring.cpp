// The skin on the window: its pictures on the category bar, the pages, the tab strip and the appointment
// panel, the choice of the skin folder from the user settings, and the save indicator.
#include "mainwindow/CVMainSRC.h"
#include "shell/WindowFrame.h"

#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "categories/CategoryStore.h"
#include "pages/PageBackgrounds.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/CompactPixmap.h"
#include "shell/PictureStrip.h"
#include "shell/SaveIndicator.h"
#include "shell/Skin.h"
#include "shell/StretchedPicture.h"
#include "shell/WindowCommands.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QPoint>
#include <functional>
#include <vector>

namespace {

// Skins tried in this order when the stored folder is gone.
const char* const FALLBACK_SKINS[] = {"2012", "Vista", "Lime", "Aqua", "Oliv", "Saphir", "Longhorn", "Aika", "Navyl",
    "XPsilver", "Slowdown", "Eldorado"};

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

struct TSkinChoice {
    QString folder;   // empty for the built-in look
    bool own = false; // the user's folder, as stored
};

// The user's skin folder when it exists, else the first shipped skin found, else the built-in look.
TSkinChoice chooseSkinFolder(const QString& userFolder, const QString& dataPath)
{
    const QString own = withSlash(userFolder);
    const QString skins = dataPath + QStringLiteral("Skins");
    if (folderExists(own) && own != skins + u'/' && own != dataPath)
        return {own, true};
    for (const char* name : FALLBACK_SKINS)
        if (const QString folder = skins + u'/' + QLatin1String(name); folderExists(folder))
            return {folder};
    return {};
}

void showPicture(QLabel* label, const QPixmap& picture)
{
    if (label && !picture.isNull())
        label->setPixmap(picture);
}

// Magenta and its blends with the picture's edge: red and blue well above green.
bool nearKeyColour(QRgb pixel)
{
    return qRed(pixel) > qGreen(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 60;
}

// A frame picture with the key colour at a corner has rounded corners to cut.
bool keyColourAtCorner(const QImage& picture)
{
    const int right = picture.width() - 1, bottom = picture.height() - 1;
    return nearKeyColour(picture.pixel(0, 0)) || nearKeyColour(picture.pixel(right, 0))
        || nearKeyColour(picture.pixel(0, bottom)) || nearKeyColour(picture.pixel(right, bottom));
}

// A pixel with a violet tint: where JPEG has blended the key colour into the picture's edge.
bool keyTinted(QRgb pixel)
{
    return qRed(pixel) > qGreen(pixel) + 20 && qBlue(pixel) > qGreen(pixel) + 20;
}

// The frame picture with its key colour (magenta, blurred by JPEG) cut away, in the form the screen draws.
// The blur leaves a fringe of violet-tinted pixels along the cut; it goes too, for as far as JPEG
// smears (two pixels), so that a picture whose own colours are violet keeps them.
QImage cutKeyColour(const QImage& picture)
{
    QImage cut = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = cut.width(), h = cut.height();
    const auto at = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(cut.scanLine(y))[x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (nearKeyColour(at(x, y)))
                at(x, y) = 0;
    constexpr int kFringeWidth = 2;
    for (int step = 0; step < kFringeWidth; ++step) {
        std::vector<QPoint> fringe;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (qAlpha(at(x, y)) == 0 || !keyTinted(at(x, y)))
                    continue;
                bool besideCut = false;
                for (int dy = -1; dy <= 1 && !besideCut; ++dy)
                    for (int dx = -1; dx <= 1 && !besideCut; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        besideCut = nx >= 0 && ny >= 0 && nx < w && ny < h && qAlpha(at(nx, ny)) == 0;
                    }
                if (besideCut)
                    fringe.emplace_back(x, y);
            }
        for (const QPoint& p : fringe)
            at(p.x(), p.y()) = 0;
    }
    return cut.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Runs apply once panel is shown, at once when it is: a hidden panel holds no decoded picture. A
// skin change while it waits needs no second wait, as apply reads the skin when it runs.
class TWhenShown : public QObject {
public:
    static constexpr const char* NAME = "whenShown";
    TWhenShown(QWidget* panel, std::function<void()> apply)
        : QObject(panel)
        , apply_(std::move(apply))
    {
        setObjectName(NAME);
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            deleteLater();
            apply_();
        }
        return false;
    }

private:
    std::function<void()> apply_;
};

void whenShown(QWidget* panel, const std::function<void()>& apply)
{
    if (panel->isVisible())
        apply();
    else if (!panel->findChild<QObject*>(QLatin1String(TWhenShown::NAME), Qt::FindDirectChildrenOnly))
        new TWhenShown(panel, apply);
}

} // namespace

void TForm1::createSkin()
{
    if (!skin_)
        skin_ = new TSkin(this);
    pageBackgrounds_ = new TPageBackgrounds(*pages_->ntbNotebook, pages_->elements().registry(), this);
    QWidget* client = centralWidget();
    imgRight_ = new TStretchedPicture(client);
    imgRight_->setObjectName(QStringLiteral("imgRight"));
    imgRight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgRight_->lower();
    saveIndicator_ = new TSaveIndicator(*store_, *state_, *skin_, windowLayout_, client, *commands_);
}

void TForm1::wireSkin()
{
    TElementModel& elements = pages_->elements();
    connect(&elements, &TElementModel::pageCreated, pageBackgrounds_, &TPageBackgrounds::createBackgroundImage);
    for (int page = 1; page <= elements.numberOfCreatedPages; ++page)
        pageBackgrounds_->createBackgroundImage(page);

    connect(store_.get(), &TCategoryStore::displaySaveButton, saveIndicator_, &TSaveIndicator::displaySaveButton);
    connect(store_.get(), &TCategoryStore::hideSaveButton, saveIndicator_, &TSaveIndicator::hideSaveButton);
    connect(store_.get(), &TCategoryStore::withdrawSaveButton, saveIndicator_, &TSaveIndicator::withdrawSaveButton);
    // Never re-enters a save or load in progress, nor saves under an open box.
    connect(saveIndicator_, &TSaveIndicator::saveRequested, this,
        [this] { frame_->whenIdle([this] { store_->SaveCategory(); }); });

    // The start applies the user's skin folder (applySkinFolder), or the built-in look when none is found:
    // the pictures are decoded and shown once.
    connect(skin_, &TSkin::skinChanged, this, [this] { applySkinPictures(); });
}

void TForm1::ZoomButtonsAndInsertInImageList()
{
    TCategoryButton* first = categoryBar_->button(1);
    // Before the first layout the buttons have no size: the pictures wait for it.
    const QList<QPixmap> pictures = zoomedButtonPictures(skin_->categoryButtons(), first ? first->size() : QSize());
    if (pictures.isEmpty())
        return;
    categoryBar_->imageListCategoryButtons = pictures;
    for (TCategoryButton* button : categoryBar_->buttons)
        button->update();
}

void TForm1::applySkinPictures()
{
    ZoomButtonsAndInsertInImageList();
    // Each picture is decoded once here and held by the controls that draw it.
    const QMap<QString, QImage> framePictures = skin_->framePictures();
    // Converted once, so that the frame and a label showing the same picture share its pixels.
    QMap<QString, QPixmap> whole;
    const auto wholeOf = [&](const QString& name) {
        if (!whole.contains(name))
            whole.insert(name, compactPixmap(framePictures.value(name)));
        return whole.value(name);
    };
    for (auto it = framePictures.cbegin(); it != framePictures.cend(); ++it)
        if (TFramePicture* picture = frame_ ? frame_->picture(it.key()) : nullptr; picture && !it.value().isNull())
            picture->setPicture(
                keyColourAtCorner(it.value()) ? QPixmap::fromImage(cutKeyColour(it.value())) : wholeOf(it.key()));
    showPicture(categoryBar_->imgArrowUp, wholeOf(QStringLiteral("imgArrowUp")));
    showPicture(categoryBar_->imgArrowDown, wholeOf(QStringLiteral("imgArrowDown")));
    showPicture(imgRight_, wholeOf(QStringLiteral("imgRight")));
    if (windowCommands_)
        showPicture(windowCommands_->imgMenuStayOnTop, wholeOf(QStringLiteral("imgMenuStayOnTop")));
    pageBackgrounds_->setPicture(compactPixmap(skin_->picture(QStringLiteral("page1BackgroundImage"))));
    pages_->AdvTabSet->setTabPictures(skin_->picture(QStringLiteral("Tab")),
        skin_->picture(QStringLiteral("TabSelected")));
    if (appointmentsArea_ && appointmentsArea_->grid) {
        TAppointmentGrid* grid = appointmentsArea_->grid;
        whenShown(grid->pnlReminder, [this, grid] {
            // In the screen's form: a label that scales its picture smooths the compact one differently.
            showPicture(grid->imgBackgroundReminder,
                QPixmap::fromImage(skin_->picture(QStringLiteral("imgBackgroundReminder"))));
            showPicture(grid->imgBackgroundReminderHeader,
                QPixmap::fromImage(skin_->picture(QStringLiteral("imgBackgroundReminderHeader"))));
        });
    }
    saveIndicator_->refreshLook();
}

void TForm1::placeSkinPictures()
{
    const TLayoutMetrics& m = windowLayout_.metrics;
    imgRight_->setGeometry(m.layoutClientWidth - m.rightColumnWidth, 0, m.rightColumnWidth, m.layoutClientHeight);
    // Over the frame's edges, under its corners: the top-right corner carries the title.
    imgRight_->lower();
    if (frame_)
        imgRight_->stackUnder(frame_->picture(QStringLiteral("imgTopLeft")));
    ZoomButtonsAndInsertInImageList();
    saveIndicator_->refreshLook();
}

void TForm1::readSkinAhead()
{
    const TSkinChoice choice = chooseSkinFolder(userData.userSkinFolder, dataPath);
    if (choice.folder.isEmpty())
        return;
    // The frame's and the pages' pictures take their held form on the worker too: rounded corners cut, opaque
    // ones compact. The category-button strip and the tabs are cut and drawn from their decoded form; the
    // pictures that labels show as well keep their corners for them.
    skin_->readAhead(choice.folder, [](const QString& name, const QImage& picture) {
        if (name == u"imgCategoryButtons" || name == u"Tab" || name == u"TabSelected")
            return picture;
        if (!keyColourAtCorner(picture))
            return compactImage(picture);
        const bool alsoOnALabel
            = name == u"imgArrowUp" || name == u"imgArrowDown" || name == u"imgRight" || name == u"imgMenuStayOnTop";
        return alsoOnALabel ? picture : cutKeyColour(picture);
    });
}

void TForm1::applySkinFolder()
{
    const TSkinChoice choice = chooseSkinFolder(userData.userSkinFolder, dataPath);
    userData.userSkinFolder = choice.folder.isEmpty() ? dataPath : choice.folder;
    if (!choice.folder.isEmpty())
        skin_->loadSkin(choice.folder);
    else
        applySkinPictures();
    if (!choice.own)
        userDataChanged = true;
}
