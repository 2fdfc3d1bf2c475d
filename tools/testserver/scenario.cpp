/*
 * Builds a Scenario from JSON and later picks the answer to each command from it. loadScenarioFile
 * reads the file, merges the rules of any ruleFiles into the JSON text and passes that to
 * parseScenario. The parsing helpers carry the path of the value they look at, so an unknown key
 * or a bad value ends the load with a ScenarioError that names its place. answerFor then takes the
 * first rule that matches. It counts down rules of limited use in the Scenario itself, so calls on
 * one scenario must not overlap.
 */
#include "tools/testserver/scenario.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace testserver {

using json = nlohmann::json;

namespace {

// Does not return, so a caller may rely on the checked condition right after the call.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw ScenarioError(where + ": " + what);
}

template <typename T>
T intIn(const json& j, const std::string& where, int64_t lo, int64_t hi) {
  if (!j.is_number_integer()) fail(where, "expected an integer");
  int64_t v = j.get<int64_t>();
  if (v < lo || v > hi) fail(where, "value " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return static_cast<T>(v);
}

std::string str(const json& j, const std::string& where) {
  if (!j.is_string()) fail(where, "expected a text");
  return j.get<std::string>();
}

bool flag(const json& j, const std::string& where) {
  if (!j.is_boolean()) fail(where, "expected true or false");
  return j.get<bool>();
}

// Also makes sure that j is an object, which the lookups by key after each call depend on.
// Refusing unknown keys turns a misspelt option into an error instead of a silently used default.
void onlyKeys(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
  if (!j.is_object()) fail(where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) fail(where, "unknown key \"" + it.key() + "\"");
  }
}

std::vector<uint8_t> hexBytes(const std::string& hex, const std::string& where) {
  std::vector<uint8_t> out;
  // The first digit of a pair waits in hi, with -1 for none. Spaces are skipped anywhere, even
  // inside a pair: "0A f f" gives the bytes 0A and FF, and an empty text gives no bytes.
  int hi = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    int d = std::isdigit(static_cast<unsigned char>(c))   ? c - '0'
            : (c >= 'a' && c <= 'f')                      ? c - 'a' + 10
            : (c >= 'A' && c <= 'F')                      ? c - 'A' + 10
                                                          : -1;
    if (d < 0) fail(where, "not a hexadecimal text");
    if (hi < 0) {
      hi = d;
    } else {
      out.push_back(static_cast<uint8_t>(hi * 16 + d));
      hi = -1;
    }
  }
  if (hi >= 0) fail(where, "odd number of hexadecimal digits");
  return out;
}

// "YYYY-MM-DD", "HH:MM:SS" or "YYYY-MM-DD HH:MM:SS" (a "T" may separate).
std::array<uint16_t, 6> dateTime(const std::string& text, uint8_t type, const std::string& where) {
  std::array<unsigned, 6> v{};
  int n = 0;
  // The %c at the end of each format reads into tail only if text is left over. The count is then
  // one too high and the value is refused, as with "2024-01-05x".
  char tail = 0;
  if (type == 10) {
    n = std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &v[0], &v[1], &v[2], &tail);
    if (n != 3) fail(where, "expected a date YYYY-MM-DD");
  } else if (type == 11) {
    n = std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &v[3], &v[4], &v[5], &tail);
    if (n != 3) fail(where, "expected a time HH:MM:SS");
  } else {
    char sep = 0;
    // Seven conversions are expected: three for the date, the separator and three for the time.
    n = std::sscanf(text.c_str(), "%4u-%2u-%2u%c%2u:%2u:%2u%c", &v[0], &v[1], &v[2], &sep, &v[3], &v[4], &v[5], &tail);
    if (n != 7 || (sep != ' ' && sep != 'T')) fail(where, "expected a date and time YYYY-MM-DD HH:MM:SS");
  }
  // A time alone leaves month and day at 0, so type 11 must skip this check. A date alone leaves
  // the time fields at 0, which pass the next one.
  if (type != 11 && (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31)) fail(where, "month or day out of range");
  if (v[3] > 23 || v[4] > 59 || v[5] > 59) fail(where, "time out of range");
  return {static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]),
          static_cast<uint16_t>(v[3]), static_cast<uint16_t>(v[4]), static_cast<uint16_t>(v[5])};
}

