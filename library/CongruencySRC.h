#pragma once
#include <QString>
#include <cstdint>

// The interface language this build was made for (1 = English); both deliverables carry it.
inline constexpr uint8_t languageIndex = 1;
inline constexpr const char* CV_VERSION_TEXT = "1.9.6 (64bit)";

QString languageNameGermanOf(int index);
QString languageNameEnglishOf(int index);
QString getLanguageNameGerman();
QString getLanguageNameEnglish();

// The reply of the version check: empty when library and program belong together.
QString congruencyReply(const QString& version, const QString& language);

// Shortens a folder or file label to MaxLength characters with "..." in the middle.
QString shortenTextWithEllipsis(const QString& text, int maxLength);
