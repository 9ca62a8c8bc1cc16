#pragma once
// Where backups go and when the last complete backup was made (Backup.xml).
#include "shared/LoadSaveState.h"

#include <QString>
#include <cstdint>

enum TBackupRepetitionTerm : uint8_t { BACKUPNONE = 0, BACKUPHOUR = 1, BACKUPDAY = 2, BACKUPWEEK = 3 };

struct TBackupInfo {
    QString backupPath; // with a trailing delimiter
    // The repetition fields and backupDoNotChangePath only travel between the file and the record.
    bool backupDoNotChangePath = true;
    TBackupRepetitionTerm backupRepetitionTerm = BACKUPNONE;
    int8_t backupRepetitionNumber = 0; // 0..31
    QString backupLastPath = QStringLiteral("-/-");
    int32_t backupLastYear = 1900; // 1900: no backup made yet
    uint8_t backupLastMonth = 1;
    uint8_t backupLastDay = 1;
    uint8_t backupLastHour = 1;
    uint8_t backupLastMinute = 1;
    TInternalLoadSaveState backupInternalLoadSaveState = RESULT_LOADSAVEOKAY;
    friend bool operator==(const TBackupInfo&, const TBackupInfo&) = default;
};

// The defaults, with the backup folder "Backup/" inside the data folder.
TBackupInfo defaultBackupInfo(const QString& databasePath);
// The backup folder as it lies now: one written relative to the file's folder (the data folder) lies there;
// the whole path of another program folder's own "Backup" folder, as older copies wrote it, stands for this
// folder's own.
TBackupInfo loadBackupInfoFile(const QString& fileName);
// 0 when the file was written, 1 (RESULT_ERRORLOCKED) when writing failed twice. A backup folder inside the
// file's folder (the data folder) is written relative to it ("./Backup/"), so that it follows a copied or
// moved program folder.
uint8_t saveBackupInfoFile(const TBackupInfo& backupInfo, const QString& fileName, bool noWait);
