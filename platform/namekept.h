// Platform sources only: what the check of a locale's table found, kept in
// the user's cache folder: the text of the file and the file itself. The
// file names what was checked (the file's form, ICU's version, the
// collator's and the locale), the texts read together and the verdict: the
// table's digest, or "keys" where the collator's own keys serve. A later
// run takes it only when it is, to the letter, what that run would write
// for what it reads from the collator then; and only from a folder and a
// file that are the user's and that no one else can write to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/nametable.h"

namespace vrt::textsort {

// The lines that name what was checked, for a collator of that version and
// the locale of that name.
std::string KeptHead(std::string_view collatorVersion, std::string_view locale);

// What the check found, as kept: the head, the texts read together (hex),
// then the digest of the table's parts, or "keys" (table null) when the
// collator's keys serve.
std::string KeptText(const std::string& head, const std::vector<std::string>& together,
                     const NameTable::Parts* table);

// The kept file of a locale in a cache folder. The folder is made (for the
// user alone) where it is missing, and opened once: it is used only when
// it is the user's and neither the group nor others can write to it, and
// what follows reads and writes the file in the folder opened, whatever
// its path names meanwhile.
class KeptFile {
 public:
  // Nothing is read or written when the folder is "" or refused, or the
  // locale's name does not make a plain file name.
  KeptFile(const std::string& folder, std::string_view locale);
  ~KeptFile();
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // Whether the folder serves (it is the user's, and no one else's to
  // write).
  bool Usable() const { return m_folder >= 0; }
  // The file's text, when it is a plain file of at most `most` bytes, the
  // user's, and neither the group nor others can write to it (a link is
  // not followed).
  bool Read(std::size_t most, std::string& text) const;
  // Puts a file of the text in the file's place, whole or not at all (a
  // file of the user's alone, renamed into place).
  void Write(const std::string& text) const;

 private:
  int m_folder = -1;  // the folder, opened
  std::string m_name;  // the file's name in it
};

}  // namespace vrt::textsort
