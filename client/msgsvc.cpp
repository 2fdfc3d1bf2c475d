// The message service.
#include "client/msgsvc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "client/msgdlg.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "session/mempool.h"
#include "session/trace.h"

namespace vrt {

namespace {

// Events of the service.
constexpr unsigned kEvtNoMemory = 25069;
constexpr unsigned kEvtReplyLines = 29007;
constexpr unsigned kEvtRtnsFailed = 29039;
constexpr unsigned kEvtNothingShown = 29043;

constexpr std::size_t kMaxReplyLines = 5;
// Bytes of the joined number text per process: "-2147483648" and ", ".
constexpr std::size_t kProcTextPerNode = 13;

// The hook lives inside a function so that it is constructed on first use, whatever the order of
// static initialization. It stays empty until a setter fills it.
std::function<void()>& SevereShutDown() {
  static std::function<void()> hook;
  return hook;
}

std::function<void()>& ProcViewRefresh() {
  static std::function<void()> hook;
  return hook;
}

// The plain service of the message record: recording, logging and emptying
// are the same here, so they are left to it.
MsgService& Base() {
  // The plain service can only be reached through Msgs() while no other is installed, so the first
  // call takes the installed one out, reads the plain one and puts the other back. If base were
  // the full service, its methods would call Base() and so themselves without end.
  static MsgService* const base = [] {
    MsgService* const installed = &Msgs();
    SetMsgService(nullptr);
    MsgService* const plain = &Msgs();
    if (installed != plain) SetMsgService(installed);
    return plain;
  }();
  return *base;
}

// A null or empty text counts as nothing to show, so a list that has nodes can still be without
// text.
bool HasText(const MsgNode* n) {
  for (; n != nullptr; n = n->next) {
    if (n->text != nullptr && n->text[0] != '\0') return true;
  }
  return false;
}

// Disables the main window while an owned message dialog is up and gives it
// back its state however the dialog ends.
class MainWndDisabled {
 public:
  MainWndDisabled() {
    CWnd* main = AfxGetMainWnd();
    // Leaving here keeps hwnd_ null and wasEnabled_ false, so the destructor does nothing.
    if (main == nullptr || !::IsWindow(main->GetSafeHwnd())) return;
    hwnd_ = main->GetSafeHwnd();
    wasEnabled_ = ::IsWindowEnabled(hwnd_) != FALSE;
    // Only an enabled window is disabled. With two dialogs nested, the inner one finds the window
    // already disabled and leaves it so, and only the outer one enables it again.
    if (wasEnabled_) ::EnableWindow(hwnd_, FALSE);
  }
  ~MainWndDisabled() {
    // The main window may have been destroyed while the dialog was up, so the handle is tested
    // again.
    if (wasEnabled_ && ::IsWindow(hwnd_)) ::EnableWindow(hwnd_, TRUE);
  }
  MainWndDisabled(const MainWndDisabled&) = delete;
  MainWndDisabled& operator=(const MainWndDisabled&) = delete;

