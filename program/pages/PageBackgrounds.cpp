/*
 * Keeps one background picture label per notebook page and finds it again through the name
 * registry by its page name rather than storing it. createBackgroundImage puts a click-through
 * label under the page's elements and filters the page's events, so a resize re-fits the label.
 * setPicture stores the pixmap and pushes it to the labels that already exist. Labels created
 * later pick it up from the stored copy. Page numbers are 1-based; notebook indices are 0-based.
 */
#include "pages/PageBackgrounds.h"

#include "pages/NameRegistry.h"
#include "pages/PageTable.h"
#include "shell/StretchedPicture.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>

TPageBackgrounds::TPageBackgrounds(QStackedWidget& notebook, TNameRegistry& registry, QObject* parent)
    : QObject(parent)
    , notebook_(notebook)
    , registry_(registry)
{
}

QLabel* TPageBackgrounds::backgroundOf(int page) const
{
    return qobject_cast<QLabel*>(registry_.find(backgroundImageName(page)));
}

void TPageBackgrounds::createBackgroundImage(int page)
{
    QWidget* owner = notebook_.widget(page - 1);
    // A missing page or an existing label stops here, so a page never gets a second label or a
    // second filter.
    if (!owner || backgroundOf(page))
        return;
    auto* label = new TStretchedPicture(owner);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setGeometry(owner->rect());
    if (!pixmap_.isNull())
        label->setPixmap(pixmap_); // one picture shared by every page
    registry_.add(label, backgroundImageName(page));
    // Lowered below its siblings so the page's elements are drawn over it.
    label->lower();
    label->show();
    owner->installEventFilter(this);
}

void TPageBackgrounds::setPicture(const QPixmap& picture)
{
    pixmap_ = picture;
    for (int page = 1; page <= notebook_.count(); ++page)
        if (QLabel* label = backgroundOf(page))
            label->setPixmap(pixmap_);
}

bool TPageBackgrounds::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // indexOf gives -1 for a widget that is not a page, which makes page 0, so nothing is
        // resized.
        const int page = notebook_.indexOf(static_cast<QWidget*>(watched)) + 1;
        if (QLabel* label = page > 0 ? backgroundOf(page) : nullptr)
            label->setGeometry(label->parentWidget()->rect());
    }
    // The resize is not consumed, so the page still handles it itself.
    return QObject::eventFilter(watched, event);
}
