// Activation and validation of policy sets against the test server: one
// command per selected set, the results dialog, the results file in both
// modes, failures and results that could not all be kept.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ps_fixture.h"
#include "tests/encodingof.h"

namespace pstest {
namespace {

using namespace psact::ids;

inline const char* kActRules = R"(
    {"exact": "ACTIVATE POlicyset ENG standard", "returnCode": 0,
     "messages": ["ANR1510I Policy set standard~copied to ACTIVE.", "ANR1514I Policy set ACTIVE activated."]},
    {"exact": "ACTIVATE POlicyset STANDARD STANDARD", "returnCode": 0,
     "messages": ["ANR1514I Policy set STANDARD activated."]},
    {"exact": "VALIDATE POlicyset ENG standard", "returnCode": 0,
     "messages": ["ANR1515I Policy set standard validated."]},
    {"exact": "VALIDATE POlicyset STANDARD STANDARD", "returnCode": 11,
     "messages": ["KWR2034E VALIDATE POLICYSET: No match."]},
    {"exact": "ACTIVATE POlicyset FIN FINPOL", "returnCode": 10,
     "messages": ["KWR1520E ACTIVATE POLICYSET: No default management class."]},)";

class PSActTest : public PSTest {
 protected:
  // Runs the command of mode over the selected keys; dialog set-up first,
  // then the results dialog's lines are collected (none: no results dialog).
  std::vector<std::string> Run(UINT cmd, const std::vector<std::string>& keys,
                               const std::function<void(CPSActDlg&)>& setUp, bool expectResults = true) {
    CVrtPSView* v = view;
    SelectKeys(v, keys);
    std::vector<std::string> lines;
    td.ExpectModal(vrt::ModalMatch::Template(kActDlg), [&](CDialog& dlg) {
      auto& act = dynamic_cast<CPSActDlg&>(dlg);
      EXPECT_FALSE(dlg.GetDlgItem(kActFile)->IsWindowEnabled());
      if (setUp) setUp(act);
      if (expectResults) {
        td.ExpectModal(vrt::ModalMatch::Template(kMsgDlg), [&](CDialog& res) {
          caption = res.GetWindowText();
          auto* list = dynamic_cast<CListBox*>(res.GetDlgItem(kMsgList));
          for (int i = 0; list != nullptr && i < list->GetCount(); ++i) lines.push_back(list->GetText(i));
          if (list != nullptr) {
            extent = list->GetHorizontalExtent();
            const auto longest = std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
              return a.size() < b.size();
            });
            longestWidth = longest != lines.end() ? list->GetTextExtent(*longest) : 0;
          }
          td.Click(res.GetDlgItem(IDOK));
        });
      }
      td.Click(dlg.GetDlgItem(IDOK));
    });
    srv->clearReceived();
    EXPECT_TRUE(td.InvokeCommand(frame, cmd));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    return lines;
  }
  void PrintTo(CPSActDlg& dlg, const std::string& path, bool append) {
    td.Click(dlg.GetDlgItem(kActPrint));
    EXPECT_TRUE(dlg.GetDlgItem(kActFile)->IsWindowEnabled());
    td.Paste(dlg.GetDlgItem(kActFile), path);
    if (!append) td.Click(dlg.GetDlgItem(kActAppend));
  }
  CVrtPSView* view = nullptr;
  std::string caption;
  int extent = 0;        // the results list's horizontal extent
  int longestWidth = 0;  // the width of its longest line
};

TEST_F(PSActTest, ActivatingTwoSetsCollectsBothAnswersAndRefreshesOnce) {
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  const auto lines = Run(kPSCmdActivate, {"ENG:standard", "STANDARD:STANDARD"}, [](CPSActDlg& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Policy Sets - Activate");
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(IDOK)), "&Activate");
  });
  EXPECT_EQ(caption, "Policy Sets - Activate Results");
  // The "~" of a server line shows as a blank.
  // In list order.
  EXPECT_EQ(lines, (std::vector<std::string>{"ANR1514I Policy set STANDARD activated.",
                                             "ANR1510I Policy set standard copied to ACTIVE.",
                                             "ANR1514I Policy set ACTIVE activated."}));
  // The list scrolls across its longest line (the middle one here).
  EXPECT_GT(longestWidth, 0);
  EXPECT_EQ(extent, longestWidth);
  const auto seq = Seq();
  ASSERT_EQ(seq.size(), 3u);
  EXPECT_EQ(seq[0], (listtest::Sent{"ACTIVATE POlicyset STANDARD STANDARD", 1, true}));
  EXPECT_EQ(seq[1], (listtest::Sent{"ACTIVATE POlicyset ENG standard", 1, true}));
  EXPECT_EQ(std::get<0>(seq[2]), "Query Policyset * * ");
}

