// The demo scenario read as data: the answers of its windows agree with
// each other. A pool, device class, node or domain that one answer names is
// in the list that holds its kind; a volume lies in a pool of its own device
// class; the database and recovery log figures add up; the database backup
// trigger's device classes are offered by the database window; and two
// rules that answer the same exact text give the same answer.
#include "tools/testserver/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace testserver;

namespace {

using Row = std::map<uint16_t, const Cell*>;  // a table row by field id

class DemoScenarioTest : public ::testing::Test {
 protected:
  Scenario demo = loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");

  // The rows of the first table the demo answers the command with.
  std::vector<Row> Rows(const std::string& command) {
    const Answer a = answerFor(demo, command);
    for (const AnswerItem& item : a.items) {
      if (item.kind != AnswerItem::TableItem) continue;
      std::vector<Row> rows;
      for (const std::vector<Cell>& cells : item.table->rows) {
        Row r;
        for (const Cell& c : cells) r.emplace(c.id, &c);  // the first of a repeated id
        rows.push_back(std::move(r));
      }
      keep.push_back(item.table);
      return rows;
    }
    ADD_FAILURE() << "no table for \"" << command << "\"";
    return {};
  }
  // A cell as text: texts as they are, numbers in decimal, null as "".
  static std::string Text(const Row& r, uint16_t id) {
    auto it = r.find(id);
    if (it == r.end()) return "<no field " + std::to_string(id) + ">";
    const Cell& c = *it->second;
    if (c.type == 2 || c.type == 3) return std::to_string(c.number);
    return c.type == 1 || c.type == 4 ? c.text : "";
  }
  static int64_t Number(const Row& r, uint16_t id) {
    auto it = r.find(id);
    EXPECT_TRUE(it != r.end() && (it->second->type == 2 || it->second->type == 3)) << "field " << id;
    return it != r.end() ? it->second->number : -1;
  }
  // "400,000.0" as 400000.0.
  static double Figure(const Row& r, uint16_t id) {
    std::string t = Text(r, id);
    std::erase(t, ',');
    return std::atof(t.c_str());
  }
  std::set<std::string> Names(const std::string& command, uint16_t id) {
    std::set<std::string> out;
    for (const Row& r : Rows(command)) out.insert(Text(r, id));
    return out;
  }