// Declared ahead because cellValue and cellOf call each other for nested aggregates.
Cell cellOf(const json& j, const Column* col, const std::string& where);

// Fills the value part of `c` (its type is already set) from a JSON value.
void cellValue(Cell& c, const json& v, const std::string& where) {
  switch (c.type) {
    case 0: {
      if (!v.is_array()) fail(where, "an aggregate is a list of items");
      // The items have no column to take a type from, hence nullptr: each must be an object that
      // names its own type.
      for (size_t i = 0; i < v.size(); ++i) c.items.push_back(cellOf(v[i], nullptr, where + "[" + std::to_string(i) + "]"));
      break;
    }
    case 1:
    case 4:
      // An integer may stand for a text and is written in decimal: 42 becomes "42".
      if (v.is_number_integer()) {
        c.text = std::to_string(v.get<int64_t>());
      } else {
        c.text = str(v, where);
      }
      break;
    case 2:
    case 3:
      // Only the exact text "{n}" is taken; the number is then set to the row number when the row
      // is written. Any other text fails in intIn.
      if (v.is_string() && v.get<std::string>() == "{n}") {
        c.numberIsRow = true;
      } else if (c.type == 2) {
        c.number = intIn<int64_t>(v, where, 0, 0xFFFFFFFFLL);
      } else {
        c.number = intIn<int64_t>(v, where, INT32_MIN, INT32_MAX);
      }
      break;
    case 10:
    case 11:
    case 12:
      c.dt = dateTime(str(v, where), c.type, where);
      break;
    case 253:
    case 254:
      // A cell object without "value" arrives here as null too, so these types can simply leave it
      // out.
      if (!v.is_null()) fail(where, "types 253 and 254 carry no value");
      break;
    default:
      // Every remaining type is given as its bytes in hexadecimal and sent without further
      // interpretation.
      c.raw = hexBytes(str(v, where), where);
      break;
  }
}

// A cell is either a plain value (typed by its column) or an object
// {"type", "id", "extra", "value"} (an aggregate item must be an object).
Cell cellOf(const json& j, const Column* col, const std::string& where) {
  Cell c;
  // The column's settings go in first, so that an object can override them one by one. Without a
  // column the id and extra keep the defaults of Cell.
  if (col) {
    c.type = col->type;
    c.id = col->id;
    c.extra = col->extra;
  }
  if (j.is_object()) {
    onlyKeys(j, where, {"type", "id", "extra", "value"});
    // The type has to be settled before cellValue runs, since it decides how the value is read.
    if (j.contains("type")) c.type = intIn<uint8_t>(j["type"], where + ".type", 0, 255);
    else if (!col) fail(where, "an aggregate item needs a \"type\"");
    if (j.contains("id")) c.id = intIn<uint16_t>(j["id"], where + ".id", 0, 65535);
    if (j.contains("extra")) c.extra = intIn<uint8_t>(j["extra"], where + ".extra", 0, 255);
    // A missing value is passed as null. Types 253 and 254 accept that, while the others report
    // the wrong kind of value.
    cellValue(c, j.contains("value") ? j["value"] : json(), where + ".value");
    return c;
  }
  if (!col) fail(where, "an aggregate item must be an object with a \"type\"");
  if (j.is_null()) {
    // A plain null turns the cell into type 253 whatever the column's type, but keeps the column's
    // id.
    c.type = 253;
    return c;
  }
  cellValue(c, j, where);
  return c;
}

