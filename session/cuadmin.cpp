// The administrative command verb.
#include "session/cuadmin.h"

#include "session/des.h"
#include "session/trace.h"
#include "session/util.h"
#include "session/verb.h"

#include <cstring>
#include <vector>

namespace {

// Half-open range of byte offsets, begin included and end not. Offsets rather than copied words
// let cuMaskCommand overwrite a word in its own copy of the text.
struct Token {
  size_t begin, end;
};

// Only blanks and tabs separate words, so " REG ADMIN" gives {1,4} and {5,10}.
std::vector<Token> tokens(std::string_view t) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    // Trailing blanks end the text without a word; without this test they would add an empty
    // token.
    if (i >= t.size()) break;
    size_t b = i;
    while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
    out.push_back({b, i});
  }
  return out;
}

// word abbreviates keyword (at least `min` characters, case ignored).
bool abbrev(std::string_view word, std::string_view keyword, size_t min) {
  // Only word is folded to upper case below, so keyword must be given in upper case. With min 3,
  // "reg" matches REGISTER and "re" does not.
  if (word.size() < min || word.size() > keyword.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != keyword[i]) return false;
  }
  return true;
}

void traceCommand(std::string_view text) {
  const std::string masked = cuMaskCommand(text);
  constexpr size_t kPiece = 80;
  // The at == 0 test gives an empty command its one line as well. A masked text of 200 characters
  // is traced in pieces of 80, 80 and 40.
  for (size_t at = 0; at == 0 || at < masked.size(); at += kPiece) {
    const std::string piece = masked.substr(at, kPiece);
    trPrintf(TRACE_SRC, at == 0 ? "cuAdmCmd:  %s\n" : "        +  %s\n", piece.c_str());
  }
}

}  // namespace

std::string cuMaskCommand(std::string_view text) {
  std::string out(text);
  const auto tk = tokens(text);
  // Verb, object, name and password make four words; with fewer there is nothing to mask.
  if (tk.size() < 4) return out;
  auto word = [&](size_t i) { return text.substr(tk[i].begin, tk[i].end - tk[i].begin); };
  const bool verb = abbrev(word(0), "REGISTER", 3) || abbrev(word(0), "UPDATE", 3);
  const bool object = abbrev(word(1), "ADMIN", 1) || abbrev(word(1), "NODE", 1);
  if (!verb || !object) return out;
  // The password is the word after the name, unless that is a keyword=value.
  const std::string_view pw = word(3);
  if (pw.find('=') != std::string_view::npos) return out;
  // The offsets found in text still fit out, which is an unchanged copy up to here. The mask has a
  // fixed width, so it does not show the password's length: "reg node n1 abc" becomes "reg node n1
  // ********".
  out.replace(tk[3].begin, pw.size(), "********");
  return out;
}

int cuAdmCmd(SessRecord& s, std::string_view text, uint8_t last, uint8_t responseOption, bool secret) {
  if (trOn(TR_VERBINFO))
    trPrintf(TRACE_SRC, "cuAdmCmd: last command %s, response %s\n", last ? "TRUE" : "FALSE",
             responseOption ? "REQUESTED" : "NONE");
  if (trOn(TR_VERBADMIN) && !secret) traceCommand(text);
  if (text.size() > kCuMaxCommand) {
    TRLOG_NLS(TR_SESSION, 10705, kSessProtocol);
    return kSessProtocol;
  }
  if (!s.verbBuffer || (s.state != sOpened && s.state != sSignedOn)) {
    // sessSendVerb is called without a verb to get its code for the refusal; should that be 0,
    // kSessProtocol takes its place, so that an unsent command is not reported as sent.
    const int rc = sessSendVerb(s, nullptr);  // refused: the state or no buffer
    return rc != 0 ? rc : kSessProtocol;
  }
  AdmCmdFields f{std::string(text), last, responseOption};
  const size_t len = verbEncodeAdmCmd(f, s.serverCodePage, s.encrypted ? s.sessionKey : nullptr,
                                      s.verbBuffer, kVerbMaxLength);
  // The copy of the command may hold a password, so it is cleared as soon as it has been encoded,
  // before the send can fail.
  desZero(f.text.data(), f.text.size());
  const int rc = sessSendVerb(s, s.verbBuffer, secret);
  if (s.verbBuffer) desZero(s.verbBuffer, len);
  if (rc != 0) TRLOG_NLS(TR_SESSION, 10705, rc);
  return rc;
}

int cuGetAdmCmdResp(SessRecord& s, const uint8_t*& body, size_t& length) {
  // Cleared before the receive, so that each failure return below leaves the caller with null and
  // 0.
  body = nullptr;
  length = 0;
  size_t len = 0;
  const int rc = sessRecvVerb(s, &len);
  if (rc != 0) {
    TRLOG_NLS(TR_SESSION, 10707, rc);
    return rc;
  }
  VerbField f;
  if (verbDecodeAdmCmdResp(s.verbBuffer, len, f) != 0) {
    // The header is read again only to name the unexpected verb in the trace.
    VerbHeader h;
    verbReadHeader(s.verbBuffer, len, h);
    TRLOG(TR_SESSION, "cuGetAdmCmdResp: verb %u (%s) instead of AdmCmdResp\n", h.code,
          sessVerbName(h.code));
    return sessProtocolFailure(s, 10708, "cuGetAdmCmdResp");
  }
  body = f.data;
  length = f.length;
  return 0;
}
