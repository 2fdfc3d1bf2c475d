// One query as the windows send it: the template expanded with its
// parameters, sent (alone: number 1 with the last-command flag) and its
// answer read into a callback, the rows in a pool made for the read.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "client/cmdtmpl.h"
#include "client/conv.h"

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

// How a list is filled from the first field of each row: every row adds
// its name, or a name is added only when the list does not hold it yet.
enum class FillNames { EveryRow, EachNameOnce };

// Fills a list from the first field of each row (a row without a name adds
// nothing). Each name once compares names as the list's own exact search
// (FindStringExact) does: alike but for case is the same name, whatever the
// letter ("\xC9T\xC9" is "\xE9t\xE9"), and an accent makes another ("ete" is
// not "\xE9t\xE9"); the first of them to arrive stays. Its memory of names is
// this filler's: a list emptied for a new fill takes a new filler.
class CVrtListFillCB : public CVrtCallBack {
 public:
  CVrtListFillCB(FillNames how, std::function<void(const std::string&)> add) : m_how(how), m_add(std::move(add)) {}
  short dataCallback(RespRow* row, std::intptr_t user) override;

 private:
  struct CaseBlindLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  FillNames m_how;
  std::function<void(const std::string&)> m_add;
  std::set<std::string, CaseBlindLess> m_listed;  // each name once: the names added
};

}  // namespace vrt
