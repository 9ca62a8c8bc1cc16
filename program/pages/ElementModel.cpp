/*
 * Builds the notebook pages and the named elements on them (title lines, description lines, text
 * fields), finds elements by their registered names, and turns their Qt events into the model's
 * signals. Creation runs createPage, then makeLine or createTextFieldRichEdit, registry add and
 * wire. Failures inside runGuarded appear as an error box and a false result instead of an
 * exception. The ...IfMissingCreate functions look an element up, create it when missing and look
 * it up again. Run lookups stop at the first missing number, so they cover only the fields
 * numbered without a gap from 1.
 */
#include "pages/ElementModel.h"

#include "shared/ZoomHelper.h"
#include "platform/MessageBoxes.h"
#include "platform/MenuPopup.h"
#include "shared/MakerAddresses.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <memory>
#include <stdexcept>

namespace {
constexpr int kTextFieldMaxLength = 2147483645;
const QColor kWhite(255, 255, 255);
const QColor kFieldHint(0x70, 0xB0, 0xEB);

// Pages count from 1 to MAX_PAGES and fields from 1 to MAX_FIELDS_PER_PAGE. Every creator rejects
// numbers outside these ranges.
bool validPage(int page)
{
    return page >= 1 && page <= MAX_PAGES;
}
bool validField(int field)
{
    return field >= 1 && field <= MAX_FIELDS_PER_PAGE;
}

// Before the first layout the sizes are 0: the control keeps its default size then.
QFont elementFont(const QString& family, int pointSize)
{
    QFont font(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

// Base colours the text area and Window the auto-filled background, so both appear white; the text
// is black.
void paintWhite(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, kWhite);
    pal.setColor(QPalette::Window, kWhite);
    pal.setColor(QPalette::Text, Qt::black);
    w->setPalette(pal);
}
} // namespace

// Keeps references to the registry, answers, page table, tab map and layout, so all of them must
// outlive the model.
TElementModel::TElementModel(QStackedWidget* notebook, TNameRegistry& registry, TElementAnswers& answers,
    TPageTable& pageTable, TTabToPage& tabToPage, const TWindowLayout& layout, QObject* parent)
    : QObject(parent)
    , notebook_(notebook)
    , registry_(registry)
    , answers_(answers)
    , pageTable_(pageTable)
    , tabToPage_(tabToPage)
    , layout_(layout)
{
}

void TElementModel::error(const QString& message) const
{
    platform::showMessage(platform::MessageKind::ERROR, platform::MessageButtons::OK, message);
}

// Only the operation's name varies; the same guard message is shown for every caught exception.
void TElementModel::reportGuard(const QString& operation) const
{
    error(QStringLiteral("Exception in ") + operation
        + QStringLiteral(": This is - likely - an undiscovered bug!\r\nPlease report the bug to the Corvellum "
                         "team at:\r\n")
        + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS) + QStringLiteral("    Thank you!"));
}

// ---- lookup ---------------------------------------------------------------------------------

QLineEdit* TElementModel::findTitleLine(int page) const
{
    // Gives nullptr both when the name is not registered and when it belongs to a widget of
    // another type.
    return qobject_cast<QLineEdit*>(findElement(titleLineName(page)));
}

QLineEdit* TElementModel::findDescriptionLine(int page, int field) const
{
    return qobject_cast<QLineEdit*>(findElement(descriptionLineName(page, field)));
}

TTextFieldControl* TElementModel::findTextField(int page, int field) const
{
    return qobject_cast<TTextFieldControl*>(findElement(textFieldName(page, field)));
}

QWidget* TElementModel::notebookPage(int page) const
{
    // Notebook page n sits at stack index n - 1. A page not created yet gives nullptr, not an
    // error.
    if (!validPage(page) || page > notebook_->count())
        return nullptr;
    return notebook_->widget(page - 1);
}

bool TElementModel::isTextField(const QWidget* element)
{
    return qobject_cast<const TTextFieldControl*>(element) != nullptr;
}

int TElementModel::getPageNumberOfCorvellumElement(const QWidget* element) const
{
    return element ? ::getPageNumberOfCorvellumElement(element->objectName()) : -1;
}

uint8_t TElementModel::getTypeOfCorvellumElement(const QWidget* element) const
{
    // A null element is taken for a description line.
    return element ? ::getTypeOfCorvellumElement(element->objectName(), isTextField(element))
                   : uint8_t(ELEMENT_DESCRIPTION);
}

