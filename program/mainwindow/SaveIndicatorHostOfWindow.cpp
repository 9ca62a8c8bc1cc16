/*
 * Answers the save indicator from the main window. A save is run through the store only once the
 * frame is idle. The changed state is the store's own flag. The button's place comes from the
 * window layout and its picture from the skin's category-button strip.
 */
#include "mainwindow/SaveIndicatorHostOfWindow.h"

#include "categories/CategoryStore.h"
#include "mainwindow/CVMainSRC.h"
#include "shared/ZoomHelper.h"
#include "shell/PictureStrip.h"
#include "shell/Skin.h"
#include "shell/WindowFrame.h"

TSaveIndicatorHostOfWindow::TSaveIndicatorHostOfWindow(TForm1& form)
    : form_(form)
{
}

void TSaveIndicatorHostOfWindow::SaveCategory()
{
    // Never re-enters a save or load in progress, nor saves under an open box.
    form_.frame()->whenIdle([this] { form_.store()->SaveCategory(); });
}

bool TSaveIndicatorHostOfWindow::categoryChanged() const { return form_.store()->categoryChanged; }

// The rectangle of the layout element named cbtSaveButton.
QRect TSaveIndicatorHostOfWindow::buttonRect() const { return elementRect(u"cbtSaveButton"); }

QImage TSaveIndicatorHostOfWindow::buttonPicture(QSize size) const
{
    return stripRowPicture(form_.skin()->categoryButtons(), 2, size);
}
