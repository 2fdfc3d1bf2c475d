#pragma once
// The session layer: one conversation with the server.
//
//   SessRecord s;                      // the caller fills the input fields
//   sessInit(s);                       // transport chosen by s.commMethod
//   sessOpen(s);                       // connect and sign on
//   cuAdmCmd(...) / cuGetAdmCmdResp(...) (session/cuadmin.h)
//   sessClose(s);                      // SignOff unless the line broke
//   sessTerminate(s);
//
// Every operation checks the session state first; a refused operation
// answers 136 and leaves the session in sTRANSERR, from which only sessInit
// starts afresh. sessClose and sessTerminate always release the connection
// and the buffers, whatever the state (also when they answer 136), and may be
// called any number of times.
//
// Verbs move with sessSendVerb / sessRecvVerb / sessFlushVerb, only on an
// open session. A received verb is checked before anyone reads it: a length
// below its header or above the receiving buffer ends the session (136).
//
// Transports are rows of a table (method, seven operations); TCP/IP
// (method 1) is built in, others are added with sessRegisterTransport.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "session/datetime.h"

// Session states.
enum SessState : int {
  sUninit = 0,
  sInit = 1,
  sOpened = 2,
  sSignedOn = 3,
  sTRANSERR = 4,
};
const char* sessStateName(int state);

// Return codes of the session layer (transport failures are negative).
inline constexpr int kSessSignOnRefusedBase = 50;  // + the server's result byte
inline constexpr int kSessCallbackFailed = 101;
inline constexpr int kSessNoMemory = 102;
inline constexpr int kSessBadPassword = 113;
inline constexpr int kSessAlternate = 115;
inline constexpr int kSessProtocol = 136;
inline constexpr int kSessAuthFailed = 137;
// The server's proof in the DES challenge did not match: either the password
// is not the one the server holds, or the server does not know it.
inline constexpr int kSessServerProof = 138;
inline constexpr int kSessNoTransport = 156;
inline constexpr int kSessConfirmNo = 157;
inline constexpr int kSessNoRestart = 500;
inline constexpr int kSessChangeRefused = 158;     // VerUpd aborted with reason 0

inline constexpr size_t kSessPasswordBuffer = 65;  // password callback buffer
inline constexpr size_t kSessMaxPassword = 64;

// Session types sent at sign-on.
inline constexpr uint8_t kSessTypeOpenReg = 2;
inline constexpr uint8_t kSessTypeAdminGeneral = 7;
inline constexpr uint8_t kSessTypeAdminVerifier = 8;
const char* sessTypeName(int sessionType);

struct SessRecord;

// Fills the zeroed 65-byte buffer with the password (at most 64 characters
// and a terminating zero); 0 or more on success, negative on failure.
using SessPasswordCallback = std::function<int(SessRecord&, char* buffer)>;

// The open transport's own fields live in an object derived from this.
struct SessCommArea {
  virtual ~SessCommArea() = default;
};

// One row of the transport table. Read returns only when exactly `length`
// bytes are in the buffer; Write may buffer; Flush sends what waits.
struct SessTransport {
  int method = 0;
  const char* name = "";
  int (*init)(SessRecord&) = nullptr;
  int (*open)(SessRecord&) = nullptr;
  int (*read)(SessRecord&, uint8_t* buffer, size_t length) = nullptr;
  int (*write)(SessRecord&, const uint8_t* data, size_t length) = nullptr;
  int (*flush)(SessRecord&) = nullptr;
  int (*close)(SessRecord&) = nullptr;
  int (*term)(SessRecord&) = nullptr;
};

// Adds the row for t.method, or replaces the existing one. Returns 0, or -1
// for method 0 or a row with a missing operation.
int sessRegisterTransport(const SessTransport& t);
const SessTransport* sessFindTransport(int method);

