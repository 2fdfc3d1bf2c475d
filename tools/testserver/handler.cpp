// The server side of one connection: sign-on with the optional DES
// challenge, administrative commands, transactions with the password
// change, Confirm, Ping and SignOff; and the faults a scenario asks for.

#include "tools/testserver/respstream.h"
#include "tools/testserver/server.h"

#include "session/des.h"
#include "session/verb.h"

#include <algorithm>
#include <cstring>
#include <chrono>
#include <ctime>
#include <thread>

namespace testserver {

namespace {

// Where the first field descriptor of a reply sits (0: the reply has none).
size_t firstDescriptor(Reply r) {
  // The offsets count from the start of the verb, header included; send() uses them to spoil a
  // descriptor for Fault::BadField.
  switch (r) {
    case Reply::IdentifyResp: return 13;
    case Reply::SignOnResp: return 4;
    case Reply::SignOnAuth: return 4;
    default: return 0;
  }
}

// Holds one conversation from first verb to last. run() reads a verb, dispatch() checks it against
// stage_ and calls its method, and that method records what came in and answers through send().
// The scenario is read and changed only inside withScenario callbacks, and replies are sent after
// those have returned.
class Handler {
 public:
  Handler(TestServer& srv, Connection& conn, uint32_t number) : srv_(srv), conn_(conn), number_(number) {
    codePage_ = srv_.withScenario([](Scenario& s) { return s.server.codePage; });
  }
  ~Handler() {
    desZero(key_, sizeof key_);
    desZero(r3_, sizeof r3_);
    desZero(password_.data(), password_.size());
  }

  // Ends when reading fails, a verb fails its check, a method returns false or open_ has been
  // cleared. After a Silent or Half fault it goes on reading, so the connection stays up until the
  // client ends it.
  void run() {
    std::vector<uint8_t> verb;
    while (open_ && readVerb(verb)) {
      VerbHeader h;
      if (verbCheck(verb.data(), verb.size(), h) != 0) return error("verb failed its check");
      if (!dispatch(h.code, verb)) return;
    }
  }

 private:
  // SignOn leads from Start to Challenge, the first SignOnAuth to AwaitAnswer and a right answer
  // to Ready. Without authentication, or with session type 2, SignOn leads straight to Ready. A
  // refused sign-on or a wrong answer goes back to Start.
  enum Stage { Start, Challenge, AwaitAnswer, Ready };

  // ---- receiving ----------------------------------------------------------

  bool readVerb(std::vector<uint8_t>& verb) {
    verb.assign(kVerbShortHeader, 0);
    // A connection that ends here, before a full header, is taken as the normal end and leaves no
    // Error entry.
    if (!conn_.readExact(verb.data(), kVerbShortHeader)) return false;
    if (verb[2] == kVerbExtendedMark) {
      verb.resize(kVerbExtendedHeader);
      if (!conn_.readExact(verb.data() + kVerbShortHeader, kVerbExtendedHeader - kVerbShortHeader)) {
        error("connection ended inside an extended header");
        return false;
      }
    }
    VerbHeader h;
    verbReadHeader(verb.data(), verb.size(), h);
    // The length comes from the client and is tested before it sizes the buffer. A value below the
    // header size would also make h.length - have wrap around.
    if (h.length < h.headerSize || h.length > kVerbBufferSize) {
      error("verb length " + std::to_string(h.length) + " outside " + std::to_string(h.headerSize) + ".." +
            std::to_string(kVerbBufferSize));
      return false;
    }
    size_t have = verb.size();
    verb.resize(h.length);
    if (!conn_.readExact(verb.data() + have, h.length - have)) {
      error("connection ended inside a " + std::string(sessVerbName(h.code)) + " verb");
      return false;
    }
    return true;
  }

  // A record entry of this connection.
  Received entry(const char* verb, std::string text = {}) const {
    Received r;
    r.connection = number_;
    r.verb = verb;
    r.text = std::move(text);
    return r;
  }

  // Records the problem and clears open_, which stops run(). It returns nothing, so callers that
  // need a result write "return error(...), false".
  void error(const std::string& what) {
    srv_.record(entry("Error", what));
    open_ = false;
  }

  void note(const char* verb, std::string text = {}, std::string outcome = {}) {
    Received r = entry(verb, std::move(text));
    r.outcome = std::move(outcome);
    srv_.record(std::move(r));
  }

  bool refuseHere(uint32_t code) {
    error(std::string(sessVerbName(code)) + " not expected at this point of the conversation");
    return false;
  }