// Reads the columns before the rows, because a plain value in a row takes its type from the column
// in the same place.
std::shared_ptr<Table> tableOf(const json& j, const std::string& where) {
  onlyKeys(j, where, {"title", "columns", "rows", "repeat", "endMarker"});
  auto t = std::make_shared<Table>();
  if (j.contains("title")) t->title = str(j["title"], where + ".title");
  if (!j.contains("columns") || !j["columns"].is_array()) fail(where, "a table needs a \"columns\" list");
  const json& cols = j["columns"];
  if (cols.size() > 65535) fail(where, "too many columns");
  for (size_t i = 0; i < cols.size(); ++i) {
    std::string w = where + ".columns[" + std::to_string(i) + "]";
    onlyKeys(cols[i], w, {"id", "type", "name", "extra"});
    Column c;
    if (!cols[i].contains("id")) fail(w, "a column needs an \"id\"");
    c.id = intIn<uint16_t>(cols[i]["id"], w + ".id", 0, 65535);
    if (cols[i].contains("type")) c.type = intIn<uint8_t>(cols[i]["type"], w + ".type", 0, 255);
    if (cols[i].contains("extra")) c.extra = intIn<uint8_t>(cols[i]["extra"], w + ".extra", 0, 255);
    if (cols[i].contains("name")) c.name = str(cols[i]["name"], w + ".name");
    t->columns.push_back(c);
  }
  if (j.contains("rows")) {
    const json& rows = j["rows"];
    if (!rows.is_array()) fail(where + ".rows", "expected a list of rows");
    for (size_t r = 0; r < rows.size(); ++r) {
      std::string w = where + ".rows[" + std::to_string(r) + "]";
      // The sizes must be equal, since the loop below uses the same index for the row and for the
      // columns.
      if (!rows[r].is_array() || rows[r].size() != t->columns.size())
        fail(w, "a row is a list with one value per column");
      std::vector<Cell> row;
      for (size_t i = 0; i < rows[r].size(); ++i)
        row.push_back(cellOf(rows[r][i], &t->columns[i], w + "[" + std::to_string(i) + "]"));
      t->rows.push_back(std::move(row));
    }
  }
  if (j.contains("repeat")) {
    t->repeat = intIn<uint64_t>(j["repeat"], where + ".repeat", 0, INT64_MAX);
    // ResponseWriter::table picks a row by the remainder of a division by the number of rows, so a
    // repeated table must not be empty. A repeat of 0 is allowed without rows and sends the given
    // rows once.
    if (t->repeat > 0 && t->rows.empty()) fail(where + ".repeat", "repeating needs at least one row");
  }
  if (j.contains("endMarker")) t->endMarker = flag(j["endMarker"], where + ".endMarker");
  return t;
}

ServerMessage messageOf(const json& j, const std::string& prefix, const std::string& where) {
  ServerMessage m;
  if (j.is_string()) {
    m.line = j.get<std::string>();
    return m;
  }
  onlyKeys(j, where, {"number", "severity", "text", "line"});
  // "line" wins over the other keys, whose values are then not looked at.
  if (j.contains("line")) {
    m.line = str(j["line"], where + ".line");
    return m;
  }
  unsigned number = j.contains("number") ? intIn<unsigned>(j["number"], where + ".number", 0, 9999) : 0;
  std::string sev = j.contains("severity") ? str(j["severity"], where + ".severity") : "I";
  // The length is checked first, so sev[0] is the whole severity and not the start of a longer
  // word.
  if (sev.size() != 1 || std::string("IWESD").find(sev[0]) == std::string::npos)
    fail(where + ".severity", "one of I, W, E, S, D");
  m.line = messageLine(prefix, number, sev[0], j.contains("text") ? str(j["text"], where + ".text") : "");
  return m;
}