 private:
  HWND hwnd_ = nullptr;
  bool wasEnabled_ = false;
};

// Every message box of the service. Its texts are fit to show: a known
// secret was hidden in a message's inserts when it was recorded, and in a
// server's line when it was read (session/secrets.h); the client's own
// words stand as they are.
int ShowMsgDialog(CWnd* pOwner, const std::string& text, std::uint32_t style, const std::string& title) {
  int result = 0;
  if (pOwner == nullptr) {
    // Without an owner the title is not used: the dialog shows the program's caption.
    CVrtMsgDlg dlg;
    result = dlg.ShowMessage(text, style);
  } else {
    // Declared before dlg so that it is destroyed after it: the main window is enabled again once
    // the dialog object is gone.
    MainWndDisabled disabled;
    CVrtMsgDlg dlg(CVrtMsgDlg::IDD, pOwner, title);
    result = dlg.ShowMessage(text, style);
  }
  // A dialog that could not be made showed nothing.
  return result > 0 ? result : 0;
}

class FullMsgService final : public MsgService {
 public:
  std::int16_t RecordMsgWithArgList(MsgRecord& rec, std::uint16_t kind, std::uint32_t boxStyle,
                                    unsigned num, NLArgList inserts) override {
    // The vrt:: qualifier matters here and in the methods below: the bare name would find the
    // member function first and not the free function that does the work.
    return vrt::RecordMsgWithArgList(rec, kind, boxStyle, num, inserts);
  }
  std::int16_t RecordIntErr(MsgRecord& rec) override { return vrt::RecordIntErr(rec); }
  std::int16_t RecordActMsgAndTitle(MsgRecord& rec, unsigned titleMsg, bool isError,
                                    bool wantTitle) override {
    return vrt::RecordActMsgAndTitle(rec, titleMsg, isError, wantTitle);
  }
  std::int16_t RecordServerInfo(MsgRecord& rec, std::int16_t rc, MsgNode* lines) override {
    return vrt::RecordServerInfo(rec, rc, lines);
  }
  std::int16_t LogMsgsWithArgList(MsgRecord& rec, const char* file, unsigned line, bool clear,
                                  unsigned num, NLArgList inserts) override {
    return vrt::LogMsgsWithArgList(rec, file, line, clear, num, inserts);
  }
  int DisplayRecordedMsgs(MsgRecord& rec, unsigned titleMsg) override {
    return vrt::DisplayRecordedMsgs(nullptr, rec, titleMsg);
  }
  int DisplayRecordedMsgs(CWnd* pOwner, MsgRecord& rec, unsigned titleMsg) override {
    return vrt::DisplayRecordedMsgs(pOwner, rec, titleMsg);
  }
  int DisplayLoggedMsgs(MsgRecord& rec, unsigned titleMsg) override {
    // The null log tag keeps the texts out of the error log; DisplayRecordedMsgs passes " "
    // instead, which is not empty and so turns logging on.
    return vrt::DisplayMsgs(nullptr, rec, true, titleMsg, kBoxStyleOwn, nullptr, 0, 0);
  }
  std::int16_t DestroyMsgsAndInit(MsgRecord& rec) override { return vrt::DestroyMsgsAndInit(rec); }
  void SevereError(MsgRecord& rec, bool showBox) override { vrt::SevereError(rec, showBox); }
};

}  // namespace

void InstallMsgService() {
  static FullMsgService service;
  // Finds the plain service now, so that later calls use the cached pointer and never have to swap
  // the installed service.
  Base();
  SetMsgService(&service);
}

// ---- recording -----------------------------------------------------------------

std::int16_t RecordMsgWithArgList(MsgRecord& rec, std::uint16_t kind, std::uint32_t boxStyle,
                                  unsigned num, NLArgList inserts) {
  return Base().RecordMsgWithArgList(rec, kind, boxStyle, num, inserts);
}

std::int16_t RecordIntErr(MsgRecord& rec) {
  const std::int16_t rc =
      RecordMsgWithArgList(rec, kMsgKindError, kBoxStyleWarning, kMsgInternal, NLArgList{});
  if (rc != 0) LogFailure(rec, TRACE_SRC, "RecordIntErr", "RecordMsg", rc);
  return rc;
}

std::int16_t RecordActMsgAndTitle(MsgRecord& rec, unsigned titleMsg, bool isError, bool wantTitle) {
  // The title message is recorded in a separate record, so its text does not join the caller's
  // list. It shares the caller's pool, because the title taken from it must live as long as the
  // record's messages.
  MsgRecord local;
  local.pool = rec.pool;
  std::int16_t rc = RecordMsgWithArgList(local, kMsgKindPlain, kBoxStyleOwn, titleMsg, NLArgList{});
  if (rc != 0) {
    LogFailure(rec, TRACE_SRC, "RecordActMsgAndTitle", "RecordMsg", rc);
    return rc;
  }
  if (wantTitle) rec.title = local.title;
  // The text part of the title message becomes the insert of the action message. An error
  // therefore needs a title message with a text even when wantTitle is false.
  if (isError) {
    // The action is the text of a message of ours, no text from outside.
    const NLOwn action{local.recorded->text};
    // Kind 0 and style 1 leave the record's own values alone. The action lands at the head of the
    // list, so it is shown above the error it belongs to.
    rc = RecordMsg(rec, kMsgKindPlain, kBoxStyleOwn, kMsgAction, action);
    if (rc != 0) LogFailure(rec, TRACE_SRC, "RecordActMsgAndTitle", "RecordMsg", rc);
  }
  return rc;
}

// Works in place, since out never gets ahead of in. With '~' and ' ' "a~b" becomes "a b"; with
// '\0' as the replacement it becomes "ab".
void ReplaceOrRemoveChar(char* text, char find, char replace) {
  if (text == nullptr || find == '\0') return;
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in != find) {
      *out++ = *in;
    } else if (replace != '\0') {
      *out++ = replace;
    }
  }
  *out = '\0';
}

