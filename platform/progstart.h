// Program start ("View Books"): a command line is split into arguments and
// the program is started directly, never through a shell, so no character
// of the line can run a second command. Plain C++.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

// Splits a command line: arguments are separated by blanks and tabs; a
// double quote starts and ends a quoted part (blanks kept); 2n backslashes
// before a quote give n backslashes and the quote acts, 2n+1 give n and a
// literal quote; other backslashes are kept as they are.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the command line; results above 31 mean it started. Otherwise: 0
// the system is out of memory or resources (also an empty command line),
// 2 the file was not found, 3 the path was not found, 11 not an executable,
// 5 access denied. The program runs on by itself; the caller does not wait.
UINT WinExec(const char* commandLine, UINT show);

namespace vrt::sys {
// Same as WinExec; also gives the process id of a started program (tests).
UINT StartProgram(const std::string& commandLine, int show, int* pid = nullptr);
// A hook that replaces the real start (test driver): gets the line, its
// arguments and the show command, returns the result.
using ProgramStartHook =
    std::function<UINT(const std::string&, const std::vector<std::string>&, int)>;
void SetProgramStartHook(ProgramStartHook hook);
}  // namespace vrt::sys
