/*
 * Builds the search controls on the given form and keeps both search boxes in the same colours.
 * Each start or stop image is a flat tool button filling its own panel through a margin-free
 * layout. Colours arrive as 0x00BBGGRR values and are turned into QColor for the boxes' palettes;
 * only the text colour is kept for reading back.
 */
#include "categories/SearchPanel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QToolButton>

namespace {

// The low byte is red. Example: SEARCH_FONT_NOT_FOUND, 0x0000FF, becomes red 255, green 0, blue 0.
QColor fromColorRef(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The layout is set on the panel, so the panel owns it and the button it holds.
QToolButton* imageInPanel(QWidget* panel, const QString& name, const QString& tip)
{
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new QToolButton(panel);
    image->setObjectName(name);
    image->setToolTip(tip);
    image->setAutoRaise(true);
    layout->addWidget(image);
    return image;
}

} // namespace

// JvImageStartSearch and JvImageQuitSearch are built from their panels, so the header must declare
// each panel before its image for the panels to exist by then.
TSearchPanel::TSearchPanel(QWidget* form)
    : QObject(form)
    , edtSearchBox(new QLineEdit(form))
    , edtSearchBoxInBar(new QLineEdit(form))
    , JvPanelStartSearch(new QWidget(form))
    , JvImageStartSearch(imageInPanel(JvPanelStartSearch, QStringLiteral("JvImageStartSearch"), QString()))
    , JvPanelQuitSearch(new QWidget(form))
    , JvImageQuitSearch(imageInPanel(JvPanelQuitSearch, QStringLiteral("JvImageQuitSearch"), QString()))
    , ggpProgressBar(new QProgressBar(form))
{
    edtSearchBox->setObjectName(QStringLiteral("edtSearchBox"));
    edtSearchBoxInBar->setObjectName(QStringLiteral("edtSearchBoxInBar"));
    JvPanelStartSearch->setObjectName(QStringLiteral("JvPanelStartSearch"));
    JvPanelQuitSearch->setObjectName(QStringLiteral("JvPanelQuitSearch"));
    JvImageStartSearch->setText(QStringLiteral(">"));
    JvImageQuitSearch->setText(QStringLiteral("X"));
    JvImageStartSearch->setEnabled(false);
    ggpProgressBar->setObjectName(QStringLiteral("ggpProgressBar"));
    ggpProgressBar->setRange(0, 100);
    ggpProgressBar->setValue(0);
    ggpProgressBar->setTextVisible(false);
    // The progress bar and the stop panel start hidden; the start image starts disabled.
    ggpProgressBar->hide();
    JvPanelQuitSearch->hide();
    setBoxesFontColor(SEARCH_FONT_BLACK);
    setBoxesColor(SEARCH_BOX_WHITE);
}

void TSearchPanel::setBoxesFontColor(unsigned color)
{
    // Only the text colour is remembered, for boxesFontColor; setBoxesColor keeps no copy.
    fontColor_ = color;
    for (QLineEdit* box : {edtSearchBox, edtSearchBoxInBar}) {
        // Each box's palette is copied, changed and set again, so its other roles keep their
        // values.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, fromColorRef(color));
        box->setPalette(palette);
    }
}

void TSearchPanel::setBoxesColor(unsigned color)
{
    for (QLineEdit* box : {edtSearchBox, edtSearchBoxInBar}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, fromColorRef(color));
        box->setPalette(palette);
    }
}
