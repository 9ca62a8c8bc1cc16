#pragma once
// The pictures of the freeform editor's tools and of the page-layout tool buttons, drawn at run
// time so that they follow the palette and need no files. Inactive twins are the same drawing in
// grey.
#include <QIcon>
#include <QPixmap>

enum TPagePicture {
    PICTURE_INSERT_FIELD,
    PICTURE_SPLIT_FIELD,
    PICTURE_DELETE_FIELD,
    PICTURE_TOGGLE_DESCRIPTION,
    PICTURE_FREEFORM_START,  // the tool button that starts the editor
    PICTURE_FIELD_FULL_PAGE, // a field over the whole page
    PICTURE_FIELD_BACK,      // back from the whole page
};

// A picture of the given size; inactive draws the greyed twin.
QPixmap pagePicture(TPagePicture picture, QSize size, bool active = true);
// The same picture as an icon, drawn when the icon is first shown: most tools stay hidden at the start.
QIcon pageIcon(TPagePicture picture, QSize size, bool active = true);
