#pragma once
// What a piece of note text is when the user starts it: the token cut around the caret, its kind, and
// the jump link "(category/page)". Widget-free; the launching itself lives in TextLinks.
#include <QString>
#include <optional>

// The token of a line around a character position (1-based: the caret column + 1). A tab always
// separates; on a line that holds a path two blanks in a row separate, elsewhere one blank does.
QString getTokenFromLine(const QString& line, int position);

// A line whose paths may contain single blanks: it holds "\\", ":\" or an absolute POSIX path.
bool isPathLine(const QString& line);

enum class TTokenKind { None, Web, NetworkPath, DrivePath, Mail, JumpLink };

// The kind of a token, tested in the order of the element kind: a text field tests mail before the
// jump link; a title or description line takes a jump link only without "@" from the second character.
TTokenKind classifyToken(const QString& token, bool inTextField);

// Whether a line would start a token of its own (used to join wrapped lines of a field).
bool lineStartsToken(const QString& line);

// The jump-link form: "(" or "[" first and its first closing bracket at character 5 to 7.
bool hasJumpLinkForm(const QString& token);
// The token cut behind its first ")" and behind its first "]".
QString cutJumpLink(const QString& token);

struct TJumpTarget {
    int category = 0; // 1..60, over the three columns
    int page = 0;     // tab position from 1; 0: keep the shown page
};
// The category and page a jump link names; empty when the category text is not 1..60.
std::optional<TJumpTarget> parseJumpLink(const QString& link);

// The file a link's address names on this machine (a file: URL or an absolute path); empty for any
// other address.
QString localPathOfLink(const QString& link);

// The text with every line break turned into a blank, length unchanged.
QString deleteLineBreaks(const QString& text);
