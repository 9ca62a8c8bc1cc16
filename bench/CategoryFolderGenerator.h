#pragma once
// Makes category files of a given size for the benchmarks: pages of two fields of formatted RTF.
#include <QByteArray>
#include <QString>

struct TGeneratedCategory {
    int pages = 50;
    int fieldRtfBytes = 2000; // about this much RTF in each of the two fields of a page
    int seed = 1;             // varies the words, so two categories differ
    QString plantedWord;      // when set: a word of its own at the start of page plantedPage's first field
    int plantedPage = 1;
};

// The bytes of a category file as the program writes it.
QByteArray generateCategoryFile(const TGeneratedCategory& category);
