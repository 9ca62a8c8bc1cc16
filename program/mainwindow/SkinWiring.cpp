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
#include "shell/PictureStrip.h"
#include "shell/SaveIndicator.h"
#include "shell/Skin.h"
#include "shell/WindowCommands.h"

#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>

namespace {

// Skins tried in this order when the stored folder is gone.
const char* const FALLBACK_SKINS[] = {"2012", "Vista", "Lime", "Aqua", "Oliv", "Saphir", "Longhorn", "Aika",
    "Navyl", "XPsilver", "Slowdown", "Eldorado"};

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

QString withSlash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

void showPicture(QLabel* label, const QImage& picture)
{
    if (label && !picture.isNull())
        label->setPixmap(QPixmap::fromImage(picture));
}

} // namespace

void TForm1::createSkin()
{
    skin = new TSkin(this);
    pageBackgrounds = new TPageBackgrounds(*pages->ntbNotebook, pages->elements().registry(), this);
    QWidget* client = centralWidget();
    imgRight = new QLabel(client);
    imgRight->setObjectName(QStringLiteral("imgRight"));
    imgRight->setScaledContents(true);
    imgRight->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgRight->lower();
    saveIndicator = new TSaveIndicator(*store, *skin, windowLayout, client, *commands);
}

void TForm1::wireSkin()
{
    TElementModel& elements = pages->elements();
    connect(&elements, &TElementModel::pageCreated, pageBackgrounds, &TPageBackgrounds::createBackgroundImage);
    for (int page = 1; page <= elements.numberOfCreatedPages; ++page)
        pageBackgrounds->createBackgroundImage(page);

    connect(store.get(), &TCategoryStore::displaySaveButton, saveIndicator, &TSaveIndicator::displaySaveButton);
    connect(store.get(), &TCategoryStore::hideSaveButton, saveIndicator, &TSaveIndicator::hideSaveButton);
    // Never re-enters a save or load in progress, nor saves under an open box.
    connect(saveIndicator, &TSaveIndicator::saveRequested, this,
        [this] { frame->whenIdle([this] { store->SaveCategory(); }); });

    connect(skin, &TSkin::skinChanged, this, [this] { applySkinPictures(); });
    applySkinPictures();
}

void TForm1::ZoomButtonsAndInsertInImageList()
{
    TCategoryButton* first = categoryBar->button(1);
    // Before the first layout the buttons have no size: the pictures wait for it.
    const QList<QPixmap> pictures = zoomedButtonPictures(skin->categoryButtons(), first ? first->size() : QSize());
    if (pictures.isEmpty())
        return;
    categoryBar->imageListCategoryButtons = pictures;
    for (TCategoryButton* button : categoryBar->buttons)
        button->update();
}

void TForm1::applySkinPictures()
{
    ZoomButtonsAndInsertInImageList();
    showPicture(categoryBar->imgArrowUp, skin->picture(QStringLiteral("imgArrowUp")));
    showPicture(categoryBar->imgArrowDown, skin->picture(QStringLiteral("imgArrowDown")));
    showPicture(imgRight, skin->picture(QStringLiteral("imgRight")));
    if (windowCommands)
        showPicture(windowCommands->imgMenuStayOnTop, skin->picture(QStringLiteral("imgMenuStayOnTop")));
    pageBackgrounds->setPicture(skin->picture(QStringLiteral("page1BackgroundImage")));
    pages->AdvTabSet->setTabPictures(skin->picture(QStringLiteral("Tab")), skin->picture(QStringLiteral("TabSelected")));
    if (appointmentsArea && appointmentsArea->grid) {
        showPicture(appointmentsArea->grid->imgBackgroundReminder, skin->picture(QStringLiteral("imgBackgroundReminder")));
        showPicture(appointmentsArea->grid->imgBackgroundReminderHeader,
            skin->picture(QStringLiteral("imgBackgroundReminderHeader")));
    }
    saveIndicator->refreshLook();
}

void TForm1::placeSkinPictures()
{
    const TLayoutMetrics& m = windowLayout.metrics;
    imgRight->setGeometry(m.layoutClientWidth - m.rightColumnWidth, 0, m.rightColumnWidth, m.layoutClientHeight);
    // Over the frame's edges, under its corners: the top-right corner carries the title.
    imgRight->lower();
    if (frame)
        imgRight->stackUnder(frame->picture(QStringLiteral("imgTopLeft")));
    ZoomButtonsAndInsertInImageList();
    saveIndicator->refreshLook();
}

void TForm1::applySkinFolder()
{
    userData.userSkinFolder = withSlash(userData.userSkinFolder);
    const QString skins = dataPath + QStringLiteral("Skins");
    if (folderExists(userData.userSkinFolder) && userData.userSkinFolder != skins + u'/'
        && userData.userSkinFolder != dataPath) {
        skin->loadSkin(userData.userSkinFolder);
        return;
    }
    userData.userSkinFolder = dataPath;
    for (const char* name : FALLBACK_SKINS) {
        if (folderExists(skins + u'/' + QLatin1String(name))) {
            userData.userSkinFolder = skins + u'/' + QLatin1String(name);
            break;
        }
    }
    if (userData.userSkinFolder.compare(skins, Qt::CaseInsensitive) != 0
        && userData.userSkinFolder.compare(dataPath, Qt::CaseInsensitive) != 0)
        skin->loadSkin(userData.userSkinFolder);
    else
        ZoomButtonsAndInsertInImageList();
    userDataChanged = true;
}
