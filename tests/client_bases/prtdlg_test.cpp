// The print-to-file bases: files byte for byte in formatted and delimited
// form, append and replace, file errors, the delimiter controls, help.
#include "client/prtdlg.h"

#include <stdlib.h>

#include <filesystem>

#include "client/regcrit.h"
#include "tests/client_bases/bases_fixture.h"
#include "tests/encodingof.h"

namespace {

// A list print dialog as the list windows build them.
class RowsPrtDlg : public CVrtPrtDlg {
 public:
  std::vector<std::string> headers{"Name", "Days"};
  std::vector<std::vector<std::string>> rows{{"ADMIN", "1"}, {"SUPERVISOR", "12"}};
  // Stays 0 until PrintCNR runs, which is how a test sees that no print was started.
  std::int16_t rowsAsked = 0;
  // Handed back by PrintCNR; a value other than 0 stands for a failed print.
  std::int16_t result = 0;

  BOOL OnInitDialog() override {
    CVrtPrtDlg::OnInitDialog();
    SetWindowText("Test - Print to File");
    // Set after the base class has initialised the dialog; PrintCNR must later get this 1 as its
    // r.
    m_nRows = 1;
    UpdateData(FALSE);
    return TRUE;
  }
  // Called from the base's OnOK with the file already open. It only writes and leaves closing the
  // file to the caller.
  std::int16_t PrintCNR(std::int16_t r, FILE* f, const std::string& sep) override {
    rowsAsked = r;
    vrt::PrtWriteTable(f, "Admins", headers, rows, m_bFormatted != FALSE, sep);
    return result;
  }
};

class PrtDlgTest : public vrt::test::BasesTest {
 protected:
  void SetUp() override {
    BasesTest::SetUp();
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/vrt-prt-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    file = dir + "/out.txt";
  }
  void TearDown() override {
    BasesTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Runs the dialog: the file name, then the clicks, then Print to file.
  INT_PTR Print(RowsPrtDlg& dlg, const std::string& name, std::vector<int> clicks,
                const std::string& other = "") {
    // The handler is queued before DoModal, which does not return until the dialog has ended.
    td.ExpectModal(vrt::ModalMatch::Template(332), [&, name, clicks, other](CDialog& d) {
      d.SetDlgItemText(1970, name);
      for (int id : clicks) td.Click(d.GetDlgItem(id));
      // Filled in after the clicks, because field 1985 is enabled only once choice 1984 has been
      // made.
      if (!other.empty()) d.SetDlgItemText(1985, other);
      td.Click(d.GetDlgItem(IDOK));
      // If Print to file left the dialog open, it is ended here, so that the test fails on the
      // returned IDCANCEL instead of waiting for ever.
      if (IsWindow(d.m_hWnd) && d.IsWindowVisible()) d.EndDialog(IDCANCEL);
    });
    return dlg.DoModal();
  }
  // Overwrites the file with a known text, whose presence later tells an append from a
  // replacement.
  void Seed(const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }
  std::string dir, file;
};

// Each column is as wide as its longest cell or header plus one blank: 10 + 1 for SUPERVISOR and 4
// + 1 for Days, so the rule under the header has 16 dashes. The rule under the title has the
// title's 6 characters.
const std::string kFormatted =
    "Admins \n"
    "------\n"
    "Name       Days \n"
    "----------------\n"
    "ADMIN      1    \n"
    "SUPERVISOR 12   \n";

TEST_F(PrtDlgTest, FormattedPrintReplacesTheFileAndRemembersItsName) {
  Seed("old\n");
  RowsPrtDlg dlg;
  EXPECT_EQ(Print(dlg, file, {1976}), IDOK);  // Append unchecked: replace
  EXPECT_EQ(vrt::test::ReadFile(file), kFormatted);
  EXPECT_EQ(dlg.rowsAsked, 1);
  EXPECT_TRUE(dlg.m_bFormatted);
  EXPECT_EQ(vrt::GetPrintFileName(), file);
}

// A name typed with letters beyond ASCII names the file the system knows by
// that name, in a folder that has such letters too, and the file holds the
// print's texts in the locale's character set: UTF-8, ISO-8859-15 (the
// euro sign A4), ISO-8859-1 (no euro sign: "?"), the client's own bytes
// under C. The name is remembered as it was typed.
TEST_F(PrtDlgTest, TheFilesNameAndTextAreInTheLocalesEncoding) {
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
  // and the b and e of the next letters are such digits.
  const std::string name = "/pools-\xFC" "bersicht.txt";
  const std::string printed =
      "Admins \n------\nName Days \n----------\n\xC9" "A   1    \n\x80" "5   12   \n";
  const std::string latin = "/berichte-\xFC" "bersicht";
  const struct {
    const char* locale;
    // The typed name is in the client's own bytes; folder, file and text are the bytes expected on
    // disk.
    std::string typed, folder, file, text;
  } cases[] = {
      {"de_DE.UTF-8", latin + name, "/berichte-\xC3\xBC" "bersicht", "pools-\xC3\xBC" "bersicht.txt",
       "Admins \n------\nName Days \n----------\n\xC3\x89" "A   1    \n\xE2\x82\xAC" "5   12   \n"},
      {"de_DE.ISO-8859-15", "/Preis-\x80-Gr\xF6\xDF" "e" + name, "/Preis-\xA4-Gr\xF6\xDF" "e",
       "pools-\xFC" "bersicht.txt", "Admins \n------\nName Days \n----------\n\xC9" "A   1    \n\xA4" "5   12   \n"},
      {"de_DE.ISO-8859-1", latin + name, latin, "pools-\xFC" "bersicht.txt",
       "Admins \n------\nName Days \n----------\n\xC9" "A   1    \n?5   12   \n"},
      {"C", latin + name, latin, "pools-\xFC" "bersicht.txt", printed},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    const std::string typed = dir + c.typed;
    // The folder is made under its on-disk bytes, so the print can only open its file if the typed
    // path is converted to the same bytes.
    std::filesystem::create_directory(dir + c.folder);
    RowsPrtDlg dlg;
    // Padding is counted before the conversion: the two characters of the first name get three
    // blanks in a column of five, also in UTF-8, where they take three bytes.
    dlg.rows = {{"\xC9" "A", "1"}, {"\x80" "5", "12"}};
    EXPECT_EQ(Print(dlg, typed, {1976}), IDOK) << c.locale;
    std::vector<std::string> names;
    // Listing the folder, rather than opening the expected name, also shows that no second file
    // was made under another spelling.
    for (const auto& e : std::filesystem::directory_iterator(dir + c.folder)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{c.file}) << c.locale;
    EXPECT_EQ(vrt::test::ReadFile(dir + c.folder + "/" + c.file), c.text) << c.locale;
    EXPECT_EQ(vrt::GetPrintFileName(), typed);
    std::filesystem::remove_all(dir + c.folder);
  }
}

TEST_F(PrtDlgTest, FormattedAppendStartsWithARule) {
  Seed("old\n");
  RowsPrtDlg dlg;
  EXPECT_EQ(Print(dlg, file, {}), IDOK);
  // With no clicks the dialog appends in formatted form. The rule is an empty line and 80 equals
  // signs, set between the old text and the new title.
  EXPECT_EQ(vrt::test::ReadFile(file), "old\n\n" + std::string(80, '=') + "\n" + kFormatted);
}

TEST_F(PrtDlgTest, DelimitedPrintsWriteTheSeparatorAsData) {
  struct Case {
    std::vector<int> clicks;
    std::string other;
    std::string want;
  };
  // Click 1988 chooses the delimited form, then 1982 gives a comma, 1980 a tab and 1984 the text
  // of field 1985. The separator also follows the last field of each line, and "%s%n" must come
  // out unchanged, which it would not if it were used as a format string.
  const std::vector<Case> cases = {
      {{1988, 1982}, "", "Admins,\nName,Days,\nADMIN,1,\nSUPERVISOR,12,\n"},
      {{1988, 1980}, "", "Admins\t\nName\tDays\t\nADMIN\t1\t\nSUPERVISOR\t12\t\n"},
      {{1988, 1984}, "%|", "Admins%|\nName%|Days%|\nADMIN%|1%|\nSUPERVISOR%|12%|\n"},
      {{1988, 1984}, "%s%n", "Admins%s%n\nName%s%nDays%s%n\nADMIN%s%n1%s%n\nSUPERVISOR%s%n12%s%n\n"},
  };
  for (const Case& c : cases) {
    Seed("old\n");  // append, but no rule before a delimited print
    RowsPrtDlg dlg;
    dlg.rows[0][0] = "ADMIN";
    EXPECT_EQ(Print(dlg, file, c.clicks, c.other), IDOK);
    EXPECT_EQ(vrt::test::ReadFile(file), "old\n" + c.want) << c.other;
    EXPECT_FALSE(dlg.m_bFormatted);
  }
  // Row texts with "%" are data too.
  Seed("");
  RowsPrtDlg dlg;
  dlg.rows = {{"100%d", "%s"}};
  EXPECT_EQ(Print(dlg, file, {1988, 1983}), IDOK);
  EXPECT_EQ(vrt::test::ReadFile(file), "Admins;\nName;Days;\n100%d;%s;\n");
}

// A list without a title line starts with its header line, in either form.
TEST(PrtWriteTable, EmptyTitleWritesNoTitleLines) {
  const std::vector<std::string> headers{"Name", "Days"};
  const std::vector<std::vector<std::string>> rows{{"ADMIN", "1"}};
  const struct {
    bool formatted;
    const char* sep;
    const char* want;
  } cases[] = {
      {true, " ", "Name  Days \n-----------\nADMIN 1    \n"},
      {false, ",", "Name,Days,\nADMIN,1,\n"},
  };
  for (const auto& c : cases) {
    char* buf = nullptr;
    std::size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    ASSERT_NE(mem, nullptr);
    vrt::PrtWriteTable(mem, "", headers, rows, c.formatted, c.sep);
    // The buffer and its length are only valid once the stream is flushed or closed, so they are
    // read after this; the memory is then the caller's to free.
    std::fclose(mem);
    EXPECT_EQ(std::string(buf, len), c.want) << c.formatted;
    std::free(buf);
  }
}

TEST_F(PrtDlgTest, EmptyOtherDelimiterIsABlank) {
  RowsPrtDlg dlg;
  dlg.rows = {{"A", "1"}};
  EXPECT_EQ(Print(dlg, file, {1976, 1988, 1984}), IDOK);
  // A formatted print would have dashed rules and padded columns; their absence shows that this is
  // the delimited form with a blank as separator.
  EXPECT_EQ(vrt::test::ReadFile(file), "Admins \nName Days \nA 1 \n");
}

TEST_F(PrtDlgTest, EmptyFileNameKeepsTheDialogOpen) {
  RowsPrtDlg dlg;
  td.ExpectModal(vrt::ModalMatch::Template(332), [&](CDialog& d) {
    EXPECT_EQ(vrt::TestDriver::Text(d.GetDlgItem(1970)), "vrtprint.txt");
    d.SetDlgItemText(1970, "");
    td.Click(d.GetDlgItem(IDOK));
    // A click on Print to file with no name must not end the dialog: it stays visible with the
    // focus back in the name field, and the handler has to end it itself.
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_TRUE(vrt::TestDriver::Focused(d.GetDlgItem(1970)));
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(msgs.shown, std::vector<std::string>{"8052"});
  EXPECT_EQ(msgs.displays, std::vector<unsigned>{8949});
  EXPECT_EQ(msgs.owners, std::vector<CWnd*>{&dlg});
}

// A file that cannot be opened offers to correct its name. A name with a
// character the locale's set lacks names no file: it is refused with its
// own message, and no file is made, neither by that name nor with "?" in
// its place.
TEST_F(PrtDlgTest, FileThatCannotBeOpenedOffersRetry) {
  const struct {
    const char* locale;
    std::string name, msg;
  } cases[] = {
      {"de_DE.UTF-8", dir + "/missing/out.txt", "8020"},
      {"de_DE.ISO-8859-1", dir + "/Preis-\x80.txt", "8027"},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    msgs.shown.clear();
    msgs.owners.clear();
    // Each failed click uses up one answer: 1 keeps the dialog open with the name focused, 2
    // closes it with IDCANCEL.
    msgs.answers = {1, 2};  // correct the name, then give up
    RowsPrtDlg dlg;
    td.ExpectModal(vrt::ModalMatch::Template(332), [&](CDialog& d) {
      d.SetDlgItemText(1970, c.name);
      td.Click(d.GetDlgItem(IDOK));
      EXPECT_TRUE(d.IsWindowVisible());
      EXPECT_TRUE(vrt::TestDriver::Focused(d.GetDlgItem(1970)));
      // The name is left as it was, so the same message comes a second time and meets the answer
      // 2.
      td.Click(d.GetDlgItem(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(msgs.shown, (std::vector<std::string>{c.msg, c.msg}));
    EXPECT_EQ(msgs.owners, (std::vector<CWnd*>{&dlg, &dlg}));
    // The file is opened before anything is printed, so PrintCNR was not reached.
    EXPECT_EQ(dlg.rowsAsked, 0);
    EXPECT_EQ(vrt::GetPrintFileName(), "vrtprint.txt");  // not remembered
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << c.locale;
  }
}

TEST_F(PrtDlgTest, FailingPrintIsLoggedAndTheDialogCloses) {
  RowsPrtDlg dlg;
  // The code ends up in the log line only: the dialog still returns IDOK and shows no message.
  dlg.result = 5;
  EXPECT_EQ(Print(dlg, file, {}), IDOK);
  EXPECT_TRUE(msgs.Logged("25065 CVrtPrtDlg::OnOK PrintCNR 5"));
  EXPECT_TRUE(msgs.shown.empty());
}

TEST_F(PrtDlgTest, DelimiterControlsFollowTheChoices) {
  RowsPrtDlg dlg;
  td.ExpectModal(vrt::ModalMatch::Template(332), [&](CDialog& d) {
    auto enabled = [&](int id) { return vrt::TestDriver::Enabled(d.GetDlgItem(id)); };
    // The dialog starts in formatted form, where no delimiter matters, so the whole group is
    // disabled.
    for (int id = 1979; id <= 1985; ++id) EXPECT_FALSE(enabled(id)) << id;
    td.Click(d.GetDlgItem(1988));
    for (int id = 1979; id <= 1984; ++id) EXPECT_TRUE(enabled(id)) << id;
    // Field 1985 belongs to choice 1984 alone: it stays disabled until that is clicked, and
    // picking 1981 disables it again.
    EXPECT_FALSE(enabled(1985));
    td.Click(d.GetDlgItem(1984));
    EXPECT_TRUE(enabled(1985));
    td.Click(d.GetDlgItem(1981));
    EXPECT_FALSE(enabled(1985));
    // Going back to the formatted form disables the group again, whichever delimiter was chosen.
    td.Click(d.GetDlgItem(1987));
    for (int id = 1979; id <= 1985; ++id) EXPECT_FALSE(enabled(id)) << id;
    d.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(PrtDlgTest, ContextHelpAndHelpButton) {
  RowsPrtDlg dlg;
  td.ExpectModal(vrt::ModalMatch::Template(332), [&](CDialog& d) {
    td.PressKey(d.GetDlgItem(1970), VK_F1);
    td.Click(d.GetDlgItem(1971));
    d.EndDialog(IDCANCEL);
  });
  dlg.DoModal();
  ASSERT_EQ(td.helpCalls.size(), 2u);
  EXPECT_EQ(td.helpCalls[0].data, 0x80000DA6u);
  EXPECT_EQ(td.helpCalls[0].command, static_cast<UINT>(HELP_CONTEXT));
  // The Help button sends the dialog's own context: 0x20000 plus the template id 332, which is
  // 0x14C.
  EXPECT_EQ(td.helpCalls[1].data, 0x2014Cu);
}

// ---- properties print --------------------------------------------------------

class PropsPrtDlg : public CVrtPropPrtDlg {
 public:
  std::int16_t PrintProp(FILE* f) override {
    // The label is padded or cut to the width of 26, then " : " and the value follow.
    // "Administrator name" has 18 characters and gets 8 blanks; the longer label below loses
    // everything after "twenty".
    vrt::PrtWritePropLine(f, "Administrator name", 26, "ADMIN");
    vrt::PrtWritePropLine(f, "A label longer than twenty-six", 26, "100%");
    return 0;
  }
};

TEST_F(PrtDlgTest, PropertiesPrintAppendsWithARuleAndReEnablesTheMainWindow) {
  CWinApp app("PrtTest");
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, "VrtTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  app.m_pMainWnd = &main;
  Seed("old\n");
  {
    // The constructor already disables the main window, before DoModal is called. The block's end
    // then runs the destructor, which matters for the dialog below that is never run.
    PropsPrtDlg dlg;
    EXPECT_FALSE(vrt::TestDriver::Enabled(&main));
    td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& d) {
      d.SetDlgItemText(1965, file);
      td.Click(d.GetDlgItem(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(vrt::TestDriver::Enabled(&main));
  }
  EXPECT_EQ(vrt::test::ReadFile(file), "old\n\n" + std::string(80, '=') + "\n" +
                                           "Administrator name         : ADMIN\n"
                                           "A label longer than twenty : 100%\n");
  {
    PropsPrtDlg dlg;  // given up before it ran: the main window comes back
    EXPECT_FALSE(vrt::TestDriver::Enabled(&main));
  }
  EXPECT_TRUE(vrt::TestDriver::Enabled(&main));
  {
    PropsPrtDlg dlg;
    td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& d) {
      d.SetDlgItemText(1965, "");
      // The empty name is reported and the dialog stays open, so the click on Cancel still finds
      // it.
      td.Click(d.GetDlgItem(IDOK));
      td.Click(d.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(vrt::TestDriver::Enabled(&main));
    EXPECT_EQ(msgs.displays, std::vector<unsigned>{8948});
  }
  // The application object is declared before the window and so outlives it; the pointer is
  // cleared first so that it never refers to a destroyed window.
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// The properties print names its file and writes its text alike.
TEST_F(PrtDlgTest, ThePropertiesPrintIsInTheLocalesEncoding) {
  class AccentPrtDlg : public CVrtPropPrtDlg {
   public:
    std::int16_t PrintProp(FILE* f) override {
      vrt::PrtWritePropLine(f, "Beschreibung", 14, "\xC9t\xE9 \x80");
      return 0;
    }
  };
  const std::string typed = dir + "/\xFC" "ber/prop.txt";
  const struct {
    const char* locale;
    std::string file, text;
  } cases[] = {
      {"de_DE.UTF-8", "/\xC3\xBC" "ber/prop.txt", "Beschreibung   : \xC3\x89t\xC3\xA9 \xE2\x82\xAC\n"},
      {"C", "/\xFC" "ber/prop.txt", "Beschreibung   : \xC9t\xE9 \x80\n"},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    // Only the folder is made beforehand, in the locale's bytes; the print has to create the file
    // inside it.
    std::filesystem::create_directory(std::filesystem::path(dir + c.file).parent_path());
    AccentPrtDlg dlg;
    td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& d) {
      d.SetDlgItemText(1965, typed);
      td.Click(d.GetDlgItem(1966));  // replace
      td.Click(d.GetDlgItem(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.locale;
    EXPECT_EQ(vrt::test::ReadFile(dir + c.file), c.text) << c.locale;
    std::filesystem::remove_all(std::filesystem::path(dir + c.file).parent_path());
  }
}

}  // namespace
