// The filler of a list from a query's rows: every row's name, or each name
// once, compared as the combo box's own exact search compares them.
#include <algorithm>
#include <string>
#include <vector>

#include "client/onequery.h"
#include "platform/combobox.h"
#include "tests/platform/gui_fixture.h"

namespace {

// Hands each text to the filler as a row of one text cell (null: a null
// cell).
void Feed(vrt::CVrtListFillCB& fill, const std::vector<const char*>& texts) {
  for (const char* t : texts) {
    void* values[] = {const_cast<char*>(t)};
    std::uint8_t types[] = {static_cast<std::uint8_t>(t != nullptr ? 1 : 0)};
    vrt::RespRow row;
    row.values = values;
    row.types = types;
    row.count = 1;
    EXPECT_EQ(fill.dataCallback(&row, 0), 0);
  }
}

std::vector<std::string> Entries(const CComboBox& c) {
  std::vector<std::string> out;
  for (int i = 0; i < c.GetCount(); ++i) out.push_back(c.GetLBText(i));
  std::sort(out.begin(), out.end());
  return out;
}

class ListFillTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(host.Create(nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(filled.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 120), &host, 1000));
    ASSERT_TRUE(reference.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 120), &host, 1001));
  }
  CWnd host;
  CComboBox filled, reference;
};

// Every character of the client's set, alone and between two letters, and
// names alike but for case and accents, in both cases' orders: each name
// once keeps what a combo box keeps that adds a name only when its exact
// search does not find it, the first of the alike staying.
TEST_F(ListFillTest, EachNameOnceKeepsWhatTheComboBoxsExactSearchLetsIn) {
  std::vector<std::string> names = {"oak", "OAK", "IZMIR", "izmir", "\xE9t\xE9", "\xC9T\xC9", "ete", "\xC9t\xE9"};
  for (int b = 1; b < 256; ++b) {
    names.emplace_back(1, static_cast<char>(b));
    names.push_back("x" + std::string(1, static_cast<char>(b)) + "y");
  }
  for (int b = 255; b >= 1; --b) names.push_back("X" + std::string(1, static_cast<char>(b)) + "Y");
  std::vector<const char*> texts;
  for (const std::string& n : names) texts.push_back(n.c_str());

  vrt::CVrtListFillCB fill(vrt::FillNames::EachNameOnce, [this](const std::string& n) { filled.AddString(n.c_str()); });
  Feed(fill, texts);
  for (const char* t : texts) {
    if (reference.FindStringExact(-1, t) == CB_ERR) reference.AddString(t);
  }
  EXPECT_EQ(Entries(filled), Entries(reference));
  // The first of those alike stays; an accent makes another name.
  const std::vector<std::string> got = Entries(filled);
  for (const char* kept : {"oak", "IZMIR", "\xE9t\xE9", "ete"})
    EXPECT_EQ(std::count(got.begin(), got.end(), kept), 1) << kept;
  for (const char* dropped : {"OAK", "izmir", "\xC9T\xC9", "\xC9t\xE9"})
    EXPECT_EQ(std::count(got.begin(), got.end(), dropped), 0) << dropped;
}

// Every row adds its name, the alike and the same ones too; a null cell or
// an empty text adds nothing, in either way of filling.
TEST_F(ListFillTest, EveryRowAddsEachNameItGets) {
  std::vector<std::string> added;
  vrt::CVrtListFillCB every(vrt::FillNames::EveryRow, [&](const std::string& n) { added.push_back(n); });
  Feed(every, {"oak", "OAK", nullptr, "", "\xE9t\xE9", "\xC9T\xC9", "oak"});
  EXPECT_EQ(added, (std::vector<std::string>{"oak", "OAK", "\xE9t\xE9", "\xC9T\xC9", "oak"}));
  added.clear();
  vrt::CVrtListFillCB once(vrt::FillNames::EachNameOnce, [&](const std::string& n) { added.push_back(n); });
  Feed(once, {nullptr, "", "oak", ""});
  EXPECT_EQ(added, (std::vector<std::string>{"oak"}));
}

}  // namespace
