// Every message that carries text from the command line, the options file
// or the environment shows it through the gate (session/secrets.h): the
// sources are read, and each call that names such a message must hand it
// an insert made by the gate.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/testdirs.h"

namespace {

namespace fs = std::filesystem;

// The messages whose inserts carry such text, and what it is.
struct Carrier {
  unsigned number;
  const char* text;
};
constexpr Carrier kCarriers[] = {
    {29006, "a refused command-line argument (logged)"},
    {8015, "an argument without its \"/\" or \"-\""},
    {5512, "an argument too long"},
    {5513, "a refused argument"},
    {5501, "the options file named by VRT_CONFIG"},
    {5514, "the options file, a folder"},
    {5515, "the options file, not a regular file"},
    {5516, "the options file, too big"},
    {5517, "an options line joined by \"=\""},
    {5518, "an options line too long"},
    {8095, "the error log's folder (VRT_LOG)"},
    {4901, "a word of TRACEFLAGS"},
    {4906, "the TRACEFILE name"},
    {4909, "the TRACEFILE name"},
    {4910, "the TRACEFILE name"},
    {4916, "the TRACEFILE name"},
    {10587, "TCPSERVERADDRESS"},
    {11300, "the options file"},
    {11305, "VRT_CONFIG"},
    {11314, "VRT_DIR"},
    {11315, "VRT_LOG"},
    {11333, "a DOMAIN entry, an INCLUDE or EXCLUDE pattern"},
};

// Sites that name their message through an expression, and the gate's mark
// each must hold.
struct Site {
  const char* file;
  const char* pattern;  // must match
  const char* what;
};
constexpr Site kSites[] = {
    {"client/convsetup.cpp", R"(RecordClientMsg\(rec, OptionsMessage\(code\), shownFile, line, keyword\))",
     "5502-5511: the options file and the keyword poProcOptions hands back"},
    {"client/convsetup.cpp", R"(const std::string shownFile = poShownPath\(secShown\(file\)\);)",
     "the options file's name in 5501-5518"},
    {"client/convsetup.cpp", R"(code == -150\) \{\s*RecordMsg\([^;]*secShown\(poOptions\(\)\.tcpServerAddress\))",
     "4009: TCPSERVERADDRESS"},
    {"client/convsetup.cpp", R"(const std::string shownPath = poShownPath\(secShown\(path\)\);)",
     "8008, 8010, 8011: the repository (VRT_DIR)"},
    {"session/options.cpp", R"(keyword = isSecret \? "\*\*\*\*" : reportable\(kw\);)",
     "the keyword of a refused options line"},
    {"session/options.cpp", R"(const std::string shown = secShown\(keyword, SecText::Argument\);)",
     "the keyword of a refused options line"},
    {"session/options_show.cpp", R"(auto line = [^;]*secShown\(value\))", "11320-11340: the values of the options"},
    {"session/nlsrepo.cpp", R"(s\.shownPath = secShown\(s\.path\);)", "0101-0119: the repository (VRT_DIR)"},
    {"session/errlog.cpp", R"(std::snprintf\(buf, sizeof buf, what, secShown\(bare\)\.c_str\(\)\);)",
     "0110, 0118: the error log (VRT_LOG)"},
};

// What marks a text made by the gate.
const std::regex kGateMark(R"(\bsecShown\(|\bsecScan\(|\bsecrets\.Read\()");

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text without its comments (string and character literals kept).
std::string withoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (text.compare(i, 3, "R\"(") == 0) {
      const std::size_t end = text.find(")\"", i + 3);
      const std::size_t to = end == std::string::npos ? text.size() : end + 2;
      out.append(text, i, to - i);
      i = to - 1;
    } else if (c == '"' || c == '\'') {
      const std::size_t from = i;
      for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
        if (text[i] == '\\') ++i;
      out.append(text, from, i - from + 1);
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      out.push_back('\n');
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The program's sources without their comments, by their path under the
// source folder.
std::map<std::string, std::string> sources() {
  std::map<std::string, std::string> out;
  const fs::path root = vrt::testdirs::sourceDir();
  for (const char* folder : {"session", "client", "kinds"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h"))
        out[fs::relative(e.path(), root).generic_string()] = withoutComments(readText(e.path()));
    }
  }
  return out;
}

// The names of constants that stand for a message number, wherever defined.
std::multimap<std::string, unsigned> constantsOf(const std::map<std::string, std::string>& files) {
  std::multimap<std::string, unsigned> out;
  const std::regex def(R"(constexpr\s+(?:unsigned|int|UINT)\s+(k\w+)\s*=\s*(\d+)\s*;)");
  for (const auto& [name, text] : files) {
    for (std::sregex_iterator i(text.begin(), text.end(), def), e; i != e; ++i)
      out.emplace((*i)[1].str(), static_cast<unsigned>(std::stoul((*i)[2].str())));
  }
  return out;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Where a word stands whole in a text.
std::vector<std::size_t> wordsAt(const std::string& text, const std::string& word) {
  std::vector<std::size_t> out;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at > 0 && isWordChar(text[at - 1]);
    const bool after = at + word.size() < text.size() && isWordChar(text[at + word.size()]);
    if (!before && !after) out.push_back(at);
  }
  return out;
}

bool mentions(const std::string& text, const std::string& word) { return !wordsAt(text, word).empty(); }

// The identifiers of a file that hold text made by the gate: declared or
// assigned from an expression with the gate's mark or another of them.
std::set<std::string> gatedNames(const std::string& text) {
  const std::regex decl(R"(\b(\w+)\s*(?:\[\])?\s*=\s*([^;=][^;]*);)");
  std::vector<std::pair<std::string, std::string>> assignments;
  for (std::sregex_iterator i(text.begin(), text.end(), decl), e; i != e; ++i)
    assignments.emplace_back((*i)[1].str(), (*i)[2].str());
  std::set<std::string> gated;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, value] : assignments) {
      if (gated.count(name)) continue;
      bool made = std::regex_search(value, kGateMark);
      for (const std::string& g : gated) made = made || mentions(value, g);
      if (made) grew = gated.insert(name).second || grew;
    }
  }
  return gated;
}

