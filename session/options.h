#pragma once
// The options record: defaults, then the lines of the options file, then the
// option arguments of the command line, each applied by the same keyword
// parser (poParseOption). The client type chosen before the options are read
// decides which keywords apply; the administrator client is type 3.
//
// Environment: VRT_CONFIG (options file; "vrt.opt" when unset), VRT_DIR
// (directory of the message repository), VRT_LOG (directory of the error log;
// VRT_DIR when unset). Paths are joined with "/".
//
// Encoding (platform/codepage.h): the options file's lines and the
// arguments are read in the system's character set. A value that is a path or a command
// line the system reads (TRACEFILE, TRACECONSOLEVIEWER, PASSWORDDIR, BOOKS,
// SCHEDLOGNAME, REGBACKUPDIR, REGSAVEDIR, the schedule commands) is kept in
// the system's bytes as given, whatever its characters; the paths of the
// environment too. Any other value is the client's text: one holding a
// character the client cannot hold (beyond Windows-1252, or bytes that are
// no character of the set) is refused as such (kPoValueNotHeld).
//
// Keywords are matched by abbreviation (each has a minimum length) in a fixed
// order; the first match wins. Values: switches (yes/no words), numbers with
// ranges (a value that is not a number is refused), words (some upper-cased),
// quoted words (single or double quotes; may hold blanks).
//
// Settings that other modules apply (trace flags, test flags, trace file and
// size, the national formats) are stored in the record and handed to the
// module through PoHooks when it has installed them.
//
// Secrets: the PASSWORD value and the DES settings are never traced, shown or
// handed back in an error report. A bad line is reported by its keyword and
// its position (line number, 0 for the command line), never by its value.
//
// DES settings (keywords of our own, not abbreviable):
//   DESKEY <16 hex digits>  the fixed key the sign-on's key utilities use
//   DESIV  <16 hex digits>  the fixed initialisation vector of every cipher call
// Defaults: kDesDefaultKey / kDesDefaultIV (session/des.h). They must match
// the server's. The session layer applies them (desSetSettings) when
// desKeySet / desIvSet are true.
//
// TRACECONSOLEVIEWER <absolute path> (not abbreviable; quotes allowed) names
// the program the trace console starts; a relative path is refused (14).
//
// A "RESTOREMIGSTATE" line is accepted and skipped (it is not a keyword of
// this library, and reading goes on after it).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Return codes

inline constexpr int kPoOk = 0;
inline constexpr int kPoNoFile = 12;        // options file not found
inline constexpr int kPoUnknownKeyword = 13;
inline constexpr int kPoBadValue = 14;      // bad or missing value, keyword not allowed
inline constexpr int kPoNoMemory = 15;
inline constexpr int kPoPattern = 16;       // 16-19: pattern compile errors (146-149)
inline constexpr int kPoQuoteError = 26;
// The options file is not read at all (poProcOptions).
inline constexpr int kPoIsFolder = 27;      // a folder was given as the options file
inline constexpr int kPoNotAFile = 28;      // a device, pipe or socket, not a regular file
inline constexpr int kPoFileTooBig = 29;    // more than kPoMaxFileBytes; read up to there
// A line of the options file refused before the parser sees its value.
inline constexpr int kPoValueAfterEquals = 30;  // "KEYWORD=value": a known option joined to its value
inline constexpr int kPoLineTooLong = 31;       // longer than kPoMaxLine characters
// A value that holds a character the client cannot hold (beyond
// Windows-1252, or bytes that are no character of the system's set).
inline constexpr int kPoValueNotHeld = 32;
inline constexpr int kPoBadClientType = 109;
// Command-line forms refused before the parser sees them (poParseArgument).
inline constexpr int kPoArgNoPrefix = -1;  // does not begin with "/" or "-"
inline constexpr int kPoArgTooLong = -2;   // more than kPoMaxArgument characters

// ---------------------------------------------------------------------------
// Field limits (characters, without terminator)

inline constexpr size_t kPoMaxName = 64;         // names, addresses, PASSWORD
inline constexpr size_t kPoMaxPath = 1024;       // paths, CLIENTUSE, patterns
inline constexpr size_t kPoMaxLongPath = 1280;   // BOOKS, schedule commands, SCHEDLOGNAME
inline constexpr size_t kPoMaxLine = 1023;       // one options-file line
inline constexpr size_t kPoMaxFileBytes = 4u << 20;  // the whole options file
inline constexpr size_t kPoMaxTraceFile = 95;    // TRACEFILE
inline constexpr size_t kPoMaxPipeName = 63;     // NAMEDPIPENAME
inline constexpr size_t kPoMaxNetbiosName = 16;  // NETBIOSNAME, NETBIOSSERVERNAME, ZAKGATEWAYNAME
inline constexpr size_t kPoMaxQueueName = 31;    // SHMQUEUENAME
inline constexpr size_t kPoMaxShortName = 8;     // SYMBOLICDESTINATION, PLOXMODENAME, ZAKHOSTNODE
inline constexpr size_t kPoMaxDefaultCmd = 20;   // VRTCDEFAULTCOMMAND
inline constexpr size_t kPoMaxArgument = 100;    // one command-line argument
inline constexpr int kPoPatternCapacity = 2048;  // compiled include/exclude pattern

