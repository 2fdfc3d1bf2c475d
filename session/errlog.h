// The error log and the schedule log.
//
// The error log ("vrterror.log", path kept by NLInit) gets one time-stamped
// line per reported problem: every W, E or S message that is formatted and
// every line of the logging trace routines. The first write of a process
// prunes it to the ERRORLOGRETENTION days of the options, optionally saving
// the removed lines in "vrterlog.pru" next to it. Both logs are written for
// people: in the system's character set (platform/codepage.h).
//
// Several processes may share one log: appends and the pruner take a lock on
// the log file itself (shared for appending, exclusive for pruning); the
// pruner writes the kept lines to a unique temporary file and renames it over
// the log, so no line appended by another process is lost.
#pragma once

#include <cstdint>
#include <string>

struct DateRecord;

enum : int {
  LOG_RC_OPEN = 620,    // log could not be opened, or pruning failed
  LOG_RC_WRITE = 621,   // the write failed
  LOG_RC_NOPATH = 622,  // no error-log path
};

// Appends one line with the date and time. 0 (also when logging is off) or
// LOG_RC_*.
int LogMsg(const char* text);

// Prunes the error log by the retention of the options. 0, or -1 when the
// log cannot be read. Called by LogMsg before the first line of a process.
int PruneErrorLog();

// Appends to the schedule log (SCHEDLOGNAME). 0, or 1 when it cannot be
// opened.
int LogSchedMsg(const char* text);

// Turns both logs off (0) and on (1). On at start.
void NLSetLogging(int on);
int NLGetLogging();

// year * 65536 + day of the year; 0 for a month outside 1-12.
std::uint32_t NLYearDay(const DateRecord* d);

// Whether lines can be added to the error log at its own path (LogMsg's
// fallback to the current folder aside), found without writing anything: 0
// when they can, or when there is no path; else the errno of the failure.
// folder (when given) receives the folder of the path ("." for a bare name).
int NLCheckErrorLog(std::string* folder = nullptr);

// Forget that the log was pruned and that an open failure was reported, so
// the next LogMsg behaves as the first of a process (tests).
void NLResetLogState();
