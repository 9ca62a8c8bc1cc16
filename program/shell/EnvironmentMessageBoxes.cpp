/*
 * Maps answer words to MessageAnswer values through one table, and presents message boxes by
 * recording them instead of showing them. fromEnvironment builds a presenter only when a record
 * file is named. Construction installs it and keeps the presenter it replaced, which the
 * destructor puts back, so nested presenters must be destroyed in reverse order of creation. Each
 * present call takes the next queued word, or the escape answer once the queue is empty, and
 * appends one line to the record file.
 */
#include "shell/EnvironmentMessageBoxes.h"

#include <QFile>

using platform::MessageAnswer;

namespace {

struct TAnswerWord {
    MessageAnswer answer;
    const char* word;
};
// Both lookups scan this table in order: messageAnswerFromWord returns the first case-insensitive
// match, and messageAnswerWord returns the first word for an answer.
constexpr TAnswerWord kWords[] = {
    {MessageAnswer::OK, "OK"},
    {MessageAnswer::CANCEL, "Cancel"},
    {MessageAnswer::IGNORE, "Ignore"},
    {MessageAnswer::YES, "Yes"},
    {MessageAnswer::NO, "No"},
    {MessageAnswer::NONE, "None"},
};

} // namespace

MessageAnswer messageAnswerFromWord(const QString& word)
{
    for (const TAnswerWord& entry : kWords) {
        // The word is trimmed before each comparison, so " yes " matches YES. An unknown word
        // falls through to NONE, the same as the word "None".
        if (word.trimmed().compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0)
            return entry.answer;
    }
    return MessageAnswer::NONE;
}

QString messageAnswerWord(MessageAnswer answer)
{
    for (const TAnswerWord& entry : kWords) {
        if (entry.answer == answer)
            return QLatin1String(entry.word);
    }
    // An answer missing from the table is written as "None".
    return QStringLiteral("None");
}

std::unique_ptr<EnvironmentMessageBoxes> EnvironmentMessageBoxes::fromEnvironment()
{
    const QString record = qEnvironmentVariable("CV_MESSAGE_RECORD");
    if (record.isEmpty())
        return nullptr;
    // SkipEmptyParts makes "Yes,,No" give two answers. An unset or empty answers variable gives an
    // empty list, so every box gets the escape answer.
    return std::make_unique<EnvironmentMessageBoxes>(record,
        qEnvironmentVariable("CV_MESSAGE_ANSWERS").split(u',', Qt::SkipEmptyParts));
}

EnvironmentMessageBoxes::EnvironmentMessageBoxes(const QString& recordFile, const QStringList& answers)
    : recordFile_(recordFile)
    , answers_(answers)
    , previous_(platform::setMessageBoxPresenter(this))
{
}

EnvironmentMessageBoxes::~EnvironmentMessageBoxes()
{
    platform::setMessageBoxPresenter(previous_);
}

MessageAnswer EnvironmentMessageBoxes::present(const platform::MessageRequest& request)
{
    // takeFirst uses up one answer per box. A word that names no answer still uses up its place
    // and yields NONE.
    const MessageAnswer answer
        = answers_.isEmpty() ? platform::escapeAnswer(request.buttons) : messageAnswerFromWord(answers_.takeFirst());
    QString text = request.text;
    // "\r\n" is replaced first so that a Windows break becomes one "\n" marker instead of two.
    // Lone '\r' and '\n' are replaced after it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\n"))
        .replace(u'\n', QStringLiteral("\\n"));
    QFile file(recordFile_);
    // The file is opened anew for appending on every call. When it cannot be opened, no line is
    // written, but the answer is still returned.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((messageAnswerWord(answer) + u'\t' + text + u'\n').toUtf8());
    return answer;
}
