/*
 * Builds a gtest fixture around a temporary data folder holding three column files, with entries
 * named C<column>B<button>, and 60 category files, loads them through TColumnFiles, and puts a
 * TCategoryBar and a hidden line editor on a form. The fixture serves as the column files' host
 * and settings-repair callback, and FakeHost sends the bar's requests back into fixture fields
 * (saves, loads, tab, page count, clipboard flag). Tests drive the bar with real mouse events or
 * direct calls, then check those fields, the files on disk, their read-only flags and the scripted
 * message boxes. SetUp's order matters: files are written before loadAllColumns, and columns load
 * before the bar that takes them is built.
 */
#pragma once
// A data folder with three column files and 60 category files, the column files and the bar on a form,
// and a small stand-in for the category layer: its lock makes the shown category's file read-only and
// its save makes it writable again, as the real ones do.
#include "common/LockOwners.h"
#include "common/SaveErrorFlagValue.h"
#include "common/RecordingEmergencyExit.h"
#include "program/mainwindow/CommandRegistry.h"
#include "program/mainwindow/MainWindowState.h"
#include "program/shell/CategoryBar.h"
#include "platform/FileFaults.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "shared/FileOperations.h"
#include "shared/ZoomHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

inline QString categoryText(int number)
{
    // Each file's text carries its own number, e.g. categoryText(7) is "notes of category 7\r\n",
    // so after a move a test can tell whose notes ended up in which file.
    return QStringLiteral("notes of category %1\r\n").arg(number);
}

// The window's side of the column files is the fixture's: the category lock of the stand-in below, the
// beeps counted, the repair question scripted per test (declined unless a test answers it).
class CategoryBarTest : public ::testing::Test, public TColumnFilesHost, public TSettingsRepair {
protected:
    bool lockActualCategory() override { return lockCategory(); }
    void enableExitNoSave() override { } // no test makes the writer throw
    void beep() override { ++beeps; }
    bool repairSettingsFile(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description) override
    {
        // An empty repair function declines the question without being called.
        return repair && repair(path, name, kind, state, description);
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash lets every path below be built as dataPath plus a bare file name.
        dataPath = dir.path() + QLatin1Char('/');
        for (int c = 1; c <= 3; ++c) {
            TColumn column;
            for (int b = 1; b <= CATEGORIES_PER_COLUMN; ++b)
                column.columnCategories[size_t(b - 1)].categoryName = QStringLiteral("C%1B%2").arg(c).arg(b);
            // Each column file must save with result 0 before the category files are written.
            ASSERT_EQ(saveColumn(column, dataPath + QStringLiteral("Column%1.xml").arg(c), true), 0);
        }
        for (int n = 1; n <= 60; ++n)
            writeCategory(n, categoryText(n));

        layout.metrics = computeMainWindowLayout(800, 1200, 760, 1080, false);
        form = std::make_unique<QWidget>();
        form->resize(1200, 760);
        columns = std::make_unique<TColumnFiles>(dataPath, user, *this, saveErrorReported, emergencyExit, *this);
        // Counts every emergency exit that the recording exit reports, whatever its argument.
        emergencyExit.also = [this](bool) { ++emergencyExits; };
        columns->loadAllColumns();
        // Parented to the form, so the form owns and deletes it; hidden, so renameEditorVisible
        // starts false.
        editor = new QLineEdit(form.get());
        editor->hide();
        // Built only after loadAllColumns, because the bar reads the loaded columns through the
        // reference it is given.
        bar = std::make_unique<TCategoryBar>(form.get(), host, state, commands, *columns, user, layout);
        addOtherAreasCommands();
        bar->actualCategory = user.userColumn1.columnLastSelectedCategory;
        bar->showColumnState();
        form->show();
        // Drops any box shown during setup, so each test sees only its own.
        boxes.clear();
    }

    void TearDown() override
    {
        // Faults injected by a test would otherwise reach the next test's file calls.
        platform::clearFileFaults();
        // The bar goes before the form it was built on.
        bar.reset();
        form.reset();
    }

    // The commands of other areas that the popup menu lists, as their owners add them.
    void addOtherAreasCommands()
    {
        for (const char* name : {"mnuCopyCategoryClick", "mnuPasteCategoryClick", "PrintPreviewCategoryClick",
                 "mnuCategoryDesignClick", "mnuOpenCategoryFolderHereClick"}) {
            commands.add({QString::fromLatin1(name)});
            // Each registered name gets a handler on the form that appends the name to triggered,
            // so a test can see which command ran and in what order.
            commands.attach(QString::fromLatin1(name), form.get(),
                [this, name] { triggered << QString::fromLatin1(name); });
        }
    }