namespace {

// "KWR2034E QUERY ADMIN: No match found." -> "KWR2034E No match found.": an
// error line (severity letter in the eighth place) loses what stands between
// its identifier and a colon at or after the ninth place, with the blank
// after the colon. Short lines and lines ending at the colon are safe.
void DropCommandPart(char* text) {
  const std::size_t len = std::strlen(text);
  // Nine characters are the least for which text + 9 still lies within the string, at its
  // terminator at the latest.
  if (len < 9 || text[7] != 'E') return;
  char* colon = std::strchr(text + 8, ':');
  if (colon == nullptr) return;
  const char* rest = colon + 1;
  if (*rest != '\0') ++rest;
  // Source and target overlap, hence memmove. In the example above the colon is at index 20, so
  // the rest from index 22 moves to index 9, and the blank at index 8 stays as the separator.
  std::memmove(text + 9, rest, std::strlen(rest) + 1);
}

}  // namespace

std::int16_t RecordServerInfo(MsgRecord& rec, std::int16_t rc, MsgNode* lines) {
  rec.serverMsgs = nullptr;
  if (rc == 0) {
    rec.serverMsgs = lines;
    return 0;
  }
  std::size_t count = 0;
  for (MsgNode* n = lines; n != nullptr; n = n->next) {
    if (n->text != nullptr) {
      // The tildes are replaced in the reply's own nodes, so whoever still holds the list sees the
      // changed texts too.
      ReplaceOrRemoveChar(n->text, '~', ' ');
      DropCommandPart(n->text);
    }
    ++count;
  }
  // Must be set before RecordServerMsgBox, which chooses the box style from serverRc.
  rec.serverRc = rc;
  rec.recorded = lines;
  rec.kind = kMsgKindError;
  // One is added to the number of lines: four lines give 5 and pass, five give 6 and log event
  // 29007. An empty reply gives 1 and so is not reported either.
  const std::int16_t r = RecordServerMsgBox(rec, count + 1);
  if (r != 0) LogFailure(rec, TRACE_SRC, "RecordServerInfo", "RecordServerMsgBox", r);
  return 0;
}

std::int16_t RecordServerMsgBox(MsgRecord& rec, std::size_t lineCount) {
  rec.boxStyle = rec.serverRc != 0 ? kBoxStyleWarning : kBoxStyleInfoOk;
  // An odd count is only logged; it changes neither the style nor the result.
  if (lineCount == 0 || lineCount > kMaxReplyLines) TRLOG_NLS(TR_ADMIN, kEvtReplyLines, "RecordServerMsgBox");
  return 0;
}

// Looks for pattern in the lines kept aside by the last successful reply and shows them when one
// contains it. A null pattern matches everything and returns TRUE even when there are no lines and
// nothing is shown.
BOOL RecordServerMsgBox(CWnd* pOwner, MsgRecord& rec, const char* pattern, unsigned titleMsg) {
  BOOL found = pattern == nullptr ? TRUE : FALSE;
  bool moved = false;
  std::size_t count = 0;
  MsgNode* const head = rec.serverMsgs;
  for (MsgNode* n = head; n != nullptr; n = n->next) {
    if (n->text == nullptr) continue;
    // Done before the search, so a pattern must have a blank where the server sent a tilde. The
    // change stays even when nothing matches.
    ReplaceOrRemoveChar(n->text, '~', ' ');
    ++count;
    if (pattern == nullptr || std::strstr(n->text, pattern) != nullptr) {
      found = TRUE;
      if (!moved) {
        // The first match moves the whole list, not just the matching line, so the lines around it
        // are shown as well. Without a match the list stays in serverMsgs.
        rec.recorded = head;
        rec.serverMsgs = nullptr;
        moved = true;
      }
    }
  }
  if (count > kMaxReplyLines) {
    rec.boxStyle = kBoxStyleWarning;
    TRLOG_NLS(TR_ADMIN, kEvtReplyLines, "RecordServerMsgBox");
  } else if (count > 0) {
    rec.boxStyle = kBoxStyleWarning;
  }
  // The display consumes the record, so the lines are gone afterwards; the user's answer is not
  // passed on.
  if (found && count > 0) DisplayMsgs(pOwner, rec, true, titleMsg, kBoxStyleInfo, TRACE_SRC, 0);
  return found;
}