  // ---- sending ------------------------------------------------------------

  Fault faultFor(Reply r) {
    return srv_.withScenario([r](Scenario& s) { return s.faults[static_cast<size_t>(r)]; });
  }

  bool sendRaw(const uint8_t* p, size_t n) {
    if (!conn_.writeAll(p, n)) {
      open_ = false;
      return false;
    }
    return true;
  }

  // Sends a reply, spoiled as the fault says. Returns false when the
  // connection is to end (a fault that closes it, or a failed write).
  bool send(Reply which, std::vector<uint8_t> v, Fault fault) {
    // Reports success so that the conversation continues as usual while nothing reaches the
    // client.
    if (mute_) return true;
    // AdmCmdResp and Ping have no fixed part to cut short: a header that
    // announces less than itself stands in.
    bool fixedPart = which != Reply::AdmCmdResp && which != Reply::Ping;
    // Malformed is turned into a concrete fault first, and the next line may change that again: a
    // malformed Ping becomes Short, then UnderLength. The order of the two lines matters for this.
    if (fault == Fault::Malformed) fault = firstDescriptor(which) ? Fault::BadField : Fault::Short;
    if (fault == Fault::Short && !fixedPart) fault = Fault::UnderLength;
    if (fault != Fault::None) note("Fault", replyName(which));
    bool extended = v.size() >= kVerbExtendedHeader && v[2] == kVerbExtendedMark;
    // Writes the announced length high byte first where the header form keeps it: bytes 8-11 in an
    // extended header, bytes 0-1 in a short one. In the short form 300 becomes 01 2C.
    auto setLength = [&](uint32_t n) {
      if (extended) {
        v[8] = static_cast<uint8_t>(n >> 24);
        v[9] = static_cast<uint8_t>(n >> 16);
        v[10] = static_cast<uint8_t>(n >> 8);
        v[11] = static_cast<uint8_t>(n);
      } else {
        v[0] = static_cast<uint8_t>(n >> 8);
        v[1] = static_cast<uint8_t>(n);
      }
    };
    switch (fault) {
      case Fault::None:
      case Fault::Malformed:
        break;
      case Fault::BadField: {
        size_t d = firstDescriptor(which);
        if (d == 0 || v.size() < d + 4) {
          setLength(3);  // nothing to point outside: spoil the length
          break;
        }
        // The descriptor's length is in its bytes 2 and 3. Setting it to the verb size plus 100
        // makes the field run past the end wherever it starts: a verb of 60 bytes gets a field
        // length of 160.
        uint16_t len = static_cast<uint16_t>(std::min<size_t>(v.size() + 100, 0xFFFF));
        v[d + 2] = static_cast<uint8_t>(len >> 8);
        v[d + 3] = static_cast<uint8_t>(len);
        break;
      }
      // The header is kept and its length agrees with the bytes sent, so only the fixed part is
      // missing.
      case Fault::Short: {
        size_t hdr = extended ? kVerbExtendedHeader : kVerbShortHeader;
        v.resize(hdr);
        setLength(static_cast<uint32_t>(hdr));
        break;
      }
      case Fault::UnderLength:
        setLength(3);
        break;
      // Announces far more than is sent; the bytes of the verb itself stay as they were.
      case Fault::Oversize:
        setLength(extended ? 0x7FFFFFFFu : 0xFFFFu);
        break;
      // The header goes out whole even if half the verb is shorter, so the client learns the full
      // length and then loses the connection.
      case Fault::Truncated:
        sendRaw(v.data(), std::max<size_t>(v.size() / 2, kVerbShortHeader));
        open_ = false;
        return false;
      case Fault::WrongVerb:
        if (extended) {
          v[4] = v[5] = v[6] = 0;
          // Ping is the wrong verb for every reply except Ping itself, which needs another code to
          // be wrong.
          v[7] = which == Reply::Ping ? kVerbAuthResult : kVerbPing;
        } else {
          v[2] = which == Reply::Ping ? kVerbAuthResult : kVerbPing;
        }
        break;
      case Fault::Drop:
        open_ = false;
        return false;
      case Fault::Silent:
        // The client waits for a reply that never comes; nothing more is
        // sent on this connection, which ends when the client gives up.
        mute_ = true;
        return true;
      // Like Truncated, but the connection stays open, so the client is left waiting for the
      // remaining bytes.
      case Fault::Half:
        mute_ = true;
        return sendRaw(v.data(), std::max<size_t>(v.size() / 2, kVerbShortHeader));
      case Fault::Trickle:
        // The pause comes before every byte but the first, so a verb of 20 bytes takes 19 gaps. A
        // failed write ends it early.
        for (size_t i = 0; i < v.size(); ++i) {
          if (i != 0) std::this_thread::sleep_for(std::chrono::milliseconds(kTrickleGapMs));
          if (!sendRaw(v.data() + i, 1)) return false;
        }
        return true;
    }
    return sendRaw(v.data(), v.size());
  }

