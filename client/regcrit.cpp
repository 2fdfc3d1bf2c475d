/*
 * Keeps the windows' criteria and file names as text values under a registry key of the current
 * server. Reads and writes open the key through OpenCriteriaKey, which creates it when missing,
 * and a missing value is stored with its default when first read. FileNameOf,
 * RegReadCheckedCriteria and IsCriterionSet build on RegReadCriteriaText and judge the length,
 * characters and kind of what it returns. The key path is worked out from the session's server
 * name at each open, so the criteria follow the server. The server time query, the level
 * comparison and ShutDown stand apart from this store.
 */
#include "client/regcrit.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "client/convsess.h"
#include "client/dtgroup.h"
#include "client/fieldchk.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "session/datetime.h"
#include "session/mempool.h"
#include "session/options.h"
#include "session/sess.h"
#include "session/trace.h"

namespace vrt {

namespace {

// Reading needs the right to set values too, because RegReadCriteria stores a missing value's
// default through the same handle.
constexpr REGSAM kProdKeyAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr const char* kProdKeyClass = "vrtadm";
constexpr FieldId kShowTimeFields[] = {999, 0};

// A static inside the function is built on the first call, so a hook can be installed even during
// another file's static initialisation.
std::function<void()>& ShutDownHook() {
  static std::function<void()> hook;
  return hook;
}

// The message box of a registry failure: the base text, with the reason for
// a bad key or a corrupted registry (withReason). Every criterion of every
// window reads the store, so a failure that stays (a folder that cannot be
// made, a file that cannot be moved) is shown and logged once for its key.
// A damaged file that the store kept aside is named in the error log. The
// store's paths are the system's bytes: the log is given them as the
// client's text (poShownPath), which it writes in the system's character
// set once.
void ShowRegFailure(const char* base, LONG rc, bool withReason = true) {
  // Taken and logged ahead of the once-only test below, so a damaged file reaches the log even
  // when the box for this failure has already been shown.
  for (const vrt::sys::SettingsDamage& d : vrt::sys::TakeSettingsDamage()) {
    const std::string file = poShownPath(d.file);
    if (d.keptAs.empty()) {
      TRLOG(TR_ADMIN, "The settings file %s is damaged and cannot be moved aside; it is not read.\n", file.c_str());
    } else {
      TRLOG(TR_ADMIN, "The settings file %s is damaged; it was kept as %s.\n", file.c_str(),
            poShownPath(d.keptAs).c_str());
    }
  }
  std::string text = base;
  if (withReason && rc == ERROR_BADKEY) {
    text += "  Bad Registry key.";
  } else if (withReason && rc == ERROR_REGISTRY_CORRUPT) {
    text += "  Registry corrupted.";
  }
  static std::set<std::string> shown;
  const std::string where = vrt::sys::SettingsRootOf(HKEY_CURRENT_USER) + "/" + RegProdKeyPath();
  // Key path, text and result together make a failure "the same": another server or another result
  // code shows a new box. The entry is made before the box opens, so a repeat raised while it is
  // up is dropped as well.
  if (!shown.insert(where + "\n" + text + "\n" + std::to_string(rc)).second) return;
  TRLOG(TR_ADMIN, "%s %s (registry result %ld)\n", text.c_str(), poShownPath(where).c_str(), static_cast<long>(rc));
  AfxMessageBox(text, MB_OK);
}

// Opens the key of the current server, creating it when missing; failures
// are shown. 0 or the registry result.
LONG OpenCriteriaKey(HKEY* key) {
  // On 0 the caller owns the key and has to close it with RegCloseKey.
  LONG rc = RegOpenProdKey(key);
  if (rc == ERROR_FILE_NOT_FOUND) {
    rc = RegCreateProdKey(key);
    if (rc != ERROR_SUCCESS) ShowRegFailure("Include Criteria file open failed!", rc, false);
    return rc;
  }
  if (rc != ERROR_SUCCESS) ShowRegFailure("Include Criteria file open failed!", rc);
  return rc;
}

LONG SetText(HKEY key, const std::string& name, const std::string& text) {
  // REG_SZ data includes its terminating null, hence size + 1; an empty text is stored as one
  // byte.
  return RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

}  // namespace

std::string RegEncodeServerName(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  // A lone "%" cannot clash with an encoded name, where "%" is always followed by two hex digits.
  if (name.empty()) return "%";
  std::string out;
  // "." and ".." are encoded whole, as "%2E" and "%2E%2E", because they have a special meaning as
  // path parts. In other names a dot stays: "srv.1 a" becomes "srv.1%20a".
  const bool dots = name == "." || name == "..";
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '_' || u == '-' || (u == '.' && !dots);
    if (keep) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

const std::string& CurrentServerName() { return AppSessionLink().Record().serverName; }

std::string RegProdKeyPath() {
  return AfxLoadString(kStrProdKey) + RegEncodeServerName(CurrentServerName());
}

std::string RegCriteriaDefault(UINT id) {
  switch (id) {
    case kCritCssAllNode:
      return AfxLoadString(kStrYes);
    case kCritCseStatus:
    case kCritCsaeStatus:
      return AfxLoadString(kStrNo);
    case kCritListFileName:
      return AfxLoadString(kStrListFileDefault);
    case kCritPrtFileName:
      return AfxLoadString(kStrPrtFileDefault);
    default:
      // "*" stands for no restriction: IsCriterionSet treats it as not set.
      return "*";
  }
}

std::size_t RegCriteriaLimit(UINT id) {
  switch (id) {
    case 241:  // admins_admin
    case kCritNodesNode:
    case 247:  // css_assonode
    case 251:  // cse_node
    case kCritFsNode:
      return 64;
    case kCritNodesPd:
    case 245: case 246:            // css_sched, css_pd
    case 249: case 250:            // cse_pd, cse_sched
    case 257: case 258:            // csas_sched, csae_sched
    case 265: case 266: case 268:  // pd_pd, pset_pd, pset_pset
    case 269: case 270: case 271:  // mc_pd, mc_pset, mc_mc
    case 272: case 273: case 274:  // acgrp_pd, acgrp_pset, acgrp_mc
    case 275: case 276: case 277:  // bcgrp_pd, bcgrp_pset, bcgrp_mc
    case 291: case 293: case 295:  // sp_sp, spv_sp, spv_dc
      return 30;
    case 278: case 285:  // proc_num, sess_num
      return 10;
    case 279:  // alog_msgid
      return 5;
    case 280:  // alog_msgtxt
      return 255;
    case kCritListFileName:
    case kCritPrtFileName:
      return 300;
    default:
      return kMaxCommandLen;
  }
}

LONG RegReadCriteriaText(UINT id, std::string& out) {
  DWORD size = 0;
  // The first call passes no buffer and only learns the size. It also stores the default of a
  // missing value, so the second call finds something to read.
  LONG rc = RegReadCriteria(id, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc;
  // The extra zero byte ends the text even if the stored data has no terminator of its own;
  // strnlen below then cuts at the first null.
  std::vector<char> buffer(size + 1, '\0');
  rc = RegReadCriteria(id, buffer.data(), &size);
  if (rc != ERROR_SUCCESS) return rc;
  out.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
  return rc;
}

namespace {

std::string FileNameOf(UINT id, UINT defaultId) {
  std::string name;
  // Anything unusable gives the default name and not "*", which is no file name. A name exactly at
  // the limit still passes.
  if (RegReadCriteriaText(id, name) == ERROR_SUCCESS && !name.empty() && name.size() <= RegCriteriaLimit(id) &&
      !HasControlChar(name)) {
    return name;
  }
  return AfxLoadString(defaultId);
}

}  // namespace

std::string GetPrintFileName() { return FileNameOf(kCritPrtFileName, kStrPrtFileDefault); }
std::string GetListFileName() { return FileNameOf(kCritListFileName, kStrListFileDefault); }

BOOL IsServerDownLevel(const SessRecord& s, std::uint16_t version, std::uint16_t release,
                       std::uint16_t level, std::uint16_t sublevel) {
  return std::tie(s.serverVersion, s.serverRelease, s.serverLevel, s.serverSublevel) <
                 std::tie(version, release, level, sublevel)
             ? TRUE
             : FALSE;
}

short CVrtShowTimeCB::dataCallback(RespRow* row, std::intptr_t) {
  TRACE(TR_ADMIN, "CVrtShowTimeCB::NBCallBack\n");
  if (row == nullptr || row->count == 0 || row->types == nullptr) return 8;
  const DateRecord* date = row->Date(0);
  if (row->types[0] == 12 && date != nullptr) {
    // A copy is needed because the row lives in the pool that GetServerTime destroys after the
    // read.
    if (m_owner != nullptr) std::memcpy(m_owner, date, sizeof(DateRecord));
    m_stored = true;
    return 0;
  }
  LogFailure(m_rec, TRACE_SRC, "GetServerTime", "ReadServerResp", 0);
  Msgs().RecordIntErr(m_rec);
  // A row of type 12 without a date returns 0, so the read itself may succeed; GetServerTime then
  // fails through its Stored() test.
  return row->types[0] == 12 ? 0 : 8;
}

short GetServerTime(ConvSession& s, MsgRecord& rec, DateRecord& out) {
  const int pool = mpCreate(1);
  if (pool == 0) {
    LogMsgs(rec, TRACE_SRC, false, 25070, "GetServerTime");
    Msgs().RecordIntErr(rec);
    return kConvFailed;
  }
  // Filled from nothing: a reply without a date leaves it unused.
  DateRecord date{};
  CVrtShowTimeCB cb(&date, rec);
  short rc = SendServerCmd(s, GetActionTemplate(ActionId::ShowTime), 1, 1, rec);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, "GetServerTime", "SendServerCmd", rc);
    rc = kConvFailed;
  } else {
    rc = ReadServerResp(s, kShowTimeFields, pool, &cb, 0, rec);
    if (rc != kConvOk) {
      LogFailure(rec, TRACE_SRC, "GetServerTime", "ReadServerResp", rc);
      rc = kConvFailed;
    } else if (!cb.Stored()) {
      rc = kConvFailed;
    }
  }
  // Reached after a failed send or read as well, so the pool is released on each path. Trouble in
  // releasing it is logged but does not change rc.
  if (mpDestroy(pool) != 0) LogMsgs(rec, TRACE_SRC, false, 25064);
  // The caller's record is written only on success and otherwise keeps its old contents.
  if (rc == kConvOk) out = date;
  return rc;
}

short GetServerTime(DateRecord& out) { return GetServerTime(AppConv(), AppMsgRecord(), out); }

void SetShutDownHook(std::function<void()> hook) { ShutDownHook() = std::move(hook); }

}  // namespace vrt

LONG RegOpenProdKey(HKEY* key) {
  return RegOpenKeyEx(HKEY_CURRENT_USER, vrt::RegProdKeyPath().c_str(), 0, vrt::kProdKeyAccess,
                      key);
}

LONG RegCreateProdKey(HKEY* key) {
  DWORD disposition = 0;
  return RegCreateKeyEx(HKEY_CURRENT_USER, vrt::RegProdKeyPath().c_str(), 0, vrt::kProdKeyClass,
                        REG_OPTION_NON_VOLATILE, vrt::kProdKeyAccess, nullptr, key, &disposition);
}

LONG RegReadCriteria(UINT id, char* buffer, DWORD* size) {
  CWaitCursor wait;
  HKEY key = nullptr;
  LONG rc = vrt::OpenCriteriaKey(&key);
  if (rc != ERROR_SUCCESS) return rc;
  const std::string name = AfxLoadString(id);
  DWORD type = 0;
  auto* data = reinterpret_cast<BYTE*>(buffer);
  rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, data, size);
  // First use of this criterion with this server: the default is stored and then read back, so the
  // caller gets size and text just as for a value that was there before.
  if (rc == ERROR_FILE_NOT_FOUND) {
    rc = vrt::SetText(key, name, vrt::RegCriteriaDefault(id));
    if (rc == ERROR_SUCCESS) rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, data, size);
    if (rc != ERROR_SUCCESS) vrt::ShowRegFailure("Read Include Criteria value failed!", rc, false);
  } else if (rc != ERROR_SUCCESS) {
    vrt::ShowRegFailure("Read Include Criteria value failed!", rc);
  }
  RegCloseKey(key);
  return rc;
}

