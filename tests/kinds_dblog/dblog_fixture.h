// Fixture of the database and recovery log window tests: the real program
// logged on to the test server, which answers with the demo's rules for
// these windows (and device classes of its own), the windows opened from
// the component tree.
#pragma once

#include <string>
#include <vector>

#include "kinds/dblog/dbbak.h"
#include "kinds/dblog/dblogprop.h"
#include "tests/kinds_dblog/tree_shell.h"

namespace dblogtest {

using namespace dblog::ids;
using treetest::Cmd;

class DBLogTest : public treetest::TreeShellTest {
 protected:
  // Logs on to a server of that level with the windows' rules.
  void StartAt(const std::string& level) {
    RegisterDBLogKind();
    StartTree(level, R"([{"exact": "Query DevClass Format=GUI",
                  "table": {"columns": [{"id": 406, "type": 1}, {"id": 457, "type": 2}],
                            "rows": [["DISK", 0], ["LTOTAPE", 1], ["FILEDEV", 1]]}},
                 {"exact": "Query DevClass",
                  "table": {"columns": [{"id": 406, "type": 1}, {"id": 457, "type": 2}],
                            "rows": [["DISK", 0], ["OLDTAPE", 0]]}}])");
  }
  // The log mode and trigger state the server reports.
  void ServeStatus(int logMode, int trigState) {
    AddRules(R"([{"exact": "Query Status Format=GUI ", "table": {"columns": [{"id": 118, "type": 2}, {"id": 119, "type": 2}],
                  "rows": [[)" + std::to_string(logMode) + ", " + std::to_string(trigState) + "]]}}]");
  }
  CDBPropDlg* OpenDB() { return OpenItem<CDBPropDlg>(6); }
  CDBRPropDlg* OpenLog() { return OpenItem<CDBRPropDlg>(8); }
};

}  // namespace dblogtest
