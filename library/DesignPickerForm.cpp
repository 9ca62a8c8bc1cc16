/*
 * Builds the dialog behind both design pickers from a table of thumbnail places per kind: each
 * place becomes a label with normal and hover pictures plus a hidden pressed twin on the same
 * bounds. Thumbnails report presses by signal; ImgageClick shows the matching twin, stores the
 * design in result and enables OK, while Cancel, Esc and closing the window put back the design
 * the picker opened with. runDesignPicker owns the form for its run, publishes it in
 * DesignPickerForm meanwhile and returns result before the form is destroyed.
 */
#include "library/DesignPickerForm.h"

#include "library/DesignThumbnails.h"
#include "library/DialogArtwork.h"
#include "library/DialogEntries.h"
#include "library/DialogFrame.h"
#include "library/DialogPlacement.h"

#include <QKeyEvent>
#include <memory>
#include <algorithm>
#include <QMouseEvent>
#include <QPushButton>

// A QPointer, so it turns null by itself once the running picker's form is deleted.
QPointer<TDesignPickerForm> DesignPickerForm;

namespace {

// Category designs: row, bounds, design.
const TDesignThumbnailPlace kCategoryThumbnails[] = {
    {"imgRowA", {19, 32, 106, 57}, 4},
    {"imgRowB", {148, 32, 106, 57}, 5},
    {"imgRowC", {279, 32, 168, 57}, 6},
    {"imgRowD", {19, 92, 106, 57}, 7},
    {"imgRowE", {148, 92, 106, 57}, 8},
    {"imgRowF", {279, 92, 168, 57}, 9},
    {"imgRowG", {19, 152, 168, 57}, 10},
    {"imgRowH", {214, 152, 233, 57}, 11},
    {"imgRowI", {19, 212, 428, 57}, 1},
    {"imgRowJ", {19, 272, 428, 57}, 2},
    {"imgRowK", {19, 332, 428, 57}, 3},
};

// Left edges of the six page columns and tops of the four rows; every page thumbnail is 84 by 77.
const int kPageColumnLefts[6] = {15, 107, 201, 294, 387, 477};
const int kPageRowTops[4] = {43, 132, 223, 311};
// Design number per row and column, read together with the names table in thumbnailPlaces; row 2,
// column 2 becomes imgC3 at 201, 223 showing design 21.
const uint8_t kPageDesigns[4][6] = {
    {2, 4, 3, 5, 6, 7},
    {8, 9, 10, 11, 12, 13},
    {14, 15, 21, 20, 16, 17},
    {18, 19, 22, 23, 24, 25},
};

// Chooses page or category artwork, so the constructor draws all three looks of a thumbnail
// through one call.
QImage thumbnailPicture(TDesignPickerForm::Kind kind, uint8_t design, QSize size, TThumbnailLook look)
{
    return kind == TDesignPickerForm::Kind::PAGE ? pageThumbnail(design, size, look)
                                                 : categoryThumbnail(design, size, look);
}

// Category places come straight from the eleven-entry table; page places are built row by row, 24
// in all, and thumbnails and twins are created in this same order.
std::vector<TDesignThumbnailPlace> thumbnailPlaces(TDesignPickerForm::Kind kind)
{
    if (kind == TDesignPickerForm::Kind::CATEGORY)
        return {std::begin(kCategoryThumbnails), std::end(kCategoryThumbnails)};
    static const char* const names[4][6] = {{"imgA1", "imgA2", "imgA3", "imgA4", "imgA5", "imgA6"},
        {"imgB1", "imgB2", "imgB3", "imgB4", "imgB5", "imgB6"}, {"imgC1", "imgC2", "imgC3", "imgC4", "imgC5", "imgC6"},
        {"imgD1", "imgD2", "imgD3", "imgD4", "imgD5", "imgD6"}};
    std::vector<TDesignThumbnailPlace> places;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            places.push_back(
                {names[row][column], {kPageColumnLefts[column], kPageRowTops[row], 84, 77}, kPageDesigns[row][column]});
    return places;
}

} // namespace

