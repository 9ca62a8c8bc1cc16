#pragma once
// The question every loader asks when a data file is damaged: explain the fault, offer to move the
// damaged file aside so that the caller can start again from default values, and otherwise leave.
#include "categories/EmergencyExit.h"
#include "shared/LoadSaveState.h"

#include <QString>

// "XML tag not found", "XML parsing error", "The file is empty or to short"; empty for other states.
QString repairFaultName(TInternalLoadSaveState state);

// path: the damaged file; name: its name for the texts; kind: the word that names the moved file
// ("<kind>_<GUID>.tmp" beside it); description: "%s" takes the name, then the fault name.
// emergencyExit is taken without its own message when the program must leave.
//
// True: the damaged file was renamed away and the caller shall recreate it. False: the user declined
// (the program is leaving, except for kind "Plugins", which goes on without plugins), or the file
// could not be renamed (said so, nothing may be recreated, the program is leaving). The damaged file
// is never deleted or overwritten. Throws std::runtime_error("Rename Problem!") when no new name can
// be formed.
bool repairSettingsFile(const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
    const QString& description, TEmergencyExit& emergencyExit);

// The repair question as every loader of a data file asks it, so that tests can script the answer. The
// program's one implementation calls repairSettingsFile above with the program's emergency exit.
class TSettingsRepair {
public:
    // The arguments and the answer of repairSettingsFile above.
    virtual bool repairSettingsFile(const QString& path, const QString& name, const QString& kind,
        TInternalLoadSaveState state, const QString& description)
        = 0;

protected:
    ~TSettingsRepair() = default;
};