// Reads the answer part of an object. A rule keeps its matching keys in the same object as its
// answer, so the caller passes them as extraKeys; they are accepted here but not read.
Answer answerOf(const json& j, const std::string& prefix, const std::string& where,
                std::initializer_list<const char*> extraKeys = {}) {
  std::vector<const char*> keys{"messages", "table", "tables", "raw", "returnCode", "process",
                                "endRecord", "drop", "fault", "items"};
  keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
  if (!j.is_object()) fail(where, "expected an object");
  // The list of keys is put together at run time, so onlyKeys, which takes a fixed list, cannot do
  // this check.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) fail(where, "unknown key \"" + it.key() + "\"");
  }
  Answer a;
  // "items" gives messages, tables and raw bytes in any order; otherwise the
  // messages come first, then the tables, then the raw bytes.
  auto addItem = [&](const json& it, const std::string& w) {
    onlyKeys(it, w, {"message", "table", "raw"});
    // Together with the key check this leaves exactly one of the three, so the last branch below
    // can only be "raw".
    if (it.size() != 1) fail(w, "an item is one of \"message\", \"table\", \"raw\"");
    AnswerItem item;
    if (it.contains("message")) {
      item.kind = AnswerItem::Message;
      item.message = messageOf(it["message"], prefix, w + ".message");
    } else if (it.contains("table")) {
      item.kind = AnswerItem::TableItem;
      item.table = tableOf(it["table"], w + ".table");
    } else {
      item.kind = AnswerItem::Raw;
      item.raw = hexBytes(str(it["raw"], w + ".raw"), w + ".raw");
    }
    a.items.push_back(std::move(item));
  };
  // When "items" is given along with the other keys, its entries come first and the others are
  // added after them.
  if (j.contains("items")) {
    if (!j["items"].is_array()) fail(where + ".items", "expected a list");
    for (size_t i = 0; i < j["items"].size(); ++i) addItem(j["items"][i], where + ".items[" + std::to_string(i) + "]");
  }
  if (j.contains("messages")) {
    const json& ms = j["messages"];
    if (!ms.is_array()) fail(where + ".messages", "expected a list");
    for (size_t i = 0; i < ms.size(); ++i) {
      AnswerItem item;
      // The kind is not set here, so this relies on a new AnswerItem being a Message.
      item.message = messageOf(ms[i], prefix, where + ".messages[" + std::to_string(i) + "]");
      a.items.push_back(std::move(item));
    }
  }
  if (j.contains("table")) {
    AnswerItem item;
    item.kind = AnswerItem::TableItem;
    item.table = tableOf(j["table"], where + ".table");
    a.items.push_back(std::move(item));
  }
  if (j.contains("tables")) {
    if (!j["tables"].is_array()) fail(where + ".tables", "expected a list");
    for (size_t i = 0; i < j["tables"].size(); ++i) {
      AnswerItem item;
      item.kind = AnswerItem::TableItem;
      item.table = tableOf(j["tables"][i], where + ".tables[" + std::to_string(i) + "]");
      a.items.push_back(std::move(item));
    }
  }
  if (j.contains("raw")) {
    AnswerItem item;
    item.kind = AnswerItem::Raw;
    item.raw = hexBytes(str(j["raw"], where + ".raw"), where + ".raw");
    a.items.push_back(std::move(item));
  }
  if (j.contains("returnCode")) a.returnCode = intIn<uint16_t>(j["returnCode"], where + ".returnCode", 0, 65535);
  if (j.contains("process")) a.process = intIn<uint32_t>(j["process"], where + ".process", 0, 0xFFFFFFFFLL);
  if (j.contains("endRecord")) a.endRecord = flag(j["endRecord"], where + ".endRecord");
  if (j.contains("drop")) a.drop = flag(j["drop"], where + ".drop");
  if (j.contains("fault")) {
    try {
      a.fault = faultFromName(str(j["fault"], where + ".fault"));
    } catch (const ScenarioError& e) {
      // faultFromName does not know where the name stood, so its error is thrown again with the
      // place in front.
      fail(where + ".fault", e.what());
    }
  }
  return a;
}

