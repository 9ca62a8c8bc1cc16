#pragma once
// What the printing needs of the main window, answered from the window's pieces: the notes area, the
// appointment panels, the store, the category bar and the user's settings.
#include "categories/PrintCommands.h"

#include <QObject>

class TForm1;

class TPrintCommandsHostOfWindow : public QObject, public TPrintCommandsHost {
    Q_OBJECT
public:
    explicit TPrintCommandsHostOfWindow(TForm1& form)
        : form_(form)
    {
    }

    QWidget* notebook() const override;
    QWidget* tabStrip() const override;
    QWidget* scrollBar() const override;
    std::vector<QWidget*> overlayPanels() const override;
    platform::StringGrid* reminderGrid() const override;
    void SaveCategory() override;
    int getLinearCategoryNumber() const override;
    QString getCategoryName() const override;
    QString userFontMain() const override;
    bool userWindowStayOnTop() const override;
    uint64_t mainHandle() const override;
    QString fieldHeading(QWidget* textField) const override;

private:
    TForm1& form_;
};
