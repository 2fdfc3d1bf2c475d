// The sorts of long lists of texts: the list box's order of ASCII texts
// must be QString::compare's without regard to case, equal texts in the
// order given, whatever the texts share.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textsort.h"

namespace {

// The places of the texts in the order AddString gives them one by one:
// QString::compare without regard to case, equal ones in the order given.
std::vector<std::size_t> ReferenceOrder(const std::vector<std::string>& texts) {
  std::vector<QString> q;
  for (const std::string& t : texts) q.push_back(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&q](std::size_t a, std::size_t b) {
    return QString::compare(q[a], q[b], Qt::CaseInsensitive) < 0;
  });
  return order;
}

std::vector<std::size_t> ListBoxOrder(const std::vector<std::string>& texts) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  return vrt::textsort::SortedAsciiNoCase(views);
}

std::string Upper(std::string t) {
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// Each shape in the order made and in two shuffled orders; the texts that
// end up out of place are named.
void ExpectReferenceOrder(const char* shape, std::vector<std::string> texts) {
  std::mt19937 rng(17);
  for (int round = 0; round < 3; ++round) {
    if (round > 0) std::shuffle(texts.begin(), texts.end(), rng);
    const std::vector<std::size_t> got = ListBoxOrder(texts);
    const std::vector<std::size_t> want = ReferenceOrder(texts);
    ASSERT_EQ(got.size(), want.size()) << shape;
    for (std::size_t k = 0; k < want.size(); ++k) {
      ASSERT_EQ(got[k], want[k]) << shape << ", round " << round << ", at " << k << ": \"" << texts[got[k]]
                                 << "\" where \"" << texts[want[k]] << "\" belongs";
    }
  }
}

TEST(TextSort, ListBoxOrderOfAsciiTextsIsQStringCompareWithoutCase) {
  const std::string node44 = "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-";
  const std::string path56 = "/vorn/database/primary/volumes/mirror/set01/group07/db01";
  const std::string equal61 = path56 + ".dsm1";
  const struct {
    const char* shape;
    std::vector<std::string> (*make)(const std::string& node44, const std::string& path56, const std::string& equal61);
  } shapes[] = {
      {"a shared beginning of 44 bytes, then a letter and a number",
       [](const std::string& node44, const std::string&, const std::string&) {
         std::vector<std::string> t;
         for (int n = 1; n <= 3000; ++n) t.push_back(node44 + "ABCD"[n % 4] + std::to_string(n));
         return t;
       }},
      {"a shared beginning of 56 bytes, numbers of every length, some equal",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 1; n <= 3000; ++n) t.push_back(path56 + std::to_string(n % 1700) + ".dsm");
         return t;
       }},
      {"equal names of 61 bytes",
       [](const std::string&, const std::string&, const std::string& equal61) {
         return std::vector<std::string>(2000, equal61);
       }},
      {"names alike but for case, in several places past the first 16 bytes",
       [](const std::string&, const std::string&, const std::string& equal61) {
         std::vector<std::string> t;
         for (int n = 0; n < 2000; ++n) {
           std::string s = equal61;
           if (n % 3 == 1) s[17 + n % 40] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[17 + n % 40])));
           if (n % 5 == 2) s = Upper(s);
           if (n % 7 == 3) s += "x";
           t.push_back(s);
         }
         return t;
       }},
      {"names that end inside a run they share with longer ones",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 2000; ++n) t.push_back(path56.substr(0, 16 + n % 41) + (n % 9 == 0 ? "/" : ""));
         return t;
       }},
      {"signs that sort between the capitals and the small letters, and control characters",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         const char* ends[] = {"a", "A", "_", "[", "`", "~", "z", "Z", "\x01", "\x7f", " ", ""};
         for (int n = 0; n < 1200; ++n) t.push_back(path56.substr(0, 20 + n % 3) + ends[n % 12] + ends[n / 12 % 12]);
         return t;
       }},
      {"short names, each a beginning of others",
       [](const std::string&, const std::string&, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 3000; ++n) t.push_back(std::string(n % 17, "aAbB"[n % 4]) + (n % 2 != 0 ? "" : "0"));
         return t;
       }},
      {"volume paths numbered in six digits",
       [](const std::string&, const std::string&, const std::string&) {
         std::vector<std::string> t;
         for (int n = 1; n <= 3000; ++n) {
           char buf[64];
           std::snprintf(buf, sizeof buf, "/vorn/stg/backup/vol%06d.dsm", n * 7919 % 1000000);
           t.push_back(buf);
         }
         return t;
       }},
  };
  for (const auto& s : shapes) ExpectReferenceOrder(s.shape, s.make(node44, path56, equal61));
  EXPECT_TRUE(ListBoxOrder({}).empty());
  EXPECT_EQ(ListBoxOrder({"only"}), std::vector<std::size_t>{0});
}

// Kept copies are the texts, each followed by a 0 byte, and stay where
// they are while more are kept, also one larger than a block.
TEST(TextSort, KeptTextsStayWhereTheyAre) {
  vrt::textsort::TextBlocks blocks;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  for (int n = 0; n < 20000; ++n) {
    texts.push_back(n == 5000 ? std::string(600000, 'x') : "text " + std::to_string(n) + std::string(n % 30, '.'));
    kept.push_back(blocks.Keep(texts.back()));
  }
  kept.push_back(blocks.Keep(""));
  texts.emplace_back();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(kept[i], texts[i]) << i;
    ASSERT_EQ(kept[i].data()[kept[i].size()], '\0') << i;
  }
}

}  // namespace
