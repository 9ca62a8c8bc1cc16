#include "ProcessEnding.h"

#include "XDisplay.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

    // The watcher reads a line "N" when process N starts to lead a group and "-N" once this program has
    // ended that group, until its input ends: when this program has ended, however it ended. Then it ends
    // every group left, unless N names another process by now (its start time differs).
    constexpr const char* kWatcher = R"sh(
set -f
trap '' HUP INT TERM
ticks() { t=; { read -r line < "/proc/$1/stat"; } 2>/dev/null || return 0; set -- ${line##*") "}; shift 19; t=$1; }
left=
while read -r id; do
  case $id in
    -*) unset "g${id#-}" ;;
    *) ticks "$id"; eval "g$id=\${t:-gone}"; left="$left $id" ;;
  esac
done
for id in $left; do
  eval "known=\${g$id-}"
  [ -n "$known" ] || continue
  ticks "$id"
  [ -z "$t" ] || [ "$t" = "$known" ] || continue
  kill -9 "-$id" 2>/dev/null
done
)sh";

    // This program's end of the watcher's input, or -1 when the watcher could not be started. A socket
    // rather than a pipe: a write to a watcher that has gone must not raise SIGPIPE here.
    int watcherInput()
    {
        static const int input = [] {
            int ends[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
                return -1;
            posix_spawn_file_actions_t files;
            posix_spawnattr_t attributes;
            ::posix_spawn_file_actions_init(&files);
            ::posix_spawn_file_actions_adddup2(&files, ends[1], STDIN_FILENO);
            ::posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            ::posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
            ::posix_spawnattr_init(&attributes);
            // A group of its own: whoever ends this program's group leaves the watcher running.
            ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
            ::posix_spawnattr_setpgroup(&attributes, 0);
            char sh[] = "sh";
            char c[] = "-c";
            std::string script = kWatcher;
            char* arguments[] = {sh, c, script.data(), nullptr};
            pid_t watcher = 0;
            const int failed = ::posix_spawn(&watcher, "/bin/sh", &files, &attributes, arguments, environ);
            ::posix_spawn_file_actions_destroy(&files);
            ::posix_spawnattr_destroy(&attributes);
            ::close(ends[1]);
            if (failed != 0) {
                ::close(ends[0]);
                return -1;
            }
            return ends[0];
        }();
        return input;
    }

    // Only calls that are safe between fork and exec.
    void tellWatcher(int input, pid_t id, bool ended)
    {
        char line[24];
        int at = int(sizeof(line));
        line[--at] = '\n';
        do {
            line[--at] = char('0' + id % 10);
            id /= 10;
        } while (id > 0);
        if (ended)
            line[--at] = '-';
        ::send(input, line + at, sizeof(line) - at, MSG_NOSIGNAL);
    }

    struct ProcStat {
        char state = 0;
        qint64 group = 0;
        quint64 startTicks = 0;
    };

    // What /proc says of the process, an ended one that its parent has not collected yet included.
    std::optional<ProcStat> procStat(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray line = file.readAll();
        // The command name in parentheses may hold blanks; the fields after it count from its end.
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = close < 0 ? QList<QByteArray>() : line.mid(close + 2).split(' ');
        if (fields.size() < 20)
            return std::nullopt;
        return ProcStat{fields[0].isEmpty() ? char(0) : fields[0].front(), fields[2].toLongLong(),
            fields[19].toULongLong()};
    }

    // Processes of the group that have not ended.
    bool groupRuns(qint64 group)
    {
        const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& id : ids) {
            bool number = false;
            const qint64 pid = id.toLongLong(&number);
            const std::optional<ProcStat> stat = number ? procStat(pid) : std::nullopt;
            if (stat && stat->group == group && stat->state != 'Z' && stat->state != 'X')
                return true;
        }
        return false;
    }

    struct Group {
        qint64 leader = 0;
        quint64 startTicks = 0;
    };

    void endGroup(const Group& group)
    {
        // A group id stays taken while any process of the group runs, so once the leader has been
        // collected the id names another process only when the whole group has ended.
        const std::optional<ProcStat> now = procStat(group.leader);
        if (now && now->startTicks != group.startTicks)
            return;
        ::kill(pid_t(-group.leader), SIGKILL);
        waitUntil([&] { return !groupRuns(group.leader); }, kStartLimitMs, 20);
        tellWatcher(watcherInput(), pid_t(group.leader), true);
    }

} // namespace

void endWithThisProgram(QProcess& process)
{
    const pid_t parent = ::getpid();
    const int watcher = watcherInput();
    process.setChildProcessModifier([parent, watcher] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // this program ended before the child asked for the signal
            ::_exit(127);
        if (watcher >= 0)
            tellWatcher(watcher, ::getpid(), false);
    });
    // The groups of every start of the process, ended when the QProcess object goes.
    const auto groups = std::make_shared<std::vector<Group>>();
    QObject::connect(&process, &QProcess::started, [groups, &process] {
        const qint64 leader = process.processId();
        const std::optional<ProcStat> stat = procStat(leader);
        if (leader > 0 && stat)
            groups->push_back({leader, stat->startTicks});
    });
    QObject::connect(&process, &QObject::destroyed, [groups] {
        for (const Group& group : *groups)
            endGroup(group);
    });
}

} // namespace e2e
