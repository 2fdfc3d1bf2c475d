// The server's device classes as the storage pool and volume windows keep
// them: each list document asks for them before its own query, and the
// row icons (and the volume sheet's form) follow the class of the row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/conv.h"

// One device class: its name, its access strategy ("Random" for
// random-access classes) and its device type code.
struct CVrtDCEntry {
  std::string m_strName;
  std::string m_strAccess;
  std::int32_t m_nDevType = 0;

  // Random or sequential access is told by the access strategy alone,
  // never by the class's name.
  bool IsRandom() const { return m_strAccess == "Random"; }
};

// The icons of one kind of row by the device class of its object.
struct CVrtDCIcons {
  unsigned random;     // device type 0 (below server level 1.2: access "Random")
  unsigned other;      // any other type (below 1.2: any other access)
  unsigned type4;      // device type 4
  unsigned tape;       // device types 5, 6, 7 and 13
};

// The device classes of the last query, in the server's order.
class CVrtDCTable {
 public:
  // Asks the server for every device class (in the detailed format below
  // server level 1.2, else in the window format), replacing what the table
  // held, so a changed class is seen and the table never grows. "Nothing
  // matched" is an empty table. 0, or 8 with the messages recorded (the
  // failing step logged under method; the table is then empty).
  short Query(const char* method);

  // The first class of that name (case counts), or null.
  const CVrtDCEntry* Find(const std::string& name) const;
  // The icon of an object on the class named dcName: by the access
  // strategy below server level 1.2, else by the device type code; the
  // unknown icon when no class has that name.
  unsigned IconFor(const std::string& dcName, const CVrtDCIcons& icons, unsigned unknown) const;
  static unsigned IconOf(const CVrtDCEntry& e, const CVrtDCIcons& icons, bool downLevel12);

  void Clear();
  // Takes one answer row (name, type code, access strategy): a row without
  // a type code keeps the code of the row before it (0 for the first).
  void Append(const vrt::RespRow& row);
  const std::vector<CVrtDCEntry>& Entries() const { return m_entries; }
  bool Empty() const { return m_entries.empty(); }

 private:
  std::vector<CVrtDCEntry> m_entries;
  CVrtDCEntry m_current;  // the working copy the rows pass through
};

// Registers the template of the restore dialog that the pool restore and
// the volume restore share (242); again is harmless.
void RegisterRestoreTemplate();

// Control ids of the restore dialog template.
namespace vrt::pool::rsids {
inline constexpr unsigned kDlg = 242;
inline constexpr int kPreview = 3000;         // "&Preview only (view results in activity log)"
inline constexpr int kNewLabel = 3001;
inline constexpr int kNameLabel = 3002;
inline constexpr int kName = 3003;            // read-only: the pool (or volume)
inline constexpr int kCopyLabel = 3004;
inline constexpr int kProcLabel = 3005;
inline constexpr int kProc = 3006;            // "&Maximum processes"
inline constexpr int kProcSpin = 3007;
inline constexpr int kHelp = 3008;
inline constexpr int kCopyPool = 3009;        // sorted drop-down list
inline constexpr int kNewPool = 3010;         // sorted drop-down list
}  // namespace vrt::pool::rsids