// ---- logging and emptying ----------------------------------------------------------

std::int16_t LogMsgsWithArgList(MsgRecord& rec, const char* file, unsigned line, bool clear,
                                unsigned num, NLArgList inserts) {
  return Base().LogMsgsWithArgList(rec, file, line, clear, num, inserts);
}

std::int16_t DestroyMsgsAndInit(MsgRecord& rec) { return Base().DestroyMsgsAndInit(rec); }

// ---- display ---------------------------------------------------------------------

int DisplayMsgsWithArgList(CWnd* pOwner, MsgRecord& rec, bool consume, unsigned titleMsg,
                           std::uint32_t boxStyle, const char* logTag, unsigned logLine, unsigned num,
                           NLArgList inserts) {
  MsgRecord copy;
  MsgRecord* work = &rec;
  // The copy is shallow: it shares nodes and pool with rec. That is enough because recording only
  // puts new nodes in front, which changes the copy's head and leaves the caller's list as it was.
  // The memory of the added nodes stays in use until the caller's pool is renewed.
  if (!consume) {
    copy = rec;
    work = &copy;
  }
  if (num != 0) {
    // With a message number only that message is shown; recorded ones drop out of the work record.
    // The reset also makes the kind plain, so such a display gets no action message.
    MsgRecordReset(*work);
    const std::int16_t rc = RecordMsgWithArgList(*work, kMsgKindPlain, boxStyle, num, inserts);
    if (rc != 0) LogFailure(rec, TRACE_SRC, "DisplayMsgs", "RecordMsgWithArgList", rc);
  }

  int result = 0;
  if (!HasText(work->recorded)) {
    TRLOG_NLS(TR_ADMIN, kEvtNothingShown);
    // Title 8998 marks the display made by DisplayMsgRtnsErr itself. Reporting its failure the
    // same way would recurse without end, so it just returns 0 and leaves the next step to
    // DisplayMsgRtnsErr.
    if (titleMsg != kTitleMsgService) {
      if (consume) {
        DisplayMsgRtnsErr(nullptr, *work, logTag, logLine);
      } else {
        // The report of the failure empties the record it shows: give it
        // its own pool, so the caller's messages and pool stay whole.
        MsgRecord own;
        own.pool = mpCreate(1);
        // With handle 0 nothing can be recorded, so the report cannot be shown either and ends in
        // SevereError.
        if (own.pool < 1) own.pool = 0;
        DisplayMsgRtnsErr(nullptr, own, logTag, logLine);
        // The report renews the pool of the record it shows, so the handle to destroy is the one
        // now in own, not necessarily the one created above.
        if (own.pool > 0) mpDestroy(own.pool);
      }
    }
  } else {
    const bool isError = work->kind == kMsgKindError;
    // Must come before the text is joined, because it adds the action message to the list and sets
    // the title. If it fails, the messages are still shown without them.
    if (isError || titleMsg != kTitleNone) {
      const std::int16_t rc = RecordActMsgAndTitle(*work, titleMsg, isError, titleMsg != kTitleNone);
      if (rc != 0) LogFailure(rec, TRACE_SRC, "DisplayMsgs", "RecordActMsgAndTitle", rc);
    }
    std::string text;
    const bool logIt = logTag != nullptr && logTag[0] != '\0';
    for (const MsgNode* n = work->recorded; n != nullptr; n = n->next) {
      if (n->text == nullptr) continue;
      std::string line;
      for (const char* c = n->text; *c != '\0'; ++c) {
        if (*c != '\n') line += *c;
      }
      if (logIt) trLogShown(logTag, logLine, TR_ADMIN, line + "\n");
      text += line;
      text += "\r\n\r\n";
    }
    // Style 1 means "use the record's"; anything else overrides it. DisplayIntErr passes 0x10000,
    // so its box has the information icon although the message was recorded with 0x30001.
    const std::uint32_t style = boxStyle == kBoxStyleOwn ? work->boxStyle : boxStyle;
    const std::string title = work->title != nullptr ? work->title : " ";
    result = ShowMsgDialog(pOwner, text, style, title);
  }

  // Comes last because the texts and perhaps the title lie in the pool that this renews.
  if (consume) DestroyMsgsAndInit(rec);
  return result;
}

