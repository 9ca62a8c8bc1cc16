#pragma once
// Message boxes and questions. Every box of the program and the library goes through showMessage, so
// tests can record the texts and script the answers instead of opening a real, blocking box.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace platform {

enum class MessageKind { INFORMATION, WARNING, ERROR, CONFIRMATION };
enum class MessageButtons { OK, OK_CANCEL, OK_IGNORE, YES_NO, YES_NO_CANCEL };
// NONE: no button was chosen (the box could not be shown).
enum class MessageAnswer { NONE, OK, CANCEL, IGNORE, YES, NO };

struct MessageRequest {
    MessageKind kind = MessageKind::INFORMATION;
    MessageButtons buttons = MessageButtons::OK;
    QString text;              // plain text; "\r\n" and a lone "\r" break the line
    QString caption;           // empty: the usual caption of the kind ("Error", "Confirm", ...)
    QWidget* parent = nullptr; // the box is modal to the application and centred on this window
    bool topmost = false;      // the box stays above every other window
};

// What closing the box without a choice (Escape, the close button) answers.
MessageAnswer escapeAnswer(MessageButtons buttons);
QString defaultCaption(MessageKind kind);

// Shows a modal box and returns the button pressed; runs a nested event loop meanwhile.
MessageAnswer showMessage(const MessageRequest& request);

inline MessageAnswer showMessage(MessageKind kind, MessageButtons buttons, const QString& text,
    QWidget* parent = nullptr, bool topmost = false)
{
    return showMessage(MessageRequest{kind, buttons, text, QString(), parent, topmost});
}

// How many boxes are open now (each runs its own event loop, in which timers and clicks still arrive).
int messageBoxesOpen();

// The thing that actually shows the boxes; the real one uses QMessageBox.
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual MessageAnswer present(const MessageRequest& request) = 0;
};

// Installs a presenter for the whole process (nullptr: the real boxes again); returns the previous one.
// With none installed on a screen nobody sees (the offscreen platform of tests), a box is not shown but
// logged and given its escape answer, so a forgotten script cannot hang a test run.
MessageBoxPresenter* setMessageBoxPresenter(MessageBoxPresenter* presenter);
// The real boxes, for tests that install them on purpose.
MessageBoxPresenter* qtMessageBoxPresenter();

// While it lives no box is shown: each gets the answer of closing it (escape) at once, and its text goes to
// the log. For the end of a session, when nobody is there to answer and no event loop may run.
class UnattendedMessageBoxes : public MessageBoxPresenter {
public:
    UnattendedMessageBoxes();
    ~UnattendedMessageBoxes() override;
    UnattendedMessageBoxes(const UnattendedMessageBoxes&) = delete;
    UnattendedMessageBoxes& operator=(const UnattendedMessageBoxes&) = delete;

    MessageAnswer present(const MessageRequest& request) override;

private:
    MessageBoxPresenter* previous_ = nullptr;
};

// For tests: installs itself for its lifetime, records every box and answers from a script. Without a
// script each box gets its escape answer, so an unexpected question never says Yes.
class ScriptedMessageBoxes : public MessageBoxPresenter {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Answers for the next boxes, in order.
    void answerNext(MessageAnswer answer) { answers_.push_back(answer); }
    // Called for every box after the queued answers are used up; may inspect state or throw.
    void onShow(std::function<MessageAnswer(const MessageRequest&)> handler) { handler_ = std::move(handler); }

    const std::vector<MessageRequest>& shown() const { return shown_; }
    QStringList texts() const;
    QString lastText() const;
    void clear()
    {
        shown_.clear();
        answers_.clear();
    }

    MessageAnswer present(const MessageRequest& request) override;

private:
    MessageBoxPresenter* previous_ = nullptr;
    std::vector<MessageRequest> shown_;
    std::deque<MessageAnswer> answers_;
    std::function<MessageAnswer(const MessageRequest&)> handler_;
};

} // namespace platform
