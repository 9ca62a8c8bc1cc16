// Ending with the session: a termination signal, the session manager's requests and the end of the display
// save what leaving saves, and nobody is asked anything, as nobody is there to answer.
#include "mainwindow/CVMainSRC.h"

#include "categories/CategoryStore.h"
#include "mainwindow/MainWindowState.h"
#include "shell/CategoryBar.h"
#include "shell/Trace.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

namespace {

// The application is asked to quit by someone other than the leave path (the session manager, when the
// session ends): Qt would close the windows one by one, and the close would ask its questions. The event
// loops end instead, and the leave follows without questions.
class TQuitRequestWatch : public QObject {
public:
    explicit TQuitRequestWatch(TForm1& form)
        : QObject(&form)
        , form_(form)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || form_.hasLeft())
            return false;
        form_.endSession();
        return true;
    }

private:
    TForm1& form_;
};

} // namespace

void TForm1::answerSessionManager()
{
    new TQuitRequestWatch(*this);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { commitSessionData(); });
}

bool TForm1::midOperation() const
{
    return store_->savingCategory || store_->loadingCategory || categoryBar_->categoryMoveRunning
        || state_->searchRunning();
}

void TForm1::endSession()
{
    if (sessionEnding_ || terminated_)
        return;
    sessionEnding_ = true;
    traceMessage(QStringLiteral("The session ends"));
    // Every loop ends, the nested ones of an open box, dialog or menu first, each as if it was closed;
    // what ended the loop is handled after it.
    QCoreApplication::exit(0);
}

int TForm1::runEventLoop()
{
    // A session that ended while the window was built leaves at once.
    const int code = sessionEnding_ ? 0 : QApplication::exec();
    leaveAfterEventLoop();
    return code;
}

void TForm1::leaveAfterEventLoop()
{
    if (terminated_)
        return; // left already, or through the emergency exit
    sessionEnding_ = true;
    const platform::UnattendedMessageBoxes unattended;
    ExitCorvellum(true);
}

void TForm1::commitSessionData()
{
    // The session manager may still cancel the logout: everything is saved, and the program goes on.
    if (terminated_ || sessionEnding_ || emergencyExit() || skipSaveOnClose_ || midOperation())
        return;
    const platform::UnattendedMessageBoxes unattended;
    saveWhatLeavingSaves(false);
}

void TForm1::saveWithoutDisplay()
{
    // The platform ends the process once this returns. The texts are in memory; the settings that come
    // from the window's place and size are not written, and nothing here may reach the display.
    if (terminated_ || emergencyExit() || skipSaveOnClose_ || midOperation())
        return;
    const platform::UnattendedMessageBoxes unattended;
    try {
        leaveSpecialModes();
        store_->SaveCategory();
        deleteRunFiles();
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}