  std::vector<std::shared_ptr<Table>> keep;  // the tables the rows point into
};

TEST_F(DemoScenarioTest, DeviceClassesAreTheSameInEveryAnswer) {
  // The storage pool list's answer is the reference: name, access strategy.
  std::map<std::string, std::string> access;
  for (const Row& r : Rows("Query DevClass  Format=GUI")) access[Text(r, 406)] = Text(r, 425);
  ASSERT_FALSE(access.empty());
  for (const char* cmd : {"Query DevClass  Format=Detailed", "Query DevClass * Format=Detailed"}) {
    std::map<std::string, std::string> other;
    for (const Row& r : Rows(cmd)) other[Text(r, 406)] = Text(r, 425);
    EXPECT_EQ(other, access) << cmd;
  }
  // The database window and the Export dialogs (with and without the
  // format): every class, the code 1 for a sequential one, 0 for DISK.
  for (const char* cmd : {"Query DevClass Format=GUI", "Query DevClass"}) {
    std::map<std::string, std::string> code;
    for (const Row& r : Rows(cmd)) code[Text(r, 406)] = std::to_string(Number(r, 457) & 0xFF);
    std::map<std::string, std::string> expected;
    for (const auto& [name, strategy] : access) expected[name] = strategy == "Random" ? "0" : "1";
    EXPECT_EQ(code, expected) << cmd;
  }
  // The pool add sheet's question for its model's class.
  for (const auto& [name, strategy] : access) {
    const std::vector<Row> rows = Rows("Query DevClass " + name);
    ASSERT_EQ(rows.size(), 1u) << name;
    EXPECT_EQ(Text(rows[0], 425), strategy) << name;
  }
}

TEST_F(DemoScenarioTest, PoolsAgreeWithTheirDetailsClassesAndLists) {
  const std::set<std::string> classes = Names("Query DevClass  Format=GUI", 406);
  std::map<std::string, Row> pools;
  const std::vector<Row> list = Rows("Query StgPool * Pooltype=Any Format=GUI");
  for (const Row& r : list) pools[Text(r, 400)] = r;
  ASSERT_GE(pools.size(), 5u);
  std::set<std::string> all, primary, copy;
  for (const auto& [name, r] : pools) {
    SCOPED_TRACE(name);
    all.insert(name);
    (Number(r, 460) == 1 ? copy : primary).insert(name);
    EXPECT_EQ(classes.count(Text(r, 406)), 1u) << Text(r, 406);
    const std::string next = Text(r, 428);
    EXPECT_TRUE(next.empty() || (pools.count(next) == 1 && Number(pools.at(next), 460) == 0)) << next;
    // The properties sheet shows what the list shows.
    const std::vector<Row> detail = Rows("Query StgPool " + name + " Format=GUI");
    ASSERT_EQ(detail.size(), 1u);
    for (uint16_t id : {400, 406, 427, 1, 3, 459, 431, 432}) EXPECT_EQ(Text(detail[0], id), Text(r, id)) << id;
    for (uint16_t id : {4, 5, 412, 430, 433, 460}) EXPECT_EQ(Number(detail[0], id), Number(r, id)) << id;
    // The volume Add dialog's question for the pool's class.
    const std::vector<Row> dc = Rows("Query StgPool " + name + " ");
    ASSERT_EQ(dc.size(), 1u);
    EXPECT_EQ(Text(dc[0], 406), Text(r, 406));
  }
  // Every list of pool names a dialog offers, in the forms the client sends.
  const struct {
    const char* command;
    const std::set<std::string>& names;
  } lists[] = {
      {"Query StgPool ", all},                                       // pool add: the next pools
      {"Query StgPool  ", all},                                      // volume add, every pool
      {"Query StgPool * ", all},                                     // volume add, earlier form
      {"Query StgPool * Pooltype=Any Format=Detailed", all},         // volume include
      {"Query StgPool *", all},                                      // administrator, policy sheets
      {"Query StgPool * Pooltype=Primary", primary},                 // restore
      {"Query StgPool * Pooltype=Primary Format=Detailed", primary},  // properties: the next pool
      {"Query StgPool * Pooltype=Copy", copy},                       // backup and restore
  };
  for (const auto& l : lists) EXPECT_EQ(Names(l.command, 400), l.names) << l.command;
}

TEST_F(DemoScenarioTest, VolumesLieInPoolsOfTheirOwnClass) {
  std::map<std::string, Row> pools;
  const std::vector<Row> list = Rows("Query StgPool * Pooltype=Any Format=GUI");
  for (const Row& r : list) pools[Text(r, 400)] = r;
  std::map<std::string, double> capacity;
  const std::vector<Row> volumes = Rows("Query Volume * STGpool=* DEVclass=* Format=GUI");
  ASSERT_FALSE(volumes.empty());
  for (const Row& v : volumes) {
    SCOPED_TRACE(Text(v, 417));
    const std::string pool = Text(v, 400);
    ASSERT_EQ(pools.count(pool), 1u) << pool;
    EXPECT_EQ(Text(v, 406), Text(pools.at(pool), 406));
    // The access code the property and add dialogs check is the access shown.
    static const std::map<std::string, int64_t> kAccess = {
        {"Read/Write", 0}, {"Read-Only", 1}, {"Unavailable", 2}, {"Offsite", 3}, {"Destroyed", 4}};
    ASSERT_EQ(kAccess.count(Text(v, 404)), 1u) << Text(v, 404);
    EXPECT_EQ(Number(v, 446), kAccess.at(Text(v, 404)));
    capacity[pool] += Figure(v, 427);
  }
  // A random-access pool is the sum of its volumes; a sequential one holds
  // at least its volumes (scratch volumes come on top).
  for (const auto& [name, r] : pools) {
    if (Number(r, 460) != 0) continue;
    if (Number(r, 457) == 0) {
      EXPECT_DOUBLE_EQ(capacity[name], Figure(r, 427)) << name;
    } else {
      EXPECT_GE(Figure(r, 427), capacity[name]) << name;
    }
  }
}

TEST_F(DemoScenarioTest, TheBackupTriggersClassesAreOffered) {
  std::set<std::string> offered;
  for (const Row& r : Rows("Query DevClass Format=GUI"))
    if ((Number(r, 457) & 0xFF) == 1) offered.insert(Text(r, 406));
  const std::vector<Row> trigger = Rows("Query DBBackuptrigger Format=Detailed");
  ASSERT_EQ(trigger.size(), 1u);
  for (uint16_t id : {973, 920}) EXPECT_EQ(offered.count(Text(trigger[0], id)), 1u) << Text(trigger[0], id);
  // Apply with Enabled, against a defined trigger, is accepted.
  const std::vector<Row> status = Rows("Query Status Format=GUI ");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(Number(status[0], 118), 2);  // roll-forward: the trigger counts
  EXPECT_EQ(Number(status[0], 119), 1);  // defined
  const std::string update = "Update DBBackuptrigger LogFullPct=" + Text(trigger[0], 921) + " DevClass=" +
                             Text(trigger[0], 973) + " IncrDevClass=" + Text(trigger[0], 920) +
                             " NumInc=" + Text(trigger[0], 922);
  EXPECT_EQ(answerFor(demo, update).returnCode, 0);
  // The volume history's database backups went to a class the server has.
  const std::set<std::string> classes = Names("Query DevClass  Format=GUI", 406);
  for (const Row& r : Rows("Query VolHistory    ")) EXPECT_EQ(classes.count(Text(r, 973)), 1u) << Text(r, 974);
}

TEST_F(DemoScenarioTest, DatabaseAndLogFiguresAddUp) {
  const struct {
    const char* detail;
    const char* volumes;
  } cases[] = {{"Query DB Format=Detailed", "Query DBVolume * Format=GUI"},
               {"Query Log Format=detail", "Query LogVolume * Format=GUI"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    const std::vector<Row> rows = Rows(c.detail);
    ASSERT_EQ(rows.size(), 1u);
    const Row& d = rows[0];
    const int64_t available = Number(d, 309), assigned = Number(d, 312);
    EXPECT_GE(available, assigned);
    EXPECT_EQ(Number(d, 313), available - assigned);  // maximum extension
    EXPECT_LE(Number(d, 314), assigned);              // maximum reduction
    // Pages of 4 KB: the assigned capacity in pages, the used ones within.
    const int64_t pageSize = Number(d, 315), pages = Number(d, 316), used = Number(d, 317);
    EXPECT_EQ(pages * pageSize, assigned * 1024 * 1024);
    EXPECT_LE(used, pages);
    EXPECT_GE((assigned - Number(d, 314)) * 1024 * 1024, used * pageSize);  // what is used stays
    std::ostringstream pct;
    pct.setf(std::ios::fixed);
    pct.precision(1);
    pct << std::round(1000.0 * static_cast<double>(used) / static_cast<double>(pages)) / 10.0;
    EXPECT_EQ(Text(d, 1), pct.str());
    EXPECT_GE(Figure(d, 2), Figure(d, 1));  // the maximum utilization
    // The volumes list adds up to the same space.
    const std::vector<Row> volumes = Rows(c.volumes);
    int64_t volAvailable = 0, volAllocated = 0;
    for (const Row& v : volumes) {
      EXPECT_EQ(Number(v, 309) - Number(v, 310), Number(v, 311)) << Text(v, 300);
      volAvailable += Number(v, 309);
      volAllocated += Number(v, 310);
      // Each volume's properties show the list's row.
      const std::vector<Row> one =
          Rows(std::string(c.volumes).replace(std::string(c.volumes).find('*'), 1, Text(v, 300)));
      ASSERT_EQ(one.size(), 1u);
      for (uint16_t id : {300, 301, 302, 303, 304, 305}) EXPECT_EQ(Text(one[0], id), Text(v, id));
      for (uint16_t id : {309, 310, 311}) EXPECT_EQ(Number(one[0], id), Number(v, id));
    }
    EXPECT_EQ(volAvailable, available);
    EXPECT_EQ(volAllocated, assigned);
    EXPECT_EQ(Number(d, 325), static_cast<int64_t>(volumes.size()));  // physical volumes
  }
  // The log mode of the recovery log's answer is the status's.
  EXPECT_EQ(Number(Rows("Query Log Format=detail").at(0), 118), Number(Rows("Query Status Format=GUI ").at(0), 118));
}

TEST_F(DemoScenarioTest, NamesReferToObjectsTheDemoLists) {
  std::map<std::string, std::string> nodeDomain;
  for (const Row& r : Rows("Query Node * Domain=*")) nodeDomain[Text(r, 700)] = Text(r, 500);
  ASSERT_GE(nodeDomain.size(), 10u);
  std::set<std::string> nodes;
  for (const auto& [n, d] : nodeDomain) nodes.insert(n);
  const std::set<std::string> pools = Names("Query StgPool * Pooltype=Any Format=GUI", 400);
  // The domain lists, and the nodes each domain counts.
  std::map<std::string, int64_t> count;
  for (const Row& r : Rows("Query Domain *")) count[Text(r, 500)] = Number(r, 505);
  std::set<std::string> domains;
  for (const auto& [d, n] : count) domains.insert(d);
  EXPECT_EQ(Names("Query Domain ", 500), domains);
  for (const auto& [d, n] : count) {
    int64_t listed = 0;
    for (const auto& [node, dom] : nodeDomain) listed += dom == d ? 1 : 0;
    EXPECT_EQ(listed, n) << d;
  }
  const struct {
    const char* command;
    uint16_t id;
    const std::set<std::string>& in;
  } refs[] = {
      {"Query Filespace * * Format=Detail", 700, nodes},
      {"Query AuditOccupancy * dom=* ", 700, nodes},
      {"Query Content TAPE0001 ", 700, nodes},
      {"Query Event * * Nodes=* format=gui", 700, nodes},
      {"Query Volume * STGpool=* DEVclass=* Format=GUI", 400, pools},
      {"Query MG * * * ", 500, domains},
      {"Query Policyset * * ", 500, domains},
      {"Query CO * * * STANDARD ", 500, domains},
      {"Query Sched * * ", 50, domains},
  };
  for (const auto& r : refs) {
    for (const Row& row : Rows(r.command)) EXPECT_EQ(r.in.count(Text(row, r.id)), 1u) << r.command << ": " << Text(row, r.id);
  }
  // Sessions of nodes, each node's properties, and the nodes each client
  // schedule is associated with, in the schedule's own domain.
  for (const Row& s : Rows("Query Session   Format=GUI"))
    if (Text(s, 605) == "Node") {
      EXPECT_EQ(nodes.count(Text(s, 606)), 1u) << Text(s, 606);
    }
  for (const auto& [node, domain] : nodeDomain) {
    const std::vector<Row> detail = Rows("Query Node " + node + " Format=gui");
    ASSERT_EQ(detail.size(), 1u) << node;
    EXPECT_EQ(Text(detail[0], 500), domain) << node;
  }
  for (const Row& s : Rows("Query Sched * * ")) {
    const Answer a = answerFor(demo, "Query Assoc " + Text(s, 50) + " " + Text(s, 800));
    if (a.returnCode == 11) continue;  // none associated
    for (const Row& r : Rows("Query Assoc " + Text(s, 50) + " " + Text(s, 800))) {
      std::istringstream names(Text(r, 814));
      for (std::string n; names >> n;) EXPECT_EQ(nodeDomain[n], Text(s, 50)) << Text(s, 800) << ": " << n;
    }
  }
  // Copy groups and management classes send data to pools that exist.
  for (const Row& g : Rows("Query CO * * * STANDARD ")) {
    for (const char* type : {"archive", "backup"}) {
      const std::string cmd = "Query CO " + Text(g, 500) + " " + Text(g, 510) + " " + Text(g, 514) + " " +
                              Text(g, 515) + " Type=" + type + " format=detail";
      for (const Row& d : Rows(cmd)) EXPECT_EQ(pools.count(Text(d, 524)), 1u) << cmd;
    }
  }
  for (const Row& m : Rows("Query MG * * * ")) {
    const std::string cmd = "Query MG " + Text(m, 500) + " " + Text(m, 510) + " " + Text(m, 514) + " Format=gui";
    for (const Row& d : Rows(cmd)) {
      const std::string dest = Text(d, 543);
      EXPECT_TRUE(dest.empty() || pools.count(dest) == 1) << cmd << ": " << dest;
    }
  }
}

TEST_F(DemoScenarioTest, ChangesAreAcceptedInTheirOldAndNewForms) {
  // Some commands lost their trailing blank; the demo takes both forms.
  for (const char* cmd : {"Delete Stgpool FILEPOOL ", "Delete StgPool FILEPOOL", "Move Data TAPE0001 ",
                          "Move Data TAPE0001", "Move Data TAPE0001 Stgpool=LTOPOOL ",
                          "Move Data TAPE0001 Stgpool=LTOPOOL"}) {
    EXPECT_EQ(answerFor(demo, cmd).returnCode, 0) << cmd;
  }
}

// Two cells, tables and answers are the same when everything sent is.
bool SameCell(const Cell& a, const Cell& b) {
  return a.type == b.type && a.id == b.id && a.extra == b.extra && a.text == b.text && a.number == b.number &&
         a.numberIsRow == b.numberIsRow && a.dt == b.dt && a.raw == b.raw && a.items.size() == b.items.size() &&
         std::equal(a.items.begin(), a.items.end(), b.items.begin(), SameCell);
}
bool SameTable(const Table& a, const Table& b) {
  if (a.columns.size() != b.columns.size() || a.rows.size() != b.rows.size() || a.repeat != b.repeat) return false;
  for (std::size_t i = 0; i < a.columns.size(); ++i) {
    if (a.columns[i].id != b.columns[i].id || a.columns[i].type != b.columns[i].type) return false;
  }
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    if (!std::equal(a.rows[i].begin(), a.rows[i].end(), b.rows[i].begin(), b.rows[i].end(), SameCell)) return false;
  }
  return true;
}
bool SameAnswer(const Answer& a, const Answer& b) {
  if (a.returnCode != b.returnCode || a.process != b.process || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const AnswerItem &x = a.items[i], &y = b.items[i];
    if (x.kind != y.kind || x.message.line != y.message.line || x.raw != y.raw) return false;
    if (x.kind == AnswerItem::TableItem && !SameTable(*x.table, *y.table)) return false;
  }
  return true;
}

TEST_F(DemoScenarioTest, RulesForTheSameTextGiveTheSameAnswer) {
  // Each kind's rule file answers its windows on its own, so some texts are
  // answered in several files: whichever comes first, the answer is one.
  std::map<std::string, const Rule*> first;
  for (const Rule& r : demo.rules) {
    if (r.match != Rule::Exact) continue;
    auto [it, added] = first.emplace(upperCase(r.command), &r);
    if (!added) {
      EXPECT_TRUE(SameAnswer(it->second->answer, r.answer)) << "\"" << r.command << "\"";
    }
  }
}

}  // namespace