int TElementModel::getNumberOfCorvellumElement(const QWidget* element) const
{
    // Null and unparseable names both show an error and give -1. addressOf parses without these
    // messages.
    if (!element) {
        error(QStringLiteral("FATAL ERROR! getNumberOfCorvellumElement = -1"));
        return -1;
    }
    const int number = ::getNumberOfCorvellumElement(element->objectName(), getTypeOfCorvellumElement(element));
    if (number < 0)
        error(QStringLiteral("FATAL ERROR! getNumberOfCorvellumElement"));
    return number;
}

// ---- creators -------------------------------------------------------------------------------

void TElementModel::createPage(int page)
{
    // An invalid page is reported without throwing, so callers carry on without the page.
    if (!validPage(page)) {
        reportGuard(QStringLiteral("createPage"));
        return;
    }
    // Pages are appended up to the wanted one, so a caller may ask for any page in any order.
    QWidget* shown = notebook_->currentWidget();
    while (notebook_->count() < page) {
        auto* p = new QWidget;
        // Captions follow the stack count: with 2 pages and page 4 asked for, "Page3" and "Page4"
        // are added.
        const QString caption = QStringLiteral("Page%1").arg(notebook_->count() + 1);
        p->setObjectName(caption);
        p->setWindowTitle(caption);
        p->setAutoFillBackground(true);
        notebook_->addWidget(p);
    }
    // The page shown before stays current after the appends.
    if (shown)
        notebook_->setCurrentWidget(shown);
    // numberOfCreatedPages is counted apart from the stack, so each page number signals
    // pageCreated exactly once, in ascending order. With 1 created and page 3 asked for, 2 and
    // then 3 are emitted.
    for (int n = numberOfCreatedPages + 1; n <= page; ++n) {
        emit pageCreated(n);
        numberOfCreatedPages = n;
    }
}

void TElementModel::placeInTabChain(int page, QWidget* line, int tabPosition)
{
    // Tab order: title line 1, description line M at M + 1; text fields are no tab stops.
    QWidget* before = nullptr;
    for (int pos = tabPosition - 1; pos >= 1 && !before; --pos)
        before = pos == 1 ? static_cast<QWidget*>(findTitleLine(page)) : findDescriptionLine(page, pos - 1);
    QWidget* after = nullptr;
    // Looks for the first existing description line after this one. Finding one means the line was
    // made after a later neighbour.
    for (int field = tabPosition; field <= MAX_FIELDS_PER_PAGE && !after; ++field)
        after = findDescriptionLine(page, field);
    if (before)
        QWidget::setTabOrder(before, line);
    if (after) {
        // Rare (lines created out of order): relink the whole run behind this line.
        QWidget* prev = line;
        // Relinks the new line, then every later existing description line in ascending order, so
        // the chain stays in field order despite the gap.
        for (int field = tabPosition; field <= MAX_FIELDS_PER_PAGE; ++field) {
            if (QLineEdit* next = findDescriptionLine(page, field)) {
                QWidget::setTabOrder(prev, next);
                prev = next;
            }
        }
    }
}

QLineEdit* TElementModel::makeLine(int page, const QString& name, bool title, int tabPosition)
{
    createPage(page);
    // The unique_ptr deletes the line if anything below throws before the release.
    std::unique_ptr<QLineEdit> line(new QLineEdit);
    line->setParent(notebookPage(page));
    line->setVisible(false); // explicitly hidden, or showing the page would show it
    line->setFrame(false);
    line->setAutoFillBackground(true);
    paintWhite(line.get());
    line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont font = elementFont(settings.userFontMain, title ? layout_.titleFontSize : layout_.descriptionFontSize);
    font.setBold(title);
    line->setFont(font);
    const TLayoutGrid& grid = layout_.metrics.grid;
    // Only a title gets its grid geometry here; a description line gets a 1×1 placeholder at
    // (10,10).
    if (title)
        line->setGeometry(grid.fieldAreaLeft, grid.titleLineTop, grid.fieldAreaWidth, grid.titleLineHeight);
    else
        line->setGeometry(10, 10, 1, 1);
    // A name already registered aborts the creation with an exception. runGuarded reports it and
    // the unique_ptr destroys the new line.
    if (!registry_.add(line.get(), name))
        throw std::runtime_error("name taken");
    placeInTabChain(page, line.get(), tabPosition);
    line->clear();
    wire(line.get());
    // From here the page widget set as parent owns the line.
    return line.release();
}

