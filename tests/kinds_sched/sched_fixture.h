// Fixture of the scheduling window tests: the list tests' main frame,
// message service and test server, answering the client schedule query,
// the administrative schedule query and the domain query, and the kinds'
// templates.
#pragma once

#include <string>
#include <vector>

#include "client/mainfrm.h"
#include "kinds/sched/schedcopy.h"
#include "kinds/sched/scheddlgs.h"
#include "kinds/sched/evdlgs.h"
#include "kinds/sched/evprop.h"
#include "kinds/sched/evview.h"
#include "kinds/sched/schedview.h"
#include "platform/combobox.h"
#include "session/nlmsg.h"
#include "tests/client_list/list_fixture.h"

namespace schedtest {

using namespace vrt::sched;
using Sent = listtest::Sent;

// The cells of a row answer these columns by position, eight to a row. The client list shows seven
// of them: the fourth cell, "x", reaches no list column.
inline const char* kBasColumns = R"([{"id": 50, "type": 1}, {"id": 800, "type": 1}, {"id": 801, "type": 1},
    {"id": 9985, "type": 1}, {"id": 806, "type": 12}, {"id": 807, "type": 1}, {"id": 809, "type": 1},
    {"id": 51, "type": 1}])";
// Out of order; starts across a year's end; a null start.
inline const char* kBasRows = R"([
  ["STANDARD", "nightly", "Incremental", "x", "2026-12-31 23:30:00", "1 H", "1 D", "Any"],
  ["STANDARD2", "WEEKLY", "Selective", "x", "2027-01-02 01:00:00", "2 H", "7 D", "Sunday"],
  ["ENG", "Archive", "Archive", "x", null, "1 H", "1 M", "Weekday"],
  ["STANDARD", "WEEKLY", "Incremental", "x", "2027-01-01 00:15:00", "30 M", "1 W", "saturday"]])";

// Eight columns as well, but in another order than the client query's, with the schedule name
// second. The administrative list shows five: the first, third and fourth cells of a row ("Yes",
// "x", "c") reach no list column.
inline const char* kAcsColumns = R"([{"id": 804, "type": 1}, {"id": 800, "type": 1}, {"id": 9985, "type": 1},
    {"id": 801, "type": 1}, {"id": 806, "type": 12}, {"id": 807, "type": 1}, {"id": 809, "type": 1},
    {"id": 51, "type": 1}])";
// The mixed case tells a sort that ignores case from a sort by bytes: the first gives BACKUPDB,
// expire, Migrate, the second would give BACKUPDB, Migrate, expire.
inline const char* kAcsRows = R"([
  ["Yes", "expire", "x", "c", "2026-12-14 03:00:00", "1 H", "1 D", "Any"],
  ["Yes", "BACKUPDB", "x", "c", "2026-12-15 02:00:00", "1 H", "1 D", "Weekday"],
  ["No", "Migrate", "x", "c", "2026-11-01 12:00:00", "2 H", "1 W", "Friday"]])";

// The rule ends in a comma, as the other rule texts here do, so that rules can be joined by plain
// concatenation; without it the joined JSON would not parse.
inline const char* kDomainRule = R"(
    {"exact": "Query Domain *", "table": {"columns": [{"id": 500, "type": 1}],
      "rows": [["STANDARD2"], ["STANDARD"], ["ENG"]]}},)";

// The domain comes last, so the administrative columns below are the same list without its last
// entry.
inline const char* kEventColumns = R"([{"id": 815, "type": 12}, {"id": 816, "type": 12}, {"id": 800, "type": 1},
    {"id": 700, "type": 1}, {"id": 818, "type": 1}, {"id": 500, "type": 1}])";
inline const char* kAceEventColumns = R"([{"id": 815, "type": 12}, {"id": 816, "type": 12}, {"id": 800, "type": 1},
    {"id": 700, "type": 1}, {"id": 818, "type": 1}])";