// ---------------------------------------------------------------------------
// Values

// COMMMETHOD
inline constexpr int kCommTcpip = 1;
inline constexpr int kCommZakqelm = 2;
inline constexpr int kCommZorb = 3;
inline constexpr int kCommQelm = 4;
inline constexpr int kCommTavok = 5;
inline constexpr int kCommNeska = 6;
inline constexpr int kCommIpxspx = 7;
inline constexpr int kCommNetbios = 8;
inline constexpr int kCommNamedPipes = 9;
inline constexpr int kCommQ7kcomm = 10;
inline constexpr int kCommSharedMem = 11;
inline constexpr int kCommMurve = 12;

// Client types
inline constexpr int kClientTypeDefault = 2;
inline constexpr int kClientTypeAdmin = 3;

// Retention "never pruned"
inline constexpr int kPoRetentionForever = 10000;

// Include/exclude kinds and scopes
inline constexpr int kPoInclude = 1;
inline constexpr int kPoExclude = 2;
inline constexpr int kPoScopeAll = 1;
inline constexpr int kPoScopeBackup = 3;
inline constexpr int kPoScopeSpaceMgmt = 4;

struct PoInclExcl {
  int kind = 0;   // kPoInclude or kPoExclude
  int scope = 0;  // kPoScope...
  std::string pattern;               // upper-cased
  std::vector<uint8_t> program;      // compiled pattern (empty without a compiler)
  std::string mgmtClass;             // INCLUDE only, upper-cased, may be empty
  int line = 0;                      // options-file line (0: command line)
};

struct PoOptions {
  // --- trace (applied by the trace module)
  std::string traceFlags;   // every TRACEFLAGS/TFLAGS list so far, joined by blanks
  std::string testFlags;    // the last TESTFLAGS list
  std::string traceFile;    // TRACEFILE value ("" = standard error), <= 95
  int traceMax = 0;         // TRACEMAX in bytes (0 = no wrapping)
  std::string traceConsoleViewer;  // TRACECONSOLEVIEWER: absolute path ("" = none)

  // --- communication
  int commMethod = kCommTcpip;
  std::string tcpServerAddress;           // upper, 1-64
  int tcpPort = 1500;
  int tcpBuffSize = 31744;                // bytes
  int tcpWindowSize = 32768;              // bytes
  int tcpNoDelay = 0;
  int tcpDebug = 0;
  int adminPromptNl = 0;
  std::string namedPipeName = "\\PIPE\\VRTSERV";   // upper, 1-63
  std::string netbiosName;                // upper, 1-16; default "VORN" + clock
  std::string netbiosServerName = "VORNSERV1";
  int netbiosBufferSize = 16384;
  int netbiosTimeout = 60;                // seconds
  int lanAdapter = 0;
  uint8_t ipxServerAddress[10] = {};      // network 4 bytes, node 6 bytes
  uint8_t ipxSocket[2] = {0x85, 0x22};
  int ipxBufferSize = 16384;
  int shmPort = 1510;
  std::string shmQueueName = "\\QUEUES\\VORN\\VRTSERV";
  int commRestartDuration = 0;            // minutes
  int commRestartInterval = 15;           // seconds

  // --- identity
  std::string computerName;               // from the system; NODENAME/MACHINENAME replace it
  std::string serverName = "VRTSERV";
  std::string password;                   // upper, first 64 kept; never shown
  std::string passwordDir;                // <= 1024

  // --- DES settings (never shown)
  uint8_t desKey[8] = {};
  uint8_t desIv[8] = {};
  bool desKeySet = false;
  bool desIvSet = false;

  // --- logs
  int errorLogRetention = kPoRetentionForever;  // days
  char errorLogSave = 'D';                      // 'S' save pruned lines, 'D' discard
  int schedLogRetention = kPoRetentionForever;
  char schedLogSave = 'D';

  // --- national formats (0 = not set by the options; the repository's default)
  int dateFormat = 0;
  int timeFormat = 0;
  int numberFormat = 0;
  bool dateFormatSet = false;
  bool timeFormatSet = false;
  bool numberFormatSet = false;
  std::string language = "ameng";