TEST_F(PSActTest, ValidatingNeverRefreshesAndCountsNothingMatchedAsAnAnswer) {
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  const auto lines = Run(kPSCmdValidate, {"ENG:standard", "STANDARD:STANDARD"}, [](CPSActDlg& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Policy Sets - Validate");
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(IDOK)), "&Validate");
  });
  EXPECT_EQ(caption, "Policy Sets - Validate Results");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("No match"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "ANR1515I Policy set standard validated.");
  EXPECT_EQ(CommandsLike("VALIDATE"),
            (std::vector<std::string>{"VALIDATE POlicyset STANDARD STANDARD", "VALIDATE POlicyset ENG standard"}));
  EXPECT_TRUE(CommandsLike("Query").empty());
}

TEST_F(PSActTest, AFailedSetIsShownAndTheOthersStillGo) {
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  // Every command fails: one message per set, no results, no refresh.
  auto refused = [this](CPSActDlg&) { ExpectTitled("Activate Policy Sets", "No default management class"); };
  Run(kPSCmdActivate, {"FIN:FINPOL"}, refused, false);
  EXPECT_EQ(CommandsLike("ACTIVATE"), (std::vector<std::string>{"ACTIVATE POlicyset FIN FINPOL"}));
  EXPECT_TRUE(CommandsLike("Query").empty());
  // A failure among others: their answers are the results.
  const auto lines = Run(kPSCmdActivate, {"ENG:standard", "FIN:FINPOL", "STANDARD:STANDARD"}, refused);
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(CommandsLike("ACTIVATE").size(), 3u);
  EXPECT_EQ(CommandsLike("Query"), (std::vector<std::string>{"Query Policyset * * "}));
}

TEST_F(PSActTest, TheResultsFileIsReplacedOrAppendedVerbatim) {
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  const std::string path = PrintPath("psact");
  {
    std::ofstream old(path);
    old << "old line\n";
  }
  Run(kPSCmdValidate, {"ENG:standard"}, [&](CPSActDlg& dlg) { PrintTo(dlg, path, false); });
  EXPECT_EQ(ReadFile(path), "ANR1515I Policy set standard validated.\n");
  Run(kPSCmdActivate, {"ENG:standard"}, [&](CPSActDlg& dlg) { PrintTo(dlg, path, true); });
  EXPECT_EQ(ReadFile(path),
            "ANR1515I Policy set standard validated.\n"
            "ANR1510I Policy set standard copied to ACTIVE.\n"
            "ANR1514I Policy set ACTIVE activated.\n");
  std::remove(path.c_str());
}

// A results file named with letters beyond ASCII, in a folder named so, is
// the file the system knows by that name in the locale's character set.
TEST_F(PSActTest, TheResultsFileIsTheOneItsNameNamesInTheLocalesEncoding) {
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  const std::string dir = PrintPath("psact-dir");
  const std::string typed = dir + "/ergebnis-\xFC" "bersicht/r\xE9sultat.txt";
  const struct {
    const char* locale;
    std::string folder, file;
  } cases[] = {
      {"de_DE.UTF-8", "/ergebnis-\xC3\xBC" "bersicht", "/r\xC3\xA9sultat.txt"},
      {"de_DE.ISO-8859-15", "/ergebnis-\xFC" "bersicht", "/r\xE9sultat.txt"},
      {"C", "/ergebnis-\xFC" "bersicht", "/r\xE9sultat.txt"},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    std::filesystem::create_directories(dir + c.folder);
    Run(kPSCmdValidate, {"ENG:standard"}, [&](CPSActDlg& dlg) { PrintTo(dlg, typed, false); });
    EXPECT_EQ(ReadFile(dir + c.folder + c.file), "ANR1515I Policy set standard validated.\n") << c.locale;
    std::filesystem::remove_all(dir);
  }
}