  bool send(Reply which, const uint8_t* p, size_t n) {
    // An encoder result of 0 means that the reply could not be built; it is recorded as an error
    // and nothing is sent.
    if (n == 0) return error(std::string("could not build ") + replyName(which)), false;
    return send(which, std::vector<uint8_t>(p, p + n), faultFor(which));
  }

  // ---- the verbs ----------------------------------------------------------

  bool dispatch(uint32_t code, const std::vector<uint8_t>& v) {
    const uint8_t* p = v.data();
    size_t n = v.size();
    switch (code) {
      case kVerbIdentify:
        if (verbDecodeBare(p, n, code) != 0) return bad(code);
        note("Identify");
        return identify();
      case kVerbPing: {
        if (verbDecodeBare(p, n, code) != 0) return bad(code);
        note("Ping");
        uint8_t b[kVerbShortHeader];
        verbPutHeader(b, kVerbPing, kVerbShortHeader);
        return send(Reply::Ping, b, sizeof b);
      }
      case kVerbSignOn:
        if (stage_ != Start) return refuseHere(code);
        return signOn(p, n);
      case kVerbSignOnAuth:
        if (stage_ != Challenge && stage_ != AwaitAnswer) return refuseHere(code);
        return signOnAuth(p, n);
      case kVerbAdmCmd:
        if (stage_ != Ready) return refuseHere(code);
        return admCmd(p, n);
      case kVerbBeginTxn:
        if (stage_ != Ready) return refuseHere(code);
        if (verbDecodeBare(p, n, code) != 0) return bad(code);
        note("BeginTxn");
        inTxn_ = true;
        return true;
      case kVerbVerUpd:
        // VerUpd needs a BeginTxn before it; endTxn() clears inTxn_ again, so every password
        // change needs its own transaction.
        if (stage_ != Ready || !inTxn_) return refuseHere(code);
        return verUpd(p, n);
      case kVerbEndTxn:
        if (stage_ != Ready) return refuseHere(code);
        return endTxn(p, n);
      case kVerbConfirm: {
        if (verbDecodeBare(p, n, code) != 0) return bad(code);
        bool yes = srv_.withScenario([](Scenario& s) { return s.confirm; });
        note("Confirm", {}, yes ? "yes" : "no");
        // On the wire 1 is yes and 2 is no.
        uint8_t b[kConfirmRespSize];
        return send(Reply::ConfirmResp, b, verbEncodeConfirmResp(yes ? 1 : 2, b, sizeof b));
      }
      case kVerbConfirmResp: {
        uint8_t answer = 0;
        if (verbDecodeConfirmResp(p, n, answer) != 0) return bad(code);
        note("ConfirmResp", {}, answer == 1 ? "yes" : "no");
        return true;
      }
      case kVerbSignOff:
        if (verbDecodeBare(p, n, code) != 0) return bad(code);
        note("SignOff");
        return false;
      default:
        error("unexpected verb " + std::to_string(code) + " " + sessVerbName(code));
        return false;
    }
  }

  bool bad(uint32_t code) {
    error(std::string("malformed ") + sessVerbName(code));
    return false;
  }

  bool identify() {
    IdentifyRespFields f;
    // The facts are copied into f inside the callback, and the reply is encoded after it.
    srv_.withScenario([&](Scenario& s) {
      const ServerFacts& sf = s.server;
      f.platform = sf.platform;
      f.codePage = sf.codePage;
      std::array<uint16_t, 6> d{};
      // A scenario may fix the date to make replies repeatable; otherwise the current UTC time is
      // used.
      if (sf.date) {
        d = *sf.date;
      } else {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        d = {static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
             static_cast<uint16_t>(tm.tm_mday),        static_cast<uint16_t>(tm.tm_hour),
             static_cast<uint16_t>(tm.tm_min),         static_cast<uint16_t>(tm.tm_sec)};
      }
      // Seven bytes: the year in two, high byte first, then month, day, hour, minute and second.
      // The year 2024 is 07 E8.
      f.date[0] = static_cast<uint8_t>(d[0] >> 8);
      f.date[1] = static_cast<uint8_t>(d[0]);
      for (int i = 1; i < 6; ++i) f.date[i + 1] = static_cast<uint8_t>(d[i]);
      f.serverName = sf.name;
      f.serverText2 = sf.text;
      f.version = sf.level[0];
      f.release = sf.level[1];
      f.level = sf.level[2];
      f.sublevel = sf.level[3];
      std::copy(sf.capabilities.begin(), sf.capabilities.end(), f.capabilities);
      // Taken again because the scenario may have changed since the constructor read it; later
      // verbs are decoded with this code page.
      codePage_ = sf.codePage;
    });
    std::vector<uint8_t> b(kVerbMaxLength);
    return send(Reply::IdentifyResp, b.data(), verbEncodeIdentifyResp(f, b.data(), b.size()));
  }

