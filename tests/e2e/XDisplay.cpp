#include "XDisplay.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <type_traits>
#include <dlfcn.h>
#include <xcb/xcb.h>

namespace e2e {

namespace {

    QProcessEnvironment toolEnvironment(const QString& display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    }

    void stopProcess(QProcess* process)
    {
        if (!process || process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }

    // The test program is linked without libxcb; the few calls the tests make (WM_DELETE_WINDOW, the keys held
    // down, a window manager's probe) are bound here.
    struct Xcb {
        decltype(&xcb_connect) connect = nullptr;
        decltype(&xcb_connection_has_error) hasError = nullptr;
        decltype(&xcb_disconnect) disconnect = nullptr;
        decltype(&xcb_intern_atom) internAtom = nullptr;
        decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
        decltype(&xcb_send_event) sendEvent = nullptr;
        decltype(&xcb_query_keymap) queryKeymap = nullptr;
        decltype(&xcb_query_keymap_reply) queryKeymapReply = nullptr;
        decltype(&xcb_get_setup) getSetup = nullptr;
        decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
        decltype(&xcb_generate_id) generateId = nullptr;
        decltype(&xcb_create_window) createWindow = nullptr;
        decltype(&xcb_map_window) mapWindow = nullptr;
        decltype(&xcb_change_property) changeProperty = nullptr;
        decltype(&xcb_get_property) getProperty = nullptr;
        decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
        bool complete = false;

        static const Xcb* get()
        {
            static const Xcb bound = [] {
                Xcb x;
                void* lib = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
                bool all = lib != nullptr;
                const auto bind = [&](auto& call, const char* name) {
                    call
                        = lib ? reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(lib, name)) : nullptr;
                    all = all && call;
                };
                bind(x.connect, "xcb_connect");
                bind(x.hasError, "xcb_connection_has_error");
                bind(x.disconnect, "xcb_disconnect");
                bind(x.internAtom, "xcb_intern_atom");
                bind(x.internAtomReply, "xcb_intern_atom_reply");
                bind(x.sendEvent, "xcb_send_event");
                bind(x.queryKeymap, "xcb_query_keymap");
                bind(x.queryKeymapReply, "xcb_query_keymap_reply");
                bind(x.getSetup, "xcb_get_setup");
                bind(x.rootsIterator, "xcb_setup_roots_iterator");
                bind(x.generateId, "xcb_generate_id");
                bind(x.createWindow, "xcb_create_window");
                bind(x.mapWindow, "xcb_map_window");
                bind(x.changeProperty, "xcb_change_property");
                bind(x.getProperty, "xcb_get_property");
                bind(x.getPropertyReply, "xcb_get_property_reply");
                x.complete = all;
                return x;
            }();
            return bound.complete ? &bound : nullptr;
        }
    };

