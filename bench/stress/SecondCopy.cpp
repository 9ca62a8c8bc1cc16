/*
 * Drives a second copy of the program under a fresh login on the same display. start must come
 * first: it records the login's boxes path and starts the process with scripted answers and no
 * file faults, then waits for its main window. type and openRenameLine send input to that window
 * only while the process runs. leave closes the copy and drops the process pointer, so running()
 * turns false afterwards.
 */
#include "SecondCopy.h"

#include "TypingSession.h"

namespace stress {

SecondCopy::SecondCopy(const e2e::XDisplay& display, e2e::ProgramCopy& copy)
    : display_(display)
    , copy_(copy)
{
}

bool SecondCopy::start(const QString& boxes)
{
    const QString login = copy_.newLogin(QStringLiteral("login-b"));
    if (login.isEmpty())
        return false;
    boxes_ = boxes;
    const e2e::ScopedEnvironment record("CV_MESSAGE_RECORD", boxes);
    const e2e::ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes,Yes,Yes"));
    // Removed before the start so the copy runs without file faults; nothing here puts it back
    // afterwards.
    qunsetenv("CV_FILE_FAULTS");
    process_ = copy_.start({}, login);
    window_ = copy_.waitForStartedWindow(process_, e2e::kMainWindowTitle);
    // With no window the process is killed and awaited; process_ stays set but not running, so
    // running() is false from here on.
    if (window_.isEmpty()) {
        process_->kill();
        process_->waitForFinished();
        return false;
    }
    return true;
}

bool SecondCopy::type(const QStringList& keys) const
{
    // Short-circuits, so no keys are sent once the process has gone.
    return running() && display_.focusAndType(window_, keys);
}

bool SecondCopy::openRenameLine(int button) const
{
    // The layout is read from the data folder path with a trailing slash; with no layout the
    // method fails before any input is sent.
    const std::optional<e2e::WindowLayout> placed = e2e::windowLayoutOf(display_, window_, copy_.folder() + u'/');
    if (!running() || !placed)
        return false;
    const QPoint at = e2e::categoryButtonCentre(*placed, button, true);
    const QString name = display_.name();
    // The first copy's window lies over this one where it was mapped later.
    return e2e::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), window_}, name)
        && e2e::runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                QStringLiteral("3")},
            name)
        && !display_.waitForPopup(process_->processId(), window_, 10000).isEmpty()
        && e2e::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("r")}, name);
}

int SecondCopy::leave()
{
    if (!running())
        return -1;
    const int code = copy_.close(process_, window_);
    // Dropped so that running() is false, pid() gives 0 and a further leave returns -1.
    process_ = nullptr;
    return code;
}

} // namespace stress
