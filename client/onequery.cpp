#include "client/onequery.h"

#include <algorithm>
#include <cctype>

#include "client/msgrec.h"
#include "session/mempool.h"
#include "session/trace.h"

namespace vrt {

short RunSingleQuery(const char* method, const char* tmpl, std::span<const CmdParam> params,
                     const FieldId* fields, CVrtCallBack* cb, NoMatch noMatch, int poolBlocks) {
  MsgRecord& rec = AppMsgRecord();
  std::string cmd;
  const std::int16_t built = tmpl == nullptr ? kBuildError : BuildCommand(tmpl, params, cmd);
  if (built != kBuildOk) {
    LogFailure(rec, TRACE_SRC, method, "BuildCommand", built);
    Msgs().RecordIntErr(rec);
    return kConvFailed;
  }
  short rc = SendServerCmd(AppConv(), cmd, 1, 1, rec);
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, method, "SendServerCmd", rc);
    return kConvFailed;
  }
  const int pool = CreateRowPool(rec, TRACE_SRC, poolBlocks);
  if (pool <= 0) return kConvFailed;
  rc = ReadServerResp(AppConv(), fields, pool, cb, 0, rec);
  mpDestroy(pool);
  if (rc != kConvOk && noMatch == NoMatch::Empty && rec.serverRc == 11) {
    Msgs().DestroyMsgsAndInit(rec);
    return kConvOk;
  }
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, method, "ReadServerResp", rc);
    return kConvFailed;
  }
  return kConvOk;
}

short CVrtListFillCB::dataCallback(RespRow* row, std::intptr_t) {
  const char* text = row != nullptr ? row->Text(0) : nullptr;
  if (text == nullptr || *text == '\0') return 0;
  std::string key(text);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (m_seen.insert(key).second && m_add) m_add(text);
  return 0;
}

}  // namespace vrt
