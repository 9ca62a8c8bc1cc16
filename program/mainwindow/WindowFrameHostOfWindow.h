#pragma once
// What the borderless frame needs of the main window: the busy test, the rename, the relayout after
// sizing, the category buttons and the main menu.
#include "shell/WindowFrame.h"

#include <QObject>

class TForm1;

class TWindowFrameHostOfWindow : public QObject, public TWindowFrameHost {
    Q_OBJECT
public:
    explicit TWindowFrameHostOfWindow(TForm1& form);

    bool busy() const override;
    bool renameEditorVisible() const override;
    void RenameFinished() override;
    void refreshAllDateRelevantThings() override;
    void focusFirstTextField() override;
    void applyControlBounds() override;
    void makeAllPagesDesign() override;
    void makeAllCategoriesVisible() override;
    void popupMainMenu(QPoint globalPos, QWidget* component) override;

private:
    TForm1& form_;
};