    // The program around the bar: the category layer's stand-in above, the page tabs as two numbers and
    // a line editor as the shared rename editor.
    struct FakeHost final : TCategoryBarHost {
        CategoryBarTest& t;
        explicit FakeHost(CategoryBarTest& test)
            : t(test)
        {
        }
        bool renameEditorVisible() const override { return t.editor && !t.editor->isHidden(); }
        void RenameFinished() override
        {
            // The editor is hidden before its text reaches the bar, so the bar already sees the
            // rename editor closed when it commits.
            t.editor->hide();
            t.bar->categoryRenameFinished(t.editor->text());
        }
        void openRenameEditor(const QRect& bounds, const QString& text, const QFont&, const QColor& color) override
        {
            t.editorColor = color;
            t.editor->setGeometry(bounds);
            t.editor->setText(text);
            t.editor->show();
        }
        void SaveCategory() override { t.saveCategory(); }
        // A save counts as refused while the category is still marked changed, which happens when
        // saveFails stopped saveCategory.
        bool categorySaveRefused() const override { return t.categoryChanged; }
        void LoadCategory() override
        {
            ++t.loads;
            // Records which file the bar asked to load, derived from the category it now shows.
            t.loadedFile = t.currentCategoryFile();
        }
        // Emptiness is judged only by a blank trimmed name; the category file is not read.
        bool checkIfWholeCategoryIsEmpty() override { return t.bar->getCategoryName().trimmed().isEmpty(); }
        void ClearWholeCategory(bool withName) override { t.clearedWithName = withName; }
        void makeCategoryDesign(int code) override { t.categoryDesign = code; }
        int numberOfPages() const override { return t.pages; }
        int selectedTab() const override { return t.selectedTab; }
        void selectTab(int tab) override { t.selectedTab = tab; }
        void saveUserData() override
        {
            // Stores the shown button and the page as 1-based: button 5 on tab 1 becomes {5, 2}.
            t.bar->columnPosition(t.bar->shownColumn()) = {uint8_t(t.bar->actualCategory), uint8_t(t.selectedTab + 1)};
        }
        bool isCategoryOrPageInClipboard() const override { return t.categoryInClipboard; }
        // A 180-pixel strip along the form's right edge; on the 1200 x 760 form that is x 1020 to
        // 1199, full height.
        QRect stripRect() const override { return QRect(t.form->width() - 180, 0, 180, t.form->height()); }
    };

    QString categoryPath(int number) const { return dataPath + getCategoryFilenameFromIndex1to60(number); }
    QString currentCategoryFile() const { return categoryPath(bar->getLinearCategoryNumber()); }
    void writeCategory(int number, const QString& text)
    {
        QFile file(dataPath + getCategoryFilenameFromIndex1to60(number));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    }
    QByteArray readFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool lockCategory()
    {
        const QString file = currentCategoryFile();
        // A file already read-only while this fixture holds no change counts as held by another
        // copy, so the lock is refused.
        if (platform::isReadOnly(file) && !categoryChanged)
            return false;
        // Otherwise the file is made read-only and marked changed; a second lock while changed
        // succeeds again.
        platform::setReadOnly(file, true);
        categoryChanged = true;
        return true;
    }
    void saveCategory()
    {
        // With nothing changed, or saveFails set, nothing happens: the file stays read-only and
        // categoryChanged stays true.
        if (!categoryChanged || saveFails)
            return;
        ++saves;
        platform::setReadOnly(currentCategoryFile(), false);
        categoryChanged = false;
    }

    QStringList filesMatching(const QString& pattern) const { return QDir(dir.path()).entryList({pattern}); }
    QStringList readOnlyFiles() const
    {
        QStringList result;
        // Checks every file in the folder, so a lock left on any column or category file shows up.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            if (platform::isReadOnly(dataPath + name))
                result << name;
        return result;
    }
    TColumn columnOnDisk(int n) const { return loadColumn(dataPath + QStringLiteral("Column%1.xml").arg(n)); }
    QString nameAt(int column, int button) const
    {
        return columns->columnData[size_t(column - 1)].columnCategories[size_t(button - 1)].categoryName;
    }

    // Mouse events as the window system delivers them, with screen positions.
    void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint local)
    {
        // A release holds no buttons; a press or move holds the given one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)),
            type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    void click(QWidget* target, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint centre = target->rect().center();
        mouse(target, QEvent::MouseButtonPress, button, centre);
        mouse(target, QEvent::MouseButtonRelease, button, centre);
    }

    QTemporaryDir dir;
    TTemporaryStateHome stateHome;
    QString dataPath;
    TUser user;
    TSaveErrorFlagValue saveErrorReported;
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<QWidget> form;
    std::unique_ptr<TColumnFiles> columns;
    TMainWindowState state;
    TCommandRegistry commands;
    FakeHost host{*this};
    TWindowLayout layout;
    std::unique_ptr<TCategoryBar> bar;
    QLineEdit* editor = nullptr;
    QColor editorColor;

    bool categoryChanged = false;
    bool saveFails = false; // the stand-in save of the category fails, as on a full disk
    int saves = 0;
    int loads = 0;
    int beeps = 0;
    // Empty by default, which makes repairSettingsFile decline.
    std::function<bool(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
        const QString& description)>
        repair;
    int emergencyExits = 0;
    TRecordingEmergencyExit emergencyExit;
    // Five pages until a test lowers it; a remembered page beyond this count falls back to the
    // first tab.
    int pages = 5;
    int selectedTab = 0;
    QString loadedFile;
    bool clearedWithName = false;
    int categoryDesign = 0;
    bool categoryInClipboard = false;
    QStringList triggered; // the commands of other areas the popup ran
};
