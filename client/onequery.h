// One query as the windows send it: the template expanded with its
// parameters, sent alone (number 1 with the last-command flag) and its
// answer read into a callback, the rows in a pool made for the read.
#pragma once

#include <span>

#include "client/cmdtmpl.h"
#include "client/conv.h"

namespace vrt {

// 0, or 8 with the messages recorded and the failing step (BuildCommand,
// SendServerCmd, ReadServerResp) logged under method. A query that matched
// nothing fails too (the record's serverRc is 11); callers for whom that
// is an empty answer test it.
short RunSingleQuery(const char* method, const char* tmpl, std::span<const CmdParam> params,
                     const FieldId* fields, CVrtCallBack* cb, int poolBlocks = 1);
inline short RunSingleQuery(const char* method, QueryId id, std::span<const CmdParam> params, CVrtCallBack* cb,
                            int poolBlocks = 1) {
  const QueryTemplate& q = GetQueryTemplate(id);
  return RunSingleQuery(method, q.text, params, q.fields, cb, poolBlocks);
}

}  // namespace vrt
