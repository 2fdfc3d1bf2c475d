// No two controls a window shows at once answer to one mnemonic. A shared
// letter presses nothing: each press only moves the focus on to the next
// of its holders, so one of them is never reached by its letter alone.
//
// Counted as the dialog's navigation counts them: labels (unless they show
// "&" as it stands), push buttons, check boxes, radio buttons and group
// boxes, hidden and disabled ones too, for the program shows and enables
// them when their case comes. A plain dialog counts its controls; a sheet
// counts its tab control and its buttons together with each of its pages in
// turn, the page on show. Where the program gives a control another text
// when its window opens, each of its texts is counted in turn.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/msgdlg.h"
#include "kinds/policy/psact.h"
#include "kinds/server/srvdlgs.h"
#include "platform/qtbridge.h"
#include "tests/kinds_layout/every_kind.h"
#include "tests/platform/gui_fixture.h"

namespace {

using KindMnemonicTest = GuiTest;

// A letter that controls of one window share because each of their texts
// is the window's own, as it has always shown them: the sheet or dialog
// template, the page on show (0 for a plain dialog), the letter, the
// texts. Every other control has a letter of its own.
struct OwnShare {
  UINT window;
  UINT page;
  char letter;
  std::multiset<std::string> texts;
};

const std::vector<OwnShare> kOwnShares = {
    // Administrative Command Events - Include, Backup/Archive Events - Include:
    // the end date and time.
    {154, 0, 'E', {"Dat&e", "Tim&e"}},
    {176, 0, 'E', {"Dat&e", "Tim&e"}},
    // Message dialog: the captions of its two buttons, as the box style chooses them.
    {216, 0, 'C', {"&Continue", "&Cancel"}},
    {216, 0, 'C', {"&Continue", "&Close"}},
    {216, 0, 'C', {"&Cancel all sessions", "&Cancel"}},
    {216, 0, 'C', {"&Cancel all sessions", "&Close"}},
    {216, 0, 'R', {"&Return", "&Return"}},
    // Volume History - Delete and Volume History  - Include, below server
    // level 2.1: the database radio button names dump volumes.
    {230, 0, 'D', {"&Database dump volumes", "&Delete"}},
    {231, 0, 'D', {"&Database dump volumes", "&Date"}},
    // Storage Pool - Properties and Storage Pool - Add: the high migration threshold.
    {276, 235, 'H', {"&Help", "&High"}},
    {307, 308, 'H', {"&Help", "&High"}},
    // Administrator - Properties: the Policy privilege class, the restricted
    // policy and storage privileges.
    {304, 121, 'P', {"&Policy", "&Print to File..."}},
    {304, 302, 'R', {"&Reset", "&Restricted to authorized policy domains (below)"}},
    {304, 303, 'R', {"&Reset", "&Restricted to authorized storage domains (below)"}},
    // Backup/Archive Schedule - Add: the action.
    {309, 157, 'C', {"&Cancel", "A&ction"}},
    // Administrative Command Schedule - Add: the command.
    {342, 138, 'C', {"&Cancel", "Administrative &command"}},
    // Central Scheduler - Properties: the hours between client contacts.
    {343, 137, 'H', {"&Help", "&Hours between client contacts"}},
    // Backup/Archive Schedule - Properties: the schedule's policy domain.
    {593, 162, 'P', {"&Policy domain", "&Print to File..."}},
};

// Texts the program gives a control of a window when it opens, in place
// of its template's.
struct OtherTexts {
  UINT window;
  int control;
  std::vector<std::string> texts;
};

std::vector<OtherTexts> ControlsGivenOtherTexts() {
  // The message dialog's two buttons: every caption a box style can give them.
  std::set<std::string> first, second;
  for (std::uint32_t mode = 0; mode <= vrt::kBoxFirstMask; ++mode)
    first.insert(AfxLoadString(vrt::MsgDlgFirstCaptionId(mode)));
  for (std::uint32_t mode = 0x100; mode <= vrt::kBoxSecondMask; mode += 0x100)
    second.insert(AfxLoadString(vrt::MsgDlgSecondCaptionId(mode)));
  return {
      {vrt::kMsgDlgTemplate, IDOK, {first.begin(), first.end()}},
      {vrt::kMsgDlgTemplate, IDCANCEL, {second.begin(), second.end()}},
      // Below server level 2.1 the volume history keeps database dumps, not backups.
      {CVHistIncludeDlg::IDD, CVHistIncludeDlg::kRadioDb, {"&Database dump volumes"}},
      {CVHistDeleteDlg::IDD, CVHistDeleteDlg::kRadioDb, {"&Database dump volumes"}},
      // The policy sets' Activate dialog validates too.
      {psact::ids::kActDlg, IDOK, {"&Validate"}},
  };
}

// Whether the dialog's navigation answers the control's mnemonic.
bool TakesMnemonic(const DlgControl& c) {
  if (strcasecmp(c.kind, WC_STATIC) == 0) return (c.style & SS_NOPREFIX) == 0;
  return strcasecmp(c.kind, WC_BUTTON) == 0;
}

// The letters two or more of the texts share, with their texts.
std::map<char, std::multiset<std::string>> SharedLetters(const std::vector<std::string>& texts) {
  std::map<char, std::multiset<std::string>> holders;
  for (const std::string& t : texts)
    if (const char m = vrt::gui::MnemonicOf(t); m != 0) holders[m].insert(t);
  std::erase_if(holders, [](const auto& h) { return h.second.size() < 2; });
  return holders;
}

std::string Quoted(const std::multiset<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
  return out;
}

// The controls of a window that take a mnemonic, each with its texts: its
// template's and the others the program gives it. A sheet's controls come
// with those of the page on show.
using ControlTexts = std::vector<std::vector<std::string>>;

ControlTexts Assemble(const DlgTemplate& t, const DlgTemplate* page, const std::vector<OtherTexts>& others) {
  ControlTexts out;
  auto add = [&](const DlgTemplate& from) {
    for (const DlgControl& c : from.controls) {
      if (!TakesMnemonic(c)) continue;
      std::vector<std::string> texts{c.text};
      for (const OtherTexts& o : others)
        if (o.window == from.id && o.control == c.id) texts.insert(texts.end(), o.texts.begin(), o.texts.end());
      out.push_back(std::move(texts));
    }
  };
  add(t);
  if (page != nullptr) add(*page);
  return out;
}

// Each share of the window, in every way its controls' texts combine.
std::set<std::pair<char, std::multiset<std::string>>> Shares(const ControlTexts& controls) {
  std::set<std::pair<char, std::multiset<std::string>>> out;
  std::vector<std::size_t> pick(controls.size(), 0);
  for (;;) {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < pick.size(); ++i) shown.push_back(controls[i][pick[i]]);
    for (auto& share : SharedLetters(shown)) out.insert(share);
    std::size_t i = 0;
    while (i < pick.size() && ++pick[i] == controls[i].size()) pick[i++] = 0;
    if (i == pick.size()) return out;
  }
}