TDesignThumbnail::TDesignThumbnail(QWidget* parent, const QImage& normal, const QImage& hover, uint8_t design)
    : QLabel(parent)
    , design(design)
    , normal_(QPixmap::fromImage(normal))
    , hover_(QPixmap::fromImage(hover))
{
    // Starts with the normal picture; enterEvent and leaveEvent swap between the two kept pixmaps
    // without drawing them again.
    setPixmap(normal_);
    setCursor(Qt::PointingHandCursor);
}

void TDesignThumbnail::enterEvent(QEnterEvent* event)
{
    setPixmap(hover_);
    QLabel::enterEvent(event);
}

void TDesignThumbnail::leaveEvent(QEvent* event)
{
    setPixmap(normal_);
    QLabel::leaveEvent(event);
}

void TDesignThumbnail::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects; the signal carries the thumbnail, so one form slot serves
    // every thumbnail.
    if (event->button() == Qt::LeftButton)
        emit clicked(this);
}

void TDesignThumbnail::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click arrives after its first press has already selected the thumbnail, so the form
    // only has to confirm.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
}

// result starts at the opening design, so closing without any selection returns it unchanged.
TDesignPickerForm::TDesignPickerForm(Kind kind, uint8_t currentDesign, const QString& fontName)
    : QDialog(nullptr, kWindowWithoutButtons)
    , result(currentDesign)
    , currentDesign_(currentDesign)
{
    const bool page = kind == Kind::PAGE;
    setObjectName(page ? QStringLiteral("GetDesignPageForm") : QStringLiteral("GetDesignCategoryForm"));
    setWindowTitle(page ? QStringLiteral("Please choose a new Design for the Page:")
                        : QStringLiteral("Please choose a new Design for the Category:"));
    const QSize clientSize = page ? QSize(577, 450) : QSize(466, 450);
    // Every control goes on the client widget addCaptionAndSingleBorder returns, sized to
    // clientSize; the page picker's client is wider for its six columns.
    QWidget* client = addCaptionAndSingleBorder(this, clientSize);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(colours);
    QFont font = this->font();
    font.setFamily(fontName);
    setFont(font);

    imgBackground = new QLabel(client);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    imgBackground->setGeometry(QRect(QPoint(0, 0), clientSize));
    // The background covers the whole client and is created before the thumbnails and buttons, so
    // they lie above it; presses on it go to eventFilter.
    imgBackground->setPixmap(QPixmap::fromImage(pictureButtonFace(clientSize, QColor(236, 240, 246), 0)));
    imgBackground->installEventFilter(this);

    for (const TDesignThumbnailPlace& thumb : thumbnailPlaces(kind)) {
        const QSize size = thumb.bounds.size();
        auto* thumbnail
            = new TDesignThumbnail(client, thumbnailPicture(kind, thumb.design, size, TThumbnailLook::NORMAL),
                thumbnailPicture(kind, thumb.design, size, TThumbnailLook::HOVER), thumb.design);
        thumbnail->setObjectName(QLatin1String(thumb.name));
        thumbnail->setGeometry(thumb.bounds);
        // The twin shares the thumbnail's bounds and stays hidden until ImgageClick shows it; both
        // are pushed together, so equal indexes in thumbnails and twins belong together.
        auto* twin = new QLabel(client);
        twin->setObjectName(QLatin1String(thumb.name) + u'b');
        twin->setGeometry(thumb.bounds);
        twin->setPixmap(QPixmap::fromImage(thumbnailPicture(kind, thumb.design, size, TThumbnailLook::PRESSED)));
        // Clicks on a shown twin reach its thumbnail below.
        twin->setAttribute(Qt::WA_TransparentForMouseEvents);
        twin->hide();
        connect(thumbnail, &TDesignThumbnail::clicked, this, &TDesignPickerForm::ImgageClick);
        connect(thumbnail, &TDesignThumbnail::doubleClicked, this, &TDesignPickerForm::ImageDoubleClick);
        thumbnails.push_back(thumbnail);
        twins.push_back(twin);
    }

    xpbOkButton = new QPushButton(QStringLiteral("&OK"), client);
    xpbOkButton->setObjectName(QStringLiteral("xpbOkButton"));
    xpbOkButton->setGeometry(page ? 425 : 315, 415, 140, 25);
    // OK waits for a selection, so it stays off when the opening design has no thumbnail.
    xpbOkButton->setEnabled(false);
    xpbCancelButton = new QPushButton(QStringLiteral("Cancel"), client);
    xpbCancelButton->setObjectName(QStringLiteral("xpbCancelButton"));
    xpbCancelButton->setGeometry(page ? 260 : 150, 415, 140, 25);
    // Without auto default a focused button does not take Enter for itself, so Enter reaches
    // keyPressEvent.
    for (QPushButton* button : {xpbOkButton, xpbCancelButton})
        button->setAutoDefault(false);
    connect(xpbOkButton, &QPushButton::clicked, this, &TDesignPickerForm::xpbOKButtonclick);
    connect(xpbCancelButton, &QPushButton::clicked, this, &TDesignPickerForm::xpbCancelButtonclick);

    // The design the picker opens with is selected; FREEFORM and 0 have no thumbnail.
    for (TDesignThumbnail* thumbnail : thumbnails)
        if (thumbnail->design == currentDesign)
            ImgageClick(thumbnail);
}