    xcb_atom_t atom(const Xcb& x, xcb_connection_t* c, const char* name)
    {
        xcb_intern_atom_reply_t* reply
            = x.internAtomReply(c, x.internAtom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

} // namespace

bool toolInstalled(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}

std::optional<QString> runTool(const QString& program, const QStringList& arguments, const QString& display,
    int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(toolEnvironment(display));
    endWithThisProgram(process);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        stopProcess(&process);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::unique_ptr<XDisplay> XDisplay::privateWithWindowManager(QString* whyNot, QSize screen)
{
    for (const char* tool : {"Xvfb", "openbox", "xprop"}) {
        if (!toolInstalled(QLatin1String(tool))) {
            *whyNot = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return nullptr;
        }
    }
    return startWithRetries(true, screen, whyNot);
}

std::unique_ptr<XDisplay> XDisplay::privateServer(QString* whyNot)
{
    if (!toolInstalled(QStringLiteral("Xvfb"))) {
        *whyNot = QStringLiteral("Xvfb is not installed");
        return nullptr;
    }
    return startWithRetries(false, QSize(1280, 1024), whyNot);
}

std::unique_ptr<XDisplay> XDisplay::startWithRetries(bool withWindowManager, QSize screen, QString* whyNot)
{
    // A busy machine may lose a start now and then; a fresh server gets another chance.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (std::unique_ptr<XDisplay> d = startPrivate(withWindowManager, screen, whyNot))
            return d;
    }
    return nullptr;
}

std::unique_ptr<XDisplay> XDisplay::startPrivate(bool withWindowManager, QSize screen, QString* whyNot)
{
    std::unique_ptr<XDisplay> d(new XDisplay);
    d->server_ = std::make_unique<QProcess>();
    d->screen_ = screen;
    d->name_ = startServer(*d->server_, QString(), screen, whyNot);
    if (d->name_.isEmpty())
        return nullptr;
    if (!withWindowManager)
        return d;

    d->windowManager_ = std::make_unique<QProcess>();
    d->windowManager_->setProcessEnvironment(toolEnvironment(d->name_));
    endWithThisProgram(*d->windowManager_);
    d->windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    bool ready = false;
    waitUntil([&] {
        const std::optional<QString> check = runTool(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, d->name_);
        ready = check && check->contains(QLatin1String("window id"));
        return ready || d->windowManager_->state() == QProcess::NotRunning;
    });
    if (ready && d->windowManagerManages())
        return d;
    *whyNot = QStringLiteral("openbox did not start on %1: %2")
                  .arg(d->name_, QString::fromLocal8Bit(d->windowManager_->readAllStandardError()));
    return nullptr;
}

bool XDisplay::windowManagerManages() const
{
    // Openbox names itself on the root window before its event loop runs, and a window mapped in between
    // can stay unmapped until openbox's next event (a loaded machine makes that time long). So a window
    // of our own must be managed first: a property changed on the root window is such an event.
    const Xcb* x = Xcb::get();
    if (!x)
        return false;
    const QByteArray display = name_.toLocal8Bit();
    xcb_connection_t* c = x->connect(display.constData(), nullptr);
    bool managed = false;
    if (!x->hasError(c)) {
        const xcb_window_t root = x->rootsIterator(x->getSetup(c)).data->root;
        const xcb_window_t probe = x->generateId(c);
        x->createWindow(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            XCB_COPY_FROM_PARENT, 0, nullptr);
        x->mapWindow(c, probe);
        const xcb_atom_t wmState = atom(*x, c, "WM_STATE");
        const xcb_atom_t wake = atom(*x, c, "_CV_TEST_WAKE");
        managed = waitUntil([&] {
            x->changeProperty(c, XCB_PROP_MODE_REPLACE, root, wake, XCB_ATOM_STRING, 8, 1, "x");
            xcb_get_property_reply_t* state
                = x->getPropertyReply(c, x->getProperty(c, 0, probe, wmState, XCB_ATOM_ANY, 0, 0), nullptr);
            const bool set = state && state->type != XCB_ATOM_NONE;
            free(state);
            return set;
        });
    }
    x->disconnect(c); // the probe goes with the connection
    return managed;
}

QString XDisplay::startServer(QProcess& server, const QString& display, QSize screen, QString* whyNot)
{
    // -displayfd 1: the server writes its display's number to standard output when it is ready; without a
    // display named, it picks a free one.
    // -noreset: by default the server resets when its last client leaves, and a program started while it
    // resets cannot connect; tests close one program and start the next right away.
    QStringList arguments = {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")};
    if (!display.isEmpty())
        arguments.prepend(display);
    endWithThisProgram(server);
    server.start(QStringLiteral("Xvfb"), arguments);
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < kStartLimitMs && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(200);
        number += server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        *whyNot = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server.readAllStandardError());
        stopProcess(&server);
        return QString();
    }
    return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

void XDisplay::endServer()
{
    stopProcess(windowManager_.get());
    stopProcess(server_.get());
}

bool XDisplay::restartServer(QString* whyNot)
{
    // The old server has removed its lock file and socket once it has ended; a new one may need a moment.
    QString started;
    waitUntil([&] {
        server_ = std::make_unique<QProcess>();
        started = startServer(*server_, name_, screen_, whyNot);
        return !started.isEmpty();
    });
    return started == name_;
}

qint64 XDisplay::serverProcessId() const
{
    return server_ ? server_->processId() : 0;
}

XDisplay::~XDisplay()
{
    stopProcess(windowManager_.get());
    stopProcess(server_.get());
}

QString XDisplay::waitForWindow(qint64 pid, const QString& title, int timeoutMs) const
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    // Polled rather than --sync: windows of other tests on the same display come and go during a search,
    // and xdotool gives up on the first window that vanishes under it.
    QString id;
    waitUntil(
        [&] {
            const std::optional<QString> found = runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"), QString::number(pid),
                    QStringLiteral("--name"), pattern},
                name_);
            // Qt may replace a window's native one before it maps it, and the first one stays unmapped:
            // a shown window of that title is taken before one that never shows.
            const QStringList ids = found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
            id = ids.value(0).trimmed();
            if (ids.size() > 1)
                for (const QString& candidate : ids)
                    if (isMapped(candidate.trimmed())) {
                        id = candidate.trimmed();
                        break;
                    }
            return !id.isEmpty();
        },
        timeoutMs, 150);
    return id;
}

QString XDisplay::shownWindow(qint64 pid, const QString& title) const
{
    const std::optional<QString> found = runTool(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(pid), QStringLiteral("--name"),
            QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')},
        name_);
    return found.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
}

