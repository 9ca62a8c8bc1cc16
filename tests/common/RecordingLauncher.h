/*
 * Records each shell launch as a Launch of kind, target and arguments, in call order, instead of
 * starting anything. urlWorks and fileManagerAnswers set what URL opening and the file manager
 * report, while program starts always report success. ScopedRecordingLauncher installs itself with
 * setShellLauncher when constructed and removes itself when destroyed, so it must outlive the code
 * under test that launches.
 */
#pragma once
// A shell launcher that records every launch instead of starting anything.
#include "platform/ShellLauncher.h"

#include <QStringList>
#include <QUrl>
#include <ostream>
#include <vector>

namespace platform {

struct Launch {
    QString kind; // "url", "program", "show", "select"
    QString what;
    QStringList arguments;
    friend bool operator==(const Launch&, const Launch&) = default;
    // Lets gtest print a mismatched Launch as kind, target and arguments joined by |.
    friend std::ostream& operator<<(std::ostream& os, const Launch& l)
    {
        return os << l.kind.toStdString() << ' ' << l.what.toStdString() << ' ' << l.arguments.join('|').toStdString();
    }
};

class RecordingLauncher : public ShellLauncher {
public:
    bool openUrl(const QUrl& url) override
    {
        // URLs are stored fully encoded, so expected strings need percent escapes.
        launches.push_back({"url", url.toString(QUrl::FullyEncoded), {}});
        return urlWorks;
    }
    bool startProgram(const QString& program, const QStringList& arguments, const QString&) override
    {
        launches.push_back({"program", program, arguments});
        return true;
    }
    bool showInFileManager(const QUrl& item, bool select) override
    {
        launches.push_back({select ? "select" : "show", item.toString(QUrl::FullyEncoded), {}});
        return fileManagerAnswers;
    }
    std::vector<Launch> launches;
    bool urlWorks = true;
    bool fileManagerAnswers = true;
};

// Installs a recorder for its lifetime.
struct ScopedRecordingLauncher : RecordingLauncher {
    ScopedRecordingLauncher() { setShellLauncher(this); }
    ~ScopedRecordingLauncher() override { setShellLauncher(nullptr); }
    bool anyProgram() const
    {
        for (const Launch& l : launches)
            if (l.kind == "program")
                return true;
        return false;
    }
};

} // namespace platform