int RegWriteCriteria(UINT id, const char* text) {
  CWaitCursor wait;
  HKEY key = nullptr;
  // The result is 1 on every path, so it tells the caller nothing; a failure is reported through
  // ShowRegFailure.
  if (vrt::OpenCriteriaKey(&key) != ERROR_SUCCESS) return 1;
  const LONG rc = vrt::SetText(key, AfxLoadString(id), text != nullptr ? text : "");
  if (rc != ERROR_SUCCESS) vrt::ShowRegFailure("Write Include Criteria value failed!", rc);
  RegCloseKey(key);
  return 1;
}

namespace {

bool KindChecksCharacters(int kind) {
  return kind >= vrt::kCheckNumOnly && kind <= vrt::kCheckNumSplatRange;
}

}  // namespace

bool vrt::CriterionPasses(std::string_view value, int checkKind) {
  // Comes before the "*" test on purpose: for these kinds TextPassesKind alone decides, also about
  // "*". For the remaining kinds "*" passes at once.
  if (KindChecksCharacters(checkKind)) return vrt::TextPassesKind(value, checkKind);
  if (value == "*") return true;
  switch (checkKind) {
    case kCheckCritDate:
      return IsCritDate(value);
    case kCheckCritTime:
      return IsCritTime(value);
    case kCheckNumOrStar:
      // The empty text is refused explicitly, since find_first_not_of finds nothing wrong in it.
      return !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
    default:
      return true;
  }
}