// Catches every exception type, including non-standard ones, reports the operation's name and
// returns false; on success returns true.
bool TElementModel::runGuarded(const QString& operation, const std::function<void()>& body) const
{
    try {
        body();
        return true;
    } catch (...) {
        reportGuard(operation);
        return false;
    }
}

void TElementModel::createTitleLineJvEdit(int page)
{
    // The guard's result is dropped. A failed creation shows up only as a missing line on the next
    // lookup, which getOrCreate reports.
    runGuarded(QStringLiteral("createTitleLineJvEdit"), [&] {
        if (!validPage(page))
            throw std::out_of_range("page");
        makeLine(page, titleLineName(page), true, 1);
    });
}

void TElementModel::createDescriptionLineJvEdit(int page, int field)
{
    runGuarded(QStringLiteral("createDescriptionLineJvEdit"), [&] {
        if (!validPage(page) || !validField(field))
            throw std::out_of_range("page or field");
        // Description line k takes tab position k + 1, right after the title at 1.
        makeLine(page, descriptionLineName(page, field), false, field + 1);
    });
}

void TElementModel::createTextFieldRichEdit(int page, int field)
{
    runGuarded(QStringLiteral("createTextFieldRichEdit"), [&] {
        if (!validPage(page) || !validField(field))
            throw std::out_of_range("page or field");
        createPage(page);
        std::unique_ptr<TTextFieldControl> rich(new TTextFieldControl);
        rich->setParent(notebookPage(page));
        rich->setVisible(false);
        rich->setFrameStyle(QFrame::Panel | QFrame::Raised);
        rich->setAutoFillBackground(true);
        paintWhite(rich.get());
        QPalette pal = rich->palette();
        pal.setColor(QPalette::ToolTipBase, kFieldHint);
        rich->setPalette(pal);
        rich->setFont(elementFont(settings.userFontMain, layout_.textFieldFontSize));
        // Click-only focus keeps text fields out of the Tab chain, which holds only the title and
        // description lines.
        rich->setFocusPolicy(Qt::ClickFocus);
        rich->setGeometry(10, 10, 1, 1);
        if (!registry_.add(rich.get(), textFieldName(page, field)))
            throw std::runtime_error("name taken");
        rich->setMaxLength(kTextFieldMaxLength);
        rich->setLayoutDirection(Qt::LeftToRight);
        rich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rich->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Tab is typed into the field as text instead of moving the focus.
        rich->setTabChangesFocus(false);
        rich->setWordWrap(settings.userWordWrap);
        rich->setZoom(layout_.metrics.richEditZoom);
        wire(rich.get());
        static_cast<void>(rich.release()); // its page owns it from here on
        // Keeps the highest field number ever created per page; it never decreases.
        highestTextField_[page] = std::max(highestTextField_[page], field);
    });
}

// ---- events ---------------------------------------------------------------------------------

void TElementModel::wire(QWidget* element)
{
    // With a custom policy the menu comes from the model. Nothing opens when no element menu is
    // set.
    element->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(element, &QWidget::customContextMenuRequested, this, [this, element](const QPoint& pos) {
        if (!elementMenu_)
            return;
        // Records which element asked, for the menu's actions to read.
        popupElement_ = element;
        auto* rich = qobject_cast<TTextFieldControl*>(element);
        // A text field reports the position in viewport coordinates, so it is mapped from its
        // viewport.
        platform::showMenu(elementMenu_, rich ? rich->viewport()->mapToGlobal(pos) : element->mapToGlobal(pos));
    });
    // Filtering both the element and a text field's viewport is needed because a text field's
    // mouse events arrive at the viewport.
    element->installEventFilter(this);
    if (auto* rich = qobject_cast<TTextFieldControl*>(element)) {
        rich->viewport()->installEventFilter(this);
        connect(rich, &QTextEdit::textChanged, this, [this, rich] { emit change(rich); });
        // The answers object decides whether the protected text may change; a null out-pointer is
        // ignored.
        connect(rich, &TTextFieldControl::protectChange, this, [this, rich](int, int, bool* allow) {
            if (allow)
                *allow = answers_.protectChange(rich);
        });
        connect(rich, &TTextFieldControl::linkClicked, this,
            [this, rich](const QString& link) { emit linkClick(rich, link); });
    } else if (auto* line = qobject_cast<QLineEdit*>(element)) {
        connect(line, &QLineEdit::textChanged, this, [this, line] { emit change(line); });
    }
}

