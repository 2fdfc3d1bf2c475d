#pragma once
// The scenario of the test server: who the server is, which administrators
// it knows, how it answers each command and where it misbehaves on purpose.
// A scenario is read from JSON (see README.md in this folder for the format)
// and checked completely before a server uses it; a bad file gives a
// ScenarioError naming the offending entry.

#include "session/verb.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testserver {

struct ScenarioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The server's own facts, sent in IdentifyResp and SignOnResp.
struct ServerFacts {
  std::string name = "DEMO";
  std::string text = "Vorn test server";  // the second server text
  uint8_t platform = 1;
  uint8_t codePage = kCodePageAscii;
  std::array<uint16_t, 4> level{2, 1, 0, 0};
  std::array<uint8_t, 16> capabilities{};
  // Date and time sent in IdentifyResp; unset: the current UTC time.
  std::optional<std::array<uint16_t, 6>> date;  // year, month, day, hour, minute, second
  std::string signOnText = "Session established.";
  std::array<uint8_t, 6> signOnFlags{1, 1, 1, 1, 1, 1};  // SignOnResp bytes 9..14
  uint16_t signOnValue = 0;
  bool authentication = false;  // the DES challenge is required
  std::string messagePrefix = "KWR";  // identifiers of server messages: KWR2034E
};

struct Administrator {
  std::string name;      // upper case
  std::string password;  // upper case
  bool expired = false;  // sign-on answers "password expired" (result 2)
  uint8_t refuse = 0;    // nonzero: sign-on refused with this result byte
  // Forced answer to a password change (vote, reason); unset: the server
  // decides (commit when the old password is right).
  std::optional<std::pair<uint8_t, uint8_t>> passwordChangeAnswer;
};

// One typed value of a table cell or of an aggregate item.
struct Cell {
  uint8_t type = 1;
  uint16_t id = 0;
  uint8_t extra = 0;
  std::string text;              // types 1, 4 (may hold "{n}": the row number)
  int64_t number = 0;            // types 2, 3
  bool numberIsRow = false;      // "{n}" given for a number: the row number
  std::array<uint16_t, 6> dt{};  // types 10, 11, 12
  std::vector<uint8_t> raw;      // other types
  std::vector<Cell> items;       // type 0: the aggregate's items
};

struct Column {
  uint16_t id = 0;
  uint8_t type = 1;
  uint8_t extra = 0;
  std::string name;
};

struct Table {
  std::string title;
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;
  uint64_t repeat = 0;  // nonzero: that many rows, cycling through `rows`
  bool endMarker = true;  // false: the table's end marker is left out
};

struct ServerMessage {
  std::string line;  // the whole line as sent, e.g. "KWR2034E QUERY ADMIN: ..."
};

// How a reply is spoiled on purpose.
enum class Fault {
  None,
  Malformed,   // a field descriptor points outside the verb (replies without
               // fields: the fixed part is cut short)
  BadField,    // a field descriptor points outside the verb
  Short,       // total length below the reply's fixed part
  UnderLength, // total length below the header itself
  Oversize,    // total length above what the client can receive
  Truncated,   // the header promises more bytes than are sent; then close
  WrongVerb,   // a verb of another code
  Drop,        // close the connection instead of replying
  Silent,      // send nothing and keep the connection open
  Half,        // send half the reply, then nothing more; keep the connection open
  Trickle,     // send the reply one byte at a time, kTrickleGapMs apart
};
inline constexpr int kTrickleGapMs = 100;

// One item of an answer's response stream, in order.
struct AnswerItem {
  enum Kind { Message, TableItem, Raw } kind = Message;
  ServerMessage message;
  std::shared_ptr<Table> table;
  std::vector<uint8_t> raw;
};

struct Answer {
  std::vector<AnswerItem> items;
  uint16_t returnCode = 0;
  uint32_t process = 0;
  bool endRecord = true;  // false: the end record is left out
  bool drop = false;      // close the connection instead of answering
  Fault fault = Fault::None;  // spoil the AdmCmdResp verb
};

struct Rule {
  enum Match { Exact, Prefix, Regex } match = Exact;
  std::string command;
  bool ignoreCase = true;
  std::shared_ptr<std::regex> regex;
  int64_t times = -1;  // how often the rule may answer; -1 without limit
  Answer answer;
};

// The sign-on replies that can be spoiled.
enum class Reply { IdentifyResp, SignOnResp, SignOnAuth, AuthResult, AdmCmdResp, EndTxn, ConfirmResp, Ping, Count };

struct Scenario {
  ServerFacts server;
  std::vector<Administrator> admins;
  uint8_t unknownAdminResult = 1;  // SignOnResp result for a name not known
  uint8_t wrongPasswordReason = 4; // EndTxn reason when the old password is wrong
  bool badProof = false;           // the server's proof in the challenge is wrong
  bool confirm = true;             // ConfirmResp answer
  std::array<Fault, static_cast<size_t>(Reply::Count)> faults{};
  uint32_t dropAfterCommands = 0;  // close after receiving the Nth command (0: never)
  uint32_t dropTimes = 0;          // how many connections that applies to (0: all)
  uint32_t chunk = 32768;          // largest AdmCmdResp verb sent
  bool extendedHeader = false;     // AdmCmdResp with the 12-byte header
  std::vector<Rule> rules;
  std::optional<Answer> defaultAnswer;  // when no rule matches

  const Administrator* findAdmin(std::string_view upperName) const;
  Administrator* findAdmin(std::string_view upperName);
};

Scenario parseScenario(std::string_view json);
Scenario loadScenarioFile(const std::string& path);

// The answer to a command: the first rule that matches and still may answer
// (its use is counted), then COMMIT and ROLLBACK, then the default answer.
// Returns a copy so the caller can use it outside any lock.
Answer answerFor(Scenario& s, std::string_view command);

// The fault names as the JSON spells them.
Fault faultFromName(std::string_view name);
const char* replyName(Reply r);

// "KWR2034E text" from a number, a severity letter and a text.
std::string messageLine(const std::string& prefix, unsigned number, char severity, std::string_view text);

std::string upperCase(std::string_view s);

}  // namespace testserver