void RegReadCheckedCriteria(UINT id, std::string& text, int checkKind) {
  std::string value;
  // Three outcomes besides the stored text. An unreadable, empty or too long value and one of the
  // wrong kind become "*", while one with a control character falls back to the criterion's own
  // default, which for some ids is not "*".
  if (vrt::RegReadCriteriaText(id, value) != ERROR_SUCCESS || value.empty() ||
      value.size() > vrt::RegCriteriaLimit(id)) {
    text = "*";
  } else if (vrt::HasControlChar(value)) {
    text = vrt::RegCriteriaDefault(id);
  } else if (!vrt::CriterionPasses(value, checkKind)) {
    text = "*";
  } else {
    text = value;
  }
}

BOOL IsCriterionSet(UINT id, int checkKind) {
  std::string value;
  if (vrt::RegReadCriteriaText(id, value) != ERROR_SUCCESS) return FALSE;
  // Values that RegReadCheckedCriteria would replace count as not set here, so the two should be
  // changed together.
  if (value.empty() || value == "*" || value.size() > vrt::RegCriteriaLimit(id) || vrt::HasControlChar(value)) {
    return FALSE;
  }
  if (!vrt::CriterionPasses(value, checkKind)) return FALSE;
  return TRUE;
}

void ShutDown() {
  CWinApp* app = AfxGetApp();
  CWnd* main = AfxGetMainWnd();
  if (app != nullptr && main != nullptr && app->m_pszAppName == AfxLoadString(vrt::kStrAppTitle)) {
    // The hook runs while the main window still exists. SendMessage returns only after the window
    // has handled WM_CLOSE, so closing is over before ExitInstance is called.
    if (vrt::ShutDownHook()) vrt::ShutDownHook()();
    main->SendMessage(WM_CLOSE, 0, 0);
  }
  // The application's end as after its message loop (the session signs
  // off), while the session library's own objects are still there: the
  // run-time's exit processing that follows frees them.
  if (app != nullptr) app->ExitInstance();
  std::exit(-1);
}
