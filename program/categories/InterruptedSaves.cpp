/*
 * Repairs what interrupted saves left beside the data files. recoverInterruptedSaves builds a
 * Recovery over the folder. Its run looks at every "*.tmp" whose name matches the program's
 * temporary names: incomplete ones go once no writer holds them or they are too old, ones that
 * cannot be tied to a data file or read whole are kept, and the rest are grouped by their data
 * file, newest first. recoverFile then restores a missing, emptied or cut-short file from the
 * newest copy. It drops copies of settings files once the file reads whole, and for the other
 * files compares text lines, removing copies that add nothing and asking the callback about the
 * rest. Every outcome lands in a TInterruptedSaves, which interruptedSavesMessage turns into text
 * for the user.
 */
#include "categories/InterruptedSaves.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "categories/LockOwner.h"
#include "categories/OldCategoryFile.h"
#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "shared/FileOperations.h"
#include "shared/LoadSaveColumn.h"
#include "shared/XMLHelperLibrary.h"
#include "shell/CategoryPlaces.h"
#include "shell/PendingMoveNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// The tail every leftover's name ends with: "_{" eight, four, four, four and twelve hex digits
// "}.tmp".
const QString kGuid
    = QStringLiteral("_\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\.tmp$");

struct FileKind {
    QString pattern; // the data file's name
    QString root;
    bool settings; // holds no notes: superseded once the file reads whole
};

// pattern is a regular expression for the data file's name and root is the name of its outermost
// XML element; kindOf returns the first kind that matches.
const std::vector<FileKind>& fileKinds()
{
    static const std::vector<FileKind> kinds = {
        {QStringLiteral("0[1-3]-[0-9]{2}-Category\\.cvw"), CATEGORY_ROOT_NAME.toString(), false},
        {QStringLiteral("Column[1-3]\\.xml"), QStringLiteral("CorvellumColumn"), false},
        {QStringLiteral("ReminderData\\.xml"), QStringLiteral("CorvellumReminderData"), false},
        {QStringLiteral("User\\.xml"), QStringLiteral("CorvellumUser"), true},
        {QStringLiteral("Plugins\\.xml"), QStringLiteral("CorvellumPlugins"), true},
        {QStringLiteral("Calendar\\.xml"), QStringLiteral("CorvellumCalendar"), true},
        {QStringLiteral("ReminderConfig\\.xml"), QStringLiteral("CorvellumReminderConfiguration"), true},
        {QStringLiteral("Backup\\.xml"), QStringLiteral("CorvellumBackup"), true},
    };
    return kinds;
}

const FileKind* kindOf(const QString& target)
{
    for (const FileKind& kind : fileKinds()) {
        // Anchored, so the whole name must match: "Column1.xml" does, "OldColumn1.xml" does not.
        // The pointer is into the static list and stays valid.
        if (QRegularExpression(QRegularExpression::anchoredPattern(kind.pattern)).match(target).hasMatch())
            return &kind;
    }
    return nullptr;
}

// The data file a leftover belongs to, by its name; for the unnamed copies of earlier versions, by the
// root of a file that exists only once.
QString leftoverTarget(const QString& name, const QStringList& lines)
{
    // Capture 1 is the data file's name, e.g. "Column2.xml" from "Column2.xml_{GUID}.tmp" or
    // "Column2.xml_qw_{GUID}.tmp"; the kinds' patterns have no groups of their own.
    static const QRegularExpression named([] {
        QStringList names;
        for (const FileKind& kind : fileKinds())
            names << kind.pattern;
        return QStringLiteral("^(") + names.join(u'|') + QStringLiteral(")(_qw)?") + kGuid;
    }());
    const QRegularExpressionMatch match = named.match(name);
    if (match.hasMatch())
        return match.captured(1);
    static const QRegularExpression unnamed(QStringLiteral("^CorvellumTempFile") + kGuid);
    if (!unnamed.match(name).hasMatch())
        return QString();
    for (const FileKind& kind : fileKinds()) {
        // A pattern without "[" names one file only; the root of a category or a column cannot
        // tell which of several files a copy was, so those are not guessed. Dropping the
        // backslashes turns "User\.xml" into "User.xml". QStringList::contains wants the root tag
        // alone on a whole line, in any case.
        const bool single = !kind.pattern.contains(u'[');
        if (single && lines.contains(u'<' + kind.root + u'>', Qt::CaseInsensitive))
            return QString(kind.pattern).remove(u'\\');
    }
    return QString();
}

