#pragma once
// Value lines of the data files: indentation, <tag>, blanks, "= ", the value in double quotes, " </tag>".
// Readers take the value from the 255 characters behind the first '= "' up to the first '" <'; they never
// raise and fall back on anything they cannot read.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The value; fallback only when the line has no '= "' (an unterminated value reads as empty).
QString readXmlString(const QString& line, const QString& fallback);
// Decimal with optional sign, or '$' hex; fallback (unclamped) when that fails, else clamped to the bounds.
int32_t readXmlInteger(const QString& line, int32_t fallback, int32_t lowest, int32_t highest);
// The value as a number, unclamped; empty when it is none.
std::optional<int32_t> readXmlIntegerValue(const QString& line);
// "TRUE" / "FALSE", case-sensitive; anything else gives fallback.
bool readXmlBoolean(const QString& line, bool fallback);
// The start tag's name ("userHotkey"); empty for a line without '= "'.
QString readXmlTagName(const QString& line);

// Builds a value line: indent blanks, "<tag>", pad blanks (at least one), "= \"value\" </tag>". Line breaks
// inside the value become blanks, as a line break would shift every later line of the file.
QString xmlValueLine(int indent, const QString& tag, int pad, const QString& value);
QString xmlBoolText(bool value); // "TRUE" / "FALSE"
