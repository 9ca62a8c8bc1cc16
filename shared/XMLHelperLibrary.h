#pragma once
// Value lines of the data files: indentation, <tag>, blanks, "= ", the value in double quotes, " </tag>".
#include <QString>
#include <QStringList>
#include <cstdint>

QString readXmlString(const QString& line, const QString& fallback);
int32_t readXmlInteger(const QString& line, int32_t fallback, int32_t lowest, int32_t highest);
bool readXmlBoolean(const QString& line, bool fallback);
QString readXmlTagName(const QString& line);

// Builds a value line: indent blanks, "<tag>", pad blanks, "= \"value\" </tag>". Line breaks inside the
// value become blanks, as a line break would shift every later line of the file.
QString xmlValueLine(int indent, const QString& tag, int pad, const QString& value);
QString xmlBoolText(bool value); // "TRUE" / "FALSE"
