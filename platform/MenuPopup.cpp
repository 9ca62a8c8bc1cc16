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
    // A menu shows its own states as they are when it opens.
    emit menu->aboutToShow();
    recordMenu(menu);
    if (presenter()) {
        // The presenter chooses as the user would: a chosen item runs.
        QAction* chosen = presenter()(menu, screenPosition);
        if (chosen && chosen->isEnabled())
            chosen->trigger();
        return chosen;
    }
    return menu->exec(screenPosition);
}

void showMenu(QMenu* menu, const QPoint& screenPosition)
{
    emit menu->aboutToShow();
    recordMenu(menu);
    menu->popup(screenPosition);
}

MenuPresenter setMenuPresenter(MenuPresenter next)
{
    MenuPresenter previous = std::move(presenter());
    presenter() = std::move(next);
    return previous;
}

} // namespace platform
