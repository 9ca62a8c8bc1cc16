#pragma once
// Message boxes answered from the environment, so that end-to-end tests can drive the real program
// through its questions. With CV_MESSAGE_RECORD naming a file, every box is appended to it as one line
// (the answer given, a tab, the text with its line breaks written as "\n") instead of being shown; the
// answers come in order from CV_MESSAGE_ANSWERS ("Yes,No,OK", also Cancel and Ignore), and once those
// are used up each box gets the answer of closing it.
#include "platform/MessageBoxes.h"

#include <QStringList>
#include <memory>

class EnvironmentMessageBoxes : public platform::MessageBoxPresenter {
public:
    // Null when CV_MESSAGE_RECORD is not set; otherwise installed until destroyed.
    static std::unique_ptr<EnvironmentMessageBoxes> fromEnvironment();
    EnvironmentMessageBoxes(const QString& recordFile, const QStringList& answers);
    ~EnvironmentMessageBoxes() override;
    EnvironmentMessageBoxes(const EnvironmentMessageBoxes&) = delete;
    EnvironmentMessageBoxes& operator=(const EnvironmentMessageBoxes&) = delete;

    platform::MessageAnswer present(const platform::MessageRequest& request) override;

private:
    QString recordFile_;
    QStringList answers_;
    platform::MessageBoxPresenter* previous_ = nullptr;
};

// "Yes" -> YES and so on, ignoring letter case; NONE for an unknown word.
platform::MessageAnswer messageAnswerFromWord(const QString& word);
QString messageAnswerWord(platform::MessageAnswer answer);