int DisplayRecordedMsgs(CWnd* pOwner, MsgRecord& rec, unsigned titleMsg) {
  return DisplayMsgs(pOwner, rec, true, titleMsg, kBoxStyleOwn, " ", 0, 0);
}

int DisplayIntErr(MsgRecord& rec, unsigned titleMsg) {
  // The result can be ignored: if the record ends up with no text at all, the display itself
  // notices and reports it.
  RecordIntErr(rec);
  DisplayMsgs(nullptr, rec, true, titleMsg, kBoxStyleInfo, " ", 0, 0);
  return 0;
}

int DisplayMsgRtnsErr(CWnd* pOwner, MsgRecord& rec, const char* file, unsigned line) {
  // A result of 0 means that not even this report could be shown, which leaves only the severe
  // error.
  if (DisplayMsgs(pOwner, rec, true, kTitleMsgService, kBoxStyleInfo, file, line, kMsgRtnsFailed) == 0) {
    TRLOG_NLS(TR_ADMIN, kEvtRtnsFailed);
    SevereError(rec, true);
  }
  return 0;
}

void SevereError(MsgRecord&, bool showBox) {
  if (showBox) {
    const int rc = AfxMessageBox(kStrSevereError, MB_OK | MB_ICONSTOP);
    // AfxMessageBox returns 0 when the box cannot be made; the notice then goes to standard output
    // and standard error instead.
    if (rc <= 0) {
      std::printf("Could not display severe error message box rc=%ld.\n", static_cast<long>(rc));
      std::fflush(stdout);
      std::fputs("Severe error in Vorn graphical user interface.\n", stderr);
    }
  }
  // With a hook set, this function returns once the hook has returned, so callers must be able to
  // carry on after it. Without one the process ends here.
  if (SevereShutDown()) {
    SevereShutDown()();
    return;
  }
  std::fflush(nullptr);
  std::exit(-1);
}

void SetSevereErrorShutDown(std::function<void()> shutDown) { SevereShutDown() = std::move(shutDown); }

// ---- started server processes ------------------------------------------------------

std::int16_t AddProcIdToLst(MsgRecord& rec, int pool, ProcIdNode*& head) {
  auto* node = static_cast<ProcIdNode*>(mpAlloc(pool, sizeof(ProcIdNode)));
  if (node == nullptr) {
    TRLOG_NLS(TR_ADMIN, kEvtNoMemory, "AddProcIdToLst");
    return 8;
  }
  // The 16 bytes are enough for any 32-bit number: "-2147483648" takes 11 characters and the
  // terminator.
  std::snprintf(node->text, sizeof node->text, "%d", static_cast<int>(rec.processId));
  node->next = nullptr;
  ProcIdNode** tail = &head;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = node;
  return 0;
}

