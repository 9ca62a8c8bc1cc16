/*
 * Sets up a test fixture that assembles a form with its pages, a category store on a given data
 * folder and the text-field key handler. TCopy stands in for the main window and records what the
 * store asks of it in counters: beeps, exits, cleared flags and shown save buttons. The store is
 * built with TCopy itself for three of its collaborators, so the store's callbacks come back into
 * this object. The std::function members let a test script the current address, the clearing of a
 * category and the settings repair. StoreTest gives each test a temporary data folder and state
 * home and records each wait the platform layer asks for in waits. Its copy() makes a fresh copy
 * on the same folder, so two copies can work on one category.
 */
#pragma once
// A running copy of the program as far as the category store is concerned: a form with its pages,
// the store on a data folder and the key handling, with the main window's services recorded.
#include "FakeTextFieldKeysHost.h"
#include "common/SaveErrorFlagValue.h"
#include "categories/CategoryStore.h"
#include "common/LockOwners.h"
#include "common/PagesHostStandIn.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "categories/ElementColors.h"
#include "categories/TextFieldKeys.h"
#include "mainwindow/MainWindowState.h"
#include "pages/DesignTables.h"
#include "pages/PagesAndTabs.h"
#include "platform/FileFaults.h"
#include "platform/Hourglass.h"
#include "platform/MessageBoxes.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace storetest {

struct TCopy : TEmergencyExitWindow, TCategoryStoreHost, TSettingsRepair {
    QWidget form;
    TMainWindowState state;
    TPagesHostStandIn pagesHost;
    TFakeTextFieldKeysHost keysHost;
    std::unique_ptr<TPagesAndTabs> pages;
    std::unique_ptr<TCategoryStore> store;
    std::unique_ptr<TTextFieldKeys> keys;
    TSaveErrorFlagValue saveErrorReported;
    int beeps = 0;
    int exits = 0;
    int otherFlagsCleared = 0;
    int savesShown = 0;
    QString shownCategoryName;
    // Scripted answers of the window's side.
    std::function<TCategoryAddress()> currentAddress = [] { return TCategoryAddress{}; };
    // By default the clearName flag is ignored and the whole category is emptied.
    std::function<void(bool clearName)> clearCategory = [this](bool) { clearWholeCategory(); };
    // Empty: the real question, with this copy's store as the emergency exit.
    std::function<bool(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description)>
        repair;

    // The order matters: the store takes *pages, the lock lambda and the key handler use the
    // store, and the key lambda uses keys, so each must exist before the next step refers to it.
    explicit TCopy(const QString& folder)
    {
        form.resize(900, 700);
        pages = pagesHost.makePages(form, state);
        pages->ntbNotebook->setGeometry(30, 30, 800, 560);
        pages->AdvTabSet->setGeometry(64, 640, 700, 30);
        // *this is passed for three of the store's collaborators, matching TCopy's three base
        // classes.
        store = std::make_unique<TCategoryStore>(*pages, folder, *this, *this, state, saveErrorReported, *this);
        store->connectPages();
        // Page operations on the pages host ask this lock, so inserting or renaming a page takes
        // the category lock like a keystroke does.
        pagesHost.lock = [this] { return store->lockActualCategory(); };
        state.setStartingUp(false);
        keys = std::make_unique<TTextFieldKeys>(*store, state, keysHost);
        keys->attach();
        // Every key event the pages host receives is routed through the text-field key handler,
        // which may refuse it.
        pagesHost.keyDown = [this](QWidget* element, QKeyEvent* event) { return keys->handleKey(element, event); };
        // Counts each displaySaveButton signal, so a test can check how often the save button was
        // shown.
        QObject::connect(store.get(), &TCategoryStore::displaySaveButton, [this] { ++savesShown; });
    }

    TCategoryAddress currentCategory() const override { return currentAddress(); }
    QString categoryName(int, int) const override { return shownCategoryName; }
    // The window always reports page 1, and setActualPage ignores its argument.
    int actualPage() const override { return 1; }
    void setActualPage(int) override { }
    void ClearWholeCategory(bool clearName, const TCategoryRefill*) override { clearCategory(clearName); }
    // Builds the same single page with the TWO_FIELDS_HORIZONTAL design, whatever design number is
    // asked for.
    void makeCategoryDesign(int) override
    {
        pages->setNumberOfPagesAndTabs(1);
        pages->elements().makePageDesign(1, TWO_FIELDS_HORIZONTAL);
    }
    void completeAllMissingFiles() override { }
    void testColumnsTimestampAndReloadIfChanged() override { }
    void beep() override { ++beeps; }
    void FormResizeOnlyFonts() override { }
    void TurnMaximizeModeOff() override { }
    QWidget* maximizedField() const override { return nullptr; }
    void MaximizeFieldToFullScreen(QWidget*) override { }
    bool repairSettingsFile(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description) override
    {
        // A scripted repair takes precedence; otherwise the real repair runs with this copy's
        // store.
        if (repair)
            return repair(path, name, kind, state, description);
        return ::repairSettingsFile(path, name, kind, state, description, *store);
    }

    void resetSearchState() override { state.setSearchState(TSearchState::Idle); }
    void leaveSpecialModes() override { }
    void clearOtherChangedFlags() override { ++otherFlagsCleared; }
    void ExitNoSaveClick() override { ++exits; }

    // What clearing a whole category leaves: every element empty and white, two unnamed tabs.
    void clearWholeCategory()
    {
        TElementModel& el = pages->elements();
        // Pages are numbered from 1 through numberOfCreatedPages inclusive.
        for (int page = 1; page <= el.numberOfCreatedPages; ++page) {
            if (QLineEdit* title = el.findTitleLine(page))
                title->clear();
            for (QLineEdit* line : el.descriptionLinesOfPage(page))
                line->clear();
            for (TTextFieldControl* field : el.textFieldsOfPage(page)) {
                field->clear();
                setElementBackgroundValue(field, 0x00FFFFFF);
            }
        }
        // Tab 0 is selected before the count drops to two, so the selection stays on a tab that
        // still exists afterwards.
        pages->selectTab(0);
        pages->setNumberOfPagesAndTabs(2);
        pages->clearAllPageNames();
        // After the names are cleared, tab i maps again to page i.
        pages->tabToPage = identityTabToPage();
    }

    TTextFieldControl* field(int page, int number) const { return pages->elements().findTextField(page, number); }
    QLineEdit* title(int page) const { return pages->elements().findTitleLine(page); }
    // The full path of the category file the store currently works on, which the lock tests check
    // for the read-only attribute.
    QString path() const { return store->getCategoryFileAndPath(); }
};

inline QStringList filesIn(const QString& folder)
{
    // Plain file names only, sorted by name, with no folder part.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Every test: no real waits, no faults left behind, boxes scripted.
struct StoreTest : ::testing::Test {
    platform::ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    TTemporaryStateHome stateHome;
    std::vector<int> waits;

    void SetUp() override
    {
        platform::setWaitHook([this](int ms) { waits.push_back(ms); });
        // An ASSERT here stops the test before its body when a temporary folder could not be
        // created.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(stateHome.dir.isValid());
    }
    void TearDown() override
    {
        platform::clearFileFaults();
        // An empty hook removes the recorder, whose lambda captures this fixture.
        platform::setWaitHook({});
        // Files left read-only would keep the folder from being removed.
        for (const QString& name : filesIn(dir.path()))
            QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    }

    // Each call makes a new copy on the same folder, so a test can run two copies side by side.
    std::unique_ptr<TCopy> copy() { return std::make_unique<TCopy>(dir.path()); }
};

} // namespace storetest
