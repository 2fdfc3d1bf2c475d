// Fixture of the server window tests: the real program logged on to the
// test server with the demo's rules for the tree-held windows; the server
// window opened from the component tree.
#pragma once

#include <string>

#include "kinds/server/srvexp.h"
#include "kinds/server/srvprop.h"
#include "tests/kinds_dblog/tree_shell.h"

namespace srvtest {

using namespace srvprop::ids;
using namespace srvexp::ids;
using treetest::Cmd;

class SrvPropTest : public treetest::TreeShellTest {
 protected:
  void StartAt(const std::string& level) {
    RegisterSrvPropKind();
    StartTree(level);
  }
  CSEPropDlg* Open() { return OpenItem<CSEPropDlg>(17); }
};

}  // namespace srvtest