bool TElementModel::eventFilter(QObject* watched, QEvent* event)
{
    auto* element = qobject_cast<QWidget*>(watched);
    if (!element)
        return false;
    // Mouse events of a text field arrive at its viewport.
    if (!registry_.find(element->objectName()) && element->parentWidget() && isTextField(element->parentWidget()))
        element = element->parentWidget();
    const bool rich = isTextField(element);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key the down handler consumes is not passed on. Otherwise only keys that produce text
        // reach elementKeyPress.
        if (answers_.elementKeyDown(element, key))
            return true;
        return !key->text().isEmpty() && answers_.elementKeyPress(element, key);
    }
    case QEvent::FocusIn:
        // Only the element's own focus event counts, never one seen on its viewport.
        if (watched == element) {
            if (rich)
                emit fieldEnter(element);
            else
                emit lineEnter(element);
        }
        return false;
    case QEvent::MouseButtonDblClick: {
        // sendEvent below passes this same event back through the filter. The flag lets that pass
        // go straight to the control.
        if (deliveringDoubleClick_)
            return false;
        // The control selects the word first; the handler reads that selection.
        QPointer<QWidget> alive = element;
        deliveringDoubleClick_ = true;
        QCoreApplication::sendEvent(watched, event);
        deliveringDoubleClick_ = false;
        if (alive) {
            if (rich)
                emit fieldDoubleClick(element);
            else
                emit lineDoubleClick(element);
        }
        // The event was already delivered by sendEvent, so it is consumed here to avoid a second
        // delivery.
        return true;
    }
    case QEvent::MouseButtonPress:
        // Mouse presses are signalled only for lines and releases only for text fields.
        if (!rich)
            emit lineMouseDown(element, static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonRelease:
        if (rich)
            emit fieldMouseUp(element, static_cast<QMouseEvent*>(event));
        return false;
    default: return false;
    }
}

// ---- get-or-create --------------------------------------------------------------------------

namespace {
// Look up, create when missing, look up again; a control still missing is reported.
template <class Find, class Create, class Report>
auto getOrCreate(Find find, Create create, Report report) -> decltype(find())
{
    // A second find after create tells apart a creation that failed silently inside its guard,
    // which is then reported.
    if (auto* found = find())
        return found;
    create();
    if (auto* found = find())
        return found;
    report();
    return nullptr;
}
} // namespace

QLineEdit* TElementModel::getTitleLineOfPageIfMissingCreate(int page)
{
    return getOrCreate([&] { return findTitleLine(page); }, [&] { createTitleLineJvEdit(page); },
        [&] { error(QStringLiteral("Fatal Error! Could not create Title for Page %1").arg(page)); });
}

QLineEdit* TElementModel::getDescriptionLineIfMissingCreate(int page, int field)
{
    return getOrCreate([&] { return findDescriptionLine(page, field); },
        [&] { createDescriptionLineJvEdit(page, field); },
        [&] {
            error(QStringLiteral("Fatal Error! Could not create Description for Page %1, Descriptionnr: %2")
                      .arg(page)
                      .arg(field));
        });
}

TTextFieldControl* TElementModel::getTextFieldIfMissingCreate(int page, int field)
{
    return getOrCreate([&] { return findTextField(page, field); }, [&] { createTextFieldRichEdit(page, field); },
        [&] {
            error(QStringLiteral("Fatal Error! Could not create Field for Page %1, Feldnr: %2").arg(page).arg(field));
        });
}

// ---- partners -------------------------------------------------------------------------------

bool TElementModel::addressOf(const QWidget* element, int& page, int& number) const
{
    // Both numbers come from the element's name. The result is true only when both are within
    // range; the outputs are set either way.
    page = getPageNumberOfCorvellumElement(element);
    number = element ? ::getNumberOfCorvellumElement(element->objectName(), getTypeOfCorvellumElement(element)) : -1;
    return validPage(page) && validField(number);
}

QLineEdit* TElementModel::getDescriptionByTextFieldIfMissingCreate(QWidget* element)
{
    if (!element)
        return nullptr;
    auto* found = qobject_cast<QLineEdit*>(findElement(descriptionNameOfTextFieldName(element->objectName())));
    int page = 0;
    int number = 0;
    // When the name mapping finds nothing, the line is created from the element's parsed page and
    // number.
    if (!found && addressOf(element, page, number))
        found = getDescriptionLineIfMissingCreate(page, number);
    // Gives nullptr when the element passed in is itself the description line.
    return found == element ? nullptr : found;
}