  bool signOn(const uint8_t* p, size_t n) {
    SignOnFields in;
    if (verbDecodeSignOn(p, n, codePage_, in) != 0) return bad(kVerbSignOn);
    // The name is folded to upper case before findAdmin() and is kept that way for endTxn().
    name_ = upperCase(in.name);
    sessionType_ = in.sessionType;
    SignOnRespFields out;
    bool auth = false;
    std::string outcome;
    srv_.withScenario([&](Scenario& s) {
      const ServerFacts& sf = s.server;
      out.text = sf.signOnText;
      std::copy(sf.signOnFlags.begin(), sf.signOnFlags.end(), out.flags);
      out.value = sf.signOnValue;
      const Administrator* a = s.findAdmin(name_);
      if (!a) {
        out.result = s.unknownAdminResult;
        outcome = "unknown administrator";
      } else if (a->refuse) {
        out.result = a->refuse;
        // Session type 8 gets past an expired password, so such a client can reach Ready, the
        // stage that BeginTxn and VerUpd require.
        outcome = "refused";
      } else if (a->expired && sessionType_ != 8) {
        out.result = 2;  // password expired: the client changes it first
        outcome = "password expired";
      } else {
        outcome = "accepted";
      }
      // Session type 2 is never challenged, whatever the scenario says about authentication.
      auth = sf.authentication && sessionType_ != 2;
      if (a) password_ = a->password;
    });
    // Set after the scenario's flags were copied, so this byte always agrees with what the server
    // does next.
    out.flags[6] = auth ? 1 : 0;
    Received r = entry("SignOn", name_);
    r.sessionType = sessionType_;
    r.outcome = out.result ? outcome + " (" + std::to_string(out.result) + ")" : outcome;
    srv_.record(std::move(r));
    std::vector<uint8_t> b(kVerbMaxLength);
    if (!send(Reply::SignOnResp, b.data(), verbEncodeSignOnResp(out, codePage_, b.data(), b.size()))) return false;
    if (out.result != 0) {
      stage_ = Start;
      return true;  // the client closes
    }
    // Session type 2 gets no AuthResult: it is ready as soon as SignOnResp has been sent.
    if (sessionType_ == 2) {
      stage_ = Ready;
      return true;
    }
    if (auth) {
      stage_ = Challenge;
      return true;
    }
    // Without a challenge the AuthResult follows SignOnResp at once, with no further verb from the
    // client.
    return authResult(true);
  }

  bool authResult(bool accepted) {
    AuthResultFields f;
    f.accepted = accepted ? 1 : 0;
    uint8_t b[kAuthResultSize];
    // A rejected client is back at Start and may send SignOn again on the same connection.
    stage_ = accepted ? Ready : Start;
    return send(Reply::AuthResult, b, verbEncodeAuthResult(f, b, sizeof b));
  }