// Lookup by object name; null when no thumbnail has that name.
TDesignThumbnail* TDesignPickerForm::thumbnail(const QString& name) const
{
    for (TDesignThumbnail* thumbnail : thumbnails)
        if (thumbnail->objectName() == name)
            return thumbnail;
    return nullptr;
}

void TDesignPickerForm::ImgageClick(TDesignThumbnail* thumbnail)
{
    // The first selection enables OK and each later one hides the twin shown before, so at most
    // one twin is visible.
    if (!shownTwin_)
        xpbOkButton->setEnabled(true);
    else
        shownTwin_->hide();
    // The thumbnail's index picks its twin at the same index; a pointer not in the list stops here
    // with result unchanged.
    const auto at = std::find(thumbnails.begin(), thumbnails.end(), thumbnail);
    if (at == thumbnails.end())
        return;
    shownTwin_ = twins[size_t(at - thumbnails.begin())];
    shownTwin_->setGeometry(thumbnail->geometry());
    shownTwin_->show();
    // Raising keeps the twin above its thumbnail and every neighbour.
    shownTwin_->raise();
    result = thumbnail->design;
}

void TDesignPickerForm::ImageDoubleClick(TDesignThumbnail* thumbnail)
{
    // Chooses without OK: the design is stored and the dialog accepted at once.
    result = thumbnail->design;
    accept();
}

void TDesignPickerForm::CancelThisDialog()
{
    // Puts back the opening design before closing, so any selection made is dropped.
    result = currentDesign_;
    QDialog::reject();
}

void TDesignPickerForm::reject()
{
    // Routing through CancelThisDialog gives these closes the same result as the Cancel button.
    CancelThisDialog();
}

void TDesignPickerForm::keyPressEvent(QKeyEvent* event)
{
    // Enter accepts even while OK is disabled; with nothing selected, result still holds the
    // opening design.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event); // Esc rejects
}

bool TDesignPickerForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses on the background are checked; when dragByBackground reports it handled one,
    // the press is consumed here.
    if (watched == imgBackground && event->type() == QEvent::MouseButtonPress
        && dragByBackground(this, static_cast<QMouseEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

namespace {

uint8_t runDesignPicker(TDesignPickerForm::Kind kind, uint8_t currentDesign, const QString& fontName, bool stayOnTop,
    uint64_t mainHandle)
{
    // The unique_ptr deletes the form when this function returns, after result has been copied
    // into the return value.
    const std::unique_ptr<TDesignPickerForm> form(new TDesignPickerForm(kind, currentDesign, fontName));
    DesignPickerForm = form.get();
    runLibraryDialogOnTop(form.get(), mainHandle, form->size(), stayOnTop);
    return form->result;
}

} // namespace

uint8_t designCategoryDialog(uint8_t currentDesign, const QString& fontName, bool stayOnTop, uint64_t mainHandle)
{
    return runDesignPicker(TDesignPickerForm::Kind::CATEGORY, currentDesign, fontName, stayOnTop, mainHandle);
}

uint8_t designPageDialog(uint8_t currentDesign, const QString& fontName, bool stayOnTop, uint64_t mainHandle)
{
    return runDesignPicker(TDesignPickerForm::Kind::PAGE, currentDesign, fontName, stayOnTop, mainHandle);
}
