/*
 * Turns a text target into a desktop action. shellOpen and tryOpenDocument sort the trimmed text
 * into a mail address, a web address, a folder, a file or a bare program name, then pass it to the
 * active ShellLauncher: the installed one, or else a DesktopLauncher built on first use.
 * DesktopLauncher opens URLs through QDesktopServices, starts programs detached and reaches the
 * file manager by running dbus-send; with CV_SHELL_RECORD set it only records. shellOpen may start
 * programs and desktop entries, while tryOpenDocument checks the resolved file's name, first
 * bytes, MIME type and execute bit and refuses what a desktop would run.
 */
#include "platform/ShellLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace platform {
namespace {

    // Tests that start the real program set CV_SHELL_RECORD to a file: each launch is appended to it as one
    // tab-separated line instead of being started.
    bool recordLaunch(const QStringList& fields)
    {
        // Read once per process, so a later change to the variable is not seen.
        static const QString recordFile = qEnvironmentVariable("CV_SHELL_RECORD");
        if (recordFile.isEmpty())
            return false;
        QFile file(recordFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(fields.join(u'\t').toUtf8() + '\n');
        // True even when the file could not be opened, so with the variable set nothing is ever
        // started.
        return true;
    }

    class DesktopLauncher final : public ShellLauncher {
    public:
        bool openUrl(const QUrl& url) override
        {
            // Recording keeps the validity answer, so an invalid URL gives the same result whether
            // or not launches are recorded.
            if (recordLaunch({QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}))
                return url.isValid();
            return url.isValid() && QDesktopServices::openUrl(url);
        }

        bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
        {
            // The working folder is not part of the recorded line.
            if (recordLaunch(QStringList{QStringLiteral("program"), program} + arguments))
                return true;
            return QProcess::startDetached(program, arguments, workingFolder);
        }

        bool showInFileManager(const QUrl& item, bool select) override
        {
            if (recordLaunch(
                    {select ? QStringLiteral("select") : QStringLiteral("show"), item.toString(QUrl::FullyEncoded)}))
                return true;
            // Without dbus-send on PATH this returns false at once, and the free showInFileManager
            // below falls back to opening the folder.
            const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
            if (dbusSend.isEmpty())
                return false;
            const QString method = select ? QStringLiteral("org.freedesktop.FileManager1.ShowItems")
                                          : QStringLiteral("org.freedesktop.FileManager1.ShowFolders");
            QProcess call;
            // With --print-reply, dbus-send waits for the method's answer, so its exit code tells
            // whether a file manager handled the call; the trailing empty string is passed as the
            // method's second argument.
            call.start(dbusSend,
                {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--reply-timeout=3000"),
                    QStringLiteral("--dest=org.freedesktop.FileManager1"),
                    QStringLiteral("/org/freedesktop/FileManager1"), method,
                    QStringLiteral("array:string:") + QString::fromUtf8(item.toEncoded()), QStringLiteral("string:")});
            // dbus-send separates array items at commas; an encoded URL holds none.
            if (!call.waitForFinished(5000)) {
                // The outer wait of 5000 ms is longer than dbus-send's own 3000 ms reply timeout,
                // so reaching here means the helper itself hung; it is killed and then reaped for
                // up to 1000 ms.
                call.kill();
                call.waitForFinished(1000);
                return false;
            }
            // A crash or a nonzero exit, as when no service owns the name, counts as no file
            // manager answering.
            return call.exitStatus() == QProcess::NormalExit && call.exitCode() == 0;
        }
    };

    // Returns a reference to a function-local static, so setShellLauncher writes the same pointer
    // that shellLauncher reads; it starts as nullptr.
    ShellLauncher*& installedLauncher()
    {
        static ShellLauncher* launcher = nullptr;
        return launcher;
    }

    bool startsWithNoCase(const QString& text, QLatin1StringView prefix)
    {
        return text.startsWith(prefix, Qt::CaseInsensitive);
    }

    // An ELF file or a script with "#!": files on shared mounts often carry execute bits without being programs.
    bool isProgramFile(const QFileInfo& info)
    {
        // Only files with an execute bit qualify, and an unreadable one is not a program here, so
        // shellOpen goes on to open it by its file URL.
        if (!info.isExecutable())
            return false;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Four bytes are enough for the ELF magic and for the two-byte "#!".
        const QByteArray head = file.read(4);
        return head
            == QByteArray("\x7f"
                          "ELF",
                4)
            || head.startsWith("#!");
    }

    // Pictures, sound, films, PDF, office files and archives, none of them text; of the documents written as
    // text only RTF and SVG, by their content: an RTF file begins "{\rtf", an SVG file as XML does.
    bool isDocumentType(const QMimeType& type, const QByteArray& head)
    {
        // RTF and SVG are settled before the text/plain rule below, which would otherwise reject a
        // type that inherits from it.
        if (type.inherits(QStringLiteral("application/rtf")))
            return true;
        if (type.inherits(QStringLiteral("image/svg+xml"))) {
            // The three-byte UTF-8 byte order mark is skipped, so a file that starts with the
            // mark, then spaces, then "<svg" is accepted, while one that starts with "echo" is
            // not.
            const QByteArray text = head.startsWith("\xef\xbb\xbf") ? head.mid(3) : head;
            return text.trimmed().startsWith('<');
        }
        // Any other text type, such as a shell script without "#!", is not a document, so with an
        // execute bit it counts as runnable.
        if (type.inherits(QStringLiteral("text/plain")))
            return false;
        const QString name = type.name();
        // Whole families are matched by a prefix of the type name, so image/png or video/mp4
        // qualify; inheritance is not consulted for these.
        for (const char* family : {"image/", "audio/", "video/", "application/vnd.oasis.opendocument.",
                 "application/vnd.openxmlformats-officedocument.", "application/vnd.ms-excel",
                 "application/vnd.ms-powerpoint", "application/vnd.ms-word"})
            if (name.startsWith(QLatin1StringView(family)))
                return true;
        // These single types are matched with inherits, so a type that the MIME database derives
        // from one of them also counts.
        static const char* const documents[] = {"application/pdf", "application/msword", "application/x-ole-storage",
            "application/zip", "application/gzip", "application/x-tar", "application/x-compressed-tar",
            "application/x-bzip", "application/x-bzip2", "application/x-xz", "application/zstd",
            "application/x-7z-compressed", "application/vnd.rar", "application/x-rar"};
        for (const char* document : documents)
            if (type.inherits(QLatin1StringView(document)))
                return true;
        return false;
    }

    // What a desktop would run rather than show. The opener behind the desktop hands ".exe" to wine, ".jar" to
    // java and scripts to their interpreter, so the name counts as much as the content and the execute bits.
    bool isRunnableByDesktop(const QFileInfo& info)
    {
        // Compared with the lower-cased suffix, the text after the last dot: "Setup.EXE" matches
        // "exe", and "a.tar.sh" gives "sh".
        static const QSet<QString> programSuffixes = {QStringLiteral("exe"), QStringLiteral("com"),
            QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("scr"), QStringLiteral("pif"),
            QStringLiteral("msi"), QStringLiteral("lnk"), QStringLiteral("vbs"), QStringLiteral("vbe"),
            QStringLiteral("wsf"), QStringLiteral("ps1"), QStringLiteral("jar"), QStringLiteral("jnlp"),
            QStringLiteral("class"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"),
            QStringLiteral("ksh"), QStringLiteral("csh"), QStringLiteral("fish"), QStringLiteral("command"),
            QStringLiteral("run"), QStringLiteral("appimage"), QStringLiteral("desktop"), QStringLiteral("py"),
            QStringLiteral("pyw"), QStringLiteral("pyc"), QStringLiteral("pl"), QStringLiteral("rb"),
            QStringLiteral("php"), QStringLiteral("tcl"), QStringLiteral("lua"), QStringLiteral("flatpakref")};
        if (programSuffixes.contains(info.suffix().toLower()))
            return true;
        QFile file(info.absoluteFilePath());
        // Unlike isProgramFile, an unreadable file is treated as runnable here, so doubt ends in
        // refusal.
        if (!file.open(QIODevice::ReadOnly))
            return true; // cannot tell what it is
        // 4096 bytes cover the magic checks and are passed on for the SVG test in isDocumentType.
        const QByteArray head = file.read(4096);
        // "MZ" starts DOS and Windows executables, which count as runnable whatever their name.
        if (head.startsWith("\x7f"
                            "ELF")
            || head.startsWith("#!") || head.startsWith("MZ"))
            return true;
        // The content decides, not the name: a desktop entry or an installer reference runs whatever it is
        // called.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
        static const char* const programTypes[] = {"application/x-executable", "application/x-sharedlib",
            "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
            "application/x-msdownload", "application/x-msi", "application/x-ms-shortcut", "application/x-java-archive",
            "application/x-java-jnlp-file", "application/vnd.appimage", "application/vnd.flatpak",
            "application/vnd.flatpak.ref", "application/vnd.flatpak.repo"};
        // inherits also catches types that the database derives from these.
        for (const char* program : programTypes)
            if (type.inherits(QLatin1StringView(program)))
                return true;
        // With an execute bit (as every file on some shared mounts carries) only what is plainly a document
        // opens: a text file with the bit runs as a shell script even without "#!".
        return info.isExecutable() && !isDocumentType(type, head);
    }

    // A key of the [Desktop Entry] group; QSettings would take commas in Exec for list separators.
    QString desktopEntryValue(const QStringList& lines, QStringView key)
    {
        // Only keys inside the [Desktop Entry] group count; any other header, such as an action
        // group, ends it until that header appears again.
        bool inGroup = false;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.startsWith(u'[')) {
                inGroup = line == QLatin1StringView("[Desktop Entry]");
                continue;
            }
            if (!inGroup)
                continue;
            // A positive eq skips lines with no '=' or with an empty key. The first matching line
            // wins, so "Exec=app a,b" yields "app a,b" with its comma intact.
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0 && QStringView(line).left(eq).trimmed() == key)
                return line.mid(eq + 1).trimmed();
        }
        return QString();
    }

    // The Exec line of a desktop entry without its field codes.
    bool startDesktopEntry(const QString& path, const QStringList& extra)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // At most 1 MiB is read. The text is split on newlines only, and the trimming in
        // desktopEntryValue removes any carriage return.
        const QStringList lines = QString::fromUtf8(file.read(1 << 20)).split(u'\n');
        const QString exec = desktopEntryValue(lines, u"Exec");
        const QString workingFolder = desktopEntryValue(lines, u"Path");
        if (exec.isEmpty())
            return false;
        // splitCommand handles the quoting; the first word is the program and the rest pass
        // through the field-code filter.
        QStringList words = QProcess::splitCommand(exec);
        QStringList arguments;
        // For Exec=app --open %U 50%% the words are app, --open, %U and 50%%, which give the
        // arguments --open and 50%; the extra arguments are appended after these.
        for (qsizetype i = 1; i < words.size(); ++i) {
            QString word = words[i];
            if (word.size() == 2 && word[0] == u'%') {
                if (word[1] == u'%')
                    arguments.append(QStringLiteral("%"));
                continue; // %f %u %F %U %i %c %k: nothing to pass
            }
            word.replace(QStringLiteral("%%"), QStringLiteral("%"));
            arguments.append(word);
        }
        if (words.isEmpty())
            return false;
        // Goes through the active launcher, so a recording or installed launcher sees a desktop
        // entry as a program start; the Path key, possibly empty, becomes the working folder.
        return shellLauncher().startProgram(words.first(), arguments + extra, workingFolder);
    }

    QUrl mailUrl(const QString& address)
    {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        // The whole text is the address: a "?" in it must not add headers or attachments.
        url.setPath(address, QUrl::DecodedMode);
        return url;
    }

} // namespace