std::array<uint16_t, 4> levelOf(const json& j, const std::string& where) {
  // Parts that are not given stay 0: both "2.1" and [2, 1] become 2, 1, 0, 0.
  std::array<uint16_t, 4> lv{};
  if (j.is_array()) {
    if (j.empty() || j.size() > 4) fail(where, "one to four numbers");
    for (size_t i = 0; i < j.size(); ++i) lv[i] = intIn<uint16_t>(j[i], where, 0, 65535);
    return lv;
  }
  std::string s = str(j, where);
  std::istringstream in(s);
  std::string part;
  size_t i = 0;
  while (std::getline(in, part, '.')) {
    // The test for i == 4 comes before the store below and keeps it inside the array. At most five
    // digits means that std::stoul cannot overflow; 70000 gets through here and is caught by the
    // limit after it.
    if (i == 4 || part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
      fail(where, "a level such as \"2.1\" or \"2.1.0.0\"");
    unsigned long v = std::stoul(part);
    if (v > 65535) fail(where, "level number too large");
    lv[i++] = static_cast<uint16_t>(v);
  }
  // An empty text gives no part at all, so the loop never gets to complain about it.
  if (i == 0) fail(where, "a level such as \"2.1\"");
  return lv;
}

// Overwrites only the facts that are given, so f must come in with its defaults. The two
// exceptions to changing single values are the level and the capabilities, which are replaced as a
// whole.
void serverOf(ServerFacts& f, const json& j) {
  const std::string w = "server";
  onlyKeys(j, w, {"name", "text", "platform", "codePage", "level", "capabilities", "date", "signOnText",
                  "signOnFlags", "signOnValue", "authentication", "messagePrefix"});
  if (j.contains("name")) f.name = str(j["name"], w + ".name");
  if (j.contains("text")) f.text = str(j["text"], w + ".text");
  if (j.contains("platform")) f.platform = intIn<uint8_t>(j["platform"], w + ".platform", 0, 255);
  if (j.contains("codePage")) {
    const json& cp = j["codePage"];
    if (cp.is_string()) {
      std::string v = upperCase(cp.get<std::string>());
      if (v == "ASCII") f.codePage = kCodePageAscii;
      else if (v == "EBCDIC") f.codePage = kCodePageEbcdic;
      else fail(w + ".codePage", "\"ASCII\", \"EBCDIC\" or a number");
    } else {
      f.codePage = intIn<uint8_t>(cp, w + ".codePage", 0, 255);
    }
  }
  if (j.contains("level")) f.level = levelOf(j["level"], w + ".level");
  if (j.contains("capabilities")) {
    const json& c = j["capabilities"];
    // Cleared first, so that a list of bits states the full set and does not add to the defaults.
    f.capabilities = {};
    if (c.is_string()) {
      auto b = hexBytes(c.get<std::string>(), w + ".capabilities");
      if (b.size() != 16) fail(w + ".capabilities", "32 hexadecimal digits");
      std::copy(b.begin(), b.end(), f.capabilities.begin());
    } else if (c.is_array()) {
      for (const json& bit : c) {
        unsigned n = intIn<unsigned>(bit, w + ".capabilities", 0, 127);
        // Bits are counted from the high end of the first byte: bit 0 is 80 in byte 0, and bit 10
        // is 20 in byte 1 (10 / 8 = 1, 80 shifted right by 2).
        f.capabilities[n / 8] |= static_cast<uint8_t>(0x80u >> (n % 8));
      }
    } else {
      fail(w + ".capabilities", "a list of bit numbers or 32 hexadecimal digits");
    }
  }
  if (j.contains("date")) f.date = dateTime(str(j["date"], w + ".date"), 12, w + ".date");
  if (j.contains("signOnText")) f.signOnText = str(j["signOnText"], w + ".signOnText");
  if (j.contains("signOnFlags")) {
    const json& fl = j["signOnFlags"];
    if (!fl.is_array() || fl.size() != 6) fail(w + ".signOnFlags", "six numbers");
    for (size_t i = 0; i < 6; ++i) f.signOnFlags[i] = intIn<uint8_t>(fl[i], w + ".signOnFlags", 0, 255);
  }
  if (j.contains("signOnValue")) f.signOnValue = intIn<uint16_t>(j["signOnValue"], w + ".signOnValue", 0, 65535);
  if (j.contains("authentication")) f.authentication = flag(j["authentication"], w + ".authentication");
  if (j.contains("messagePrefix")) f.messagePrefix = str(j["messagePrefix"], w + ".messagePrefix");
  if (f.name.size() > 1000 || f.text.size() > 1000 || f.signOnText.size() > 1000)
    fail(w, "server texts are limited to 1000 characters");
}

}  // namespace

std::string upperCase(std::string_view s) {
  std::string out(s);
  // Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
  // negative values other than EOF.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string messageLine(const std::string& prefix, unsigned number, char severity, std::string_view text) {
  char id[32];
  // The remainder keeps the number at four digits, so the id fits its buffer. With prefix "ABC",
  // number 17 and severity E the line starts with "ABC0017E ".
  std::snprintf(id, sizeof id, "%04u%c ", number % 10000, severity);
  return prefix + id + std::string(text);
}

Fault faultFromName(std::string_view n) {
  static const std::pair<const char*, Fault> names[] = {
      {"none", Fault::None},           {"malformed", Fault::Malformed}, {"badField", Fault::BadField},
      {"short", Fault::Short},         {"underLength", Fault::UnderLength}, {"oversize", Fault::Oversize},
      {"truncated", Fault::Truncated}, {"wrongVerb", Fault::WrongVerb}, {"drop", Fault::Drop},
      {"silent", Fault::Silent},       {"half", Fault::Half},           {"trickle", Fault::Trickle}};
  // The comparison is exact, including upper and lower case, and an unknown name throws rather
  // than meaning no fault.
  for (auto& [name, f] : names)
    if (n == name) return f;
  throw ScenarioError("unknown fault \"" + std::string(n) +
                      "\" (none, malformed, badField, short, underLength, oversize, truncated, wrongVerb, drop)");
}

