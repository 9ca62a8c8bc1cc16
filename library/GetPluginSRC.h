#pragma once
// The plugin picker: a small modal dialog that edits one plugin slot (name, target path, option). Only the
// configuration dialog's Plugins page calls it.
#include "shared/LoadSavePlugins.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TGetPluginForm : public QDialog {
    Q_OBJECT
public:
    TGetPluginForm(const TPlugin& slot, const QString& fontName, const QString& defaultFolder);

    QLabel* imgBackground;
    QLabel* lblPluginName;
    QLineEdit* edtPluginName;
    QLabel* lblPluginPath;
    QLineEdit* jedPluginPath; // the path, with its chooser button
    QToolButton* jedPluginPathButton;
    QLabel* lblPluginOption;
    QLineEdit* edtPluginOption;
    QPushButton* xpbPluginOk;
    QPushButton* xpbPluginClear;
    QPushButton* xpbPluginTest;
    QPushButton* xpbPluginCancel;

    // The slot as it is returned: the input slot until OK or Enter saves the fields.
    TPlugin result;

    void xpbPluginOkClick() { SavePluginAndExit(); }
    void xpbPluginClearClick();
    void xpbPluginTestClick();
    void xpbPluginCancelClick() { reject(); }
    void jedPluginChange();
    void jedPluginPathAfterDialog();
    void SavePluginAndExit();
    // A file dropped at pos (client-area coordinates): taken only on the background or the path field, or
    // outside the controls (the caption).
    void dropFile(const QString& file, const QPoint& pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* client_;
    QString chooserFolder_;
};

// The picker while GetPlugin runs.
extern QPointer<TGetPluginForm> GetPluginForm;

// Modal; the edited slot after OK or Enter, the input slot after Cancel, Esc or closing.
TPlugin GetPlugin(const TPlugin& slot, const QString& fontName, bool stayOnTop, const QString& defaultFolder,
    uint64_t mainHandle);
