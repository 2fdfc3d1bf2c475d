// Remembered settings and server facts.
//
// Settings are kept per server under HKEY_CURRENT_USER, in the key named by
// string 61530 ("Software\Ostrane\VORN\CurrentVersion\AdminClient\")
// followed by the server name of the session record, encoded as one path
// component. Values are REG_SZ texts named by string resources; a missing
// value is created with its default when it is first read. Registry
// failures are shown in message boxes and leave the caller's buffer as it
// was.
//
// Server facts: IsServerDownLevel, GetServerTime (the "Show Time" command)
// and ShutDown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/conv.h"
#include "platform/settings.h"

struct DateRecord;
struct SessRecord;

namespace vrt {

// String ids of the remembered values.
enum CriteriaId : UINT {
  kCritAdminsAdmin = 241,
  kCritAdminsPriv = 242,
  kCritNodesNode = 243,
  kCritNodesPd = 244,
  kCritCssAllNode = 248,
  kCritCseStatus = 256,
  kCritCsaeStatus = 263,
  kCritFsNode = 264,
  kCritFsFs = 267,
  kCritListFileName = 522,
  kCritPrtFileName = 61531,
};
inline constexpr UINT kStrProdKey = 61530;
inline constexpr UINT kStrYes = 117;
inline constexpr UINT kStrNo = 118;
inline constexpr UINT kStrListFileDefault = 523;
inline constexpr UINT kStrPrtFileDefault = 61532;
inline constexpr UINT kStrAppTitle = 57344;

// The server name as one component of a settings path: A-Z a-z 0-9 _ . -
// kept, every other byte as %XX (upper-case hex); "." and ".." are written
// %2E and %2E%2E, and an empty name is "%".
std::string RegEncodeServerName(std::string_view name);
// The key path of the current server (string 61530 + encoded server name).
std::string RegProdKeyPath();
// The server name of the program's session record.
const std::string& CurrentServerName();

// The default of a value: "Yes" (248), "No" (256, 263), "vrtlist.txt"
// (522), "vrtprint.txt" (61531), "*" for every other id.
std::string RegCriteriaDefault(UINT id);
// The most characters of a value: the limit of the field it is typed in
// (names 30, node and administrator names 64, process and session numbers
// 10, message numbers 5, the message text 255, file names 300); a value
// without a field limit of its own can be no longer than one command.
std::size_t RegCriteriaLimit(UINT id);

// Reads a value as text (size first, then the value): the registry result;
// out is set only on success, cut at the first NUL.
LONG RegReadCriteriaText(UINT id, std::string& out);

// The remembered print-to-file and list-to-file names, or their defaults
// when the value cannot be read, is empty, is longer than its limit or
// holds a control character.
std::string GetPrintFileName();
std::string GetListFileName();

// Is the server older than version.release.level.sublevel?
BOOL IsServerDownLevel(const SessRecord& s, std::uint16_t version, std::uint16_t release,
                       std::uint16_t level, std::uint16_t sublevel);

// The data callback of GetServerTime: copies the date and time of the row's
// first cell into the owner's record.
class CVrtShowTimeCB : public CVrtCallBack {
 public:
  CVrtShowTimeCB(DateRecord* owner, MsgRecord& rec) : m_owner(owner), m_rec(rec) {}
  short dataCallback(RespRow* row, std::intptr_t user) override;
  bool Stored() const { return m_stored; }

 private:
  DateRecord* m_owner;
  MsgRecord& m_rec;
  bool m_stored = false;
};

// The server's date and time by "Show Time": 0, or 8 when it could not be
// had (out is then left as it was).
short GetServerTime(ConvSession& s, MsgRecord& rec, DateRecord& out);
short GetServerTime(DateRecord& out);  // the program's conversation and record

// Called by ShutDown before it closes the main window: the main frame sets
// its flag that skips the close confirmation.
void SetShutDownHook(std::function<void()> hook);

}  // namespace vrt

LONG RegOpenProdKey(HKEY* key);
LONG RegCreateProdKey(HKEY* key);

// With a null buffer only *size is set (bytes, NUL included). Returns the
// last registry result (0 done). A missing value is created with its default.
LONG RegReadCriteria(UINT id, char* buffer, DWORD* size);
// Stores text; returns 1 whatever happened (failures are shown).
int RegWriteCriteria(UINT id, const char* text);
namespace vrt {
// Check kinds of remembered values beyond those of the field checks
// (client/fieldchk.h); "*" passes each of them.
inline constexpr int kCheckCritDate = 20;   // a date "mm/dd/yyyy" (client/dtgroup.h)
inline constexpr int kCheckCritTime = 21;   // a time "hh:mm"
inline constexpr int kCheckNumOrStar = 22;  // digits, or "*" alone
// Whether a remembered value passes a check kind: the characters of the
// field checks' kinds 1 to 8, the forms of kinds 20 to 22; any other kind
// takes everything.
bool CriterionPasses(std::string_view value, int checkKind);
}  // namespace vrt

// The value vetted for use in a command: "*" when it cannot be read, is
// empty, is longer than its limit (RegCriteriaLimit), or holds a character
// refused by the check kind (each of kinds 1 to 8 checks its characters;
// other kinds none); the value's default when it holds a control character.
void RegReadCheckedCriteria(UINT id, std::string& text, int checkKind);
// TRUE when the value can be read, is neither empty nor "*", is within its
// limit, holds no control character, and passes the check kind's
// characters.
BOOL IsCriterionSet(UINT id, int checkKind);

// Closes the main window (without its confirmation), ends the application
// as its message loop's end would (ExitInstance: the session signs off) and
// ends the program with exit code -1.
[[noreturn]] void ShutDown();
