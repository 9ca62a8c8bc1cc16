/*
 * Converts between the notebook's pages on screen and the plain category description. Reading
 * walks the tabs in tab order, maps each tab through tabToPage to its notebook page, and collects
 * the title, the description lines, the field colours, free-form positions and RTF lines. Applying
 * does the reverse on cleared pages, after resetting the tab map to the identity so that tab j-1
 * shows page j. categoryRefill mirrors what applying sets, so the clearing before a load can skip
 * it. Field text is handed over as deferred RTF.
 */
#include "categories/CategoryWidgets.h"

#include "categories/CategoryEmptiness.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileWriter.h"
#include "categories/ElementColors.h"
#include "pages/DesignTables.h"
#include "pages/PagesAndTabs.h"
#include "platform/AnsiText.h"
#include "platform/TabStrip.h"
#include "shared/ControlBounds.h"
#include "shared/CoordinatesLibrary.h"
#include "shell/MessageRoutines.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <utility>
#include <vector>

namespace {

// Gives field k's free-form place relative to the notebook. It uses the control's pixel bounds
// when the notebook has a size, otherwise the page table's slot.
TBounds relativeBoundsOf(TPagesAndTabs& pages, const TTextFieldControl* field, int page, int k)
{
    const QSize notebook = pages.ntbNotebook->size();
    // QSize::isEmpty is true when either side is 0 or less, and pixel bounds measured against such
    // a size would not give the field's place.
    if (!notebook.isEmpty())
        return pixelRectToRelative(getControlBounds(field), notebook, true);
    // Not laid out (never shown): the page table still holds where the field belongs.
    const TFieldSlot& slot = pages.pageTable[page].slot(k);
    return {slot.fieldLeft, slot.fieldTop, slot.fieldWidth, slot.fieldHeight};
}

} // namespace

// While the field still holds deferred RTF it has not read, that text is used instead of a
// stream-out, so an unread field gives back the text it was given.
QStringList rtfLinesOfField(const TTextFieldControl* field)
{
    return categoryRtfLines(field->hasDeferredRtf() ? field->deferredRtf() : field->streamOut());
}

void loadRtfLinesIntoField(TTextFieldControl* field, const QStringList& lines)
{
    // Precomputes the joined length, each line plus 2 for "\r\n": lines of 10 and 5 characters
    // reserve 19, so the appends below do not grow the string again.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1StringView("\r\n");
    }
    field->setDeferredRtf(platform::toAnsi(text));
}

TCategoryPage readPageFromTab(TPagesAndTabs& pages, int tab)
{
    TElementModel& elements = pages.elements();
    // tabToPage holds 0-based pages while notebook pages count from 1: if tabToPage[0] is 2, tab 0
    // reads notebook page 3. at() throws for a tab past the map.
    const int page = pages.tabToPage.at(size_t(tab)) + 1;
    TCategoryPage result;
    result.tabName = pages.AdvTabSet->tabCaption(tab);
    // The title line is created if missing; if none comes back, the title members keep their
    // defaults.
    if (QLineEdit* title = elements.getTitleLineOfPageIfMissingCreate(page)) {
        result.titleVisible = TElementModel::isElementVisible(title);
        result.titleText = title->text();
        result.titleFontColor = elementFontValue(title);
        result.titleColor = elementBackgroundValue(title);
    }
    result.designCode = pages.pageTable[page].designCode;
    const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page);
    // Stops at whichever comes first, the page's controls or MAX_FIELDS_PER_PAGE; field k is
    // fields[k - 1].
    for (int k = 1; k <= fields.size() && k <= MAX_FIELDS_PER_PAGE; ++k) {
        const TTextFieldControl* rich = fields[k - 1];
        TCategoryField& field = result.fields.emplace_back();
        field.visible = TElementModel::isElementVisible(rich);
        // A hidden field still gets its entry, with only visible false, so every later field keeps
        // its index k in the vector.
        if (!field.visible)
            continue; // hidden fields are not stored
        const QLineEdit* description = elements.findDescriptionLine(page, k);
        field.descriptionVisible = TElementModel::isElementVisible(description);
        if (field.descriptionVisible) {
            field.descriptionText = description->text();
            field.descriptionFontColor = elementFontValue(description);
            field.descriptionColor = elementBackgroundValue(description);
        }
        field.color = elementBackgroundValue(rich);
        // Only the free-form design stores positions per field.
        if (result.designCode == FREEFORM)
            field.position = relativeBoundsOf(pages, rich, page, k);
        // Empty fields store no RTF lines; isEmpty tells the loader to clear the field instead.
        field.isEmpty = checkIfTextFieldIsEmpty(rich);
        if (!field.isEmpty)
            field.rtfLines = rtfLinesOfField(rich);
    }
    return result;
}

TCategoryContent readCategoryFromPages(TPagesAndTabs& pages, const QString& name)
{
    TCategoryContent content;
    content.name = name;
    // Tabs beyond MAX_PAGES are not read.
    for (int tab = 0; tab < pages.numberOfPages() && tab < MAX_PAGES; ++tab)
        content.pages.push_back(readPageFromTab(pages, tab));
    return content;
}