  // The challenge: the client's first SignOnAuth holds R1, R2 enciphered
  // with the password key; the server proves itself with R2 and challenges
  // with R3, both under R1; the client's second SignOnAuth must hold R3
  // under R1. R1 is the session key from then on.
  bool signOnAuth(const uint8_t* p, size_t n) {
    VerbField data;
    if (verbDecodeSignOnAuth(p, n, data) != 0) return bad(kVerbSignOnAuth);
    const DesSettings& ds = desSettings();
    if (stage_ == Challenge) {
      if (data.length != 16) return error("challenge of " + std::to_string(data.length) + " bytes, not 16"), false;
      uint8_t block[16];
      std::memcpy(block, data.data, 16);
      // The key is made from the password as the client's code page spells it. The conversion
      // works in place, so it is done on a copy that is wiped afterwards.
      std::string prepared = password_;
      verbTextToWire(reinterpret_cast<uint8_t*>(prepared.data()), prepared.size(), codePage_);
      uint8_t kp[8] = {};
      // An administrator without a password gets a key no client can match.
      if (!desUtEncKey(reinterpret_cast<const uint8_t*>(prepared.data()), prepared.size(), kp))
        desUtRandKey(kp);
      desZero(prepared.data(), prepared.size());
      // A wrong password is not noticed here: deciphering merely yields other bytes for R1 and R2.
      // It shows when the client checks the proof, or in the answer to R3.
      desCBC(kDesDecipher, kp, ds.fixedIV, block, 16);
      desZero(kp, sizeof kp);
      std::memcpy(key_, block, 8);  // R1
      desUtRandKey(r3_);
      bool badProof = srv_.withScenario([](Scenario& s) { return s.badProof; });
      // XOR with a non-zero value always changes the byte, so the returned R2 cannot match the one
      // the client sent.
      if (badProof) block[8] ^= 0x5A;
      uint8_t reply[16];
      std::memcpy(reply, block + 8, 8);  // the proof: R2
      std::memcpy(reply + 8, r3_, 8);
      desZero(block, sizeof block);
      // Enciphers R2 and R3 as one CBC run of 16 bytes, with key_ already holding R1.
      desCBC(kDesEncipher, key_, ds.fixedIV, reply, 16);
      note("SignOnAuth", {}, badProof ? "challenge answered with a wrong proof" : "challenge answered");
      stage_ = AwaitAnswer;
      uint8_t b[kSignOnAuthFixed + 16];
      return send(Reply::SignOnAuth, b, verbEncodeSignOnAuth(reply, 16, b, sizeof b));
    }
    // The second SignOnAuth. An answer of the wrong length counts as a wrong answer and gets a
    // rejecting AuthResult instead of ending the connection with an error.
    bool ok = data.length == 8;
    if (ok) {
      uint8_t answer[8];
      std::memcpy(answer, data.data, 8);
      desCBC(kDesDecipher, key_, ds.fixedIV, answer, 8);
      ok = std::memcmp(answer, r3_, 8) == 0;
    }
    note("SignOnAuth", {}, ok ? "authenticated" : "wrong answer to the challenge");
    // From here on AdmCmd and VerUpd are decoded with key_; without authentication they are
    // decoded with no key.
    encrypted_ = ok;
    return authResult(ok);
  }

  bool admCmd(const uint8_t* p, size_t n) {
    AdmCmdFields f;
    if (verbDecodeAdmCmd(p, n, codePage_, encrypted_ ? key_ : nullptr, f) != 0) return bad(kVerbAdmCmd);
    Received r = entry("AdmCmd", f.text);
    // Numbers the AdmCmd verbs of one series from 1. The verb marked last resets the count, so the
    // next series starts at 1 again.
    r.sequence = ++sequence_;
    r.last = f.last != 0;
    r.responseOption = f.responseOption;
    r.encrypted = encrypted_;
    srv_.record(std::move(r));
    if (f.last) sequence_ = 0;
    ++commands_;

    uint32_t dropAfter = 0;
    size_t chunk = 0;
    bool extended = false;
    Answer a = srv_.withScenario([&](Scenario& s) {
      dropAfter = s.dropAfterCommands;
      chunk = s.chunk;
      extended = s.extendedHeader;
      return answerFor(s, f.text);
    });
    // commands_ counts every AdmCmd of the connection. The command that reaches the limit is
    // recorded but gets no answer. takeDrop() is called only when the count matches, so other
    // commands do not use it up.
    if (dropAfter != 0 && commands_ == dropAfter && srv_.takeDrop()) {
      note("Drop", "after " + std::to_string(commands_) + " commands");
      return false;
    }
    if (a.drop) {
      note("Drop", f.text);
      return false;
    }
    // A fault attached to this answer takes precedence over the scenario's general fault for
    // AdmCmdResp.
    Fault fault = a.fault != Fault::None ? a.fault : faultFor(Reply::AdmCmdResp);
    size_t header = extended ? kVerbExtendedHeader : kVerbShortHeader;
    std::vector<uint8_t> verb(chunk);
    bool first = true;
    // The writer hands over one body at a time, each sent as its own verb. Its room is the chunk
    // less the header, so the scenario's chunk must be larger than the header.
    ResponseWriter w(codePage_, chunk - header, [&](const uint8_t* body, size_t len) {
      size_t m = verbEncodeAdmCmdResp(body, len, extended, verb.data(), verb.size());
      if (m == 0) return error("could not build AdmCmdResp"), false;
      // Only the first verb of the answer carries the fault.
      Fault fv = first ? fault : Fault::None;
      first = false;
      return send(Reply::AdmCmdResp, std::vector<uint8_t>(verb.begin(), verb.begin() + static_cast<ptrdiff_t>(m)), fv);
    });
    return w.write(a) && open_;
  }

