#include "pages/PageBackgrounds.h"

#include "pages/NameRegistry.h"
#include "pages/PageTable.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QStackedWidget>

namespace {

// Draws the picture stretched as a label with scaled contents does, but from the one stretched copy that
// all pages share: every page has the same size, and a label of its own would keep a copy of a page's
// size for every page ever shown.
class TPageBackgroundLabel : public QLabel {
public:
    TPageBackgroundLabel(const TPageBackgrounds& backgrounds, QWidget* parent) : QLabel(parent), backgrounds_(backgrounds) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect rect = contentsRect();
        QPixmap picture = backgrounds_.stretchedPicture(rect.size(), devicePixelRatio());
        if (picture.isNull())
            return;
        QPainter painter(this);
        if (!isEnabled()) {
            QStyleOption option;
            option.initFrom(this);
            picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        style()->drawItemPixmap(&painter, rect, int(QStyle::visualAlignment(layoutDirection(), alignment())), picture);
    }

private:
    const TPageBackgrounds& backgrounds_;
};

} // namespace

TPageBackgrounds::TPageBackgrounds(QStackedWidget& notebook, TNameRegistry& registry, QObject* parent)
    : QObject(parent), notebook_(notebook), registry_(registry)
{
}

QLabel* TPageBackgrounds::backgroundOf(int page) const
{
    return qobject_cast<QLabel*>(registry_.find(backgroundImageName(page)));
}

void TPageBackgrounds::createBackgroundImage(int page)
{
    QWidget* owner = notebook_.widget(page - 1);
    if (!owner || backgroundOf(page))
        return;
    auto* label = new TPageBackgroundLabel(*this, owner);
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setGeometry(owner->rect());
    if (!picture_.isNull())
        label->setPixmap(pixmap_);
    registry_.add(label, backgroundImageName(page));
    label->lower();
    label->show();
    owner->installEventFilter(this);
}

void TPageBackgrounds::setPicture(const QImage& picture)
{
    picture_ = picture;
    pixmap_ = QPixmap::fromImage(picture);
    stretched_ = QPixmap();
    for (int page = 1; page <= notebook_.count(); ++page)
        if (QLabel* label = backgroundOf(page))
            label->setPixmap(pixmap_);
}

QPixmap TPageBackgrounds::stretchedPicture(const QSize& size, qreal devicePixelRatio) const
{
    if (pixmap_.isNull() || size.isEmpty())
        return {};
    const QSize pixels = size * devicePixelRatio;
    if (stretched_.size() != pixels || stretched_.devicePixelRatio() != devicePixelRatio) {
        // As the label itself stretches it, so the pixels stay the same.
        stretched_ = QPixmap::fromImage(pixmap_.toImage().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        stretched_.setDevicePixelRatio(devicePixelRatio);
    }
    return stretched_;
}

bool TPageBackgrounds::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        const int page = notebook_.indexOf(static_cast<QWidget*>(watched)) + 1;
        if (QLabel* label = page > 0 ? backgroundOf(page) : nullptr)
            label->setGeometry(label->parentWidget()->rect());
    }
    return QObject::eventFilter(watched, event);
}