// The argument list of the call whose parentheses enclose position at, or
// "" when none does (a table's entry, a constant's definition).
std::string enclosingCall(const std::string& text, std::size_t at, std::string& callee) {
  int depth = 0;
  std::size_t open = std::string::npos;
  for (std::size_t i = at; i-- > 0 && open == std::string::npos;) {
    const char c = text[i];
    if (depth == 0 && (c == ';' || c == '{' || c == '}')) return {};
    if (c == ')') ++depth;
    if (c == '(' && depth-- == 0) open = i;
  }
  if (open == std::string::npos) return {};
  std::size_t b = open;
  while (b > 0 && (isWordChar(text[b - 1]) || text[b - 1] == ':')) --b;
  callee = text.substr(b, open - b);
  depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return {};
}

TEST(SecretInserts, EveryMessageWithOutsideTextTakesItFromTheGate) {
  const auto files = sources();
  ASSERT_FALSE(files.empty()) << vrt::testdirs::sourceDir();
  const auto constants = constantsOf(files);
  for (const Carrier& c : kCarriers) {
    SCOPED_TRACE(std::to_string(c.number) + ", " + c.text);
    std::vector<std::string> names{std::to_string(c.number)};
    for (const auto& [name, number] : constants)
      if (number == c.number) names.push_back(name);
    int calls = 0;
    for (const auto& [path, text] : files) {
      std::set<std::string> gated;
      bool gatedRead = false;
      for (const std::string& name : names) {
        for (const std::size_t at : wordsAt(text, name)) {
          std::string callee;
          const std::string args = enclosingCall(text, at, callee);
          // Not a call: a table's entry, a constant, a cast or sum.
          if (args.empty() || callee.empty()) continue;
          ++calls;
          if (!gatedRead) {
            gated = gatedNames(text);
            gatedRead = true;
          }
          bool throughGate = std::regex_search(args, kGateMark);
          for (const std::string& g : gated) throughGate = throughGate || mentions(args, g);
          EXPECT_TRUE(throughGate) << path << ": " << callee << "(" << args << ")";
        }
      }
    }
    EXPECT_GT(calls, 0) << "no call names the message";
  }
}

TEST(SecretInserts, MessagesNamedThroughAnExpressionTakeTheGatesText) {
  const auto files = sources();
  for (const Site& s : kSites) {
    const auto f = files.find(s.file);
    ASSERT_NE(f, files.end()) << s.file;
    EXPECT_TRUE(std::regex_search(f->second, std::regex(s.pattern))) << s.file << ": " << s.what;
  }
  // The repository's own reports name it only as the gate shows it.
  const std::string& repo = files.at("session/nlsrepo.cpp");
  EXPECT_FALSE(std::regex_search(repo, std::regex(R"(REPORT\([^;]*\bs\.path\b)")));
}

}  // namespace