bool isOurTemporaryFile(const QString& name)
{
    // A name like "Column_{GUID}.tmp" counts as ours, but leftoverTarget ties it to no file, so
    // run keeps it when it is complete.
    static const QRegularExpression ours([] {
        QStringList names{QStringLiteral("CorvellumTempFile"), QStringLiteral("Column")};
        for (const FileKind& kind : fileKinds())
            names << kind.pattern + QStringLiteral("(_qw)?");
        return QStringLiteral("^(") + names.join(u'|') + u')' + kGuid;
    }());
    return ours.match(name).hasMatch();
}

// Every data file ends with the end tag of its root.
bool looksComplete(const QStringList& lines)
{
    // Only the last non-blank line counts, and only its shape as an end tag, not which root it
    // closes; no such line at all counts as incomplete.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty())
            return line.startsWith(QLatin1StringView("</")) && line.endsWith(u'>');
    }
    return false;
}

// The user's text of a data file as lines: a category's tab names, titles, descriptions and the plain
// text of its fields; the value lines of the other files.
QStringList textLinesOf(const QString& target, const QStringList& linesAfterRoot, bool& readable)
{
    // Sets readable to false, with no lines, when a category file does not parse.
    QStringList texts;
    readable = true;
    if (target.endsWith(QLatin1StringView(".cvw"))) {
        TCategoryContent content;
        if (parseCategoryFile(linesAfterRoot, content) != RESULT_LOADSAVEOKAY) {
            readable = false;
            return {};
        }
        for (const TCategoryPage& page : content.pages) {
            texts << page.tabName << page.titleText;
            for (const TCategoryField& field : page.fields) {
                texts << field.descriptionText;
                if (!field.isEmpty)
                    texts << plainTextOfRtf(platform::toAnsi(field.rtfLines.join(u'\n')));
            }
        }
    } else if (target.startsWith(QLatin1StringView("Column"))) {
        // A button's name and colour belong to its place: a copy that holds them in another order holds
        // text that the file lacks.
        for (int n = 1; n <= CATEGORIES_PER_COLUMN; ++n)
            texts << QStringLiteral("button %1: %2 %3")
                         .arg(n)
                         .arg(readXmlString(linesAfterRoot.value(4 * n - 3), QString::number(n)),
                             readXmlString(linesAfterRoot.value(4 * n - 2), QStringLiteral("NORMAL")));
    } else {
        texts = linesAfterRoot;
    }
    // Breaks at CR, LF and the two Unicode separators; trimming and dropping empty lines keeps
    // changes of indentation or of blank lines from counting as missing text.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2029}\\x{2028}]"));
    QStringList lines;
    for (const QString& text : texts) {
        for (const QString& line : text.split(lineBreaks, Qt::SkipEmptyParts)) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                lines << trimmed;
        }
    }
    return lines;
}

// Lines of text, searched for whole lines or parts of lines.
struct TextIndex {
    QSet<QString> lines;
    QString joined;
    TextIndex() = default;
    // A line never holds a line break, so a match in joined lies within one line: "call" is found
    // in "call the bank". The set answers whole lines without a search.
    explicit TextIndex(const QStringList& texts)
        : lines(texts.cbegin(), texts.cend())
        , joined(texts.join(u'\n'))
    {
    }
    bool holds(const QString& line) const { return lines.contains(line) || joined.contains(line); }
};

// The first line of texts that neither index holds; null when they hold them all.
QString firstLineNotIn(const QStringList& texts, const TextIndex& first, const TextIndex* second = nullptr)
{
    // A null string stands for "all held"; an empty line cannot come back, since textLinesOf drops
    // them.
    for (const QString& line : texts) {
        if (!first.holds(line) && !(second && second->holds(line)))
            return line;
    }
    return QString();
}

// Nothing: missing or fewer than three lines. Unreadable: a special path or the read failed.
// CutShort: no closing tag. Damaged: closed but fails to load or parse.
enum class Holds { Nothing, Unreadable, CutShort, Damaged, Readable };

struct DataFile {
    QString name;
    Holds holds = Holds::Nothing;
    QByteArray bytes;
    QStringList texts;
    QDateTime saved;
};

