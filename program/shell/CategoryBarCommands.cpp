// The category commands that the main window's keys run: columns, walking and moving categories, renaming.
#include "shell/CategoryBar.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"

void TCategoryBar::selectColumnOrItsFirstCategory(int column)
{
    if (shownColumn() != column) {
        // Only the column switch happens on this path, and no categoryChosen is emitted here.
        selectColumn(column);
        return;
    }
    CategorySelected(1);
    host_.selectTab(0);
    emit categoryChosen();
}

void TCategoryBar::selectNeighbourCategory(int step)
{
    // Linear numbers run across the columns, so with 20 buttons a column, button 1 of column 2 is
    // number 21.
    constexpr int last = COLUMN_COUNT * CATEGORIES_PER_COLUMN;
    int n = getLinearCategoryNumber();
    // Nothing happens at either end, and special modes are left only when a step is possible.
    if ((step < 0 && n <= 1) || (step > 0 && n >= last))
        return;
    state_.leaveSpecialModes();
    int b = actualCategory;
    while (true) {
        n += step;
        // Crossing into the neighbouring column lands on its edge button, named or not.
        if (step < 0 && n % CATEGORIES_PER_COLUMN == 0) {
            selectColumn(n / CATEGORIES_PER_COLUMN);
            b = CATEGORIES_PER_COLUMN;
            break;
        }
        // Example: stepping on from 20 gives 21, and 21 % 20 == 1 selects column 21 / 20 + 1 = 2,
        // button 1.
        if (step > 0 && n % CATEGORIES_PER_COLUMN == 1) {
            selectColumn(n / CATEGORIES_PER_COLUMN + 1);
            b = 1;
            break;
        }
        b += step;
        // The walk stops at a visible button; at number 1 or the last number it stops even on a
        // hidden button, since no further step is possible.
        if ((button(b) && !button(b)->isHidden()) || n == 1 || n == last)
            break;
    }
    CategorySelected(b);
    emit categoryChosen();
}

void TCategoryBar::renameShownCategory()
{
    TCategoryButton* shown = button(actualCategory);
    btnCategoryClick(shown);
    renameCategory(shown);
}

void TCategoryBar::registerCommands(TCommandRegistry& commands)
{
    for (int column = 1; column <= COLUMN_COUNT; ++column) {
        const QString name = QStringLiteral("selectColumn%1").arg(column);
        commands.add({name});
        // column is captured by value, so each command keeps its own column after the loop ends.
        commands.attach(name, this, [this, column] { selectColumnOrItsFirstCategory(column); });
    }
    // Only renameCategory gets a display text; the other commands are added by name alone.
    commands.add({{QStringLiteral("selectPreviousCategory")}, {QStringLiteral("selectNextCategory")},
        {QStringLiteral("keyMoveCategoryUp")}, {QStringLiteral("keyMoveCategoryDown")},
        {QStringLiteral("renameCategory"), QStringLiteral("&Rename")}});
    commands.attach(QStringLiteral("selectPreviousCategory"), this, [this] { selectNeighbourCategory(-1); });
    commands.attach(QStringLiteral("selectNextCategory"), this, [this] { selectNeighbourCategory(1); });
    commands.attach(QStringLiteral("keyMoveCategoryUp"), this, [this] { moves().keyMoveCategory(true); });
    commands.attach(QStringLiteral("keyMoveCategoryDown"), this, [this] { moves().keyMoveCategory(false); });
    commands.attach(QStringLiteral("renameCategory"), this, [this] { renameShownCategory(); });
}
