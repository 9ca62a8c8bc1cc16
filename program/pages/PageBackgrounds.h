#pragma once
// The background pictures of the pages ("page1BackgroundImage", ...): one picture shared by every page,
// stretched over the page behind its elements.
#include <QImage>
#include <QObject>
#include <QPixmap>

class QLabel;
class QStackedWidget;
class TNameRegistry;

class TPageBackgrounds : public QObject {
    Q_OBJECT
public:
    TPageBackgrounds(QStackedWidget& notebook, TNameRegistry& registry, QObject* parent = nullptr);

    // Creates page n's picture (the page exists already).
    void createBackgroundImage(int page);
    // Shows picture on every page, now and on the pages created later.
    void setPicture(const QPixmap& picture);
    QLabel* backgroundOf(int page) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStackedWidget& notebook_;
    TNameRegistry& registry_;
    QPixmap pixmap_;
};
