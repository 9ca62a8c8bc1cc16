#pragma once
// The controls of the search: the two search boxes that mirror each other (the one at the top of the
// window while the tool bars are hidden, the one in the tool bar's panel), the start and stop images
// in their panels and the progress bar. The main window places them; TSearch drives them.
#include <QObject>

class QLineEdit;
class QProgressBar;
class QToolButton;
class QWidget;

class TSearchPanel : public QObject {
    Q_OBJECT
public:
    explicit TSearchPanel(QWidget* form);

    QLineEdit* const edtSearchBox;
    QLineEdit* const edtSearchBoxInBar;
    QWidget* const JvPanelStartSearch;
    QToolButton* const JvImageStartSearch;
    QWidget* const JvPanelQuitSearch;
    QToolButton* const JvImageQuitSearch;
    QProgressBar* const ggpProgressBar;

    // Text colour and background of both boxes (0x00BBGGRR values).
    void setBoxesFontColor(unsigned color);
    void setBoxesColor(unsigned color);
    unsigned boxesFontColor() const { return fontColor_; }

private:
    unsigned fontColor_ = 0;
};

// Search box colours.
inline constexpr unsigned SEARCH_FONT_BLACK = 0x000000;
inline constexpr unsigned SEARCH_FONT_FOUND = 0x008000;
inline constexpr unsigned SEARCH_FONT_NOT_FOUND = 0x0000FF;
inline constexpr unsigned SEARCH_BOX_WHITE = 0xFFFFFF;
