/*
 * Draws and drives the column of category buttons, with its up and down arrows and its popup menu.
 * Buttons forward their mouse events to TCategoryBar, which selects a category by saving the old
 * one and loading the new one through the host. It also switches columns, opens the host's rename
 * editor and writes names and colours back into the column files under their lock. A left press
 * starts a drag, and moves follow the mouse within the window. On release, dropTarget turns the
 * button's position into a slot and TCategoryMoves performs the move. categoryMoveRunning blocks
 * presses, moves and arrow clicks while a move runs, and chosenAtPress keeps the click after a
 * selecting press from selecting a second time.
 */
#include "shell/CategoryBar.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "platform/MenuPopup.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"
#include "shared/ZoomHelper.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <utility>

namespace {

// One row per category colour: the image index used with a skin, the editor background while
// renaming, and the word categoryColorWord returns.
struct TColorLook {
    int imageIndex;
    QColor editorColor;
    const char* word;
};

// Indexed by TCategoryColor; image 1 is the save button's look.
const std::array<TColorLook, 9> COLOR_LOOKS{{
    {0, QColor(0, 144, 255), "NORMAL"},
    {2, QColor(255, 0, 0), "RED"},
    {3, QColor(0, 255, 0), "GREEN"},
    {4, QColor(0, 0, 255), "BLUE"},
    {5, QColor(255, 255, 0), "YELLOW"},
    {6, QColor(255, 128, 0), "ORANGE"},
    {7, QColor(192, 192, 192), "GRAY"},
    {8, QColor(255, 0, 255), "PURPLE"},
    {9, QColor(0, 255, 255), "AQUA"},
}};

bool colorInTable(int color)
{
    // Valid colours are 0 to 8, the nine rows of COLOR_LOOKS, and every lookup below checks this
    // first.
    return color >= 0 && color < int(COLOR_LOOKS.size());
}

// Half a height, rounded to the nearest integer and a half to the even neighbour.
int halfRounded(int height)
{
    // lrint follows the current rounding mode, by default to nearest even, so height 25 gives 12
    // and height 27 gives 14.
    return int(std::lrint(height / 2.0));
}

QString supportAddress()
{
    return QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS);
}

// A day count since 1899-12-30 with the time of day as its fraction.
QDateTime dateTimeFromDayCount(double value)
{
    // floor keeps the time fraction positive for negative values: -0.25 becomes the day before the
    // base at 18:00, and 2.25 becomes two days after it at 06:00.
    const double day = std::floor(value);
    const QDate date = QDate(1899, 12, 30).addDays(qint64(day));
    const int ms = int(std::lround((value - day) * 86400000.0));
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

} // namespace

int categoryImageIndex(int color)
{
    // An out-of-range colour gives -1, which refreshColumns takes as leaving the button's image
    // unchanged.
    return colorInTable(color) ? COLOR_LOOKS[size_t(color)].imageIndex : -1;
}

QColor categoryEditorColor(int color)
{
    // An out-of-range colour falls back to row 0, the normal look; categoryColorWord does the
    // same.
    return COLOR_LOOKS[colorInTable(color) ? size_t(color) : 0].editorColor;
}

QString categoryColorWord(int color)
{
    return QLatin1String(COLOR_LOOKS[colorInTable(color) ? size_t(color) : 0].word);
}

// Turns the dragged button's vertical centre into a target slot. slotCentres[k-1] is the centre of
// button k, measured at the press, so slot k means the centre lies after button k's centre and at
// or before button k+1's. A centre above a visible up arrow's centre gives target 0, and one below
// a visible down arrow's centre gives CATEGORIES_PER_COLUMN + 1, both with crossing set.
TDropTarget dropTarget(const TDropInput& in)
{
    const int v = in.buttonCentre;
    const auto& centres = in.slotCentres;
    // Stays at from when no range matches, which gives target from, and then no move follows.
    int slot = in.from;
    if (in.upArrowVisible && v <= in.upArrowCentre) {
        slot = -1;
    } else if (v <= centres[0]) {
        slot = 0;
    } else {
        // From 5, a centre between buttons 2 and 3 gives slot 2, which is below from, so the
        // target is 3. From 2, a centre between buttons 5 and 6 gives slot 5 and target 5.
        bool found = false;
        for (int k = 1; k < CATEGORIES_PER_COLUMN && !found; ++k) {
            if (centres[size_t(k - 1)] < v && v <= centres[size_t(k)]) {
                slot = k;
                found = true;
            }
        }
        if (!found) {
            // Past the last centre, a visible down arrow's centre is checked first. Short of it,
            // the button goes to the last slot, which becomes target CATEGORIES_PER_COLUMN.
            if (in.downArrowVisible && v > in.downArrowCentre)
                slot = CATEGORIES_PER_COLUMN + 1;
            else if (v > centres[CATEGORIES_PER_COLUMN - 1])
                slot = CATEGORIES_PER_COLUMN;
        }
    }
    if (slot == -1)
        return {0, true};
    if (slot == CATEGORIES_PER_COLUMN + 1)
        return {CATEGORIES_PER_COLUMN + 1, true};
    // A button dropped between two slots lands below the upper one when it comes from below.
    return {slot >= in.from ? slot : slot + 1, false};
}

