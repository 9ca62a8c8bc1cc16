#pragma once
// Finds web, mail and other addresses in plain text, as the rich-text field underlines them.
#include <QList>
#include <QStringView>

namespace platform::rtf {

struct TLinkSpan {
    int start = 0;
    int length = 0;
    bool operator==(const TLinkSpan&) const = default;
};

// Addresses with a scheme (http:, https:, ftp:, file:, mailto:, news:, nntp:, telnet:, gopher:,
// wais:, prospero:) or beginning with "www."; a closing punctuation mark at the end is not part of it.
QList<TLinkSpan> findLinks(QStringView text);
} // namespace platform::rtf