TEST_F(KindMnemonicTest, NoWindowGivesOneMnemonicToTwoControls) {
  RegisterEveryKind();
  const std::vector<OtherTexts> others = ControlsGivenOtherTexts();
  for (const OtherTexts& o : others) {
    const DlgTemplate* t = AfxFindDialogTemplate(o.window);
    ASSERT_NE(t, nullptr) << o.window;
    EXPECT_TRUE(std::any_of(t->controls.begin(), t->controls.end(),
                            [&](const DlgControl& c) { return c.id == o.control && TakesMnemonic(c); }))
        << "template " << o.window << " has no control " << o.control << " that takes a mnemonic";
  }
  std::vector<std::string> faults;
  std::set<std::tuple<UINT, UINT, char, std::multiset<std::string>>> met;
  std::set<UINT> windows, shownPages;
  auto check = [&](const DlgTemplate& t, const DlgTemplate* page) {
    const UINT pageId = page != nullptr ? page->id : 0;
    for (const auto& [letter, texts] : Shares(Assemble(t, page, others))) {
      const bool own = std::any_of(kOwnShares.begin(), kOwnShares.end(), [&](const OwnShare& s) {
        return s.window == t.id && s.page == pageId && s.letter == letter && s.texts == texts;
      });
      if (own) {
        met.emplace(t.id, pageId, letter, texts);
        continue;
      }
      faults.push_back("template " + std::to_string(t.id) + " \"" + t.caption + "\"" +
                       (page != nullptr ? " with page " + std::to_string(pageId) : std::string()) + ": " + letter +
                       " is shared by " + Quoted(texts));
    }
  };
  for (UINT id = 1; id < 0x10000; ++id) {
    const DlgTemplate* t = AfxFindDialogTemplate(id);
    if (t == nullptr || (t->style & WS_CHILD) != 0) continue;
    windows.insert(id);
    if (t->pages.empty()) check(*t, nullptr);
    for (UINT p : t->pages) {
      const DlgTemplate* page = AfxFindDialogTemplate(p);
      ASSERT_NE(page, nullptr) << "sheet " << id << " page " << p;
      shownPages.insert(p);
      check(*t, page);
    }
  }
  // The walk met the program's own dialogs and the kinds' sheets, and every
  // page was counted with the sheet that shows it.
  for (UINT id : {101u, 150u, 216u, 191u, 304u, 343u}) EXPECT_TRUE(windows.count(id)) << id;
  for (UINT id = 1; id < 0x10000; ++id) {
    const DlgTemplate* t = AfxFindDialogTemplate(id);
    if (t != nullptr && (t->style & WS_CHILD) != 0) {
      EXPECT_TRUE(shownPages.count(id)) << "page " << id << " is in no sheet";
    }
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
  for (const OwnShare& s : kOwnShares) {
    EXPECT_TRUE(met.count({s.window, s.page, s.letter, s.texts}))
        << "template " << s.window << " page " << s.page << ": " << s.letter << " is no longer shared by "
        << Quoted(s.texts);
  }
}

}  // namespace