// The names must stand in the order of the Reply values, which index them, and r must be below
// Reply::Count. parseScenario also takes them as the keys of "faults", so a changed name changes
// the scenario format.
const char* replyName(Reply r) {
  static const char* names[] = {"IdentifyResp", "SignOnResp", "SignOnAuth", "AuthResult",
                                "AdmCmdResp",   "EndTxn",     "ConfirmResp", "Ping"};
  return names[static_cast<size_t>(r)];
}

// Names are stored in upper case and compared exactly, so the caller has to convert first. The
// pointer leads into admins and does not outlive a change to that list; nullptr means no such
// administrator.
const Administrator* Scenario::findAdmin(std::string_view upperName) const {
  for (const auto& a : admins)
    if (a.name == upperName) return &a;
  return nullptr;
}

// The same search for callers that need to change the administrator.
Administrator* Scenario::findAdmin(std::string_view upperName) {
  for (auto& a : admins)
    if (a.name == upperName) return &a;
  return nullptr;
}

Scenario parseScenario(std::string_view text) {
  json j;
  try {
    j = json::parse(text.begin(), text.end(), nullptr, true, true /* comments allowed */);
  } catch (const json::parse_error& e) {
    throw ScenarioError(std::string("not valid JSON: ") + e.what());
  }
  Scenario s;
  // "ruleFiles" is not in the list: withRuleFiles removes it beforehand, and a text passed here
  // directly may not contain it.
  onlyKeys(j, "scenario",
           {"description", "server", "admins", "unknownAdminResult", "wrongPasswordReason", "badProof", "confirm",
            "faults", "dropAfterCommands", "dropTimes", "chunk", "extendedHeader", "rules", "default"});
  // Must come before the rules and the default answer, whose messages are built with the server's
  // messagePrefix.
  if (j.contains("server")) serverOf(s.server, j["server"]);
  if (j.contains("admins")) {
    const json& as = j["admins"];
    if (!as.is_array()) fail("admins", "expected a list");
    for (size_t i = 0; i < as.size(); ++i) {
      std::string w = "admins[" + std::to_string(i) + "]";
      onlyKeys(as[i], w, {"name", "password", "expired", "refuse", "passwordChangeAnswer"});
      Administrator a;
      if (!as[i].contains("name")) fail(w, "an administrator needs a \"name\"");
      // Name and password are both stored in upper case, so their case in the scenario makes no
      // difference.
      a.name = upperCase(str(as[i]["name"], w + ".name"));
      if (a.name.empty() || a.name.size() > 64) fail(w + ".name", "1 to 64 characters");
      if (as[i].contains("password")) a.password = upperCase(str(as[i]["password"], w + ".password"));
      if (a.password.size() > 64) fail(w + ".password", "at most 64 characters");
      if (as[i].contains("expired")) a.expired = flag(as[i]["expired"], w + ".expired");
      if (as[i].contains("refuse")) a.refuse = intIn<uint8_t>(as[i]["refuse"], w + ".refuse", 0, 255);
      if (as[i].contains("passwordChangeAnswer")) {
        const json& pa = as[i]["passwordChangeAnswer"];
        onlyKeys(pa, w + ".passwordChangeAnswer", {"vote", "reason"});
        // A part left out falls back to vote 1 or reason 0, so an empty object gives 1 and 0.
        a.passwordChangeAnswer = std::make_pair(
            pa.contains("vote") ? intIn<uint8_t>(pa["vote"], w + ".passwordChangeAnswer.vote", 0, 255) : uint8_t{1},
            pa.contains("reason") ? intIn<uint8_t>(pa["reason"], w + ".passwordChangeAnswer.reason", 0, 255)
                                  : uint8_t{0});
      }
      // Runs on the upper-case name, so "admin" and "ADMIN" count as the same. It must precede the
      // push_back, or each administrator would find itself.
      if (s.findAdmin(a.name)) fail(w, "administrator " + a.name + " given twice");
      s.admins.push_back(std::move(a));
    }
  }
  if (j.contains("unknownAdminResult"))
    s.unknownAdminResult = intIn<uint8_t>(j["unknownAdminResult"], "unknownAdminResult", 1, 255);
  if (j.contains("wrongPasswordReason"))
    s.wrongPasswordReason = intIn<uint8_t>(j["wrongPasswordReason"], "wrongPasswordReason", 0, 255);
  if (j.contains("badProof")) s.badProof = flag(j["badProof"], "badProof");
  if (j.contains("confirm")) s.confirm = flag(j["confirm"], "confirm");
  if (j.contains("faults")) {
    const json& fs = j["faults"];
    if (!fs.is_object()) fail("faults", "expected an object");
    for (auto it = fs.begin(); it != fs.end(); ++it) {
      // The position of the name is also the index into s.faults; reaching Reply::Count means that
      // no reply has this name.
      size_t r = 0;
      while (r < static_cast<size_t>(Reply::Count) && it.key() != replyName(static_cast<Reply>(r))) ++r;
      if (r == static_cast<size_t>(Reply::Count)) fail("faults", "unknown reply \"" + it.key() + "\"");
      try {
        s.faults[r] = faultFromName(str(it.value(), "faults." + it.key()));
      } catch (const ScenarioError& e) {
        fail("faults." + it.key(), e.what());
      }
    }
  }
  if (j.contains("dropAfterCommands"))
    s.dropAfterCommands = intIn<uint32_t>(j["dropAfterCommands"], "dropAfterCommands", 0, 0xFFFFFFFFLL);
  if (j.contains("dropTimes")) s.dropTimes = intIn<uint32_t>(j["dropTimes"], "dropTimes", 0, 0xFFFFFFFFLL);
  if (j.contains("chunk")) s.chunk = intIn<uint32_t>(j["chunk"], "chunk", 13, 32768);
  if (j.contains("extendedHeader")) s.extendedHeader = flag(j["extendedHeader"], "extendedHeader");
  if (j.contains("rules")) {
    const json& rs = j["rules"];
    if (!rs.is_array()) fail("rules", "expected a list");
    for (size_t i = 0; i < rs.size(); ++i) {
      std::string w = "rules[" + std::to_string(i) + "]";
      const json& rj = rs[i];
      if (!rj.is_object()) fail(w, "expected an object");
      Rule r;
      // Counts the matching keys present. With several, the last would overwrite the others, so
      // anything but exactly one is refused after the loop.
      int forms = 0;
      for (const char* k : {"exact", "prefix", "regex"}) {
        if (!rj.contains(k)) continue;
        ++forms;
        r.command = str(rj[k], w + "." + k);
        r.match = std::string(k) == "exact" ? Rule::Exact : std::string(k) == "prefix" ? Rule::Prefix : Rule::Regex;
      }
      if (forms != 1) fail(w, "a rule has exactly one of \"exact\", \"prefix\", \"regex\"");
      if (rj.contains("ignoreCase")) r.ignoreCase = flag(rj["ignoreCase"], w + ".ignoreCase");
      if (rj.contains("times")) r.times = intIn<int64_t>(rj["times"], w + ".times", 0, INT64_MAX);
      // Compiled once while loading, so a bad expression stops the load instead of failing on a
      // command. Ignoring case is built into the expression, and its text keeps its case.
      if (r.match == Rule::Regex) {
        try {
          auto flags = std::regex::ECMAScript | std::regex::optimize;
          if (r.ignoreCase) flags |= std::regex::icase;
          r.regex = std::make_shared<std::regex>(r.command, flags);
        } catch (const std::regex_error& e) {
          fail(w + ".regex", std::string("bad regular expression: ") + e.what());
        }
      } else if (r.ignoreCase) {
        // answerFor compares such a rule with the upper-case command, so its own text must be in
        // upper case as well.
        r.command = upperCase(r.command);
      }
      r.answer = answerOf(rj, s.server.messagePrefix, w, {"exact", "prefix", "regex", "ignoreCase", "times", "comment"});
      s.rules.push_back(std::move(r));
    }
  }
  // Without this key defaultAnswer stays unset, and answerFor makes up an error message for
  // unmatched commands.
  if (j.contains("default")) s.defaultAnswer = answerOf(j["default"], s.server.messagePrefix, "default");
  return s;
}

