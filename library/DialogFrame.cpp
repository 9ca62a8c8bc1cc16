#include "library/DialogFrame.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

class TSingleBorder : public QWidget {
public:
    explicit TSingleBorder(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("singleBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        window->installEventFilter(this);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                raise(); // controls made later stay below the line
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QColor(100, 100, 100));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

void addSingleBorder(QWidget* window)
{
    new TSingleBorder(window);
}
