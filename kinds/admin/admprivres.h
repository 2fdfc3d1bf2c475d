// The privilege pages the administrator Properties and Add sheets share in
// shape: the privilege class page and the authorization pages for policy
// domains and storage pools. Each sheet has its own control ids.
#pragma once

#include "platform/restypes.h"

namespace admkind {

struct PrivilegeClassIds {
  int box, system, none, specific, analyst, oper, policy, storage;
};
DlgTemplate PrivilegeClassPage(UINT id, const PrivilegeClassIds& c);

struct AuthorityIds {
  int unrestricted, restricted, allLabel, all, add, authLabel, auth, del;
};
// The policy domains page, or with `pools` the storage pools page.
DlgTemplate AuthorityPage(UINT id, const AuthorityIds& c, bool pools);

}  // namespace admkind