TEST_F(PSActTest, AnEmptyFileNameOrAFileThatCannotOpenSendsNothing) {
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  SelectKeys(view, {"ENG:standard"});
  td.ExpectModal(vrt::ModalMatch::Template(kActDlg), [&](CDialog& dlg) {
    td.Click(dlg.GetDlgItem(kActPrint));
    ExpectTitled("Activate Policy Sets", "required field");
    td.Click(dlg.GetDlgItem(IDOK));
    td.Pump();
    EXPECT_TRUE(vrt::TestDriver::Focused(dlg.GetDlgItem(kActFile)));
    // A name the locale's character set cannot write is refused as such;
    // Return keeps the dialog open with the name to correct.
    {
      EncodingOf latin1("de_DE.ISO-8859-1");
      td.Paste(dlg.GetDlgItem(kActFile), ::testing::TempDir() + "/Preis-\x80.txt");
      ExpectMessage("file names on this system cannot have");
      td.Click(dlg.GetDlgItem(IDOK));
      td.Pump();
      EXPECT_TRUE(vrt::TestDriver::Focused(dlg.GetDlgItem(kActFile)));
    }
    // Still open: a file in a folder that does not exist cannot be opened.
    td.Paste(dlg.GetDlgItem(kActFile), ::testing::TempDir() + "/no-such-folder/x/results.txt");
    ExpectMessage("cannot be opened", IDCANCEL);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  srv->clearReceived();
  ASSERT_TRUE(td.InvokeCommand(frame, kPSCmdActivate));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PSActTest, ResultsThatCannotAllBeKeptAreReportedAndWhatWasKeptShown) {
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  const std::string path = PrintPath("psactpart");
  const auto lines = Run(kPSCmdActivate, {"ENG:standard", "STANDARD:STANDARD"}, [&](CPSActDlg& dlg) {
    // The store that ran out: the internal error, then what it means.
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& msg) {
      EXPECT_EQ(msg.GetWindowText(), "Activate Policy Sets");
      const std::string text = vrt::TestDriver::Text(msg.GetDlgItem(vrt::kMsgDlgText));
      EXPECT_NE(text.find("incomplete"), std::string::npos) << text;
      EXPECT_NE(text.find("internal error"), std::string::npos) << text;
      td.Click(msg.GetDlgItem(vrt::TestDriver::Visible(msg.GetDlgItem(vrt::kMsgDlgSingle)) ? vrt::kMsgDlgSingle
                                                                                            : IDOK));
    });
    // Room for the first line alone.
    dlg.m_resultsBudget = 45;
    PrintTo(dlg, path, false);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"ANR1514I Policy set STANDARD activated."}));
  EXPECT_EQ(ReadFile(path), "ANR1514I Policy set STANDARD activated.\n");
  std::remove(path.c_str());
  EXPECT_NE(ReadFile(vrt::testdirs::scratchDir() + "/vrterror.log").find("CPSActDlg::StoreServerMsgsInMemory: out of memory."),
            std::string::npos);
}

}  // namespace
}  // namespace pstest

namespace pstest {
namespace {

TEST_F(PSActTest, AResultsFileThatRefusesTheLinesIsReported) {
  if (std::FILE* probe = std::fopen("/dev/full", "w")) {
    std::fclose(probe);
  } else {
    GTEST_SKIP() << "no /dev/full";
  }
  Serve(kActRules);
  view = OpenPS();
  ASSERT_NE(view, nullptr);
  // The write fails: said so, and the results are still shown.
  const auto lines = Run(kPSCmdValidate, {"ENG:standard"}, [&](CPSActDlg& dlg) {
    ExpectTitled("Validate Policy Sets", "could not all be written");
    PrintTo(dlg, "/dev/full", false);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"ANR1515I Policy set standard validated."}));
}

}  // namespace
}  // namespace pstest