bool XDisplay::isMapped(const QString& windowId) const
{
    const std::optional<QString> info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId}, name_);
    return info && info->contains(QLatin1String("Map State: IsViewable"));
}

bool XDisplay::waitForMapped(const QString& windowId, bool mapped, int timeoutMs) const
{
    return waitUntil([&] { return isMapped(windowId) == mapped; }, timeoutMs);
}

bool XDisplay::waitForFocus(const QString& windowId, int timeoutMs) const
{
    return waitUntil(
        [&] {
            const std::optional<QString> focus
                = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, name_);
            return focus && focus->trimmed() == windowId;
        },
        timeoutMs);
}

QString XDisplay::waitForFrameExtents(const QString& windowId, int timeoutMs) const
{
    QString extents;
    waitUntil(
        [&] {
            const std::optional<QString> property = runTool(QStringLiteral("xprop"),
                {QStringLiteral("-id"), windowId, QStringLiteral("_NET_FRAME_EXTENTS")}, name_);
            const qsizetype equals = property ? property->indexOf(QLatin1String(" = ")) : -1;
            if (equals >= 0)
                extents = property->mid(equals + 3).trimmed();
            return equals >= 0;
        },
        timeoutMs);
    return extents;
}

QString XDisplay::waitForPopup(qint64 pid, const QString& besides, int timeoutMs) const
{
    QString popup;
    waitUntil(
        [&] {
            const std::optional<QString> shown = runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid)},
                name_);
            for (const QString& id : shown.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (id.trimmed() != besides)
                    popup = id.trimmed();
            return !popup.isEmpty();
        },
        timeoutMs);
    return popup;
}

bool XDisplay::minimize(const QString& windowId) const
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), windowId}, name_).has_value();
}

bool XDisplay::pressKeys(const QStringList& arguments, const QStringList& keys) const
{
    const bool sent = runTool(QStringLiteral("xdotool"), arguments + keys, name_).has_value();
    // xdotool presses the keys of a chord through XTEST when the window has the focus. When the window
    // goes away on the chord (alt+F4 ends the program), xdotool can fail on it between press and release:
    // the keys then stay down in the server, and their auto-repeat reaches every window shown later
    // (each later start of the program would leave at once). After a failure, release them all; after
    // a success xdotool has, and the caller's timing stays as it was (the save stress kills by it).
    if (!sent)
        runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("keyup")} + keys, name_);
    return sent;
}

bool XDisplay::sendKeys(const QString& windowId, const QStringList& keys) const
{
    return pressKeys({QStringLiteral("key"), QStringLiteral("--window"), windowId, QStringLiteral("--delay"),
                         QStringLiteral("30")},
        keys);
}

bool XDisplay::focusAndType(const QString& windowId, const QStringList& keys) const
{
    // A window manager may hand the focus back to the window it holds active: ask it to activate the window
    // first. The server delivers the focus change before the keys, and the program handles them in that order.
    if (windowManager_)
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), windowId}, name_);
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}, name_))
        return false;
    return pressKeys({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")}, keys);
}

QList<int> XDisplay::keysDown() const
{
    const Xcb* x = Xcb::get();
    if (!x)
        return {};
    const QByteArray display = name_.toLocal8Bit();
    xcb_connection_t* c = x->connect(display.constData(), nullptr);
    QList<int> down;
    if (!x->hasError(c)) {
        if (xcb_query_keymap_reply_t* reply = x->queryKeymapReply(c, x->queryKeymap(c), nullptr)) {
            for (int code = 0; code < 256; ++code)
                if (reply->keys[code / 8] & (1 << (code % 8)))
                    down << code;
            free(reply);
        }
    }
    x->disconnect(c);
    return down;
}

bool XDisplay::screenshot(const QString& windowId, const QString& pngFile) const
{
    if (!toolInstalled(QStringLiteral("import")))
        return false;
    return runTool(QStringLiteral("import"), {QStringLiteral("-window"), windowId, pngFile}, name_).has_value();
}

bool XDisplay::requestClose(const QString& windowId) const
{
    const Xcb* x = Xcb::get();
    bool ok = false;
    const uint32_t window = windowId.toUInt(&ok, 0);
    if (!x || !ok)
        return false;
    const QByteArray display = name_.toLocal8Bit();
    xcb_connection_t* c = x->connect(display.constData(), nullptr);
    if (x->hasError(c)) {
        x->disconnect(c);
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(*x, c, "WM_PROTOCOLS");
    message.data.data32[0] = atom(*x, c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    x->sendEvent(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // One round trip, so the server has taken the event before the connection goes away.
    atom(*x, c, "WM_PROTOCOLS");
    x->disconnect(c);
    return message.type != XCB_ATOM_NONE;
}

} // namespace e2e