static std::string readWholeFile(const std::string& path) {
  // Binary mode keeps the bytes as they are. An empty file gives an empty text, which the JSON
  // parser then refuses.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScenarioError("cannot open scenario file " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// "ruleFiles": names of files beside the scenario, each a JSON list of rules,
// appended to the scenario's own rules in the order given. Lets one kind of
// objects keep its demo answers in a file of its own.
static std::string withRuleFiles(const std::string& path, const std::string& text) {
  json j;
  try {
    j = json::parse(text, nullptr, true, true);
  } catch (const json::parse_error&) {
    return text;  // parseScenario reports it
  }
  // Without rule files the text goes on unchanged; a wrong top-level value is left for
  // parseScenario to report.
  if (!j.is_object() || !j.contains("ruleFiles")) return text;
  const json& files = j["ruleFiles"];
  if (!files.is_array() || files.size() > 32) fail("ruleFiles", "expected a list of at most 32 file names");
  const auto slash = path.find_last_of('/');
  // The slash stays on: "a/b/demo.json" gives "a/b/". A path without one gives an empty directory,
  // so the names are then relative to the working directory.
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  json rules = j.contains("rules") ? j["rules"] : json::array();
  if (!rules.is_array()) fail("rules", "expected a list");
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string w = "ruleFiles[" + std::to_string(i) + "]";
    const std::string name = str(files[i], w);
    // A slash or a dot name would lead out of the scenario's directory or name a directory itself.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
      fail(w, "a file name beside the scenario");
    json more;
    try {
      more = json::parse(readWholeFile(dir + name), nullptr, true, true);
    } catch (const json::parse_error& e) {
      fail(w, name + " is not valid JSON: " + e.what());
    }
    if (!more.is_array()) fail(w, name + " must hold a list of rules");
    // The scenario's own rules stay in front and so win over those from files, because answerFor
    // takes the first match. Errors count through the joined list: after 3 own rules, the second
    // rule of the first file is rules[4].
    for (auto& r : more) rules.push_back(std::move(r));
  }
  // parseScenario refuses keys it does not know, this one included.
  j.erase("ruleFiles");
  j["rules"] = std::move(rules);
  return j.dump();
}

