#pragma once
// Shared pieces of the appointment tests: fixture files, a data folder of its own, scripted answers.
#include "common/SaveErrorFlagValue.h"
#include "common/TestFiles.h"
#include "platform/Hourglass.h"
#include "program/appointments/ReminderList.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

inline QString appointmentFixture(const char* name)
{
    return QStringLiteral(CV_SOURCE_DIR "/tests/appointments/data/") + QLatin1String(name);
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Records every question and answers from a script.
struct TScriptedQuestions : TReminderFileQuestions {
    std::vector<QString> saveQuestions;
    std::vector<TInternalLoadSaveState> repairStates;
    int lockedCalls = 0;
    std::function<bool()> answerSave = [] { return false; };
    std::function<bool(const QString&)> answerRepair = [](const QString&) { return false; };

    bool askSaveAgain(const QString& question) override
    {
        saveQuestions.push_back(question);
        return answerSave();
    }
    bool repairDamagedFile(const QString& fileName, TInternalLoadSaveState state) override
    {
        repairStates.push_back(state);
        return answerRepair(fileName);
    }
    void fileLockedAtLoad(const QString&) override { ++lockedCalls; }
};

// Waits behind the hourglass are recorded instead of slept while this lives.
struct TRecordedWaits {
    std::vector<int> waits;
    TRecordedWaits()
    {
        platform::setWaitHook([this](int ms) { waits.push_back(ms); });
    }
    ~TRecordedWaits() { platform::setWaitHook({}); }
    TRecordedWaits(const TRecordedWaits&) = delete;
    TRecordedWaits& operator=(const TRecordedWaits&) = delete;
};

// A data folder of its own with an appointment list over it; waits are recorded, not slept.
struct TListSetup {
    TRecordedWaits recorded;
    QTemporaryDir dir;
    TSaveErrorFlagValue saveErrorReported;
    TScriptedQuestions questions;
    TReminderList list{dir.path() + QLatin1Char('/'), saveErrorReported, questions};

    QString file() const { return list.fileName(); }
};