struct SessRecord {
  // --- filled by the caller
  std::string serverAddress;
  uint32_t serverPort = 1500;
  uint8_t clientType = 1;              // 1 administrative client
  std::string name;                    // administrator or node name
  std::string owner;
  std::string platform;                // osName()
  uint8_t sessionType = kSessTypeAdminGeneral;
  int commMethod = 1;
  uint8_t signOnOption = 1;
  std::string repositoryPath;
  char anyWildcard = '*';
  char oneWildcard = '?';
  SessPasswordCallback passwordCallback;
  bool alternateSession = false;
  bool callerOwnedBuffers = false;     // with it, the caller sets verbBuffer

  // --- from IdentifyResp
  uint8_t serverPlatform = 0;
  uint8_t serverCodePage = 0;          // 21 ASCII, 22 EBCDIC
  DateRecord serverDate{};
  std::string serverName;
  std::string serverText2;
  uint16_t serverVersion = 0, serverRelease = 0, serverLevel = 0, serverSublevel = 0;
  uint8_t serverCapabilities[16] = {};

  // --- from SignOnResp and AuthResult
  std::string signOnText;
  uint8_t signOnFlags[7] = {};         // the last one: authentication required
  uint16_t signOnValue = 0;
  uint32_t authValue1 = 0;
  uint16_t authValue2 = 0;
  uint8_t authValue3 = 0;

  // --- library
  uint8_t* verbBuffer = nullptr;       // kVerbBufferSize bytes
  std::unique_ptr<uint8_t[]> ownedVerbBuffer;
  bool encrypted = false;              // after a successful DES challenge
  uint8_t sessionKey[8] = {};
  int state = sUninit;
  bool errorFlag = false;              // a transport failure: no SignOff
  int transportIndex = -1;
  bool transportStarted = false;       // the transport's Init ran, its Term not yet
  std::unique_ptr<SessCommArea> comm;  // the open transport's fields
  bool commSecret = false;             // the verb in transit must not be dumped

  SessRecord() = default;
  SessRecord(const SessRecord&) = delete;
  SessRecord& operator=(const SessRecord&) = delete;
  ~SessRecord();

  bool serverCapability(int bit) const {
    return bit >= 0 && bit < 128 && (serverCapabilities[bit / 8] & (0x80 >> (bit % 8)));
  }
};

int sessInit(SessRecord& s);
int sessOpen(SessRecord& s);
int sessClose(SessRecord& s);
int sessTerminate(SessRecord& s);

// One whole verb held in caller memory (its header tells its length). A
// secret verb (one that carries a password, or one the caller marks so) is
// dumped by the transport trace as its header only.
int sessSendVerb(SessRecord& s, const uint8_t* verb, bool secret = false);
// One whole verb into buffer (capacity bytes); the plain form receives into
// the session's verb buffer. On success *length (when given) is the verb's
// total length.
int sessRecvVerb(SessRecord& s, uint8_t* buffer, size_t capacity, size_t* length = nullptr);
int sessRecvVerb(SessRecord& s, size_t* length = nullptr);
int sessFlushVerb(SessRecord& s);

// A reply that cannot be used (malformed, or not the verb expected): logs
// msgNum, sets the error flag, closes the session and returns 136.
int sessProtocolFailure(SessRecord& s, int msgNum, const char* where);

// Hands a changed password to the stored-password service. The hook is
// installed by that service; without one nothing is stored.
using SessNewPasswordHook = int (*)(SessRecord&, const char* password);
void sessSetNewPasswordHook(SessNewPasswordHook hook);
int sessNewPassword(SessRecord& s, const char* password);

// Re-opening a lost session (not used by the administration client).
using SessRestartProgress = void (*)(int action, int value, int lastResult, int done, int zero);
using SessRestartFollowUp = int (*)(SessRecord&);
void sessRegisterRestartProgress(SessRestartProgress cb);
void sessRegisterRestartFollowUp(SessRestartFollowUp cb);
int sessRestart(SessRecord& s);