// Out of order; one not started yet.
inline const char* kBaeRows = R"([
  ["2026-12-14 23:00:00", "2026-12-14 23:01:00", "DAILY", "N1", "Completed", "STANDARD"],
  ["2026-12-15 01:00:00", null, "daily", "n2", "Future", "STANDARD"],
  ["1998-03-09 07:05:00", "1998-03-09 07:06:00", "S", "N", "Failed", "ENG"]])";
// Five cells to a row, with no domain; the node cell is null in both rows, and the event still in
// the future has no actual start either.
inline const char* kAceRows = R"([
  ["2026-12-14 03:00:00", null, "EXPIRE", null, "Future"],
  ["2026-12-13 03:00:00", "2026-12-13 03:00:04", "BACKUPDB", null, "Completed"]])";

// The event detail of one event: domain, schedule, node, starts, status, result.
inline std::string EventDetailRule(const std::string& regex, const std::string& pd, const std::string& sched,
                                   const std::string& node, const std::string& start, const std::string& actual,
                                   const std::string& status, const std::string& result) {
  // The row values are pasted in as they stand, so callers pass JSON literals: a text with its own
  // quotes, or null. The actual start fills both 816 and 817 and a fixed 0 fills 819, which makes
  // nine cells for nine columns. The regex lands inside a JSON string, so its backslashes must
  // come doubled.
  return R"({"regex": ")" + regex + R"(", "table": {"columns": [{"id": 500, "type": 1}, {"id": 800, "type": 1},
      {"id": 700, "type": 1}, {"id": 815, "type": 12}, {"id": 816, "type": 12}, {"id": 817, "type": 12},
      {"id": 818, "type": 1}, {"id": 819, "type": 2}, {"id": 820, "type": 3}],
    "rows": [[)" + pd + ", " + sched + ", " + node + ", " + start + ", " + actual + ", " + actual + ", " + status +
         ", 0, " + result + "]]}},";
}

// Both texts land between JSON quotes, so a double quote inside them must come escaped. The rule
// carries one message line.
inline std::string Refuse(const std::string& prefix, const std::string& line, int rc = 4) {
  return R"({"prefix": ")" + prefix + R"(", "returnCode": )" + std::to_string(rc) + R"(, "messages": [")" + line +
         R"("]},)";
}

