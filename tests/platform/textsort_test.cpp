// The client's case-blind order and the sorts of long lists of texts: the
// ranks of the bytes must be the toolkit's order of their characters
// without regard to case, and the list box's order of any texts
// QString::compare's without regard to case, equal texts in the order
// given, whatever the texts share.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qtbridge.h"
#include "platform/textsort.h"

namespace {

using vrt::textsort::CompareCaseBlind;
using vrt::textsort::kCaseBlindRank;

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The toolkit's order of two of the client's texts without regard to case.
int ToolkitOrder(std::string_view a, std::string_view b) {
  return Sign(QString::compare(vrt::gui::ToQ(a), vrt::gui::ToQ(b), Qt::CaseInsensitive));
}

// The ranks worked out afresh: each byte's character folded by the toolkit,
// ranked among all bytes' folded characters from 1.
TEST(TextSort, CaseBlindRanksAreTheToolkitsFoldedCharactersInOrder) {
  std::map<char16_t, int> rankOf;
  char16_t folded[256];
  for (int b = 0; b < 256; ++b) {
    const QString c = vrt::gui::ToQ(std::string(1, static_cast<char>(b)));
    ASSERT_EQ(c.size(), 1);
    folded[b] = c[0].toCaseFolded().unicode();
    rankOf[folded[b]] = 0;
  }
  int next = 1;
  for (auto& [c, rank] : rankOf) rank = next++;
  for (int b = 0; b < 256; ++b) EXPECT_EQ(kCaseBlindRank[b], rankOf[folded[b]]) << "byte " << b;

  // Texts of one and two bytes, every byte against every other (the
  // second bytes drawn in turn from all of them): the ranks compare as the
  // toolkit does, also where the first bytes are alike but for case, and a
  // text that is the beginning of another sorts first.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
      const std::string xx = x + static_cast<char>((a * 7 + b * 13) % 256);
      const std::string yy = y + static_cast<char>((a * 11 + b * 5 + 1) % 256);
      // With their lengths (a 0 byte is a character), and up to a 0 byte.
      for (const auto& [p, q] : {std::pair{&x, &y}, std::pair{&xx, &yy}, std::pair{&xx, &y}, std::pair{&x, &yy}}) {
        ASSERT_EQ(Sign(CompareCaseBlind(std::string_view(*p), std::string_view(*q))), ToolkitOrder(*p, *q))
            << a << " " << b;
        ASSERT_EQ(Sign(CompareCaseBlind(p->c_str(), q->c_str())), ToolkitOrder(p->c_str(), q->c_str()))
            << a << " " << b;
      }
    }
  }
}

// The places of the texts in the order AddString gives them one by one:
// QString::compare without regard to case, equal ones in the order given.
std::vector<std::size_t> ReferenceOrder(const std::vector<std::string>& texts) {
  std::vector<QString> q;
  for (const std::string& t : texts) q.push_back(vrt::gui::ToQ(t));
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&q](std::size_t a, std::size_t b) {
    return QString::compare(q[a], q[b], Qt::CaseInsensitive) < 0;
  });
  return order;
}

std::vector<std::size_t> ListBoxOrder(const std::vector<std::string>& texts) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  return vrt::textsort::SortedCaseBlind(views);
}

// A to Z for a to z, whatever the locale.
std::string Upper(std::string t) {
  for (char& c : t) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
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

TEST(TextSort, ListBoxOrderIsQStringCompareWithoutCase) {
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
           if (n % 3 == 1) s[17 + n % 40] = Upper(s.substr(17 + n % 40, 1))[0];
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
      {"every byte from 0x80 to 0xFF after a shared beginning, with ASCII before and after it",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 3000; ++n) {
           const char high = static_cast<char>(0x80 + n * 37 % 128);
           t.push_back(path56.substr(0, 12 + n % 9) + "aAzZ_"[n % 5] + high + "aA~"[n / 5 % 3] + std::to_string(n % 7));
         }
         return t;
       }},
      {"names alike but for the case of letters beyond ASCII, past the first 16 bytes",
       [](const std::string&, const std::string&, const std::string&) {
         // Storage pools named in both cases: "\xD6STE" is "\xF6ste", "\x8A" is
         // "\x9A", "\x9F" is "\xFF", "\xC4" is "\xE4".
         const char* words[] = {"\xD6STE", "\xF6ste", "\x8A\x9F\xC4", "\x9A\xFF\xE4", "\xD6sTE", "OSTE", "\xD8STE"};
         std::vector<std::string> t;
         for (int n = 0; n < 3000; ++n) {
           const std::string pool = n % 2 == 0 ? "BACKUP-STORAGE-POOL-" : "backup-storage-pool-";
           t.push_back(pool + words[n % 7] + "-" + std::to_string(n % 400));
         }
         return t;
       }},
      {"0 bytes inside texts, before every other byte and after the end of a text",
       [](const std::string&, const std::string& path56, const std::string&) {
         std::vector<std::string> t;
         for (int n = 0; n < 1200; ++n) {
           std::string s = path56.substr(0, 10 + n % 12);
           if (n % 3 != 0) s += std::string(1, '\0');
           if (n % 4 != 0) s += "\x01" "aA\xE9\xC9"[n % 5];
           t.push_back(s);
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
  // A copy in ranks: each byte's rank, none 0, and its 0 byte after it.
  const std::string_view ranks = blocks.KeepRanks(std::string_view("a\0A\xD6\xF6", 5));
  EXPECT_EQ(ranks, (std::string{char(kCaseBlindRank['a']), char(kCaseBlindRank[0]), char(kCaseBlindRank['a']),
                                char(kCaseBlindRank[0xF6]), char(kCaseBlindRank[0xF6])}));
  EXPECT_EQ(ranks.find('\0'), std::string_view::npos);
  EXPECT_EQ(ranks.data()[ranks.size()], '\0');
}

}  // namespace