Scenario loadScenarioFile(const std::string& path) {
  // Read outside the try block, since the error for a file that cannot be opened already names the
  // path.
  const std::string text = readWholeFile(path);
  try {
    return parseScenario(withRuleFiles(path, text));
  } catch (const ScenarioError& e) {
    throw ScenarioError(path + ": " + e.what());
  }
}

// Commands longer than this never match a regular expression: the standard
// library's matcher recurses per character and could exhaust the stack.
static constexpr size_t kRegexLimit = 2048;

Answer answerFor(Scenario& s, std::string_view command) {
  // Converted once for all rules that ignore case; the views taken in the loop point into this
  // string, so it must live as long as the loop.
  std::string upper = upperCase(command);
  for (Rule& r : s.rules) {
    // A count of 0 marks a rule as used up or switched off, and the search goes on to later rules.
    // Two rules for one command, the first with times 1, thus give two answers in turn.
    if (r.times == 0) continue;
    bool hit = false;
    std::string_view text = r.ignoreCase ? std::string_view(upper) : command;
    switch (r.match) {
      case Rule::Exact:
        hit = text == r.command;
        break;
      case Rule::Prefix:
        // substr stops at the end of a shorter command, which then simply differs. An empty prefix
        // matches every command.
        hit = text.substr(0, r.command.size()) == r.command;
        break;
      case Rule::Regex:
        // The expression has to match the whole command, not a part of it. The original text is
        // used, as ignoring case is already part of the compiled expression.
        hit = command.size() <= kRegexLimit && std::regex_match(command.begin(), command.end(), *r.regex);
        break;
    }
    if (!hit) continue;
    // A negative count means no limit and is left alone.
    if (r.times > 0) --r.times;
    return r.answer;
  }
  // Comes after the rules, so a scenario can still answer these two itself, but before the
  // default, which would otherwise catch them.
  if (upper == "COMMIT" || upper == "ROLLBACK") return Answer{};
  if (s.defaultAnswer) return *s.defaultAnswer;
  Answer a;
  // Without a space, find gives npos and substr takes the whole command: "foo bar" is reported as
  // FOO, and "foo" as FOO too.
  std::string first = upperCase(command.substr(0, command.find(' ')));
  AnswerItem item;
  item.message.line = messageLine(s.server.messagePrefix, 2017, 'E', first + ": Command not recognized by the test server.");
  a.items.push_back(std::move(item));
  a.returnCode = 2;
  return a;
}

}  // namespace testserver
