#pragma once
// Starting documents, programs, folders and addresses through the desktop: the stand-in for the shell's
// "open" verb and for the file manager. Nothing goes through /bin/sh.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// The seam: the default one talks to the desktop; tests install a recorder. With the environment variable
// CV_SHELL_RECORD naming a file, the default one appends each launch to it as a tab-separated line
// ("url", "program" with its arguments, "select" or "show") instead of starting anything.
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
    // Asks the file manager to show an item selected (select) or to open a folder; false when no file
    // manager answers.
    virtual bool showInFileManager(const QUrl& item, bool select) = 0;
};

ShellLauncher& shellLauncher();
// Installs a launcher (not owned); nullptr restores the desktop's.
void setShellLauncher(ShellLauncher* launcher);

// The shell's "open" verb. Mail addresses ("mailto:..." in any letter case) become a mailto: URL with the
// whole address encoded, web addresses (a scheme, or beginning with "www." / "ftp.") open in the browser,
// folders and documents by their file URL, executables and ".desktop" entries start as programs with
// parameters split into an argument list; a bare program name is looked up on PATH. False when nothing
// could be started.
bool shellOpen(const QString& target, const QString& parameters = QString());
// The opener for targets that come from note text: it never starts a program. Web addresses (http, https,
// ftp with a host; "www." and "ftp." names; news:) and mail addresses open as URLs, existing folders and
// documents given by an absolute path (or a file: URL) by the desktop's handler. What a desktop would run
// (ELF, "#!" and "MZ" files, desktop entries by their content, names such as ".exe", ".jar", ".sh",
// ".desktop" or ".py", and a file with an execute bit unless its content is a picture, sound, film, PDF,
// office file, RTF, SVG or archive), relative and bare names open nothing: false.
bool openDocument(const QString& target);
// What the opener for note text did with a target, so that its refusal of a program can be told apart from a
// path that names nothing.
enum class DocumentOpening {
    OPENED,
    NOT_OPENED,     // nothing there, a form it never looks up, or no handler answered
    NOT_A_DOCUMENT, // an existing file the desktop would run
};
DocumentOpening tryOpenDocument(const QString& target);
// The file manager at a file (selected when select) or a folder; opens the folder when no file manager
// answers.
bool showInFileManager(const QString& path, bool select);

} // namespace platform
