/*
 * Runs one server query from command template to rows. RunSingleQuery builds the command text and
 * hands it to RunQueryCommand, which sends it, reads the answer into the caller's callback and
 * sorts the result into success, nothing matched or failure. The steps share the record of
 * AppMsgRecord: a failed read leaves the server's lines there, and AnyMessageHolds searches them.
 * CVrtListFillCB is a callback for such a read, passing row names on to a list.
 */
#include "client/onequery.h"

#include <string_view>

#include "client/msgrec.h"
#include "platform/textsort.h"
#include "session/mempool.h"
#include "session/trace.h"

bool AnyMessageHolds(const vrt::MsgRecord& rec, std::span<const char* const> ids) {
  // The recorded messages of a failed read are the lines of its answer.
  for (const vrt::MsgNode* n = rec.recorded; n != nullptr; n = n->next) {
    if (n->text == nullptr) continue;
    const std::string_view t(n->text);
    for (const char* id : ids) {
      if (id != nullptr && t.find(id) != std::string_view::npos) return true;
    }
  }
  return false;
}

namespace vrt {

short RunQueryCommand(const char* method, const std::string& cmd, const FieldId* fields, CVrtCallBack* cb,
                      const QueryOptions& opt) {
  MsgRecord& rec = AppMsgRecord();
  if (opt.nothingMatched != nullptr) *opt.nothingMatched = false;
  short rc = SendServerCmd(AppConv(), cmd, opt.seq, opt.last ? 1 : 0, rec);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, method, "SendServerCmd", rc);
    return kConvFailed;
  }
  const int pool = CreateRowPool(rec, TRACE_SRC, opt.poolBlocks);
  if (pool <= 0) return kConvFailed;
  rc = ReadServerResp(AppConv(), fields, pool, cb, 0, rec);
  // Destroyed before rc is looked at, so every outcome frees the pool. The rows go with it: a
  // callback has to copy what it keeps.
  mpDestroy(pool);
  if (rc == kConvOk) return kConvOk;
  if (rec.serverRc == 11 || AnyMessageHolds(rec, opt.emptyIds)) {
    if (opt.nothingMatched != nullptr) *opt.nothingMatched = true;
    // With Fails the server's lines stay recorded for the caller to show; with Empty they are
    // dropped below and the caller sees success.
    if (opt.noMatch == NoMatch::Fails) return kConvFailed;
    Msgs().DestroyMsgsAndInit(rec);
    return kConvOk;
  }
  LogFailure(rec, TRACE_SRC, method, "ReadServerResp", rc);
  return kConvFailed;
}

short RunSingleQuery(const char* method, const char* tmpl, std::span<const CmdParam> params,
                     const FieldId* fields, CVrtCallBack* cb, const QueryOptions& opt) {
  MsgRecord& rec = AppMsgRecord();
  std::string cmd;
  // Without a field list the answer could not be read, so this fails before anything is sent.
  if (fields == nullptr) {
    LogFailure(rec, TRACE_SRC, method, "BuildCommand", kBuildError);
    Msgs().RecordIntErr(rec);
    return kConvFailed;
  }
  if (BuildMeasuredCommand(method, tmpl, params, cmd) != kConvOk) return kConvFailed;
  return RunQueryCommand(method, cmd, fields, cb, opt);
}

// The client's case-blind order: two names tie exactly when a list's exact
// search (FindStringExact) takes one for the other.
bool CVrtListFillCB::CaseBlindLess::operator()(std::string_view a, std::string_view b) const {
  return textsort::CompareCaseBlind(a, b) < 0;
}

short CVrtListFillCB::dataCallback(RespRow* row, std::intptr_t) {
  const char* text = row != nullptr ? row->Text(0) : nullptr;
  if (text == nullptr || *text == '\0') return 0;
  // EveryRow never touches m_listed; otherwise a name that ties with an earlier one fails the
  // insert and is skipped.
  if (m_how == FillNames::EachNameOnce && !m_listed.emplace(text).second) return 0;
  if (m_add) m_add(text);
  return 0;
}

}  // namespace vrt
