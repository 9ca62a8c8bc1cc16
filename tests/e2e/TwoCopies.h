#pragma once
// Two running copies of the program on one data folder, as two users on one machine run them (each its
// own login), driven through their real windows, and the words they type followed in the category files.
// The folder holds two categories, "C1" and "C2" at buttons 1 and 2 of column 1, one word each, and
// every step waits until the copy has handled its keys, so a sequence of steps runs the same every time.
#include "ProgramCopy.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace e2e {

// Column 1 of the data folder (with a trailing '/') holds "C1" and "C2" at buttons 1 and 2, with the
// words "alpha" and "bravo", and nothing else; the next start shows button 1. False with the reason when
// a file could not be written.
bool writeTwoCategories(const QString& folder, QString* whyNot);

class TwoCopies {
public:
    struct Copy {
        QString name; // "A" or "B"
        QProcess* process = nullptr;
        QString window;
        QString boxes;  // the file of its message boxes, each answered as closing it would
        int button = 1; // the button of column 1 it shows
    };

    // display: a server with a window manager (minimizing needs one).
    explicit TwoCopies(const XDisplay& display);

    // The folder with its two categories after a first start, and both copies started on it; false
    // with the reason when that failed.
    bool start(QString* whyNot);

    Copy a;
    Copy b;

    // Ctrl+End in the shown field, then a blank and the word; false when the keys could not be sent.
    bool type(Copy& copy, const QString& word);
    // Sends the keys (xdotool's names) and waits until the copy has handled them.
    bool press(const Copy& copy, const QStringList& keys) const;
    // Ctrl+Alt+Down or Up; the copy's button follows when the column file shows the move.
    bool move(Copy& copy, bool down);
    // Ctrl+1 for button 1, Ctrl+Up or Down to step there otherwise.
    bool show(Copy& copy, int button);
    bool minimizeAndRestore(Copy& copy);
    // Closes both windows (which saves); false when a copy did not end normally.
    bool closeBoth();

    // The category files of column 1's first two buttons.
    QString categoryFile(int button) const;
    // Looks at the files: every typed word found there is remembered with the step that typed it.
    void noteWordsOnDisk();
    // Words that were on disk once and are in neither file now.
    QStringList lostWords() const;
    // Words of one file out of the order in which they were typed (each was typed at the end of the
    // text, after Ctrl+End): the later word of each such pair.
    QStringList wordsOutOfOrder() const;
    // Words seen on disk so far.
    int wordsSeen() const { return int(seen_.size()); }
    // Every word typed so far gets a number: "ra7x" for copy A's 7th step.
    QString wordFor(const Copy& copy, int step) const;
    // For a failure's message: the words in each category file, and the boxes both copies showed.
    QString whatTheFilesShow() const;
    QString folder() const { return copy_.folder() + u'/'; }
    ProgramCopy& program() { return copy_; }

private:
    bool settled(const Copy& copy) const;
    QByteArray columnFile() const;
    QString text() const;

    const XDisplay& display_;
    ProgramCopy copy_;
    QMap<QString, int> seen_; // word -> its step
};

} // namespace e2e
