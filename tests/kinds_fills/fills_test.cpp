// The lists of names the dialogs fill from the server, in the real program
// on the demo server: every name the server sends, names alike but for
// case or accents among them, or, in the copy group Add sheets' policy set
// and management class lists, each name once as the list's exact search
// compares them (case ignored, whatever the letter; an accent counts), the
// first to arrive staying. Each dialog sends what it sent before.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kinds/allkinds.h"
#include "kinds/node/nodeinc.h"
#include "kinds/pool/dcentry.h"
#include "kinds/pool/spadd.h"
#include "kinds/pool/spbkrs.h"
#include "kinds/pool/spvdlgs.h"
#include "kinds/sched/schedadd.h"
#include "kinds/sched/schedcopy.h"
#include "kinds/sched/schednode.h"
#include "platform/combobox.h"
#include "platform/listctrl.h"
#include "tests/client_list/kind_shell.h"
#include "tools/testserver/scenario.h"

namespace fills {
namespace {

// The names each list query answers, in this order: alike but for case
// ("oak", "OAK"; "IZMIR", "izmir"), alike but for the case of accented
// letters ("\xE9t\xE9", "\xC9T\xC9"), and alike but for accents ("ete").
const std::vector<std::string> kSent = {"oak", "IZMIR", "\xE9t\xE9", "OAK", "izmir", "\xC9T\xC9", "ete", "BIRCH"};
// Each name once: the first of those alike but for case.
const std::vector<std::string> kOnce = {"oak", "IZMIR", "\xE9t\xE9", "ete", "BIRCH"};

enum class Fill { EveryRow, Once };

// A list of a dialog: its control, the query that fills it and the field
// the names come in.
struct Filled {
  int control;
  const char* query;
  int field;
  Fill fill;
};

// Control ids of the copy group Add sheets' first and third pages.
constexpr int kAcgDomain = 1014, kAcgSet = 1007, kAcgClass = 1008, kAcgPool = 1028;
constexpr int kBcgDomain = 1402, kBcgSet = 1401, kBcgClass = 1400, kBcgPool = 1434;

class FillsTest : public shelltest::KindShellTest {
 protected:
  void SetUp() override {
    KindShellTest::SetUp();
    RegisterAllKinds();
  }

  // The demo server, the list queries of the table answered in front of
  // its rules with the names alike.
  void StartOnTheDemo(const std::vector<Filled>& lists) {
    StartLoggedOn();
    ASSERT_FALSE(HasFatalFailure());
    testserver::Scenario demo = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
    srv->update([&](testserver::Scenario& sc) { sc.rules = demo.rules; });
    std::string rules = "[";
    for (const Filled& l : lists) {
      std::string rows;
      for (std::size_t i = 0; i < kSent.size(); ++i) rows += (i == 0 ? "" : ", ") + std::string("[\"@") + char('A' + i) + "@\"]";
      rules += std::string(rules.size() > 1 ? ", " : "") + R"({"exact": ")" + l.query +
               R"(", "table": {"columns": [{"id": )" + std::to_string(l.field) + R"(, "type": 1}], "rows": [)" +
               rows + "]}}";
    }
    AddRules(rules + "]");
    // The names as bytes of the client's character set.
    srv->update([&](testserver::Scenario& sc) {
      for (testserver::Rule& r : sc.rules) {
        for (testserver::AnswerItem& item : r.answer.items) {
          if (item.table == nullptr) continue;
          for (auto& row : item.table->rows) {
            for (testserver::Cell& c : row) {
              if (c.text.size() == 3 && c.text[0] == '@' && c.text[2] == '@') c.text = kSent[c.text[1] - 'A'];
            }
          }
        }
      }
    });
  }

  // A list window opened from the tree, its first row selected.
  void List(int component, int slot) {
    auto* v = OpenFromTree<CVrtListView>(component, slot);
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->m_listCtrl.GetItemCount(), 0);
    vrt::drive::ClickListItem(&v->m_listCtrl, 0);
  }

  // What the table's openers use.
 public:
  using KindShellTest::frame;
  using KindShellTest::td;
  using KindShellTest::Opened;

  // A control of a dialog or of one of its pages.
  static CWnd* Control(CWnd* parent, int id) {
    for (CWnd* c : parent->GetChildren()) {
      if (c->GetDlgCtrlID() == id) return c;
      if (CWnd* inner = Control(c, id)) return inner;
    }
    return nullptr;
  }