  // --- paths (poSetPaths, LANGUAGE)
  std::string vrtDir;           // VRT_DIR, one trailing separator removed
  std::string vrtLog;           // VRT_LOG (or VRT_DIR), one trailing separator removed
  std::string repositoryPath;   // e.g. "<VRT_DIR>/vrcameng.txt"
  std::string errorLogPath;     // e.g. "<VRT_LOG>/vrterror.log"

  // --- client-side texts
  std::string books;            // quoted text <= 1280 (client types 2-5)
  std::string clientUse;        // upper <= 1024

  // --- SNA-style and other transports kept for other clients
  std::string symbolicDestination = "        ";  // 8, blank-padded
  std::string partnerLuName;
  std::string tpName;
  int ploxBufferSize = 31744;
  std::string ploxModeName;
  std::string q7kPartnerLuName;
  std::string q7kTpName;
  int q7kCommBufferBytes = 31744;
  int q7kSendBufferBytes = 31744;
  std::string zakHostNode;
  std::string zakGatewayName;
  int zorbBufferSize = 0;
  char zorbLogicalTerminalId = 'A';
  int zorbChecksum = 1;
  int zorbQuvixor = 0;
  int zorbHostTimeout = 10;
  int zorbHostCmdPause = 1;
  std::string zorbHostCommand;
  std::string zorbHostEndCommand;

  // --- file-system behaviour (all client types)
  int followSymbolic = 2;       // yes 1, no 2
  int guiFileSysInfo = 1;       // 1 ALL, 2 LOCAL
  int slowIncremental = 0;
  int makeSparseFile = 1;
  int logo = 1;

  // --- keywords of other client types (kept; ignored for the administrator client)
  int dotDirCheck = 1;                    // types 0, 2
  int passwordAccess = 1;                 // 1 PROMPT, 2 GENERATE; types 0, 2
  std::string vrtcDefaultCommand = "LOOP";  // type 0
  int runAsService = 0;                   // type 0
  int eventLogging = 0;                   // type 0
  int replace = 1;                        // 1 PROMPT, 2 yes, 3 no, 4 ALL; type 0
  int scrollPrompt = 0;                   // type 0
  int scrollLines = 20;                   // type 0
  int backupRegistry = 1;                 // types 0, 2, 4 (to TCPCLIENTPORT)
  int useUncNames = 0;
  int compressAlways = 0;
  std::string regBackupDir;
  std::string regSaveDir;
  std::string dirMc;                      // "" = DEFAULT
  int maxCmdRetries = 2;
  int retryPeriod = 20;
  int querySchedPeriod = 12;
  std::string preScheduleCmd, preNScheduleCmd, postScheduleCmd, postNScheduleCmd;
  bool preScheduleNone = false, preNScheduleNone = false;   // empty value given: run nothing
  bool postScheduleNone = false, postNScheduleNone = false;
  std::string schedLogName = "vrtsched.log";
  int schedMode = 1;                      // 1 POLLING, 2 PROMPTED
  std::string tcpClientAddress;
  int tcpClientPort = 1501;
  std::vector<std::string> domains;       // DOMAIN drives, in the order given
  bool allLocalDomain = false;
  int endTxnWait = 0;
  int txnByteLimit = 2072576;             // bytes
  int changingRetries = 4;
  int compression = 0;                    // types 0, 2, 4, 5
  std::vector<PoInclExcl> inclExcl;       // newest first
  int tapePrompt = 0;
  int subdir = 2;                         // yes 1, no 2; types 0, 4, 5
  int verbose = 1;                        // VERBOSE 1, QUIET 0
  int optionFormat = 1;                   // 1 STANDARD, 2 SHORT; type 5
};

// The process-wide record.
PoOptions& poOptions();

// ---------------------------------------------------------------------------
// Hooks of the modules that apply settings (installed at start-up by those
// modules; a null hook means the value is only stored).