// ---- TCategoryButton

TCategoryButton::TCategoryButton(TCategoryBar& bar, int tag, QWidget* parent)
    : QWidget(parent)
    , Tag(tag)
    , bar_(bar)
{
    // Gives the object name Site<tag>, e.g. Site3. Buttons start hidden until
    // makeAllCategoriesVisible or makeOnlyNamedCategoriesVisual shows them.
    setObjectName(QStringLiteral("Site%1").arg(tag));
    setAttribute(Qt::WA_Hover);
    hide();
}

void TCategoryButton::setCaption(const QString& text)
{
    // Repaints only on a real change, as setImageIndex does too.
    if (caption_ != text) {
        caption_ = text;
        update();
    }
}

void TCategoryButton::setImageIndex(int index)
{
    if (imageIndex_ != index) {
        imageIndex_ = index;
        update();
    }
}

bool TCategoryButton::event(QEvent* event)
{
    // The hint is built anew on each tooltip event, so its file date is current. Returning true
    // keeps the default tooltip handling out.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString text = bar_.categoryHintText(Tag);
        QToolTip::showText(help->globalPos(), text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
        return true;
    }
    return QWidget::event(event);
}

void TCategoryButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // value() gives a null pixmap for an index the list lacks, e.g. -1, and then the plain look
    // below is drawn.
    const QPixmap picture = bar_.imageListCategoryButtons.value(imageIndex_);
    if (!picture.isNull()) {
        painter.drawPixmap(rect(), picture);
    } else {
        // Without a skin the button shows the colour of its look.
        int color = 0;
        // Finds which colour uses this image index, with the last match winning. An index no
        // colour uses, such as 1, paints in colour 0.
        for (int c = 0; c < 9; ++c) {
            if (categoryImageIndex(c) == imageIndex_)
                color = c;
        }
        painter.fillRect(rect(), categoryEditorColor(color));
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setPen(Qt::black);
    painter.setFont(font());
    // The text is elided to the width minus 6, the same 3 pixels trimmed from each side as its
    // rectangle.
    painter.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextSingleLine,
        fontMetrics().elidedText(caption_, Qt::ElideRight, width() - 6));
}

void TCategoryButton::mousePressEvent(QMouseEvent* event)
{
    // A plain press clears the double-click mark, so the next release counts again.
    afterDoubleClick_ = false;
    bar_.btnCategoryMouseDown(this, event->button(), false, event->globalPosition().toPoint());
}

void TCategoryButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    afterDoubleClick_ = true;
    bar_.btnCategoryMouseDown(this, event->button(), true, event->globalPosition().toPoint());
}

void TCategoryButton::mouseMoveEvent(QMouseEvent* event)
{
    bar_.btnCategoryMouseMove(this, event->globalPosition().toPoint());
}

void TCategoryButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of a double click would otherwise commit the rename it just opened.
    const bool doubleClickRelease = std::exchange(afterDoubleClick_, false);
    if (event->button() != Qt::LeftButton || doubleClickRelease)
        return;
    const bool dropped = bar_.btnCategoryMouseUp(this);
    // A release that moved a category is no click on the button.
    if (!dropped && rect().contains(event->position().toPoint()))
        bar_.btnCategoryClick(this);
}