ShellLauncher& shellLauncher()
{
    // Built on the first call and kept for the life of the process; it is returned whenever
    // nothing is installed.
    static DesktopLauncher desktop;
    ShellLauncher* installed = installedLauncher();
    return installed ? *installed : desktop;
}

void setShellLauncher(ShellLauncher* launcher)
{
    // The pointer is not owned, so the launcher must stay alive until it is replaced or reset with
    // nullptr.
    installedLauncher() = launcher;
}

bool shellOpen(const QString& target, const QString& parameters)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return false;
    ShellLauncher& launcher = shellLauncher();
    if (startsWithNoCase(text, QLatin1StringView("mailto:")))
        return launcher.openUrl(mailUrl(text.mid(7)));
    // Only these schemes count as web addresses; any other "scheme:" text falls through and is
    // tried as a path.
    static const QRegularExpression webScheme(QStringLiteral("^(https?|ftp|news|file):"),
        QRegularExpression::CaseInsensitiveOption);
    if (webScheme.match(text).hasMatch())
        return launcher.openUrl(QUrl(text, QUrl::TolerantMode));
    if (startsWithNoCase(text, QLatin1StringView("www.")))
        return launcher.openUrl(QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode));
    if (startsWithNoCase(text, QLatin1StringView("ftp.")))
        return launcher.openUrl(QUrl(QStringLiteral("ftp://") + text, QUrl::TolerantMode));

    // The parameters are split with quoting rules and never passed through a shell; only programs
    // and desktop entries use them.
    const QStringList arguments = QProcess::splitCommand(parameters);
    const QFileInfo info(text);
    // A relative path resolves against the current working folder.
    if (info.isDir())
        return launcher.openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (info.isFile()) {
        // The suffix is tested before the execute bit, so a .desktop file starts its Exec line
        // whether or not it is executable.
        if (info.suffix().compare(QLatin1StringView("desktop"), Qt::CaseInsensitive) == 0)
            return startDesktopEntry(info.absoluteFilePath(), arguments);
        if (isProgramFile(info))
            return launcher.startProgram(info.absoluteFilePath(), arguments, QString());
        // A file without an execute bit, or an executable one whose first bytes are neither ELF
        // nor "#!", opens by its file URL.
        return launcher.openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    // Only a name without '/' is looked up on PATH, so a missing "bin/tool" opens nothing.
    if (!text.contains(u'/')) {
        const QString program = QStandardPaths::findExecutable(text);
        if (!program.isEmpty())
            return launcher.startProgram(program, arguments, QString());
    }
    return false;
}

