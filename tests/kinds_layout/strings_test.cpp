// Every object kind registers its strings as the program does, and no id
// ends up with two texts: one kind's string must never show in another
// kind's window.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kinds/allkinds.h"
#include "kinds/sched/evview.h"
#include "client/vrtapp.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "resources/dlgbuild.h"
#include "tests/platform/gui_fixture.h"

namespace {

using KindStrings = GuiTest;

TEST_F(KindStrings, EveryKindRegistersWithoutAClash) {
  vrtres::RefusedStringIds().clear();
  RegisterAllKinds();
  ClearKindClasses();
  EXPECT_TRUE(vrtres::RefusedStringIds().empty()) << "first clashing id " << vrtres::RefusedStringIds().front();
  // The copy group sheets' tab labels are theirs, whichever kind came first.
  EXPECT_EQ(AfxLoadString(161), "Copy control(1 of 2)");
  EXPECT_EQ(AfxLoadString(163), "General");
  EXPECT_EQ(AfxLoadString(165), "Copy control(2 of 2)");
  // The schedule and event windows' document strings live under ids of their own.
  EXPECT_EQ(AfxLoadString(vrt::sched::kAceDocString).find("\nAdministrative Command Events\n"), 0u);
  EXPECT_EQ(AfxLoadString(vrt::sched::kBasDocString).find("\nBackup/Archive Schedules\n"), 0u);
  EXPECT_EQ(AfxLoadString(vrt::sched::kBaeDocString).find("\nBackup/Archive Events\n"), 0u);
  EXPECT_EQ(AfxLoadString(vrt::server::kProcDocString).find("\nProcesses\n"), 0u);
}

TEST_F(KindStrings, ASecondTextForAnIdIsRefusedAndTheFirstStays) {
  vrtres::RefusedStringIds().clear();
  vrtres::RegisterStrings({{59990, "first"}});
  vrtres::RegisterStrings({{59990, "first"}});  // the same text again: no clash
  EXPECT_TRUE(vrtres::RefusedStringIds().empty());
  vrtres::RegisterStrings({{59990, "second"}});
  ASSERT_EQ(vrtres::RefusedStringIds().size(), 1u);
  EXPECT_EQ(vrtres::RefusedStringIds().front(), 59990u);
  EXPECT_EQ(AfxLoadString(59990), "first");
  vrtres::RefusedStringIds().clear();
}

// In a menu bar and in each of its popups no two items share a mnemonic: a
// shared one only moves the highlight between its items, so one of the
// commands would take two presses. Where the items' letters are their
// own, as the window has always shown them, they keep them and share.
const std::set<std::pair<std::string, std::string>> kOwnSharedLetters = {
    {"&Cancel All Sessions...", "&Close"},  // the sessions window's File menu
};

void MnemonicClashes(const std::string& where, const std::vector<MenuItem>& items, std::vector<std::string>& out) {
  std::map<char, std::string> seen;
  for (const MenuItem& it : items) {
    if (it.separator) continue;
    if (const char m = vrt::gui::MnemonicOf(it.text); m != 0) {
      auto [at, fresh] = seen.emplace(m, it.text);
      if (!fresh && kOwnSharedLetters.count({at->second, it.text}) == 0) {
        out.push_back(where + ": \"" + at->second + "\" and \"" + it.text + "\"");
      }
    }
    if (!it.children.empty()) MnemonicClashes(where + " > " + it.text, it.children, out);
  }
}

TEST_F(KindStrings, NoMenuGivesOneMnemonicToTwoItems) {
  RegisterAllKinds();
  RegisterEventResources();
  ClearKindClasses();
  std::vector<std::string> clashes;
  int menus = 0;
  for (UINT id = 1; id < 0x10000; ++id) {
    const MenuTemplate* m = AfxFindMenuTemplate(id);
    if (m == nullptr) continue;
    ++menus;
    MnemonicClashes("menu " + std::to_string(id), m->items, clashes);
  }
  EXPECT_GT(menus, 20);
  for (const std::string& c : clashes) ADD_FAILURE() << c;
}

}  // namespace
