/*
 * Shows message boxes through a replaceable presenter and maps their answers. showMessage counts
 * itself among the open boxes and hands the request to an installed presenter. Failing that, it
 * answers with escapeAnswer on the offscreen platform, or else shows a modal QMessageBox. One
 * table translates between Qt's standard buttons and MessageAnswer both ways, and escapeAnswer
 * fixes what closing without a choice means for real boxes, the offscreen case and both test
 * presenters. UnattendedMessageBoxes and ScriptedMessageBoxes install themselves on construction
 * and restore the previous presenter on destruction.
 */
#include "platform/MessageBoxes.h"
#include "platform/WindowTopmost.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>

namespace platform {

namespace {

    QMessageBox::Icon iconOf(MessageKind kind)
    {
        switch (kind) {
        case MessageKind::INFORMATION: return QMessageBox::Information;
        case MessageKind::WARNING: return QMessageBox::Warning;
        case MessageKind::ERROR: return QMessageBox::Critical;
        case MessageKind::CONFIRMATION: return QMessageBox::Question;
        }
        // Reached only for values outside the enumerators.
        return QMessageBox::NoIcon;
    }

    struct ButtonMap {
        QMessageBox::StandardButton button;
        MessageAnswer answer;
    };
    // Read both ways: buttonOf picks the Escape button, answerOf reads the button exec returned;
    // any other button gives NONE.
    constexpr ButtonMap kButtonMap[] = {{QMessageBox::Ok, MessageAnswer::OK},
        {QMessageBox::Cancel, MessageAnswer::CANCEL}, {QMessageBox::Ignore, MessageAnswer::IGNORE},
        {QMessageBox::Yes, MessageAnswer::YES}, {QMessageBox::No, MessageAnswer::NO}};

    QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
    {
        switch (buttons) {
        case MessageButtons::OK: return QMessageBox::Ok;
        case MessageButtons::OK_CANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::OK_IGNORE: return QMessageBox::Ok | QMessageBox::Ignore;
        case MessageButtons::YES_NO: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YES_NO_CANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        }
        return QMessageBox::Ok;
    }

    QMessageBox::StandardButton buttonOf(MessageAnswer answer)
    {
        for (const ButtonMap& m : kButtonMap)
            if (m.answer == answer)
                return m.button;
        return QMessageBox::NoButton;
    }

    MessageAnswer answerOf(int button)
    {
        for (const ButtonMap& m : kButtonMap)
            if (m.button == button)
                return m.answer;
        return MessageAnswer::NONE;
    }

    // Windows line ends would show as stray glyphs.
    QString displayText(QString text)
    {
        // The pair must be replaced before a lone carriage return, or "a\r\nb" would become two
        // line breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    }

    class QtMessageBoxes : public MessageBoxPresenter {
    public:
        MessageAnswer present(const MessageRequest& request) override
        {
            // QMessageBox is a widget and needs a QApplication; without one the answer is NONE.
            if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
                return MessageAnswer::NONE;
            const QString caption = request.caption.isEmpty() ? defaultCaption(request.kind) : request.caption;
            QMessageBox box(iconOf(request.kind), caption, displayText(request.text), buttonsOf(request.buttons),
                request.parent);
            // File names and other outside text must never be taken for markup.
            box.setTextFormat(Qt::PlainText);
            box.setWindowModality(Qt::ApplicationModal);
            // Escape then presses the button of escapeAnswer: No for YES_NO, Cancel for
            // YES_NO_CANCEL.
            box.setEscapeButton(buttonOf(escapeAnswer(request.buttons)));
            if (request.topmost)
                setTopmost(&box, true);
            const MessageAnswer answer = answerOf(box.exec());
            // Closed without a button (Escape, the close button, or from outside): as the user closing it.
            return answer == MessageAnswer::NONE ? escapeAnswer(request.buttons) : answer;
        }
    };

    QtMessageBoxes& realBoxes()
    {
        static QtMessageBoxes boxes;
        return boxes;
    }

    MessageBoxPresenter* g_presenter = nullptr;

} // namespace

MessageAnswer escapeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OK: return MessageAnswer::OK;
    case MessageButtons::OK_CANCEL: return MessageAnswer::CANCEL;
    // Ignore is never the escape answer: closing an OK_IGNORE box means OK.
    case MessageButtons::OK_IGNORE: return MessageAnswer::OK;
    case MessageButtons::YES_NO: return MessageAnswer::NO;
    case MessageButtons::YES_NO_CANCEL: return MessageAnswer::CANCEL;
    }
    return MessageAnswer::NONE;
}

QString defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::INFORMATION: return QStringLiteral("Information");
    case MessageKind::WARNING: return QStringLiteral("Warning");
    case MessageKind::ERROR: return QStringLiteral("Error");
    case MessageKind::CONFIRMATION: return QStringLiteral("Confirm");
    }
    return QString();
}

namespace {
    // Counts showMessage calls still running, nested ones included, whichever presenter answers
    // them; the guard in showMessage decrements on every return path.
    int g_openBoxes = 0;
}

int messageBoxesOpen()
{
    return g_openBoxes;
}

MessageAnswer showMessage(const MessageRequest& request)
{
    struct Open {
        Open() { ++g_openBoxes; }
        ~Open() { --g_openBoxes; }
    } open;
    // Installed presenter first, then the offscreen platform where nobody could answer, then the
    // real boxes.
    if (g_presenter)
        return g_presenter->present(request);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qWarning().noquote() << "Message box not shown on the offscreen platform:" << request.text;
        return escapeAnswer(request.buttons);
    }
    return realBoxes().present(request);
}

// Always the real boxes, whatever presenter is installed.
MessageBoxPresenter* qtMessageBoxPresenter()
{
    return &realBoxes();
}

MessageBoxPresenter* setMessageBoxPresenter(MessageBoxPresenter* presenter)
{
    MessageBoxPresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}

// Each presenter reinstalls the one it replaced, so they must be destroyed in the reverse order of
// construction.
UnattendedMessageBoxes::UnattendedMessageBoxes()
    : previous_(setMessageBoxPresenter(this))
{
}

UnattendedMessageBoxes::~UnattendedMessageBoxes()
{
    setMessageBoxPresenter(previous_);
}

MessageAnswer UnattendedMessageBoxes::present(const MessageRequest& request)
{
    const MessageAnswer answer = escapeAnswer(request.buttons);
    qWarning().noquote() << "Message box not shown, nobody is there to answer it; answered as closed:" << request.text;
    return answer;
}

ScriptedMessageBoxes::ScriptedMessageBoxes()
    : previous_(setMessageBoxPresenter(this))
{
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    setMessageBoxPresenter(previous_);
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList result;
    for (const MessageRequest& r : shown_)
        result << r.text;
    return result;
}

QString ScriptedMessageBoxes::lastText() const
{
    return shown_.empty() ? QString() : shown_.back().text;
}

MessageAnswer ScriptedMessageBoxes::present(const MessageRequest& request)
{
    shown_.push_back(request);
    // Every request is kept for texts and lastText before answering: queued answers first, in
    // order, then the handler, then the escape answer. Example: with YES queued and no handler, a
    // first YES_NO box gets YES and a second gets NO.
    if (!answers_.empty()) {
        const MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if (handler_)
        return handler_(request);
    return escapeAnswer(request.buttons);
}

} // namespace platform