void TClickImage::mousePressEvent(QMouseEvent* event)
{
    // Fires on the press, not the release, and only for the left button.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

// ---- TCategoryBar

TCategoryBar::TCategoryBar(QWidget* form, TCategoryBarHost& host, TMainWindowState& state, TCommandRegistry& commands,
    TColumnFiles& columnFiles, TUser& user, const TWindowLayout& layout)
    : QObject(form)
    , columns(columnFiles)
    , userData(user)
    , imgArrowUp(new TClickImage(form))
    , imgArrowDown(new TClickImage(form))
    , pmnCategoriesMenu(new QMenu(form))
    , form_(form)
    , host_(host)
    , layout_(layout)
    , state_(state)
    , commands_(commands)
    , moves_(std::make_unique<TCategoryMoves>(*this, columnFiles))
{
    // Button k gets tag k and sits at buttons[k-1], which button(tag) relies on.
    for (int i = 1; i <= CATEGORIES_PER_COLUMN; ++i)
        buttons[size_t(i - 1)] = new TCategoryButton(*this, i, form);
    imgArrowUp->setObjectName(QStringLiteral("imgArrowUp"));
    imgArrowDown->setObjectName(QStringLiteral("imgArrowDown"));
    imgArrowUp->setToolTip(QStringLiteral("Click to show previous row"));
    imgArrowDown->setToolTip(QStringLiteral("Click to show next row"));
    imgArrowUp->setText(QStringLiteral("\u25B2"));
    imgArrowDown->setText(QStringLiteral("\u25BC"));
    for (TClickImage* arrow : {imgArrowUp, imgArrowDown}) {
        arrow->setAlignment(Qt::AlignCenter);
        arrow->resize(30, 25);
        // The arrows stay hidden until showColumnState or selectColumn decides by column.
        arrow->hide();
    }
    connect(imgArrowUp, &TClickImage::clicked, this, &TCategoryBar::imgArrowUpClick);
    connect(imgArrowDown, &TClickImage::clicked, this, &TCategoryBar::imgArrowDownClick);
    buildMenu();
    // Reloaded column files update every caption and image of the shown column.
    connect(&columns, &TColumnFiles::columnsReloaded, this, &TCategoryBar::refreshColumns);
}

TCategoryBar::~TCategoryBar() = default;

void TCategoryBar::buildMenu()
{
    pmnCategoriesMenu->setObjectName(QStringLiteral("pmnCategoriesMenu"));
    auto add = [this](QMenu* menu, const char* name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    // Commands of other areas, by name; each area adds and attaches its own (in any order).
    auto command = [this](QMenu* menu, const TCommand& row) {
        // Registers the row as pending, lets the registry place it in the menu, and returns the
        // action the registry holds under that name.
        commands_.addPending(row);
        commands_.fillMenu(menu, {row.name});
        return commands_[row.name];
    };
    QMenu* menu = pmnCategoriesMenu;
    mnuRenameCategory = add(menu, "mnuRenameCategory", QStringLiteral("&Rename"));
    menu->addSeparator();
    mnuCopyCategory = command(menu, {QStringLiteral("mnuCopyCategoryClick"), QStringLiteral("Copy")});
    mnuPasteCategory = command(menu, {QStringLiteral("mnuPasteCategoryClick"), QStringLiteral("Paste")});
    mnuDeleteCategory = add(menu, "mnuDeleteCategory", QStringLiteral("&Delete"));
    menu->addSeparator();
    mnuMoveUp = add(menu, "mnuMoveUp", QStringLiteral("Move &Up"));
    mnuMoveDown = add(menu, "mnuMoveDown", QStringLiteral("Move Do&wn"));
    menu->addSeparator();
    QMenu* colors = menu->addMenu(QStringLiteral("&Color"));
    mnuCategoryColor = colors->menuAction();
    mnuCategoryColor->setObjectName(QStringLiteral("mnuCategoryColor"));
    // The group makes the colour items exclusive, so checking one in the popup unchecks the rest.
    auto* group = new QActionGroup(colors);
    static const std::array<std::pair<const char*, const char*>, 9> colorItems{{
        {"mnuCategoryColorNormal", "&Normal"},
        {"mnuCategoryColorRed", "&Red"},
        {"mnuCategoryColorGreen", "&Green"},
        {"mnuCategoryColorBlue", "&Blue"},
        {"mnuCategoryColorYellow", "&Yellow"},
        {"mnuCategoryColorOrange", "&Orange"},
        {"mnuCategoryColorGray", "&Gray"},
        {"mnuCategoryColorPurple", "&Purple"},
        {"mnuCategoryColorAqua", "&Aqua"},
    }};
    for (size_t i = 0; i < colorItems.size(); ++i) {
        QAction* item = add(colors, colorItems[i].first, QLatin1String(colorItems[i].second));
        item->setCheckable(true);
        item->setActionGroup(group);
        // Item i carries tag i + 1, which mnuCategoryColorClick turns back into colour i; e.g. Red
        // is item 1, tag 2, colour 1.
        const int tag = int(i) + 1;
        connect(item, &QAction::triggered, this, [this, tag] { mnuCategoryColorClick(tag); });
        mnuCategoryColorItems[i] = item;
    }
    menu->addSeparator();
    mnuPrintPreviewCategory = command(menu,
        {QStringLiteral("PrintPreviewCategoryClick"), QStringLiteral("&Printpreview"), QStringLiteral("F6")});
    mnuCategoryDesign = command(menu, {QStringLiteral("mnuCategoryDesignClick"), QStringLiteral("&Design")});
    menu->addSeparator();
    mnuOpenFolderHere
        = command(menu, {QStringLiteral("mnuOpenCategoryFolderHereClick"), QStringLiteral("&Open folder here")});

    connect(mnuRenameCategory, &QAction::triggered, this, [this] { mnuRenameCategoryClick(); });
    connect(mnuDeleteCategory, &QAction::triggered, this, [this] { moves_->mnuDeleteCategoryClick(); });
    connect(mnuMoveUp, &QAction::triggered, this, [this] { moves_->mnuMoveUpClick(); });
    connect(mnuMoveDown, &QAction::triggered, this, [this] { moves_->mnuMoveDownClick(); });
    // The entry states are recomputed each time the menu opens.
    connect(pmnCategoriesMenu, &QMenu::aboutToShow, this, [this] { pmnCategoriesMenuOnPopup(); });
}

TCategoryButton* TCategoryBar::button(int tag) const
{
    // Tags outside 1..CATEGORIES_PER_COLUMN give nullptr.
    return tag >= 1 && tag <= CATEGORIES_PER_COLUMN ? buttons[size_t(tag - 1)] : nullptr;
}

TColumnPosition& TCategoryBar::columnPosition(int column)
{
    switch (column) {
    // Any column other than 2 or 3, 0 included, maps to column 1's position.
    case 2: return userData.userColumn2;
    case 3: return userData.userColumn3;
    default: return userData.userColumn1;
    }
}

void TCategoryBar::commitRename()
{
    // Finishes an open rename through the host; without an open editor it does nothing, so other
    // actions call it first.
    if (renameOpen())
        host_.RenameFinished();
}

// ---- selecting

void TCategoryBar::btnCategoryClick(TCategoryButton* clicked)
{
    commitRename();
    // chosenAtPress is cleared on every click with a button. If the press already selected this
    // same button, the click does not select it again.
    if (clicked && std::exchange(chosenAtPress, nullptr) != clicked)
        CategorySelected(clicked->Tag);
    // Emitted for every click, also when the category stays the same.
    emit categoryChosen();
    makeOnlyNamedCategoriesVisual();
}

void TCategoryBar::CategorySelected(int n)
{
    commitRename();
    state_.leaveSpecialModes();
    // The range check runs on the value narrowed to int8_t. An out-of-range value becomes the
    // current category after the error box, and the equality test below then returns.
    const auto asByte = int8_t(n);
    if (asByte < 1 || asByte > CATEGORIES_PER_COLUMN) {
        n = actualCategory;
        showError(QStringLiteral("Unexpected Bug! Category selected is out of Range (1-20). Please report this "
                                 "bug to ")
            + supportAddress() + QLatin1Char('!'));
    }
    // Re-selecting the shown category does nothing: no save, no reload and no signal.
    if (n == actualCategory)
        return;
    traceMessage(QStringLiteral("Category click"));
    state_.clearActiveElements();
    emit switchingCategory();
    // SaveCategory runs while actualCategory still names the old category, and LoadCategory runs
    // after it names the new one, with the buttons laid out in between.
    host_.SaveCategory();
    actualCategory = n;
    layoutCategoryButtons();
    host_.LoadCategory();
    emit categorySelectionChanged();
}

void TCategoryBar::layoutCategoryButtons()
{
    const TLayoutMetrics& m = layout_.metrics;
    for (int i = 1; i <= CATEGORIES_PER_COLUMN; ++i) {
        // The selected button moves to its own left edge, and tops step by height plus gap; e.g.
        // top 40, height 25 and gap 5 place button 3 at 100.
        const int left = i == actualCategory ? m.selectedCategoryButtonLeft : m.categoryButtonLeft;
        const int top = m.categoryButtonTop + (i - 1) * (m.categoryButtonHeight + m.categoryButtonGap);
        button(i)->setGeometry(left, top, m.categoryButtonWidth, m.categoryButtonHeight);
    }
    imgArrowUp->setGeometry(elementRectExtra(layout_.metrics, u"imgArrowUp"));
    imgArrowDown->setGeometry(elementRectExtra(layout_.metrics, u"imgArrowDown"));
    // A moved button repaints what it leaves and where it lands; the rest of the window stays as drawn.
}

void TCategoryBar::refreshColumns()
{
    // Nothing is refreshed while the shown column is outside 1..COLUMN_COUNT.
    if (shownColumn() < 1 || shownColumn() > COLUMN_COUNT)
        return;
    for (int i = 1; i <= CATEGORIES_PER_COLUMN; ++i) {
        const TCategory& entry = columns.category(shownColumn(), i);
        button(i)->setCaption(entry.categoryName);
        // A colour outside the table keeps the button's previous image, while its caption still
        // updates.
        if (const int index = categoryImageIndex(entry.categoryColor); index >= 0)
            button(i)->setImageIndex(index);
    }
}

void TCategoryBar::makeOnlyNamedCategoriesVisual()
{
    // Without auto-hide this leaves every button as it is, hidden ones included.
    if (!userData.userCategoriesAutoHide)
        return;
    for (int i = 1; i <= CATEGORIES_PER_COLUMN; ++i)
        button(i)->setVisible(!button(i)->caption().isEmpty() || i == actualCategory);
}

void TCategoryBar::makeAllCategoriesVisible()
{
    for (TCategoryButton* b : buttons)
        b->show();
}

void TCategoryBar::showColumnState()
{
    const int column = shownColumn();
    refreshColumns();
    layoutCategoryButtons();
    // All buttons are shown first, so those hidden for an earlier column come back before the
    // unnamed ones are hidden again.
    makeAllCategoriesVisible();
    makeOnlyNamedCategoriesVisual();
    // Column 1 has no up arrow and the last column has no down arrow.
    imgArrowUp->setVisible(column != 1);
    imgArrowDown->setVisible(column != COLUMN_COUNT);
}

void TCategoryBar::selectColumn(int n)
{
    commitRename();
    // User data is saved only while no search runs.
    if (!state_.searchRunning())
        host_.saveUserData();
    state_.leaveSpecialModes();
    // The current category is saved before the column changes, and the column files are reloaded
    // if their timestamps changed.
    host_.SaveCategory();
    columns.testColumnsTimestampAndReloadIfChanged();

    userData.userSelectedColumn = uint8_t(n);
    const TColumnPosition& position = columnPosition(n);
    // A stored category outside 1..CATEGORIES_PER_COLUMN is clamped, e.g. 0 becomes 1.
    actualCategory = std::clamp<int>(position.columnLastSelectedCategory, 1, CATEGORIES_PER_COLUMN);
    const int page = position.columnLastSelectedPage;
    refreshColumns();
    host_.LoadCategory();
    try {
        const int pages = host_.numberOfPages();
        // Stored page p shows tab p - 1 when the loaded category has at least p pages, else tab 0;
        // e.g. page 4 with 3 pages gives tab 0.
        host_.selectTab(page >= 1 && pages >= page ? page - 1 : 0);
    } catch (...) {
        // An exception from selecting the tab is reported, and the column switch still completes.
        showError(QStringLiteral("TabIndex Exception in selectColumn%1: This is - likely - an undiscovered bug!\r\n"
                                 "Please report the bug to the Corvellum team at:\r\n")
                      .arg(n)
            + supportAddress() + QStringLiteral("    Thank you!"));
    }
    layoutCategoryButtons();
    makeOnlyNamedCategoriesVisual();
    imgArrowUp->setVisible(n != 1);
    imgArrowDown->setVisible(n != COLUMN_COUNT);
    emit categorySelectionChanged();
}

void TCategoryBar::imgArrowDownClick()
{
    // A running move lets events through between its steps; the column stays until it ends.
    if (categoryMoveRunning)
        return;
    // Column 1 goes to 2 and column 2 to 3; in column 3 nothing happens.
    if (shownColumn() == 1)
        selectColumn2();
    else if (shownColumn() == 2)
        selectColumn3();
}

void TCategoryBar::imgArrowUpClick()
{
    if (categoryMoveRunning)
        return;
    // Column 2 goes to 1 and column 3 to 2; column 1 stays.
    if (shownColumn() == 2)
        selectColumn1();
    else if (shownColumn() == 3)
        selectColumn2();
}

// ---- renaming and colours

void TCategoryBar::renameCategory(TCategoryButton* renamed)
{
    commitRename();
    // Without a button, or when lockBoth fails, no editor opens. The lock taken here is released
    // in categoryRenameFinished.
    if (!renamed || !columns.lockBoth())
        return;
    // An unnamed button is edited on white, and a named one on its category's editor colour.
    const QColor color = renamed->caption().isEmpty()
        ? QColor(255, 255, 255)
        : categoryEditorColor(columns.category(shownColumn(), renamed->Tag).categoryColor);
    // The editor sits inside the button: 3 pixels in from the left and right, 4 from the top and 3
    // from the bottom.
    const QRect bounds(renamed->x() + 3, renamed->y() + 4, renamed->width() - 6, renamed->height() - 7);
    renamedButton = renamed;
    host_.openRenameEditor(bounds, renamed->caption(), renamed->font(), color);
}

void TCategoryBar::mnuRenameCategoryClick()
{
    // Selects the button the menu opened on before renaming it. With a null popupButton, both
    // calls only commit an open rename and emit categoryChosen.
    btnCategoryClick(popupButton);
    renameCategory(popupButton);
}

void TCategoryBar::categoryRenameFinished(const QString& text)
{
    TCategoryButton* renamed = renamedButton;
    // No button or an unchanged text releases the lock without saving. Otherwise the name, caption
    // and signal are updated before the lock is released with a save.
    if (!renamed || text == renamed->caption()) {
        columns.UNlockColumnKeineAenderung();
        return;
    }
    columns.category(shownColumn(), renamed->Tag).categoryName = text;
    renamed->setCaption(text);
    emit categoryRenamed(text);
    columns.UNlockColumnAndSave();
}

void TCategoryBar::mnuCategoryColorClick(int tag)
{
    // Acts on the button the menu opened on, or on the selected category's button when there is
    // none.
    TCategoryButton* target = popupButton ? popupButton.data() : button(actualCategory);
    // Tags 1..9 map to colours 0..8, and a refused lock changes nothing.
    if (!target || tag < 1 || tag > 9 || !columns.lockBoth())
        return;
    columns.category(shownColumn(), target->Tag).categoryColor = TCategoryColor(tag - 1);
    columns.UNlockColumnAndSave();
    refreshColumns();
}

bool TCategoryBar::shownColumnValid(const QString& error)
{
    if (shownColumn() >= 1 && shownColumn() <= COLUMN_COUNT)
        return true;
    // Shows the caller's text with the support note, and the caller then returns its fallback.
    showError(error + QStringLiteral(" Please report us this bug: ") + supportAddress());
    return false;
}

QString TCategoryBar::getCategoryColorAsString()
{
    if (!shownColumnValid(QStringLiteral("Error in getCategoryColorAsString! Corvellum Category Color not found!")))
        return QStringLiteral("NORMAL");
    return categoryColorWord(columns.category(shownColumn(), actualCategory).categoryColor);
}

QString TCategoryBar::getCategoryName()
{
    if (!shownColumnValid(QStringLiteral("Error in getCategoryName! Corvellum Category Name not found!")))
        return QString();
    return columns.category(shownColumn(), actualCategory).categoryName;
}

// ---- popup menu and hint

void TCategoryBar::pmnCategoriesMenuOnPopup()
{
    commands_.updateStates();
    const int color = shownColumn() >= 1 && shownColumn() <= COLUMN_COUNT
        ? int(columns.category(shownColumn(), actualCategory).categoryColor)
        : 0;
    // Checks the current colour's item, and the action group unchecks the others. An unreadable
    // column counts as colour 0.
    mnuCategoryColorItems[colorInTable(color) ? size_t(color) : 0]->setChecked(true);
    for (QAction* item : mnuCategoryColorItems)
        item->setVisible(true);
    const bool freeform = state_.freeformModeOn();
    for (QAction* item : {mnuRenameCategory, mnuDeleteCategory, mnuCategoryColor, mnuMoveUp, mnuMoveDown,
             mnuPrintPreviewCategory, mnuCategoryDesign})
        setEnabledUnlessPending(item, !freeform);
    setEnabledUnlessPending(mnuPasteCategory, !freeform && host_.isCategoryOrPageInClipboard());
    // Move Up hides only for the first category of column 1, and Move Down only for the last
    // category of the last column.
    mnuMoveUp->setVisible(!(shownColumn() == 1 && actualCategory == 1));
    mnuMoveDown->setVisible(!(shownColumn() == COLUMN_COUNT && actualCategory == CATEGORIES_PER_COLUMN));
}

void TCategoryBar::setEnabledUnlessPending(QAction* item, bool enabled)
{
    // An entry whose area is not built yet stays disabled.
    if (!commands_.pending().contains(item->objectName()))
        item->setEnabled(enabled);
}

void TCategoryBar::popupCategoriesMenu(TCategoryButton* clicked, const QPoint& globalPos)
{
    // Remembered so the menu's actions act on this button rather than on the selected one.
    popupButton = clicked;
    platform::showMenu(pmnCategoriesMenu, globalPos);
}

QString TCategoryBar::categoryHintText(int tag) const
{
    const int column = shownColumn();
    // Puts a zero before the column and pads tags below 10: column 2 with tag 7 gives
    // 02-07-Category.cvw, and with tag 12 gives 02-12-Category.cvw.
    const QString file = columns.dataPath() + QStringLiteral("0%1-").arg(column)
        + (tag <= 9 ? QStringLiteral("0") : QString()) + QString::number(tag) + QStringLiteral("-Category.cvw");
    QString text = QStringLiteral("Category No. ") + QString::number(linearCategoryNumber(column, tag))
        + QStringLiteral("\r\n(") + file + QStringLiteral(")") + QStringLiteral("\r\n") + QStringLiteral("\r\n")
        + QStringLiteral("Last modified: ") + QStringLiteral("\r\n");
    // If reading the file date throws, the hint ends after its last label with no date.
    try {
        const QDateTime changed = dateTimeFromDayCount(fileDateTime(file));
        const QLocale locale;
        text += locale.toString(changed.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(changed.time(), QLocale::LongFormat);
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
    return text;
}

// ---- mouse

void TCategoryBar::btnCategoryMouseDown(TCategoryButton* pressed, Qt::MouseButton mouseButton, bool doubleClick,
    const QPoint& globalPos)
{
    // Presses during a running move are ignored, double clicks included.
    if (categoryMoveRunning)
        return;
    chosenAtPress = nullptr;
    // Columns are reloaded first if their timestamps changed, so the press acts on current
    // captions.
    columns.testColumnsTimestampAndReloadIfChanged();
    // A double click renames only; as a left press it would also commit the editor it just opened.
    if (doubleClick) {
        if (renameOpen())
            commitRename();
        else
            renameCategory(pressed);
        return;
    }
    if (mouseButton == Qt::RightButton) {
        // A right press selects the category first, so the menu's states, which read
        // actualCategory, describe the pressed button's category.
        btnCategoryClick(pressed);
        popupCategoriesMenu(pressed, globalPos);
        return;
    }
    if (mouseButton != Qt::LeftButton)
        return;
    commitRename();
    // From here until the release, moves drag this button, and raise keeps it drawn above the
    // buttons it passes.
    dragState = DRAG_CATEGORY;
    pressed->raise();
    dragStartPoint = globalPos;
    if (pressed->Tag != actualCategory) {
        CategorySelected(pressed->Tag);
        // Remembered so the click that follows this press does not select again.
        chosenAtPress = pressed;
    }
    // The start top and every slot centre are taken before the drag moves anything, as
    // dropTarget's reference; e.g. top 100 and height 25 give centre 112.
    dragButtonTop = pressed->y();
    for (int k = 1; k <= CATEGORIES_PER_COLUMN; ++k)
        dragSlotCentres[size_t(k - 1)] = button(k)->y() + halfRounded(button(k)->height());
}

void TCategoryBar::btnCategoryMouseMove(TCategoryButton* moved, const QPoint& globalPos)
{
    if (categoryMoveRunning)
        return;
    // With no drag running, only the cursor is reset.
    if (dragState == 0) {
        moved->unsetCursor();
        return;
    }
    commitRename();
    // delta is measured from the last move event, not from the press, because dragStartPoint
    // follows the mouse.
    const QPoint delta = globalPos - dragStartPoint;
    dragStartPoint = globalPos;
    if (dragState != DRAG_CATEGORY)
        return;
    QRect bounds = moved->geometry();
    const QRect strip = stripRect();
    const int leftLimit = strip.left();
    const int rightLimit = strip.left() + strip.width() - 10;
    // Right and bottom as exclusive edges.
    auto right = [&] { return bounds.left() + bounds.width(); };
    auto bottom = [&] { return bounds.top() + bounds.height(); };
    // A step is taken only when all of it stays within the limits, and then the bounds are
    // clamped. E.g. strip left 0 and width 100 give a right limit of 90, so a 60-wide button at 20
    // moving 15 right, which would end at 95, does not move.
    if (bounds.left() + delta.x() > leftLimit && right() + delta.x() < rightLimit)
        bounds.translate(delta.x(), 0);
    if (bounds.left() < leftLimit)
        bounds.moveLeft(leftLimit);
    if (right() > rightLimit)
        bounds.moveLeft(rightLimit - bounds.width());
    const int layoutHeight = layout_.metrics.layoutClientHeight;
    // The layout's client height is used when positive, else the form's height, and the vertical
    // limits lie 10 pixels inside it.
    const int clientHeight = layoutHeight > 0 ? layoutHeight : form_->height();
    const int topLimit = 10;
    const int bottomLimit = clientHeight - 10;
    if (bounds.top() + delta.y() > topLimit && bottom() + delta.y() < bottomLimit)
        bounds.translate(0, delta.y());
    if (bounds.top() < topLimit)
        bounds.moveTop(topLimit);
    if (bottom() > bottomLimit)
        bounds.moveTop(bottomLimit - bounds.height());
    moved->setGeometry(bounds);
}

bool TCategoryBar::btnCategoryMouseUp(TCategoryButton* released)
{
    // Without a drag, or during a running move, returning false leaves the release free to count
    // as a click.
    if (categoryMoveRunning || dragState == 0)
        return false;
    // Stays set for the whole move, so presses, moves and arrow clicks that arrive meanwhile are
    // ignored.
    categoryMoveRunning = true;
    dragState = 0;
    const int from = released->Tag;
    const int selectedLeft = layout_.metrics.selectedCategoryButtonLeft;
    // A drop counts only when the button is still within one width of the selected left edge and
    // has moved vertically more than its own height. E.g. height 25 and a start top of 100 need a
    // top below 75 or above 125.
    const bool counts = std::abs(released->x() - selectedLeft) < released->width()
        && std::abs(released->y() - dragButtonTop) > released->height();
    if (!counts) {
        // Not a drop: the button snaps back to its starting place, and the release may still count
        // as a click.
        released->move(selectedLeft, dragButtonTop);
        categoryMoveRunning = false;
        return false;
    }
    TDropInput in;
    in.from = from;
    in.buttonCentre = released->y() + halfRounded(released->height());
    in.slotCentres = dragSlotCentres;
    in.upArrowVisible = !imgArrowUp->isHidden();
    in.upArrowCentre = imgArrowUp->y() + halfRounded(imgArrowUp->height());
    in.downArrowVisible = !imgArrowDown->isHidden();
    in.downArrowCentre = imgArrowDown->y() + halfRounded(imgArrowDown->height());
    const TDropTarget drop = dropTarget(in);

    // The button goes back to the selected left edge before the move, and to its starting top
    // after it.
    released->move(selectedLeft, released->y());
    showHourglass();
    // Dropping on its own slot moves nothing.
    if (drop.target != from)
        moves_->moveByDrop(from, drop.target, drop.crossing);
    released->move(released->x(), dragButtonTop);
    form_->update();
    hideHourglass();
    categoryMoveRunning = false;
    // True tells the button that the release was a drop, not a click.
    return true;
}