DataFile readDataFile(const QDir& folder, const QString& name, const QString& target)
{
    DataFile file;
    file.name = name;
    const QString path = folder.filePath(name);
    if (platform::isSpecialPath(path)) {
        file.holds = Holds::Unreadable;
        return file;
    }
    if (!platform::fileExists(path))
        return file;
    // The time is taken before the read; recoverFile orders copies by it and compares it with the
    // file's.
    file.saved = QFileInfo(path).lastModified();
    if (!platform::readFileBytes(path, file.bytes)) {
        file.holds = Holds::Unreadable;
        return file;
    }
    const QStringList lines = platform::splitLines(platform::fromAnsi(file.bytes));
    if (lines.size() < 3) // emptied: what a writer that truncates first leaves when it is stopped
        return file;
    if (!looksComplete(lines)) {
        file.holds = Holds::CutShort;
        return file;
    }
    // kindOf never returns null here: every target comes from leftoverTarget, whose names all
    // match a kind's pattern. loadXmlLines reads the file again by its path.
    const TXmlLoadResult loaded = loadXmlLines(path, kindOf(target)->root, 0);
    bool readable = loaded.xmlLoadState == RESULT_LOADSAVEOKAY;
    if (readable)
        file.texts = textLinesOf(target, loaded.xmlLines, readable);
    file.holds = readable ? Holds::Readable : Holds::Damaged;
    return file;
}

bool removeLeftover(const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    // The read-only mark is cleared first, as a locked file may refuse removal.
    platform::setReadOnly(path, false);
    return platform::removeFile(path);
}

// Moves a damaged or cut-short file out of the way as the repair question does, so that nothing of it is lost.
QString setAside(const QDir& folder, const QString& target)
{
    // Example: "ReminderData.xml" is set aside under the stem "ReminderData", every category file
    // under "Category".
    const QString stem = target.endsWith(QLatin1StringView(".cvw")) ? QStringLiteral("Category")
                                                                    : QFileInfo(target).completeBaseName();
    const QString aside = buildTempFileName(folder.path(), stem);
    // buildTempFileName reports failure as "ERROR"; renameNoReplace leaves any file that already
    // has the new name as it is.
    if (aside == QLatin1StringView("ERROR") || !platform::renameNoReplace(folder.filePath(target), aside))
        return QString();
    return QFileInfo(aside).fileName();
}

bool putInPlace(const QDir& folder, const QString& copy, const QString& target)
{
    const QString from = folder.filePath(copy);
    const QString to = folder.filePath(target);
    // A file that exists is replaced, so an emptied file under the target name does not stop the
    // restore.
    const bool put
        = platform::fileExists(to) ? platform::renameReplacing(from, to) : platform::renameNoReplace(from, to);
    if (put)
        platform::setReadOnly(to, false); // a crashed copy's edit lock goes with the file it locked
    return put;
}

class Recovery {
public:
    // The move record is read once, so heldBack judges every copy against it as it stood at the
    // start. ask_ is a reference: the callback must outlive the Recovery, as it does in
    // recoverInterruptedSaves.
    Recovery(const QString& dataPath, const TLeftoverAsk& ask)
        : folder_(dataPath)
        , ask_(ask)
        , moveNames_(pendingMoveNames(dataPath))
    {
    }

    void run(qint64 maxAgeSeconds)
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        std::map<QString, std::vector<DataFile>> byTarget;
        const QStringList names = folder_.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : names) {
            if (!isOurTemporaryFile(name))
                continue;
            const QString path = folder_.filePath(name);
            QByteArray bytes;
            // A leftover that cannot be read is neither removed nor reported.
            if (!platform::readFileBytes(path, bytes))
                continue;
            const QStringList lines = platform::splitLines(platform::fromAnsi(bytes));
            if (!looksComplete(lines)) {
                // Its writer was stopped unless it still holds the file; one that cannot be asked gets time.
                const auto time = platform::fileTime(path);
                if (!platform::isBeingWritten(path) || now - (time ? time->seconds : now) > maxAgeSeconds)
                    result_.removed += removeLeftover(folder_, name) ? 1 : 0;
                continue;
            }
            const QString target = leftoverTarget(name, lines);
            // A copy with no target stays Holds::Nothing and is kept.
            DataFile copy = target.isEmpty() ? DataFile() : readDataFile(folder_, name, target);
            if (copy.holds != Holds::Readable) {
                result_.kept << name;
                continue;
            }
            byTarget[target].push_back(std::move(copy));
        }
        for (auto& [target, copies] : byTarget) {
            // Newest first, so the restore below uses the newest complete copy and later
            // comparisons meet older copies last.
            std::sort(copies.begin(), copies.end(),
                [](const DataFile& a, const DataFile& b) { return a.saved > b.saved; });
            recoverFile(target, copies);
        }
    }

    TInterruptedSaves result() const { return result_; }