void applyPageToNotebookPage(TPagesAndTabs& pages, int page, const TCategoryPage& content)
{
    TElementModel& elements = pages.elements();
    elements.createPage(page);
    if (QLineEdit* title = elements.getTitleLineOfPageIfMissingCreate(page)) {
        title->setVisible(content.titleVisible);
        if (content.titleVisible) {
            title->setText(content.titleText);
            setElementFontValue(title, content.titleFontColor);
            setElementBackgroundValue(title, content.titleColor);
        }
    }
    TPageLayout& layout = pages.pageTable[page];
    layout.designCode = content.designCode;
    std::vector<std::pair<TTextFieldControl*, const TCategoryField*>> filled;
    int k = 1;
    // k lives outside the loop so the second loop goes on from the first unfilled slot: with 3
    // fields, slots 4 up to MAX_FIELDS_PER_PAGE are marked unused.
    for (; k <= int(content.fields.size()) && k <= MAX_FIELDS_PER_PAGE; ++k) {
        const TCategoryField& field = content.fields[size_t(k - 1)];
        TFieldSlot& slot = layout.slot(k);
        if (QLineEdit* description = elements.getDescriptionLineIfMissingCreate(page, k)) {
            description->setVisible(field.descriptionVisible);
            if (field.descriptionVisible) {
                description->setText(field.descriptionText);
                setElementFontValue(description, field.descriptionFontColor);
                setElementBackgroundValue(description, field.descriptionColor);
            } else {
                // A hidden description line is emptied too, so text from the previous content does
                // not remain in it.
                description->clear();
            }
        }
        slot.descriptionVisible = field.descriptionVisible ? 1 : 0;
        slot.fieldUsed = 1;
        // An existing control is reused; one is created only when none is found.
        TTextFieldControl* rich = elements.findTextField(page, k);
        if (!rich)
            rich = elements.getTextFieldIfMissingCreate(page, k);
        // A field whose control cannot be made is reported and left out of filled, so it gets no
        // text, though its slot is already marked used.
        if (!rich) {
            showGuardedException(QStringLiteral("LoadCategory"), QStringLiteral("RichEdit Missing!"));
            continue;
        }
        setElementBackgroundValue(rich, field.color);
        if (field.isEmpty) { // text read later brings its own typing attributes
            platform::TTextAttributes plain;
            // Applies only the background attribute of a default attribute set to the selection.
            rich->setSelAttributes(plain, platform::ATTR_BACKCOLOR);
        }
        if (content.designCode == FREEFORM) {
            slot.fieldLeft = field.position.left;
            slot.fieldTop = field.position.top;
            slot.fieldWidth = field.position.width;
            slot.fieldHeight = field.position.height;
        }
        filled.push_back({rich, &field});
    }
    for (; k <= MAX_FIELDS_PER_PAGE; ++k) {
        layout.slot(k).descriptionVisible = 1;
        layout.slot(k).fieldUsed = 0;
    }
    // Runs after every slot is set, because the design lays the page out from the slot values.
    pages.makePageDesign(page, content.designCode);
    // The text comes last: a field on the shown page reads it at once, and is laid out only at its
    // final size.
    for (const auto& [rich, field] : filled) {
        if (field->isEmpty)
            rich->clear();
        else
            loadRtfLinesIntoField(rich, field->rtfLines);
    }
}

void applyCategoryToPages(TPagesAndTabs& pages, const TCategoryContent& content,
    const std::function<void()>& makeEmptyCategory)
{
    // A category without pages runs makeEmptyCategory, if one is given, and leaves the tabs and
    // the tab map untouched.
    if (content.pages.empty()) {
        if (makeEmptyCategory)
            makeEmptyCategory();
        return;
    }
    const int count = int(std::min<std::size_t>(content.pages.size(), MAX_PAGES));
    // The identity map is set before the page count, so tab j-1 and page j belong together while
    // the pages are filled.
    pages.tabToPage = identityTabToPage();
    pages.setNumberOfPagesAndTabs(count);
    for (int j = 1; j <= count; ++j) {
        pages.AdvTabSet->setTabCaption(j - 1, content.pages[size_t(j - 1)].tabName);
        applyPageToNotebookPage(pages, j, content.pages[size_t(j - 1)]);
    }
}

TCategoryRefill categoryRefill(const TCategoryContent& content)
{
    // Mirrors applyPageToNotebookPage: shown lines get text and colours, fields with content get new text.
    TCategoryRefill refill;
    const int count = int(std::min<std::size_t>(content.pages.size(), MAX_PAGES));
    for (int j = 0; j < count; ++j) {
        const TCategoryPage& page = content.pages[size_t(j)];
        TPageRefill& refilled = refill.pages.emplace_back();
        refilled.titleShown = page.titleVisible;
        // Caps the fields as applyPageToNotebookPage does, so the refill's vectors line up with
        // the fields that are filled; refill page j stands for notebook page j + 1.
        const int fields = int(std::min<std::size_t>(page.fields.size(), MAX_FIELDS_PER_PAGE));
        for (int k = 0; k < fields; ++k) {
            refilled.descriptionShown.push_back(page.fields[size_t(k)].descriptionVisible);
            refilled.textGiven.push_back(!page.fields[size_t(k)].isEmpty);
        }
    }
    return refill;
}
