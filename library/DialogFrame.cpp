#include "library/DialogFrame.h"

#include "library/DialogPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// The line around the window, below everything else: the caption bar and the client area lie inside it.
class TSingleBorder : public QWidget {
public:
    explicit TSingleBorder(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("singleBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        lower();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QColor(100, 100, 100));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The window's title on a bar; the window is dragged by it, as by a window manager's caption.
class TCaptionBar : public QWidget {
public:
    explicit TCaptionBar(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("captionBar"));
        // The system's font, whatever font the window gives its controls.
        QFont caption(QApplication::font().family());
        caption.setPixelSize(12);
        setFont(caption);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::WindowTitleChange)
            update();
        return false;
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!dragByBackground(window(), event))
            QWidget::mousePressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(214, 224, 238));
        painter.setPen(QColor(180, 190, 206));
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
        painter.setPen(Qt::black);
        const QRect text = rect().adjusted(7, 0, -7, -1);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
    }
};

} // namespace

QWidget* addCaptionAndSingleBorder(QWidget* window, QSize clientSize)
{
    window->setFixedSize(clientSize + QSize(2, kCaptionHeight + 2));
    auto* caption = new TCaptionBar(window);
    caption->setGeometry(1, 1, clientSize.width(), kCaptionHeight);
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setGeometry(QRect(kClientOrigin, clientSize));
    new TSingleBorder(window);
    return client;
}