private:
    void recoverFile(const QString& target, std::vector<DataFile>& copies)
    {
        // byTarget only holds targets with a copy, so next points to a copy.
        DataFile file = readDataFile(folder_, target, target);
        auto next = copies.begin();
        // Nothing can be compared with a file that cannot be read, so every copy stays.
        if (file.holds == Holds::Unreadable) {
            for (const DataFile& copy : copies)
                result_.kept << copy.name;
            return;
        }
        if (file.holds == Holds::Nothing || file.holds == Holds::CutShort) {
            // Nothing complete stands under the file's name: the newest complete copy takes its place.
            if (file.holds == Holds::CutShort && !setFileAside(target))
                return keepAll(copies);
            if (!putInPlace(folder_, next->name, target))
                return keepAll(copies);
            result_.restored << QStringLiteral("%1 (from %2)").arg(target, next->name);
            ++next;
            // Read again, so the comparisons below meet the copy now in place, not the file that
            // was missing.
            file = readDataFile(folder_, target, target);
        }
        if (kindOf(target)->settings) {
            for (; next != copies.end(); ++next) {
                // Copies are only dropped once the file reads whole; otherwise they are kept for
                // the user.
                if (file.holds == Holds::Readable && removeLeftover(folder_, next->name))
                    ++result_.removed;
                else
                    result_.kept << next->name;
            }
            return;
        }
        TextIndex inFile(file.texts);
        // The last copy offered: an older copy is asked about only when it holds text that neither
        // the file nor that copy holds.
        std::optional<TextIndex> offered;
        for (; next != copies.end(); ++next) {
            const QString missing = firstLineNotIn(next->texts, inFile, offered ? &*offered : nullptr);
            // A damaged file has no text lines, so every copy with text reaches the question.
            if (next->bytes == file.bytes || missing.isNull()) {
                result_.removed += removeLeftover(folder_, next->name) ? 1 : 0;
                continue;
            }
            if (heldBack(target)) {
                result_.heldBack << next->name;
                continue;
            }
            TextIndex inCopy(next->texts);
            // True when the file holds a line that this copy lacks; shown in the question as a
            // warning.
            const bool fileHoldsMore = file.holds == Holds::Readable && !firstLineNotIn(file.texts, inCopy).isNull();
            if (fileHoldsMore && file.saved.isValid() && next->saved < file.saved) {
                // The file was saved after this copy was left (it was held back then): its own text is the
                // later one, and neither may replace the other. Both stay; the user is told where.
                result_.kept << next->name;
                continue;
            }
            // Set before the answer and whatever it is, so older copies are compared against this
            // copy too.
            offered.emplace(std::move(inCopy));
            TLeftoverQuestion question{target, next->name, next->saved, file.saved, missing, false};
            question.fileHoldsMore = fileHoldsMore;
            ++result_.asked;
            // With no callback every copy is kept for the next start.
            switch (ask_ ? ask_(question) : TLeftoverChoice::Keep) {
            case TLeftoverChoice::PutInPlace:
                // Other copies ran while the question was open: the copy replaces only the file it was shown
                // against, and not once a move's record or a live lock decides that file.
                if (heldBack(target) || readDataFile(folder_, target, target).bytes != file.bytes) {
                    result_.postponed << next->name;
                    break;
                }
                // A damaged file is moved away first so that nothing of it is lost; if that or the
                // rename fails, the copy stays.
                if ((file.holds == Holds::Damaged && !setFileAside(target))
                    || !putInPlace(folder_, next->name, target)) {
                    result_.kept << next->name;
                    break;
                }
                result_.putInPlace << next->name;
                // The file and its index are read again, so older copies are compared with the
                // copy just put in place.
                file = readDataFile(folder_, target, target);
                inFile = TextIndex(file.texts);
                break;
            case TLeftoverChoice::Remove:
                if (removeLeftover(folder_, next->name))
                    ++result_.removed;
                else
                    result_.kept << next->name;
                break;
            // Cancel: kept and asked again at the next start.
            case TLeftoverChoice::Keep: result_.postponed << next->name; break;
            }
        }
    }

    // The copy may not take the file's place now: a move's record decides what stands under its name, or a
    // copy that may still run holds it locked (and writes it when it saves).
    bool heldBack(const QString& target) const
    {
        static const QRegularExpression column(QStringLiteral("^Column([1-3])\\.xml$"));
        static const QRegularExpression category(QStringLiteral("^0([1-3])-([0-9]{2})-Category\\.cvw$"));
        // Example: "Column2.xml" is held back when the record names column 2.
        if (const QRegularExpressionMatch match = column.match(target);
            match.hasMatch() && moveNames_.namesColumn(match.captured(1).toInt()))
            return true;
        // "02-07-Category.cvw" asks the record about linearCategoryNumber(2, 7).
        if (const QRegularExpressionMatch match = category.match(target); match.hasMatch()
            && moveNames_.namesCategory(linearCategoryNumber(match.captured(1).toInt(), match.captured(2).toInt())))
            return true;
        const QString path = folder_.filePath(target);
        // A read-only file counts as locked only while its lock's owner has not ended.
        return platform::isReadOnly(path) && !lockOwnerHasEnded(lockNotesFolder(), path);
    }

    bool setFileAside(const QString& target)
    {
        const QString aside = setAside(folder_, target);
        if (aside.isEmpty())
            return false;
        result_.setAside << QStringLiteral("%1 (now %2)").arg(target, aside);
        return true;
    }

    void keepAll(const std::vector<DataFile>& copies)
    {
        for (const DataFile& copy : copies)
            result_.kept << copy.name;
    }

    QDir folder_;
    const TLeftoverAsk& ask_;
    TPendingMoveNames moveNames_;
    TInterruptedSaves result_;
};