// Each test starts with four document templates added and the default schedule answers served. The
// event queries are answered only after ServeEvents. A later Serve or ServeEvents replaces the
// whole scenario, so it must bring along any special rule that is still needed.
class SchedTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    listtest::ListTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be looked
    // for here before the rest is built on it.
    if (HasFatalFailure()) return;
    RegisterSchedResources();
    Serve("");
    basTmpl = new CMultiDocTemplate(kBasTemplate, vrt::Make<CVrtCSBASDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtCSBASView>());
    acsTmpl = new CMultiDocTemplate(kAcsTemplate, vrt::Make<CVrtCSACSDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtCSACSView>());
    app.AddDocTemplate(basTmpl);
    app.AddDocTemplate(acsTmpl);
    RegisterEventResources();
    baeTmpl = new CMultiDocTemplate(kBaeTemplate, vrt::Make<CVrtCSBAEDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtCSBAEView>());
    aceTmpl = new CMultiDocTemplate(kAceTemplate, vrt::Make<CVrtCSACEDoc>(), vrt::Make<p2::OwnTitleChild>(),
                                    vrt::Make<CVrtCSACEView>());
    app.AddDocTemplate(baeTmpl);
    app.AddDocTemplate(aceTmpl);
  }
  void TearDown() override {
    // The formats are set through free functions and outlive the fixture object. A test may switch
    // them, as the start sort test does with 2 and 4, while others expect texts such as
    // "12/31/2026 23:30:00 ".
    NLApplyDateFormat(1, false);
    NLApplyTimeFormat(1, false);
    listtest::ListTest::TearDown();
  }

  // Both schedule queries (and the domain query), after the given rules.
  void Serve(const std::string& rules, const std::string& basRows = kBasRows,
             const std::string& acsRows = kAcsRows) {
    // The blank that ends each prefix keeps the two queries apart: "Query Sched " does not fit a
    // command that begins with "Query Schedule ".
    const std::string acsRule = R"({"prefix": "Query Schedule ", "table": {"columns": )" + std::string(kAcsColumns) +
                                R"(, "rows": )" + acsRows + "}},";
    // The given rules stand first because a special command can fit a general rule too: "Query
    // Sched  expire Type=Admin" also begins with "Query Sched ", the prefix of the client list.
    srv->update([&](testserver::Scenario& sc) {
      sc = testserver::parseScenario(
          listtest::QueryScenario("Query Sched ", kBasColumns, basRows, rules + kDomainRule + acsRule));
    });
    // Drops the commands recorded so far, so that a test counts only what is sent under the new
    // answers.
    srv->clearReceived();
  }

  // The two event lists (and the schedules), after the given rules.
  void ServeEvents(const std::string& rules, const std::string& baeRows = kBaeRows,
                   const std::string& aceRows = kAceRows) {
    // The administrative rule has to precede the general one, whose ".*format=gui" leaves room for
    // Type=Admin as well. The doubled backslashes are JSON escapes: the regex itself reads \s+ and
    // \S+.
    const std::string events =
        R"({"regex": "Query Event\\s+\\S+ Type=Admin .*", "table": {"columns": )" + std::string(kAceEventColumns) +
        R"(, "rows": )" + aceRows + "}}," + R"({"regex": "Query Event .*format=gui", "table": {"columns": )" +
        std::string(kEventColumns) + R"(, "rows": )" + baeRows + "}},";
    Serve(rules + events);
  }

  CVrtSchedView* OpenBas() { return OpenViewOf<CVrtSchedView>(basTmpl); }
  CVrtSchedView* OpenAcs() { return OpenViewOf<CVrtSchedView>(acsTmpl); }
  // Selects the rows whose column col reads one of the texts.
  static void SelectWhere(CVrtListView* v, int col, const std::vector<std::string>& texts) {
    SelectItemsWhere(v, [&](int i) {
      // The whole text must match, case included, and equal texts are all selected: "WEEKLY" in
      // column 1 of the client list picks two rows.
      return std::find(texts.begin(), texts.end(), v->m_listCtrl.GetItemText(i, col)) != texts.end();
    });
  }
  // The commands received that begin with prefix, with their numbers and flags.
  std::vector<Sent> SentLike(const std::string& prefix) const {
    std::vector<Sent> out;
    for (const Sent& s : Seq()) {
      if (std::get<0>(s).rfind(prefix, 0) == 0) out.push_back(s);
    }
    return out;
  }
  // Expects one message dialog whose caption is caption and whose text holds part.
  void ExpectTitled(const std::string& caption, const std::string& part) {
    // Call this before the action that raises the dialog. The handler runs after this method has
    // returned, which is why it holds its own copies of caption and part.
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, caption, part](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), caption);
      const std::string text = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find(part), std::string::npos) << text;
      CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
      td.Click(dlg.GetDlgItem(vrt::TestDriver::Visible(single) ? vrt::kMsgDlgSingle : IDOK));
    });
  }
  static std::string Text(CWnd* dlg, int id) { return vrt::TestDriver::Text(dlg->GetDlgItem(id)); }
  // The open copy dialogs.
  std::vector<CSchedCopyDlg*> CopyDlgs(UINT templateId) const {
    std::vector<CSchedCopyDlg*> out;
    // A dialog of another class gives a null entry, so the size still counts the open windows.
    for (CWnd* w : Dialogs(templateId)) out.push_back(dynamic_cast<CSchedCopyDlg*>(w));
    return out;
  }

  CMultiDocTemplate* basTmpl = nullptr;
  CMultiDocTemplate* acsTmpl = nullptr;
  CMultiDocTemplate* baeTmpl = nullptr;
  CMultiDocTemplate* aceTmpl = nullptr;
  CVrtEventView* OpenBae() { return OpenViewOf<CVrtEventView>(baeTmpl); }
  CVrtEventView* OpenAce() { return OpenViewOf<CVrtEventView>(aceTmpl); }
};

}  // namespace schedtest
