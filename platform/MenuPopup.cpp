#include "platform/MenuPopup.h"

#include <QFile>
#include <QMenu>

namespace platform {

namespace {

    MenuPresenter& presenter()
    {
        static MenuPresenter current;
        return current;
    }

    void recordMenu(const QMenu* menu)
    {
        const QString file = qEnvironmentVariable("CV_MENU_RECORD");
        if (file.isEmpty())
            return;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        QStringList lines{QStringLiteral("menu\t") + menu->objectName()};
        lines << menuRecordLines(menu);
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }

    // The menu signals its opening itself; the record follows the menu's own handlers, so it shows the
    // states they set.
    void recordWhenOpening(QMenu* menu)
    {
        if (!qEnvironmentVariableIsEmpty("CV_MENU_RECORD"))
            QObject::connect(
                menu, &QMenu::aboutToShow, menu, [menu] { recordMenu(menu); }, Qt::SingleShotConnection);
    }

} // namespace

QStringList menuRecordLines(const QMenu* menu)
{
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            lines << QStringLiteral("-");
        else
            lines << (action->isEnabled() ? u'+' : u'-') + QStringLiteral("\t") + action->text();
    }
    return lines;
}

QAction* popupMenu(QMenu* menu, const QPoint& screenPosition)
{
    if (presenter()) {
        // No menu opens: the opening it would signal runs here, and the presenter chooses as the user
        // would: a chosen item runs.
        emit menu->aboutToShow();
        recordMenu(menu);
        QAction* chosen = presenter()(menu, screenPosition);
        if (chosen && chosen->isEnabled())
            chosen->trigger();
        return chosen;
    }
    recordWhenOpening(menu);
    return menu->exec(screenPosition);
}

void showMenu(QMenu* menu, const QPoint& screenPosition)
{
    recordWhenOpening(menu);
    menu->popup(screenPosition);
}

MenuPresenter setMenuPresenter(MenuPresenter next)
{
    MenuPresenter previous = std::move(presenter());
    presenter() = std::move(next);
    return previous;
}

} // namespace platform
