#pragma once
// An icon whose pictures are drawn only when a size of it is first needed, so that a start makes just
// the pictures its window shows. Each size looks exactly as in an icon that holds all the pictures:
// QIcon takes the smallest picture that covers the size asked for, else the largest, and scales it down.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <functional>

// sizes: the pictures the icon holds (distinct areas); draw: the picture of one of these sizes.
QIcon deferredIcon(const QList<QSize>& sizes, std::function<QPixmap(const QSize&)> draw);
