#pragma once
// The page table's records: where the text fields of a page lie and which design it has.
#include <array>
#include <cstdint>

constexpr int32_t MAX_PAGES = 50;           // pages (and tabs) of one category
constexpr int32_t MAX_FIELDS_PER_PAGE = 64; // text fields of one page

// Text field k of a page: its FREEFORM place in relative units of the notebook (1/10000).
struct TFieldSlot {
    uint8_t descriptionVisible = 0;
    uint8_t fieldUsed = 0;
    int32_t fieldLeft = 0;
    int32_t fieldTop = 0;
    int32_t fieldWidth = 0;
    int32_t fieldHeight = 0;

    friend bool operator==(const TFieldSlot&, const TFieldSlot&) = default;
};

struct TPageLayout {
    uint8_t designCode = 0; // page design 0..25, 0 = never applied
    // Index = field number 1..64; slot 0 exists but is never used.
    std::array<TFieldSlot, MAX_FIELDS_PER_PAGE + 1> fieldSlots{};

    // Field 1..64; throws std::out_of_range for any other number.
    TFieldSlot& slot(int32_t field);
    const TFieldSlot& slot(int32_t field) const;
};

// One record per page number 1..50 (the notebook page index + 1).
struct TPageTable {
    std::array<TPageLayout, MAX_PAGES> pages{};

    // Page number 1..50; throws std::out_of_range for any other number.
    TPageLayout& operator[](int32_t pageNumber);
    const TPageLayout& operator[](int32_t pageNumber) const;
};