  // Only stores the two passwords; endTxn() decides on them. No reply is sent, and the record
  // holds the name but neither password. A second VerUpd in the same transaction replaces the
  // first.
  bool verUpd(const uint8_t* p, size_t n) {
    VerUpdFields f;
    if (verbDecodeVerUpd(p, n, codePage_, encrypted_ ? key_ : nullptr, f) != 0) return bad(kVerbVerUpd);
    Received r = entry("VerUpd", name_);
    r.encrypted = encrypted_;
    srv_.record(std::move(r));
    pendingOld_ = std::move(f.oldPassword);
    pendingNew_ = std::move(f.newPassword);
    pending_ = true;
    return true;
  }

  bool endTxn(const uint8_t* p, size_t n) {
    EndTxnFields in;
    if (verbDecodeEndTxn(p, n, in) != 0) return bad(kVerbEndTxn);
    EndTxnFields out;
    std::string outcome;
    // Success leaves out.vote as it was initialised, which the test further down reads as a
    // commit. A scripted passwordChangeAnswer comes first and skips the comparison of the old
    // password.
    if (pending_ && in.vote == kVoteCommit) {
      srv_.withScenario([&](Scenario& s) {
        Administrator* a = s.findAdmin(name_);
        if (a && a->passwordChangeAnswer) {
          out.vote = a->passwordChangeAnswer->first;
          out.reason = a->passwordChangeAnswer->second;
        } else if (!a || upperCase(pendingOld_) != a->password) {
          out.vote = kVoteAbort;
          out.reason = s.wrongPasswordReason;
        } else if (pendingNew_.empty() || pendingNew_.size() > 64) {
          out.vote = kVoteAbort;
          out.reason = s.wrongPasswordReason;
        }
        if (a && out.vote == kVoteCommit) {
          a->password = upperCase(pendingNew_);
          a->expired = false;
          // The connection's own copy follows the change, so both hold the same password.
          password_ = a->password;
        }
      });
      outcome = out.vote == kVoteCommit ? "password changed"
                                        : "password change refused (" + std::to_string(out.reason) + ")";
    } else if (in.vote != kVoteCommit) {
      out.vote = kVoteAbort;
      outcome = "aborted by the client";
    } else {
      outcome = "committed";
    }
    // Wiped before clear(), which only resets the length and may leave the characters in the
    // buffer.
    desZero(pendingOld_.data(), pendingOld_.size());
    desZero(pendingNew_.data(), pendingNew_.size());
    pendingOld_.clear();
    pendingNew_.clear();
    pending_ = false;
    inTxn_ = false;
    note("EndTxn", {}, outcome);
    uint8_t b[kEndTxnSize];
    return send(Reply::EndTxn, b, verbEncodeEndTxn(out, b, sizeof b));
  }

  TestServer& srv_;
  Connection& conn_;
  uint32_t number_;
  bool open_ = true;
  bool mute_ = false;  // a Silent or Half fault: nothing more is sent
  // Moved on by signOn(), signOnAuth() and authResult(), and tested in dispatch() before a verb is
  // decoded.
  Stage stage_ = Start;
  int codePage_ = kCodePageAscii;
  std::string name_;
  std::string password_;
  uint8_t sessionType_ = 0;
  uint8_t key_[8] = {};
  // The server's challenge, kept between the two SignOnAuth verbs for comparison with the client's
  // answer.
  uint8_t r3_[8] = {};
  bool encrypted_ = false;
  uint32_t sequence_ = 0;
  uint32_t commands_ = 0;
  bool inTxn_ = false;
  // Set by VerUpd: tells endTxn() that a password change is waiting, as opposed to an empty
  // transaction that simply commits.
  bool pending_ = false;
  std::string pendingOld_, pendingNew_;
};

}  // namespace

// Runs the whole conversation in the calling thread and returns when it is over. The handler holds
// references, so server and conn must stay alive until then.
void serveConnection(TestServer& server, Connection& conn, uint32_t number) {
  Handler h(server, conn, number);
  h.run();
}

}  // namespace testserver