bool openDocument(const QString& target)
{
    return tryOpenDocument(target) == DocumentOpening::OPENED;
}

// NOT_A_DOCUMENT comes back only for an existing, readable regular file that isRunnableByDesktop
// accepts; every other refusal is NOT_OPENED.
DocumentOpening tryOpenDocument(const QString& target)
{
    const auto opened = [](bool done) { return done ? DocumentOpening::OPENED : DocumentOpening::NOT_OPENED; };
    const QString text = target.trimmed();
    if (text.isEmpty())
        return DocumentOpening::NOT_OPENED;
    ShellLauncher& launcher = shellLauncher();
    if (startsWithNoCase(text, QLatin1StringView("mailto:"))) {
        // Trimmed again, so "mailto:  " is refused instead of opening an empty message.
        const QString address = text.mid(7).trimmed();
        return opened(!address.isEmpty() && launcher.openUrl(mailUrl(address)));
    }
    QUrl url;
    if (startsWithNoCase(text, QLatin1StringView("www.")))
        url = QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode);
    else if (startsWithNoCase(text, QLatin1StringView("ftp.")))
        url = QUrl(QStringLiteral("ftp://") + text, QUrl::TolerantMode);
    else if (text.contains(u':') && !text.startsWith(u'/'))
        url = QUrl(text, QUrl::TolerantMode);

    QString localPath = text;
    if (!url.isEmpty()) {
        const QString scheme = url.scheme().toLower();
        // A web URL needs a host, so "http:foo" is refused; news and nntp URLs need a path
        // instead.
        if (scheme == u"http" || scheme == u"https" || scheme == u"ftp")
            return opened(!url.host().isEmpty() && launcher.openUrl(url));
        if (scheme == u"news" || scheme == u"nntp")
            return opened(!url.path().isEmpty() && launcher.openUrl(url));
        // Any scheme other than file opens nothing; a file URL goes on as its local path.
        if (scheme != u"file" || !url.isLocalFile())
            return DocumentOpening::NOT_OPENED;
        localPath = url.toLocalFile();
    }
    // "~/a.pdf" becomes the home folder plus "/a.pdf"; a "~user/" form is not expanded and fails
    // the absolute-path check.
    if (localPath.startsWith(QLatin1StringView("~/")))
        localPath = QDir::homePath() + localPath.mid(1);
    if (!QDir::isAbsolutePath(localPath))
        return DocumentOpening::NOT_OPENED;
    // Links are judged by what they point at.
    const QString real = QFileInfo(localPath).canonicalFilePath();
    // Empty when the path, or a link's target, does not exist.
    if (real.isEmpty())
        return DocumentOpening::NOT_OPENED;
    const QFileInfo info(real);
    if (info.isDir())
        return opened(launcher.openUrl(QUrl::fromLocalFile(info.absoluteFilePath())));
    // A file that cannot be read cannot be told a document either: refused, but not called a program.
    if (!info.isFile() || !info.isReadable())
        return DocumentOpening::NOT_OPENED;
    // Readability is already established at this point, so the verdict rests on the name, the
    // content and the execute bit.
    if (isRunnableByDesktop(info))
        return DocumentOpening::NOT_A_DOCUMENT;
    return opened(launcher.openUrl(QUrl::fromLocalFile(info.absoluteFilePath())));
}

bool showInFileManager(const QString& path, bool select)
{
    const QFileInfo info(path);
    ShellLauncher& launcher = shellLauncher();
    // The folder is the item itself when it is a folder and otherwise its parent; cleanPath drops
    // a trailing '/' and any '.' parts.
    const QString folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    // Selection is tried only for an existing file; when it fails, the code skips ShowFolders and
    // goes straight to opening the folder.
    if (select && info.isFile()) {
        if (launcher.showInFileManager(QUrl::fromLocalFile(info.absoluteFilePath()), true))
            return true;
    } else if (launcher.showInFileManager(QUrl::fromLocalFile(folder), false)) {
        return true;
    }
    // The last resort is the desktop's handler for the folder's file URL.
    return launcher.openUrl(QUrl::fromLocalFile(folder));
}

} // namespace platform
