#pragma once
// Stands in for the desktop while it lives: records every launch (kind, target, argument list) instead of
// starting anything.
#include "platform/ShellLauncher.h"

#include <QStringList>
#include <ostream>
#include <vector>

struct TRecordedLaunch {
    QString kind; // "url", "program", "select" or "show"
    QString target;
    QStringList arguments;
    friend bool operator==(const TRecordedLaunch&, const TRecordedLaunch&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TRecordedLaunch& l)
    {
        return os << l.kind.toStdString() << ' ' << l.target.toStdString() << " [" << l.arguments.join('|').toStdString()
                  << ']';
    }
};

class TRecordingLauncher : public platform::ShellLauncher {
public:
    TRecordingLauncher() { platform::setShellLauncher(this); }
    ~TRecordingLauncher() override { platform::setShellLauncher(nullptr); }
    TRecordingLauncher(const TRecordingLauncher&) = delete;
    TRecordingLauncher& operator=(const TRecordingLauncher&) = delete;

    bool openUrl(const QUrl& url) override
    {
        launches.push_back({QStringLiteral("url"), url.toString(QUrl::FullyEncoded), {}});
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments, const QString&) override
    {
        launches.push_back({QStringLiteral("program"), program, arguments});
        return true;
    }
    bool showInFileManager(const QUrl& item, bool select) override
    {
        launches.push_back({select ? QStringLiteral("select") : QStringLiteral("show"), item.toString(), {}});
        return true;
    }
    std::vector<TRecordedLaunch> launches;
};