TTextFieldControl* TElementModel::getTextFieldByDescriptionOrTitleIfMissingCreate(QWidget* element)
{
    // A text field has no text field partner, so it gives nullptr.
    if (!element || isTextField(element))
        return nullptr;
    auto* found
        = qobject_cast<TTextFieldControl*>(findElement(textFieldNameOfDescriptionOrTitleName(element->objectName())));
    int page = 0;
    int number = 0;
    if (!found && addressOf(element, page, number))
        found = getTextFieldIfMissingCreate(page, number);
    return found;
}

QLineEdit* TElementModel::getTitleOfCorvellumElementIfMissingCreate(QWidget* element)
{
    if (!element)
        return nullptr;
    const int page = getPageNumberOfCorvellumElement(element);
    if (!validPage(page))
        return nullptr;
    QLineEdit* title = getTitleLineOfPageIfMissingCreate(page);
    // A page's own title gives nullptr, as for descriptions.
    return title == element ? nullptr : title;
}

// ---- first, next, last ----------------------------------------------------------------------

TTextFieldControl* TElementModel::getFirstTextFieldOfPage(int page)
{
    return getTextFieldIfMissingCreate(page, 1);
}

QWidget* TElementModel::getFirstFieldElementOfPage(int page)
{
    QLineEdit* description = getDescriptionLineIfMissingCreate(page, 1);
    if (isElementVisible(description))
        return description;
    return getTextFieldIfMissingCreate(page, 1);
}

QWidget* TElementModel::getFirstElementOfPage(int page)
{
    // The title is created when missing, even when a field element is returned.
    QLineEdit* title = getTitleLineOfPageIfMissingCreate(page);
    if (isElementVisible(title))
        return title;
    return getFirstFieldElementOfPage(page);
}

TTextFieldControl* TElementModel::getLastVisibleTextFieldOfPage(int page) const
{
    TTextFieldControl* last = nullptr;
    // Only the gap-free run is scanned; hidden fields are skipped, so the last visible one wins.
    for (TTextFieldControl* rich : textFieldsOfPage(page))
        if (isElementVisible(rich))
            last = rich;
    return last;
}

QWidget* TElementModel::getNextElementAfterTextField(QWidget* textField) const
{
    if (!isTextField(textField))
        return nullptr;
    const int page = getPageNumberOfCorvellumElement(textField);
    const int number = ::getNumberOfCorvellumElement(textField->objectName(), ELEMENT_TEXTFIELD);
    // The last visible field of its page has no next element, so it gives nullptr.
    if (!validPage(page) || number < 1 || getLastVisibleTextFieldOfPage(page) == textField)
        return nullptr;
    // Only the next number is tried, description first, then text field. When both are hidden it
    // gives nullptr even though a later field is visible.
    if (QLineEdit* description = findDescriptionLine(page, number + 1); isElementVisible(description))
        return description;
    if (TTextFieldControl* rich = findTextField(page, number + 1); isElementVisible(rich))
        return rich;
    return nullptr;
}

namespace {
// The numbered run of one kind on a page, up to the first missing number.
template <class T, class NameOf> QList<T*> numberedRun(const TNameRegistry& registry, NameOf nameOf)
{
    QList<T*> run;
    // Stops at the first gap: with fields 1, 2 and 4 registered, only 1 and 2 are returned.
    for (int field = 1; field <= MAX_FIELDS_PER_PAGE; ++field) {
        T* element = qobject_cast<T*>(registry.find(nameOf(field)));
        if (!element)
            break;
        run.append(element);
    }
    return run;
}
} // namespace

QList<QLineEdit*> TElementModel::descriptionLinesOfPage(int page) const
{
    return numberedRun<QLineEdit>(registry_, [page](int field) { return descriptionLineName(page, field); });
}

QList<TTextFieldControl*> TElementModel::textFieldsOfPage(int page) const
{
    return numberedRun<TTextFieldControl>(registry_, [page](int field) { return textFieldName(page, field); });
}

QList<QWidget*> TElementModel::readingOrder(int page) const
{
    QList<QWidget*> order;
    if (QLineEdit* title = findTitleLine(page); isElementVisible(title))
        order.append(title);
    const QList<TTextFieldControl*> fields = textFieldsOfPage(page);
    // Description line k comes before text field k. Description lines beyond the text field run
    // are never listed.
    for (int i = 0; i < fields.size(); ++i) {
        if (QLineEdit* description = findDescriptionLine(page, i + 1); isElementVisible(description))
            order.append(description);
        if (isElementVisible(fields[i]))
            order.append(fields[i]);
    }
    return order;
}