QString timeText(const QDateTime& time)
{
    // Used for both times in the question.
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

TInterruptedSaves recoverInterruptedSaves(const QString& dataPath, const TLeftoverAsk& ask, qint64 maxAgeSeconds)
{
    Recovery recovery(dataPath, ask);
    // result copies what run gathered.
    recovery.run(maxAgeSeconds);
    return recovery.result();
}

QString interruptedSavesMessage(const TInterruptedSaves& saves, const QString& dataPath)
{
    // Copies put in place, postponed, held back or removed give no message of their own.
    if (saves.restored.isEmpty() && saves.setAside.isEmpty() && saves.kept.isEmpty())
        return QString();
    QString text = QStringLiteral("A save was interrupted earlier (for example by a crash or a power failure).");
    if (!saves.restored.isEmpty())
        text += QStringLiteral("\r\n\r\nThese files were missing, empty or cut short and have been restored from the "
                               "complete copy that the save left:\r\n")
            + saves.restored.join(QStringLiteral("\r\n"));
    if (!saves.setAside.isEmpty())
        text += QStringLiteral("\r\n\r\nWhat stood under their names has been kept in the folder %1:\r\n").arg(dataPath)
            + saves.setAside.join(QStringLiteral("\r\n"));
    if (!saves.kept.isEmpty())
        text += QStringLiteral("\r\n\r\nThese complete copies were left in the folder %1 and have been kept. They may "
                               "hold a newer version of your notes; open them with a text editor, and delete them "
                               "when you no longer need them:\r\n")
                    .arg(dataPath)
            + saves.kept.join(QStringLiteral("\r\n"));
    return text;
}

QString leftoverQuestionText(const TLeftoverQuestion& question)
{
    // The sample is cut to 200 characters so that one long line cannot swamp the question.
    QString text = QStringLiteral("A save of %1 was interrupted earlier (for example by a crash or a power failure). "
                                  "The complete copy that it left holds text that the file lacks, for example:\r\n\r\n"
                                  "%2\r\n\r\nThe copy %3 was saved %4, the file %5.")
                       .arg(question.target, question.sample.left(200), question.copy, timeText(question.copySaved),
                           timeText(question.fileSaved));
    if (question.fileHoldsMore)
        text += QStringLiteral(
            " The file also holds text that the copy lacks; it is lost when the copy takes its place.");
    text += QStringLiteral("\r\n\r\nYes puts the copy in place of the file, No removes the copy, Cancel keeps both "
                           "and asks again at the next start.");
    return text;
}
