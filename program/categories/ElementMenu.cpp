#include "ElementMenu.h"

#include "pages/ElementModel.h"

#include <QMenu>
#include <QTimer>

TElementMenu::TElementMenu(TElementModel& elements, QWidget* parent)
    : QObject(parent)
    , pmnRichTextMenu(new QMenu(parent))
    , elements_(elements)
{
    pmnRichTextMenu->setObjectName(QStringLiteral("pmnRichTextMenu"));
    mnuFeldDrucken = pmnRichTextMenu->addAction(QStringLiteral("&Printpreview Text"));
    mnuFeldDrucken->setObjectName(QStringLiteral("mnuFeldDrucken"));
    connect(mnuFeldDrucken, &QAction::triggered, this, [this] {
        if (auto* field = qobject_cast<platform::RichEdit*>(elements_.popupElement()))
            printField(field);
    });
    connect(pmnRichTextMenu, &QMenu::aboutToShow, this, &TElementMenu::pmnRichTextMenuOnPopup);
    elements_.setElementMenu(pmnRichTextMenu);
}

void TElementMenu::pmnRichTextMenuOnPopup()
{
    QWidget* element = elements_.popupElement();
    mnuFeldDrucken->setVisible(TElementModel::isTextField(element));
    bool anyShown = false;
    for (const QAction* action : pmnRichTextMenu->actions())
        anyShown = anyShown || (action->isVisible() && !action->isSeparator());
    // A menu without an entry for this element is not left open as an empty box.
    if (!anyShown)
        QTimer::singleShot(0, pmnRichTextMenu, &QMenu::close);
}
