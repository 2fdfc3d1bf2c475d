// One query as the windows send it: the template expanded with its
// parameters, sent (alone: number 1 with the last-command flag) and its
// answer read into a callback, the rows in a pool made for the read.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>

#include "client/cmdtmpl.h"
#include "client/conv.h"

// Whether the newest recorded message (the head of the record's list) holds
// one of the ids ("KWR2034E").
bool HeadMessageHolds(const vrt::MsgRecord& rec, std::span<const char* const> ids);
// Whether any recorded message line (every line of the last answer) holds
// one of the ids.
bool AnyMessageHolds(const vrt::MsgRecord& rec, std::span<const char* const> ids);

namespace vrt {

// What "nothing matched" (code 11) means to the caller: an object or model
// query fails; a query that fills a list gets an empty list (the server's
// message is dropped).
enum class NoMatch { Fails, Empty };

// How a query is sent and what its answer means.
struct QueryOptions {
  NoMatch noMatch = NoMatch::Fails;
  int poolBlocks = 1;
  // Server message ids that, heading the answer, also mean nothing matched.
  std::span<const char* const> emptyIds;
  // The command's number and last-command flag: a query sent in pieces
  // numbers them in one sequence, the last flag on the final one.
  std::uint16_t seq = 1;
  bool last = true;
  // Set to whether the answer was "nothing matched" (may be null).
  bool* nothingMatched = nullptr;
};

// Sends cmd (built and measured) and reads its answer into cb, the rows in
// a pool made for the read. 0, or 8 with the messages recorded. A failing
// step (SendServerCmd, ReadServerResp) is logged under method; "nothing
// matched" is an answer, not a fault, and is never logged.
short RunQueryCommand(const char* method, const std::string& cmd, const FieldId* fields, CVrtCallBack* cb,
                      const QueryOptions& opt);
// The template expanded with its parameters (a failure to build is logged
// as BuildCommand and recorded as an internal error), then as above.
short RunSingleQuery(const char* method, const char* tmpl, std::span<const CmdParam> params,
                     const FieldId* fields, CVrtCallBack* cb, const QueryOptions& opt);
inline short RunSingleQuery(const char* method, const char* tmpl, std::span<const CmdParam> params,
                            const FieldId* fields, CVrtCallBack* cb, NoMatch noMatch = NoMatch::Fails,
                            int poolBlocks = 1) {
  QueryOptions opt;
  opt.noMatch = noMatch;
  opt.poolBlocks = poolBlocks;
  return RunSingleQuery(method, tmpl, params, fields, cb, opt);
}
inline short RunSingleQuery(const char* method, QueryId id, std::span<const CmdParam> params, CVrtCallBack* cb,
                            NoMatch noMatch = NoMatch::Fails, int poolBlocks = 1) {
  const QueryTemplate& q = GetQueryTemplate(id);
  return RunSingleQuery(method, q.text, params, q.fields, cb, noMatch, poolBlocks);
}

// Fills a list from the first field of each row: a name already listed
// (case ignored) is not added again.
class CVrtListFillCB : public CVrtCallBack {
 public:
  explicit CVrtListFillCB(std::function<void(const std::string&)> add) : m_add(std::move(add)) {}
  short dataCallback(RespRow* row, std::intptr_t user) override;
  std::size_t Count() const { return m_seen.size(); }

 private:
  std::function<void(const std::string&)> m_add;
  std::set<std::string> m_seen;  // in capitals
};

}  // namespace vrt
