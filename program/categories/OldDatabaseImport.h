#pragma once
// Converts the older database of a data folder into the current files, without widgets: "Config.qd5"
// into the column, backup and plugin settings, and every old category file into its category file.
//
// Nothing old is given up before its content stands in the new files: a category file is written,
// read back and compared, and only then is its old file renamed "-deprecated-"; Config.qd5 likewise
// once every settings file it fills was written. A file whose conversion failed keeps its name, so the
// next start converts it (the trigger is an old category file under its original name). A file that no
// later start could convert either (damaged, or its category holds other notes) is renamed
// "-not-converted-", unchanged, so that it does not hold every start.
#include <QString>
#include <functional>
#include <vector>

// The settings of Config.qd5 (loadOldConfigs). Settings files that exist already are kept.
struct TOldConfigConversion {
    bool found = false;   // Config.qd5 lies in the folder (any letter case)
    QString fileName;     // its name as found
    bool written = false; // read, and every missing settings file written from it
    QString fault;        // why not, for the user
};
TOldConfigConversion convertOldConfig(const QString& dataPath, bool noWait);
// Renames Config.qd5 once its content is safe (User.xml included); false and a fault when refused.
bool putAsideOldConfig(const QString& dataPath, TOldConfigConversion& conversion);

enum class TOldCategoryResult {
    CONVERTED,
    DAMAGED,     // the old file cannot be read as an old category; set aside, the others go on
    IN_USE,      // the category already holds other notes; set aside, the others go on
    FAILED,      // reading, writing, reading back or renaming failed; the conversion stops here
    NOT_REACHED, // an old file after a failure; kept for the next start
};

struct TOldCategoryOutcome {
    int number = 0;  // 1..60
    QString oldName; // the old file's name as found
    TOldCategoryResult result = TOldCategoryResult::CONVERTED;
    // The old file's new name: "-deprecated-" once converted, "-not-converted-" once refused (DAMAGED,
    // IN_USE); empty while it keeps its name.
    QString putAsideAs;
    QString reason; // (not CONVERTED) for the user
};

struct TOldCategoriesConversion {
    std::vector<TOldCategoryOutcome> outcomes; // one per old file looked at, in category order
    bool stopped = false;                      // a FAILED outcome ended the run
    bool complete() const;                     // every old file converted
};

// categoryName gives the name of category 1..60 from the column files, for the new file's header.
TOldCategoriesConversion convertOldCategories(const QString& dataPath, const std::function<QString(int)>& categoryName);

// The message after a conversion that did not convert everything: which categories, why, and under
// which names in dataPath their old files are kept.
QString oldCategoriesReport(const TOldCategoriesConversion& conversion, const QString& dataPath);
