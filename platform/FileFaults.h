#pragma once
// Injected file faults for tests: CI runs as root, which ignores permission bits, so failures are
// simulated here rather than provoked.
#include <QString>

namespace platform {

// Exchange: the file system answers that it cannot swap two names in one step. ExchangeError: the swap of two
// names fails (Rename does not reach it). NoReplace: the file system cannot rename without replacing, so a rename
// that refuses an existing target is a link and an unlink. Identity: the file system's file identities (inode
// numbers) do not last across renames and restarts.
enum class FileOp { Read, Create, Write, Rename, Remove, Attribute, Exchange, ExchangeError, NoReplace, Identity };

// Every operation of kind op on a path whose file name matches the wildcard pattern ('*', '?'; case-
// sensitive) fails, `times` times (-1: until cleared), once passesFirst matching operations have gone through. A
// pattern containing '/' is matched against the whole path instead of the file name. A process starts with the faults
// named in the environment variable CV_FILE_FAULTS, "Kind:pattern[:count[:passesFirst]]" separated by ';' (count
// -1 or '*': until the process ends; e.g. "Read:User.xml;Write:Column?.xml:2;Read:01-05-Category.cvw:*:2"), so that
// tests can make the real program meet them.
void injectFileFault(FileOp op, const QString& fileNamePattern, int times = -1, int passesFirst = 0);
void clearFileFaults();
// Asked by FileSystem before each operation; consumes one count of a matching fault.
bool fileFaultHits(FileOp op, const QString& path);

// A simulated crash: a multi-step write calls crashPoint between its steps; once a test armed that
// point, the call throws SimulatedCrash, leaving the files exactly as a killed process would.
struct SimulatedCrash { };
// One shot, after passesFirst passes of the point have gone through; an empty name disarms.
void armCrashPoint(const QString& name, int passesFirst = 0);
void crashPoint(const char* name);

} // namespace platform
