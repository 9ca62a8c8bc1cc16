#pragma once
// Colour values as the category file writes them: a colour's name, else "$" and eight hex digits.
#include <QString>
#include <cstdint>
#include <optional>

QString categoryColorToText(uint32_t color);
// A name in any letter case, a decimal number or "$" and hex digits; nothing for any other text.
std::optional<uint32_t> categoryColorFromText(const QString& text);
