#pragma once
// The pictures of the tool buttons: a rounded tile with a short sign per button, drawn by the build.
#include <QIcon>
#include <QPixmap>
#include <QString>

// The picture of a tool button by its name ("tbnBoldEnglish"); a tile without a sign for an unknown name.
QIcon toolBarIcon(const QString& button);
// The stay-on-top button's two pictures (image 0 off, image 1 on).
QIcon stayOnTopIcon(bool on);
// The arrows beside the tool bars: open (show the bars) or closed (hide them), 12 x 72.
QPixmap toolBarSwitchPicture(bool open);
