/*
 * Scans text with one case-insensitive pattern and trims trailing punctuation from each match
 * before keeping it.
 */
#include "platform/rtf/LinkDetector.h"
#include <QRegularExpression>

namespace platform::rtf {

QList<TLinkSpan> findLinks(QStringView text)
{
    // The lookbehind rejects a scheme that continues a word, an address or a dotted name; an
    // address then runs until a blank, angle bracket, quote, U+FFFC or U+2028.
    static const QRegularExpression
        pattern(QStringLiteral("(?<![\\w@.])((?:https?|ftp|file|mailto|news|nntp|telnet|gopher|wais|prospero):"
                               "|www\\.)[^\\s<>\"\\x{FFFC}\\x{2028}]+"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<TLinkSpan> links;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int start = static_cast<int>(m.capturedStart());
        int length = static_cast<int>(m.capturedLength());
        while (length > 0 && QStringView(u".,;:!?)]}'").contains(text[start + length - 1]))
            --length;
        // A bare scheme ("http:") or "www." is no address yet.
        if (length <= m.capturedLength(1))
            continue;
        links.append({start, length});
    }
    return links;
}
} // namespace platform::rtf
