#pragma once
// Putting right what an interrupted save left in the data folder: complete or partial copies of a data
// file named "<file name>_{GUID}.tmp" (or "<file name>_qw_{GUID}.tmp") beside it.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// A complete copy that holds text its file lacks: only the user may put it in place or remove it.
struct TLeftoverQuestion {
    QString target; // "01-01-Category.cvw"
    QString copy;   // the copy's file name
    QDateTime copySaved;
    QDateTime fileSaved;
    QString sample;             // a line of the text that the file lacks
    bool fileHoldsMore = false; // the file holds text that the copy lacks, too
};
enum class TLeftoverChoice { PutInPlace, Remove, Keep };
using TLeftoverAsk = std::function<TLeftoverChoice(const TLeftoverQuestion&)>;

struct TInterruptedSaves {
    QStringList restored;   // "01-01-Category.cvw (from <copy>)": the file was missing, emptied or cut short
    QStringList setAside;   // files cut short or damaged, moved out of the way before a copy took their place
    QStringList putInPlace; // copies that the user put in place
    QStringList postponed;  // copies that the user kept for the next start
    QStringList kept;       // complete copies that belong to no file we can tell, cannot be read as one, or are older
                            // than a save of their file that holds text of its own
    // Copies not offered yet, kept for a later start: a category move's record names their file (it decides
    // the names there), or another copy that may still run holds their file locked.
    QStringList heldBack;
    int asked = 0;
    int removed = 0; // incomplete or redundant copies removed
};

// At start, for the files of ours in dataPath. Per data file, newest copy first:
// - a file that is missing, emptied (fewer than three lines) or cut short is restored from the newest
//   complete copy, a cut-short one set aside first; a complete file is never replaced without asking;
// - a copy equal to the file, or whose every line of text the file (or a newer copy just offered) holds
//   as well, is removed; of the others only the newest is offered through ask, older ones only when they
//   hold text that neither has; a copy older than a file that holds text of its own (saved after the copy
//   was left) is kept and named, not offered;
// - a copy of a settings file (no notes in it) is removed once the file itself reads whole;
// - a copy is not offered while the record of an unfinished category move names its file (the column of
//   either category, a column whose lock the move holds, either category's file; a record that cannot be
//   read names them all), nor while its file is locked by a copy that may still run.
// Incomplete copies are removed once no running writer holds them, or when older than maxAgeSeconds (no
// save takes that long). Files that the repair
// question set aside are never touched.
TInterruptedSaves recoverInterruptedSaves(const QString& dataPath, const TLeftoverAsk& ask, qint64 maxAgeSeconds = 600);
// What to tell the user afterwards; empty when nothing was restored, set aside or kept.
QString interruptedSavesMessage(const TInterruptedSaves& saves, const QString& dataPath);
// The question for a copy that holds text its file lacks: Yes puts it in place, No removes it, Cancel keeps it.
QString leftoverQuestionText(const TLeftoverQuestion& question);
