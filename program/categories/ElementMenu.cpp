#include "categories/ElementMenu.h"

#include "pages/ElementModel.h"

#include <QMenu>
#include <QTimer>

TElementMenu::TElementMenu(TElementModel& elements, QAction* fieldPrint, QWidget* parent)
    : QObject(parent)
    , pmnRichTextMenu(new QMenu(parent))
    , mnuFeldDrucken(fieldPrint)
    , elements_(elements)
{
    pmnRichTextMenu->setObjectName(QStringLiteral("pmnRichTextMenu"));
    pmnRichTextMenu->addAction(mnuFeldDrucken);
    connect(pmnRichTextMenu, &QMenu::aboutToShow, this, &TElementMenu::pmnRichTextMenuOnPopup);
    elements_.setElementMenu(pmnRichTextMenu);
}

platform::RichEdit* TElementMenu::popupTextField() const
{
    QWidget* element = elements_.popupElement();
    return TElementModel::isTextField(element) ? qobject_cast<platform::RichEdit*>(element) : nullptr;
}

void TElementMenu::pmnRichTextMenuOnPopup()
{
    mnuFeldDrucken->setVisible(popupTextField() != nullptr);
    bool anyShown = false;
    for (const QAction* action : pmnRichTextMenu->actions())
        anyShown = anyShown || (action->isVisible() && !action->isSeparator());
    // A menu without an entry for this element is not left open as an empty box.
    if (!anyShown)
        QTimer::singleShot(0, pmnRichTextMenu, &QMenu::close);
}
