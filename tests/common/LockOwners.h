#pragma once
// The owners a lock note can name, for tests of taking over a lock: a process of this boot that has ended,
// one that still runs, this machine before a restart and another machine; and a state folder of the test's
// own, so that no note goes into the user's.
#include "categories/LockOwner.h"

#include "platform/FileSystem.h"
#include "platform/ProcessIdentity.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// Points XDG_STATE_HOME, where the notes of who holds a lock go, at a temporary folder while it lives.
struct TTemporaryStateHome {
    QTemporaryDir dir;
    TTemporaryStateHome() { qputenv("XDG_STATE_HOME", dir.path().toUtf8()); }
    ~TTemporaryStateHome() { qunsetenv("XDG_STATE_HOME"); }
    QString path() const { return dir.path(); }
};

// A copy that holds a lock and ends when the test says: a process of this machine standing in for it.
struct TLockHolder {
    QProcess process;
    TLockOwner owner;

    TLockHolder()
    {
        process.start(QStringLiteral("sleep"), {QStringLiteral("3600")});
        EXPECT_TRUE(process.waitForStarted());
        owner = {platform::runningProcess(process.processId()).value_or(platform::ProcessIdentity{}),
            platform::currentBoot()};
        EXPECT_NE(owner.process.startTicks, 0u);
    }
    ~TLockHolder() { end(); }
    // Sets path's lock with this holder's note, as the holder itself would.
    void lock(const QString& path) const
    {
        noteLockBeingTaken(lockNotesFolder(), path, owner);
        EXPECT_TRUE(platform::setReadOnly(path, true));
        noteLockTaken(lockNotesFolder(), path, owner);
    }
    void end()
    {
        process.kill();
        process.waitForFinished();
    }
};

struct TLockOwners {
    QProcess endedProcess, liveProcess;
    pid_t unreaped = 0;
    TLockOwner ended, live, beforeRestart, otherMachine;
    // Ended, but its parent (the test) has not collected it yet: a zombie.
    TLockOwner endedNotCollected;

    TLockOwners()
    {
        const auto identityOf = [](QProcess& process) {
            // Longer than any test, however slow the machine: the live owner must outlive it.
            process.start(QStringLiteral("sleep"), {QStringLiteral("3600")});
            EXPECT_TRUE(process.waitForStarted());
            return platform::runningProcess(process.processId()).value_or(platform::ProcessIdentity{});
        };
        const platform::BootIdentity thisBoot = platform::currentBoot();
        EXPECT_FALSE(thisBoot.machineId.isEmpty());
        EXPECT_FALSE(thisBoot.bootId.isEmpty());
        ended = {identityOf(endedProcess), thisBoot};
        live = {identityOf(liveProcess), thisBoot};
        endedProcess.kill();
        endedProcess.waitForFinished();
        EXPECT_NE(ended.process.startTicks, 0u);
        // Its process id and start time may well belong to a live process of this boot.
        beforeRestart = {live.process, {thisBoot.machineId, "an-earlier-boot"}};
        otherMachine = {ended.process, {"another-machine", "its-boot"}};

        unreaped = ::fork();
        if (unreaped == 0)
            ::_exit(0);
        EXPECT_GT(unreaped, 0);
        const QString stat = QStringLiteral("/proc/%1/stat").arg(unreaped);
        for (int i = 0; i < 10000 && !readAll(stat).contains(") Z "); ++i)
            QThread::msleep(1);
        endedNotCollected = {{unreaped, startTicksOf(stat)}, thisBoot};
        EXPECT_NE(endedNotCollected.process.startTicks, 0u);
    }
    ~TLockOwners()
    {
        liveProcess.kill();
        liveProcess.waitForFinished();
        if (unreaped > 0)
            ::waitpid(unreaped, nullptr, 0);
    }

private:
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Field 22 of proc(5), read here because the platform no longer tells a zombie's.
    static quint64 startTicksOf(const QString& stat)
    {
        const QByteArray line = readAll(stat);
        return line.mid(line.lastIndexOf(')') + 2).split(' ').value(22 - 3).toULongLong();
    }
};