  // The entries of a combo box or list box, in byte order.
  static std::vector<std::string> Entries(CWnd* control) {
    std::vector<std::string> out;
    if (auto* c = dynamic_cast<CComboBox*>(control)) {
      for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetLBText(i));
    } else if (auto* l = dynamic_cast<CListBox*>(control)) {
      for (int i = 0; i < l->GetCount(); ++i) out.push_back(l->GetText(i));
    } else {
      ADD_FAILURE() << "no list";
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

// A dialog of the table: the list window it opens from, how it opens (it
// hands the window to read, while the window is there) and its lists.
struct Case {
  const char* name;
  int component, slot;
  std::function<void(FillsTest&, const std::function<void(CWnd*)>&)> open;
  std::vector<Filled> lists;
  // Every command the opening sends, in order.
  std::vector<std::string> sent;
};

// A modeless dialog a command opens.
auto Modeless(UINT command) {
  return [command](FillsTest& t, const std::function<void(CWnd*)>& read) {
    CWnd* w = t.Opened([&] { t.td.InvokeCommand(t.frame, command); });
    ASSERT_NE(w, nullptr);
    read(w);
  };
}

// A modal dialog a command opens, read in its loop and cancelled.
auto Modal(UINT command, UINT tmpl) {
  return [command, tmpl](FillsTest& t, const std::function<void(CWnd*)>& read) {
    bool came = false;
    t.td.ExpectModal(vrt::ModalMatch::Template(tmpl), [&](CDialog& d) {
      came = true;
      read(&d);
      d.EndDialog(IDCANCEL);
    });
    t.td.InvokeCommand(t.frame, command);
    t.td.Pump();
    EXPECT_TRUE(came);
  };
}

// The client schedule Add window's node picker: a domain chosen, Add
// nodes, then Include in the picker.
void NodePicker(FillsTest& t, const std::function<void(CWnd*)>& read) {
  using namespace schedadd::ids;
  using N = CVrtCSBASAddNodeDlg;
  CWnd* w = t.Opened([&] { t.td.InvokeCommand(t.frame, vrt::sched::kBasAdd); });
  ASSERT_NE(w, nullptr);
  auto* pd = dynamic_cast<CComboBox*>(FillsTest::Control(w, kBasAddPd));
  ASSERT_NE(pd, nullptr);
  ASSERT_TRUE(vrt::drive::ChooseComboText(pd, "oak"));
  bool came = false;
  t.td.ExpectModal(vrt::ModalMatch::Template(N::IDD), [&](CDialog& d) {
    came = true;
    t.td.Click(d.GetDlgItem(N::kInclude));
    read(&d);
    d.EndDialog(IDCANCEL);
  });
  t.td.Click(FillsTest::Control(w, kBasAddAddNodes));
  t.td.Pump();
  EXPECT_TRUE(came);
}

const char* const kDomains = "Query Domain *";
const char* const kPolicySets = "Query Policyset * * Format=gui ";
const char* const kClasses = "Query MG * * * Format=gui";

TEST_F(FillsTest, EachListHoldsEveryNameOrEachNameOnceAsItsDialogAsks) {
  using namespace vrt::pool;
  namespace spv = vrt::spv;
  namespace rs = vrt::pool::rsids;
  const Case cases[] = {
      {"Nodes - Include", 11, kSlotNode, Modeless(vrt::node::kCmdInclude),
       {{CNodeIncludeDlg::kComboPd, kDomains, 500, Fill::EveryRow}},
       {kDomains}},
      {"client schedule Copy", 4, kSlotCSBAS, Modeless(vrt::sched::kBasCopy),
       {{CSchedCopyDlg::kBasTargetPd, kDomains, 500, Fill::EveryRow}},
       {kDomains}},
      {"client schedule Add's node picker", 4, kSlotCSBAS, NodePicker,
       {{CVrtCSBASAddNodeDlg::kNodes, "Query Node * Domain=oak", 700, Fill::EveryRow}},
       {"Query Sched STANDARD DAILY_INCR   Format=GUI ", "Query Assoc STANDARD DAILY_INCR", kDomains,
        "Query Node * Domain=oak"}},
      {"Archive Copy Group - Add", 15, kSlotACG, Modeless(vrt::policy::acg::kCmdAdd),
       {{kAcgDomain, kDomains, 500, Fill::EveryRow},
        {kAcgPool, "Query StgPool *", 400, Fill::EveryRow},
        {kAcgSet, kPolicySets, 510, Fill::Once},
        {kAcgClass, kClasses, 514, Fill::Once}},
       {"Query CO ENGINEERING ENGPOLICY ENGCLASS STANDARD Type=archive format=detail", kDomains, "Query StgPool *",
        kPolicySets, kClasses}},
      {"Backup Copy Group - Add", 16, kSlotBCG, Modeless(vrt::policy::bcg::kCmdAdd),
       {{kBcgDomain, kDomains, 500, Fill::EveryRow},
        {kBcgPool, "Query StgPool *", 400, Fill::EveryRow},
        {kBcgSet, kPolicySets, 510, Fill::Once},
        {kBcgClass, kClasses, 514, Fill::Once}},
       {"Query CO ENGINEERING ENGPOLICY ENGCLASS STANDARD Type=backup format=detail", kDomains, "Query StgPool *",
        kPolicySets, kClasses}},
      {"Primary Storage Pool - Add", 22, kSlotSP, Modeless(kCmdAddPrimary),
       {{spadd::ids::kNext, "Query StgPool ", 400, Fill::EveryRow}},
       {"Query StgPool ", "Query DevClass  Format=Detailed"}},
      {"storage pool Backup", 22, kSlotSP, Modeless(kCmdBackup),
       {{CSPBackupDlg::kCopyPool, "Query StgPool * Pooltype=Copy", 400, Fill::EveryRow}},
       {"Query StgPool * Pooltype=Copy"}},
      {"storage pool Restore", 22, kSlotSP, Modeless(kCmdRestore),
       {{rs::kNewPool, "Query StgPool * Pooltype=Primary", 400, Fill::EveryRow},
        {rs::kCopyPool, "Query StgPool * Pooltype=Copy", 400, Fill::EveryRow}},
       {"Query StgPool * Pooltype=Primary", "Query StgPool * Pooltype=Copy"}},
      {"Storage Pool Volumes - Include", 23, kSlotSPV, Modeless(spv::kCmdInclude),
       {{CSPVIncludeDlg::kComboPool, "Query StgPool * Pooltype=Any Format=Detailed", 400, Fill::EveryRow},
        {CSPVIncludeDlg::kComboDevClass, "Query DevClass * Format=Detailed", 406, Fill::EveryRow}},
       {"Query DevClass * Format=Detailed", "Query StgPool * Pooltype=Any Format=Detailed"}},
      {"volume Move", 23, kSlotSPV, Modal(spv::kCmdMove, CSPVMoveDlg::IDD),
       {{CSPVMoveDlg::kPool, "Query StgPool *  ", 400, Fill::EveryRow}},
       {"Query StgPool *  "}},
      {"volume Restore", 23, kSlotSPV, Modeless(spv::kCmdRestore),
       {{rs::kNewPool, "Query StgPool * Pooltype=Primary", 400, Fill::EveryRow},
        {rs::kCopyPool, "Query StgPool * Pooltype=Copy", 400, Fill::EveryRow}},
       {"Query StgPool * Pooltype=Primary", "Query StgPool * Pooltype=Copy"}},
      {"Storage Pool Volume - Add", 23, kSlotSPV, Modeless(spv::kCmdAdd),
       {{CSPVAddDlg::kPool, "Query StgPool  ", 400, Fill::EveryRow}},
       {"Query Volume /vrt/stg/backup01.dsm     Format=GUI", "Query StgPool  "}},
  };
  std::vector<Filled> all;
  for (const Case& c : cases) all.insert(all.end(), c.lists.begin(), c.lists.end());
  StartOnTheDemo(all);
  ASSERT_FALSE(HasFatalFailure());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List(c.component, c.slot);
    ASSERT_FALSE(HasFatalFailure());
    srv->clearReceived();
    bool read = false;
    c.open(*this, [&](CWnd* w) {
      read = true;
      for (const Filled& l : c.lists) {
        SCOPED_TRACE(l.control);
        CWnd* control = Control(w, l.control);
        ASSERT_NE(control, nullptr);
        std::vector<std::string> want = l.fill == Fill::EveryRow ? kSent : kOnce;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Entries(control), want);
      }
    });
    EXPECT_TRUE(read);
    std::vector<std::string> sent;
    for (const auto& r : srv->commands()) sent.push_back(r.text);
    EXPECT_EQ(sent, c.sent);
  }
}

}  // namespace
}  // namespace fills
