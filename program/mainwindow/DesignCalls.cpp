// The design pickers called from the main window: a new design for the shown category (which empties it)
// or for the shown page.
#include "mainwindow/CVMainSRC.h"

#include "categories/CategoryEmptiness.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/DesignTables.h"
#include "pages/ElementModel.h"
#include "pages/FreeformFields.h"
#include "pages/PagesAndTabs.h"
#include "pages/TextFieldControl.h"
#include "platform/TabStrip.h"
#include "shell/CategoryBar.h"
#include "shell/MessageRoutines.h"
#include "shell/StayOnTop.h"

#include <QLineEdit>

namespace {

// A picker closed without another design changed nothing: a category unchanged before it opened is
// unlocked again and shows no save indicator.
void releaseLockOfUnusedPicker(TCategoryStore& store, const TMainWindowState& state, bool changedBefore)
{
    // The lock is released only when the category had no unsaved change before the picker opened
    // and no emergency exit is under way. Otherwise the lock belongs to earlier edits.
    if (!changedBefore && !state.emergencyExit())
        store.releaseUnusedLock();
}

} // namespace

void TForm1::registerDesignCommands()
{
    commands_->add({
        {QStringLiteral("mnuCategoryDesignClick"), QStringLiteral("&Design")},
        {QStringLiteral("mnuPageDesignClick"), QStringLiteral("Page &Design")},
    });
    commands_->attach(QStringLiteral("mnuCategoryDesignClick"), this, [this] { mnuCategoryDesignClick(); });
    commands_->attach(QStringLiteral("mnuPageDesignClick"), this, [this] { mnuPageDesignClick(); });
    // Both design commands are off in freeform mode. The page design is also off while a field is
    // maximized.
    commands_->addStateRule([this] {
        const bool free = !state_->freeformModeOn();
        commands_->setEnabled(QStringLiteral("mnuCategoryDesignClick"), free);
        commands_->setEnabled(QStringLiteral("mnuPageDesignClick"), free && !state_->maximizeModeOn());
    });
}

void TForm1::mnuCategoryDesignClick()
{
    // This is read before locking, so the release compares with the state before the picker.
    const bool changedBefore = store_->categoryChanged;
    if (!store_->lockActualCategory())
        return;
    suspendStayOnTop();
    const uint8_t current = getCategoryDesign(pages_->pageTable, pages_->numberOfPages());
    const uint8_t chosen = libraryCalls.getDesignCategory(current, userData.userFontMain, userData.userWindowStayOnTop,
        uint64_t(winId()));
    resumeStayOnTop();
    // Zero, or the design already shown, means the picker changed nothing.
    if (chosen == current || chosen == 0) {
        releaseLockOfUnusedPicker(*store_, *state_, changedBefore);
        return;
    }
    leaveSpecialModes();
    // An unknown design is refused before anything is cleared.
    if (chosen > LAST_CATEGORY_DESIGN) {
        showError(QStringLiteral("This Category Design is currently not supported!"));
        return;
    }
    const QString name = store_->getCategoryName();
    if (!askYesNo(QStringLiteral("If you select a new Design, all the text of the Category will be deleted!\r\n"
                                 "Do you really want to delete Category '%1'?")
                      .arg(name)))
        return;
    // The category is emptied but keeps its name, then rebuilt in the chosen design. Page names
    // are cleared, and the selected tab shows the category name, or "-" when the name is empty.
    ClearWholeCategory(false);
    makeCategoryDesign(chosen);
    pages_->clearAllPageNames();
    const int tab = pages_->selectedTab();
    if (tab >= 0) {
        pages_->AdvTabSet->setTabCaption(tab, name.isEmpty() ? QStringLiteral("-") : name);
        // The notebook is shown at the mapped page, while the title line is looked up at that page
        // plus one.
        pages_->showNotebookPage(pages_->tabToPage[size_t(tab)]);
        if (QLineEdit* title = pages_->elements().getTitleLineOfPageIfMissingCreate(pages_->tabToPage[size_t(tab)] + 1))
            title->setText(name);
    }
}

void TForm1::mnuPageDesignClick()
{
    const bool changedBefore = store_->categoryChanged;
    // A failed lock does nothing. choosePageDesign returns false only for a page out of range or
    // an unchanged design, and only then is the lock released.
    if (store_->lockActualCategory() && !choosePageDesign())
        releaseLockOfUnusedPicker(*store_, *state_, changedBefore);
}

bool TForm1::choosePageDesign()
{
    const int page = pages_->shownPage();
    // Only pages 1 to MAX_PAGES have a design to change.
    if (page < 1 || page > MAX_PAGES)
        return false;
    const uint8_t old = pages_->pageTable[page].designCode;
    suspendStayOnTop();
    const uint8_t result
        = libraryCalls.getDesignPage(old, userData.userFontMain, userData.userWindowStayOnTop, uint64_t(winId()));
    resumeStayOnTop();
    if (result == old)
        return false;
    TElementModel& elements = pages_->elements();
    // The fields in use are the old design's count. For freeform, they are the run of visible
    // fields from field 1, capped at MAX_FIELDS_PER_PAGE.
    int used = getFieldNumberByPageDesign(old);
    if (old == FREEFORM) {
        used = 0;
        while (used < MAX_FIELDS_PER_PAGE && TElementModel::isElementVisible(elements.findTextField(page, used + 1)))
            ++used;
    }
    const int offered = getFieldNumberByPageDesign(result);
    const auto renumber = [this](int p) {
        // The fields are brought back into sequence after deletions, passing a callback that calls
        // NotfallExitNixSpeichern(true).
        bringAllTextFieldsInTheRightSequence(pages_->elements(), p, [this] { store_->NotfallExitNixSpeichern(true); });
    };
    // The design fits if it offers enough fields, if the fields beyond its count are empty, or if
    // enough empty fields can be deleted. The checks run in that order, so deletion is tried last.
    // For example, with 6 fields used and 4 offered, fields 5 and 6 are checked first.
    const bool fits = offered >= used || checkIfFieldsEmptyOnPageBeginningWith(elements, page, offered + 1, used)
        || checkIfEnoughEmptyFieldsAndDeleteThem(elements, page, offered, renumber);
    // Declining keeps the old design but returns true, so the lock stays.
    if (!fits
        && !askYesNo(QStringLiteral("The choosen Page design has fewer fields than the actual design.\r\nDo you want "
                                    "to apply it? Supernumerous fields will be deleted!")))
        return true;
    // DESIGN_UNDEFINED is reported as unsupported, and the page keeps its design.
    if (result == DESIGN_UNDEFINED) {
        showError(QStringLiteral("Currently not supported: ") + getPageDesignString(DESIGN_UNDEFINED));
        return true;
    }
    elements.makePageDesign(page, result);
    // Fields 1 up to the new design's count are repainted.
    for (int field = 1; field <= offered; ++field)
        if (QWidget* control = elements.findTextField(page, field))
            control->update();
    return true;
}
