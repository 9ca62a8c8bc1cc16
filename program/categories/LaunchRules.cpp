/*
 * Cuts the token around a caret position out of a line of note text, tells what kind of address it
 * is, and reads jump links of the form "(category/page)". getTokenFromLine finds the separator
 * nearest the position on each side, using double blanks on lines that hold a path so that paths
 * with single blanks stay whole. classifyToken then tests the token's start in a fixed order, and
 * parseJumpLink reads the numbers of a jump link. The functions keep no shared state;
 * getTokenFromLine and deleteLineBreaks only write trace messages.
 */
#include "categories/LaunchRules.h"

#include "shell/Trace.h"

#include <QUrl>

namespace {

bool startsWithNoCase(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1StringView(prefix), Qt::CaseInsensitive);
}

// The first "/" (or "~/") that begins a POSIX path: at the start or behind a blank or tab.
qsizetype posixPathStart(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A path counts only where it begins a word, so the "/" in "and/or" is not taken as one.
        const bool begins = i == 0 || text[i - 1] == u' ' || text[i - 1] == u'\t';
        if (!begins)
            continue;
        if (text[i] == u'/' || (text[i] == u'~' && i + 1 < text.size() && text[i + 1] == u'/'))
            return i;
    }
    return -1;
}

bool isWebToken(const QString& token)
{
    return startsWithNoCase(token, "WWW") || startsWithNoCase(token, "FTP") || startsWithNoCase(token, "NEWS:")
        || startsWithNoCase(token, "HTTP");
}

bool isDrivePath(const QString& token)
{
    // The second and third characters being ":\" marks a drive path, as in "C:\notes".
    return token.mid(1, 2) == QLatin1StringView(":\\") || token.startsWith(u'/')
        || token.startsWith(QLatin1StringView("~/"));
}

bool isMail(const QString& token)
{
    // The "@" must come at index 1 or later, so "@name" is not taken as mail.
    return token.indexOf(u'@') >= 1;
}

} // namespace

bool isPathLine(const QString& line)
{
    return line.contains(QLatin1StringView("\\\\")) || line.contains(QLatin1StringView(":\\"))
        || posixPathStart(line) >= 0;
}

QString getTokenFromLine(const QString& line, int position)
{
    // A position before the start or past the end gives an empty left or right part; the right
    // part holds at most 255 characters.
    const qsizetype leftLength = std::clamp<qsizetype>(position, 0, line.size());
    QString left = line.left(leftLength);
    QString right = line.mid(leftLength, 255);
    const bool pathLine = isPathLine(line);
    const QString separator = pathLine ? QStringLiteral("  ") : QStringLiteral(" ");

    // Drops text up to each tab or separator until none is left. With a double-blank separator
    // only the first blank goes, and the one left behind is trimmed below: "see  C:\a b" becomes "
    // C:\a b".
    for (;;) {
        const qsizetype tab = left.indexOf(u'\t');
        if (tab >= 0) {
            left = left.mid(tab + 1);
            continue;
        }
        const qsizetype blank = left.indexOf(separator);
        if (blank < 0)
            break;
        left = left.mid(blank + 1);
    }
    if (pathLine) {
        // The path's own start leads: the character before "\\", the drive letter, or the "/".
        const qsizetype unc = left.indexOf(QLatin1StringView("\\\\"));
        // In " C:\a b" the ":\" is at index 2, so the text from index 1, "C:\a b", is kept.
        const qsizetype drive = left.indexOf(QLatin1StringView(":\\"));
        if (unc >= 0)
            left = left.mid(std::max<qsizetype>(0, unc - 1));
        else if (drive >= 0)
            left = left.mid(std::max<qsizetype>(0, drive - 1));
        else if (const qsizetype posix = posixPathStart(left); posix >= 0)
            left = left.mid(posix);
        left = left.trimmed();
    } else {
        left = left.trimmed();
    }

    // The right part ends at its first tab or separator, found with the same rule as the left
    // part.
    const qsizetype tab = right.indexOf(u'\t');
    if (tab >= 0)
        right.truncate(tab);
    const qsizetype blank = right.indexOf(separator);
    if (blank >= 0)
        right.truncate(blank);

    const QString token = left + right;
    traceMessage(QStringLiteral("getTokenFromLine: Result = ") + token);
    return token;
}

