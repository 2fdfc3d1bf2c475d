// Files the user names, written for people to read (print files, results
// files, listings). Plain C++.
//
// The name the user typed (the client's text) names the file the system
// knows by that name: its characters are written in the character set of
// the locale (UTF-8, ISO-8859-15...); under C or POSIX its bytes stand as
// they are (platform/codepage.h). A name holding a character the set lacks
// names no file: it is refused, never written with "?" in its place. What
// the program writes to the file is the client's text; the file holds it
// in the same set ("?" for a character the set lacks), so a name or an
// accent reads alike in the client, in an editor and in a terminal. Every
// file the user names is opened here; nothing else opens one.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vrt::sys {

// The name by which the system knows the file the user named (with "?"
// for a character the set lacks: OpenUserFile refuses such a name).
std::string SystemFileName(std::string_view name);

// Opens the file the user named for writing: append (mode "a") or replace
// (mode "w"). Everything written to the stream (fwrite, fputs, fprintf)
// reaches the file in the system's character set. nullptr (errno set) when
// it cannot be opened; errno EILSEQ when the name holds a character the set
// lacks (no file is made). Close it with fclose, whose result tells whether
// all of it reached the file.
std::FILE* OpenUserFile(std::string_view name, bool append);

}  // namespace vrt::sys