namespace {

// The numbers of the list joined with ", " in a buffer from pool; nullptr
// when the pool has no room.
char* JoinProcIds(int pool, const ProcIdNode* list) {
  std::size_t count = 0;
  for (const ProcIdNode* n = list; n != nullptr; n = n->next) ++count;
  // Three of the longest numbers need 33 characters, two separators of 2 and a terminator, 38 in
  // all, and get 39. The list must not be empty: the size would be 0 with no room for the
  // terminator.
  const std::size_t cap = count * kProcTextPerNode;
  auto* buf = static_cast<char*>(mpAlloc(pool, cap));
  if (buf == nullptr) return nullptr;
  std::size_t pos = 0;
  for (const ProcIdNode* n = list; n != nullptr; n = n->next) {
    const std::size_t len = strnlen(n->text, sizeof n->text);
    const std::size_t sep = n == list ? 0 : 2;
    // Cuts the list short rather than write past the buffer; this needs a text longer than the 11
    // characters planned for.
    if (pos + sep + len + 1 > cap) break;
    if (sep != 0) {
      std::memcpy(buf + pos, ", ", 2);
      pos += 2;
    }
    std::memcpy(buf + pos, n->text, len);
    pos += len;
  }
  buf[pos] = '\0';
  return buf;
}

// Passes on only the inserts that exist, the object name before the numbers, and returns the
// dialog's result, with 0 when nothing was shown.
int ShowProcNotice(CWnd* pOwner, MsgRecord& rec, unsigned titleMsg, const char* file, unsigned line,
                   const char* objectName, unsigned withName, unsigned without, const char* numbers) {
  if (objectName != nullptr) {
    return numbers != nullptr
               ? DisplayMsgs(pOwner, rec, true, titleMsg, kBoxStyleInfo, file, line, withName, objectName, numbers)
               : DisplayMsgs(pOwner, rec, true, titleMsg, kBoxStyleInfo, file, line, withName, objectName);
  }
  return numbers != nullptr ? DisplayMsgs(pOwner, rec, true, titleMsg, kBoxStyleInfo, file, line, without, numbers)
                            : DisplayMsgs(pOwner, rec, true, titleMsg, kBoxStyleInfo, file, line, without);
}

}  // namespace

std::int16_t DisplayProcIdsMsg(CWnd* pOwner, MsgRecord& rec, int pool, unsigned titleMsg,
                               const char* file, unsigned line, const char* objectName,
                               const ProcIdNode* list) {
  // Each notice below consumes the record and resets these fields, so they are saved first and put
  // back at the end.
  const std::int16_t serverRc = rec.serverRc;
  const int sessionRc = rec.sessionRc;
  const std::uint16_t kind = rec.kind;
  const std::uint32_t boxStyle = rec.boxStyle;
  const std::int32_t processId = rec.processId;

  // Runs before the notice, which is modal and holds up everything after it.
  if (ProcViewRefresh()) ProcViewRefresh()();

  bool failed = false;
  // Declared out here because numbers may point into it until the notice has been shown.
  std::string single;
  const char* numbers = nullptr;
  bool ended = false;
  if (list != nullptr) {
    numbers = JoinProcIds(pool, list);
    if (numbers == nullptr) {
      TRLOG_NLS(TR_ADMIN, kEvtNoMemory, "DisplayProcIdsMsg");
      failed = true;
    }
  } else {
    // A negative number stands for a process that has ended: -57 is shown as "57" with the "ended"
    // message. The wider type is needed because -2147483648 has no positive counterpart in 32
    // bits.
    const long long id = processId;
    ended = id < 0;
    single = std::to_string(ended ? -id : id);
    numbers = single.c_str();
  }
  if (!failed) {
    const int r = ShowProcNotice(pOwner, rec, titleMsg, file, line, objectName,
                                 ended ? kMsgProcEndedFor : kMsgProcFor, ended ? kMsgProcEnded : kMsgProc, numbers);
    // 0 means that no dialog appeared; the notice is then tried once more below, without numbers.
    if (r == 0) {
      LogFailure(rec, TRACE_SRC, "DisplayProcIdsMsg", "DisplayMsgs", r);
      failed = true;
    }
  }
  if (failed) {
    // The second try needs neither the list nor the joined text, which may be gone if they lay in
    // the record's own pool.
    const int r =
        ShowProcNotice(pOwner, rec, titleMsg, file, line, objectName, kMsgProcLostFor, kMsgProcLost, nullptr);
    if (r == 0) LogFailure(rec, TRACE_SRC, "DisplayProcIdsMsg", "DisplayMsgs", r);
  }

  rec.serverRc = serverRc;
  rec.sessionRc = sessionRc;
  rec.kind = kind;
  rec.boxStyle = boxStyle;
  rec.processId = processId;
  // The lists and the title are cleared, not restored, since the old pointers may lead into a pool
  // that no longer exists. The pool handle is left as the displays set it.
  rec.recorded = nullptr;
  rec.serverMsgs = nullptr;
  rec.title = " ";
  return 0;
}

void SetProcViewRefresh(std::function<void()> refresh) { ProcViewRefresh() = std::move(refresh); }

}  // namespace vrt