bool hasJumpLinkForm(const QString& token)
{
    for (const auto& [open, close] : {std::pair{u'(', u')'}, std::pair{u'[', u']'}}) {
        if (!token.startsWith(open))
            continue;
        const qsizetype at = token.indexOf(close);
        // "(1/2)" has its ")" at index 4 and "(12/34)" at index 6, so both take the form.
        if (at >= 4 && at <= 6) // the fifth to seventh character
            return true;
    }
    return false;
}

QString cutJumpLink(const QString& token)
{
    QString cut = token;
    for (QChar close : {u')', u']'}) {
        const qsizetype at = cut.indexOf(close);
        if (at >= 0)
            cut.truncate(at + 1);
    }
    return cut;
}

TTokenKind classifyToken(const QString& token, bool inTextField)
{
    if (token.isEmpty())
        return TTokenKind::None;
    if (isWebToken(token))
        return TTokenKind::Web;
    if (token.startsWith(QLatin1StringView("\\\\")))
        return TTokenKind::NetworkPath;
    if (isDrivePath(token))
        return TTokenKind::DrivePath;
    if (inTextField) {
        if (isMail(token))
            return TTokenKind::Mail;
        if (hasJumpLinkForm(token))
            return TTokenKind::JumpLink;
        return TTokenKind::None;
    }
    // On a title or description line the jump link wins unless the token has an "@" from index 1
    // on, in which case it is tested as mail.
    if (hasJumpLinkForm(token) && !isMail(token))
        return TTokenKind::JumpLink;
    if (isMail(token))
        return TTokenKind::Mail;
    return TTokenKind::None;
}

bool lineStartsToken(const QString& line)
{
    return isWebToken(line) || line.startsWith(QLatin1StringView("\\\\")) || line.startsWith(QLatin1StringView(":\\"))
        || line.contains(u'@') || hasJumpLinkForm(line);
}

std::optional<TJumpTarget> parseJumpLink(const QString& link)
{
    QChar close;
    for (const auto& [open, closing] : {std::pair{u'(', u')'}, std::pair{u'[', u']'}}) {
        const qsizetype at = link.indexOf(closing);
        if (link.startsWith(open) && at >= 4 && at <= 6) {
            close = closing;
            break;
        }
    }
    if (close.isNull())
        return std::nullopt;
    // rest drops the opening bracket. For "(12/3)", rest is "12/3)", the slash is at index 2, the
    // category is 12, and the page text "3" gives page 3.
    const QString rest = link.mid(1, 255);
    const qsizetype slash = rest.indexOf(u'/');
    // One or two digits before the slash; "(123/4)" names no category.
    if (slash < 1 || slash > 2)
        return std::nullopt;
    bool ok = false;
    const int category = rest.left(slash).toInt(&ok);
    // The digit test rejects a leading sign such as "+5", which toInt would accept.
    if (!ok || category < 1 || category > 60 || !rest.at(0).isDigit())
        return std::nullopt;
    QString pageText = rest.mid(slash + 1);
    const qsizetype end = pageText.indexOf(close);
    if (end >= 0)
        pageText.truncate(end);
    if (pageText.isEmpty())
        return std::nullopt;
    TJumpTarget target{category, 0};
    const int page = pageText.toInt(&ok);
    // A page text that is no positive number, such as "(7/x)", keeps page 0, the shown page.
    if (ok && page > 0 && pageText.at(0).isDigit())
        target.page = page;
    return target;
}

QString localPathOfLink(const QString& link)
{
    const QString text = link.trimmed();
    // Absolute POSIX paths are returned unchanged; anything else yields a path only when it parses
    // as a file: URL.
    if (text.startsWith(u'/') || text.startsWith(QLatin1StringView("~/")))
        return text;
    const QUrl url(text, QUrl::TolerantMode);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString deleteLineBreaks(const QString& text)
{
    traceEnter(QStringLiteral("DeleteLineBreaks"));
    QString result = text;
    // Each break character is swapped one for one, so every character keeps its position.
    for (QChar& c : result) {
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    }
    traceLeave(QStringLiteral("DeleteLineBreaks"));
    return result;
}
