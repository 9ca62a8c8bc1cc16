/*
 * Applies renumbering to the page's widgets: the numbers live in object names, so two fields and
 * their description lines exchange names, and the swap list from renumberingSwaps is replayed
 * field by field.
 */
#include "pages/FreeformFields.h"

#include "pages/ElementModel.h"
#include "pages/FreeformGeometry.h"

#include <stdexcept>

namespace {
const QString kElementMissing = QStringLiteral("Fatal Error: Corvellum element is missing!");
const QString kCoordinatesWrong = QStringLiteral(
    "Error: Corvellum element coordinates seam to be wrong! To prevent data loss, please restart Corvellum!");

// Renames through a name no element holds, since two controls may never share one.
void exchangeNames(QWidget* a, QWidget* b)
{
    const QString nameA = a->objectName();
    const QString nameB = b->objectName();
    // Example: a "F3", b "F5": a becomes "F3renamed", b takes "F3", then a takes "F5"; no two
    // controls ever hold "F3" at once.
    a->setObjectName(nameA + QStringLiteral("renamed"));
    b->setObjectName(nameA);
    a->setObjectName(nameB);
    // A name that did not take ends in the catch of switchFieldsAndDescriptionLines, which answers
    // false.
    if (a->objectName() != nameB || b->objectName() != nameA)
        throw std::runtime_error("rename refused");
}
} // namespace

QLineEdit* showDescriptionLine(TElementModel& elements, TTextFieldControl* field)
{
    QLineEdit* line = elements.getDescriptionByTextFieldIfMissingCreate(field);
    if (!line)
        return nullptr;
    const TLayoutGrid& grid = elements.layout().metrics.grid;
    const QRect f = field->geometry();
    // The line's top sits descriptionLineOffset above the field; its height is
    // descriptionLineHeight.
    line->setGeometry(f.left(), f.top() - grid.descriptionLineOffset, f.width(), grid.descriptionLineHeight);
    line->show();
    return line;
}

void hideDescriptionLine(TElementModel& elements, TTextFieldControl* field)
{
    if (!field)
        return;
    if (QWidget* line = elements.findElement(descriptionNameOfTextFieldName(field->objectName())))
        line->hide();
}

bool switchFieldsAndDescriptionLines(TElementModel& elements, TTextFieldControl* a, TTextFieldControl* b)
{
    if (!a || !b || a == b)
        return false;
    try {
        // Both lines exist before any rename, so a missing one stops the exchange with nothing
        // renamed.
        QLineEdit* lineA = elements.getDescriptionByTextFieldIfMissingCreate(a);
        QLineEdit* lineB = elements.getDescriptionByTextFieldIfMissingCreate(b);
        if (!lineA || !lineB)
            return false;
        exchangeNames(a, b);
        exchangeNames(lineA, lineB);
        const int page = elements.getPageNumberOfCorvellumElement(a);
        // Each renamed line goes into the page's tab chain at its new number plus one.
        for (QLineEdit* line : {lineA, lineB})
            elements.placeInTabChain(page, line, elements.getNumberOfCorvellumElement(line) + 1);
        return true;
    } catch (...) {
        return false;
    }
}

bool bringAllTextFieldsInTheRightSequence(TElementModel& elements, int page, const std::function<void()>& emergencyExit)
{
    std::vector<TFieldOrderEntry> order;
    const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page);
    for (const TTextFieldControl* field : fields) {
        const bool visible = TElementModel::isElementVisible(field);
        const QRect g = field->geometry();
        // Hidden fields get key 0; renumberingSwaps moves them behind every visible field before
        // comparing keys.
        order.push_back({visible, visible ? readingOrderKey({g.left(), g.top(), g.width(), g.height()}) : 0});
    }
    bool coordinatesWrong = false;
    const auto swaps = renumberingSwaps(order, coordinatesWrong);
    // The pairs are 1-based numbers and must be replayed in order, as each assumes the numbering
    // left by the previous ones.
    for (const auto& [first, second] : swaps) {
        // Fields are looked up by number each time: an exchange renames them.
        if (!switchFieldsAndDescriptionLines(elements, elements.findTextField(page, first),
                elements.findTextField(page, second))) {
            elements.error(kElementMissing);
            if (emergencyExit)
                emergencyExit();
            return false;
        }
    }
    // Reported only after every swap is done; the answer stays true.
    if (coordinatesWrong)
        elements.error(kCoordinatesWrong);
    return true;
}