struct PoHooks {
  // TRACEFLAGS list: 0, or -1 for an unknown name (the option answers 14).
  int (*setTraceFlags)(const char* list) = nullptr;
  // TESTFLAGS list: 0 or -1.
  int (*setTestFlags)(const char* list) = nullptr;
  // TRACEFILE value: 0 or -1.
  int (*openTraceFile)(const char* value) = nullptr;
  // TRACEMAX in bytes: the trace keeps the size and reopens an open file.
  void (*setTraceMax)(int bytes) = nullptr;
  // DATEFORMAT (which 0), TIMEFORMAT (1), NUMBERFORMAT (2): apply the code.
  void (*applyFormat)(int which, int code) = nullptr;
  // Compile an include/exclude pattern: 0 or the compiler's code (146-149).
  int (*compilePattern)(const char* pattern, uint8_t* program, int capacity, int* length) = nullptr;
  // TRACECONSOLEVIEWER: the program the trace console starts (absolute path).
  void (*setConsoleViewer)(const char* path) = nullptr;
};
// poSetHooks replaces every hook. A module that installs only its own part
// copies the current set, fills its members and hands it back:
//   PoHooks h = poGetHooks(); h.compilePattern = ...; poSetHooks(h);
void poSetHooks(const PoHooks& hooks);
PoHooks poGetHooks();

// ---------------------------------------------------------------------------
// Interfaces

// 0, or 109 for a type outside 0-5.
int poSetClientType(int type);
int poGetClientType();

// Builds the repository path and the error-log path from VRT_DIR and VRT_LOG.
void poSetPaths();

// Sets every default, then reads the options file (VRT_CONFIG, the given
// name for client type 2, else "vrt.opt"; the chosen name is handed back in
// fileName). Returns 0, 12, or the parser's code for the first bad line; then
// lineNumber and keyword name it (the line's value is never handed back).
// Only a regular file is read (kPoIsFolder, kPoNotAFile otherwise, nothing
// read), and at most kPoMaxFileBytes of it (kPoFileTooBig, lineNumber the
// line reached). A line longer than kPoMaxLine is refused (kPoLineTooLong)
// without being held whole; a known keyword joined to its value by "=" is
// refused with kPoValueAfterEquals and the keyword alone. A UTF-8 byte-order
// mark before the first line is skipped. The keyword handed back is fit to
// show: escaped (poShownText), a secret's value in it hidden by the gate
// (session/secrets.h); every line goes through the gate as it is read, so
// the secrets it holds become known, and a line that the one before made a
// secret is handed back as "****".
int poProcOptions(int& lineNumber, std::string& keyword, std::string& fileName);

// Sets every default (step 1 of poProcOptions) without reading a file.
void poSetDefaults();

// Applies one option. keyword upper-cased by the caller; value is the rest of
// the line (or the text after "=" of a command-line argument), the client's
// text; lineNumber 0 for the command line.
int poParseOption(const char* value, const char* keyword, int lineNumber);

// One command-line argument ("/KEYWORD=value" or "-keyword=value"), as the
// system gave it: read in the system's character set, checks the first
// character and the length (in characters), splits at the first "=",
// upper-cases the keyword and applies it. Returns 0, kPoArgNoPrefix,
// kPoArgTooLong, or the parser's code; keyword receives the keyword
// (without the "/" or "-").
int poParseArgument(const char* argument, std::string& keyword);

// A text of outside origin (a keyword, an argument), read into the client's
// text, as a message may show it: every known secret in it hidden
// (secMasked, session/secrets.h), then every byte that is not a printable
// character is written as \xHH, so that no control byte reaches a dialog or
// the error log. Printable are ASCII and the characters beyond it that the
// system's character set has (platform/codepage.h: under UTF-8 all of
// them, under ISO-8859-1 all but the 27 of 80-9F), but the no-break space
// and the soft hyphen; under C or POSIX only ASCII.
std::string poShownText(std::string_view text);

// A path or another text in the system's bytes (a file the options or the
// environment named), as a message may show it: read in the system's
// character set (what the client cannot hold as "?"), then as poShownText.
std::string poShownPath(std::string_view path);

// Whether a word (upper-cased) names an option of ours, or its short
// form, that holds no secret: PASSWORDDIR, PASSWORDACCESS, PARTNERLUNAME,
// TCPPORT..., but not PASSWORD, DESKEY or DESIV.
bool poIsPlainOption(std::string_view word);
// Whether a word (upper-cased) names a secret option as the table accepts
// it: PASSWORD from PAS on, DESKEY and DESIV whole.
bool poIsSecretOption(std::string_view word);

// Traces every option value under the CONFIG flag (never PASSWORD or DES).
void poShowOptions();

// 0, or 1 when out of memory.
int poAddDomain(const char* name);
// 0, 15, or 16-19 for a pattern the compiler refuses.
int poAddInclExcl(const char* pattern, int kind, int scope);

// Drive/label list of poChkDupFsName.
struct PoFsEntry {
  char drive = 0;
  std::string label;
  bool duplicate = false;
};
void poAddFsName(char drive, const char* label, std::vector<PoFsEntry>& list);
// Marks entries whose label equals label on another drive; 1 when found.
int poChkDupFsName(char drive, const char* label, std::vector<PoFsEntry>& list);
