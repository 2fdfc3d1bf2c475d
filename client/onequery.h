// One query as the windows send it: the template expanded with its
// parameters, sent alone (number 1 with the last-command flag) and its
// answer read into a callback, the rows in a pool made for the read.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>

#include "client/cmdtmpl.h"
#include "client/conv.h"

namespace vrt {

// What "nothing matched" (code 11) means to the caller: an object or model
// query fails; a query that fills a list gets an empty list (the server's
// message is dropped).
enum class NoMatch { Fails, Empty };

// 0, or 8 with the messages recorded and the failing step (BuildCommand,
// SendServerCmd, ReadServerResp) logged under method.
short RunSingleQuery(const char* method, const char* tmpl, std::span<const CmdParam> params,
                     const FieldId* fields, CVrtCallBack* cb, NoMatch noMatch = NoMatch::Fails, int poolBlocks = 1);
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
