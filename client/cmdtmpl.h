// Command templates of the administrative command language and the
// expander that turns a template and its parameters into a command text,
// plus the quoting helpers used by dialogs that compose commands by hand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vrt {

// Server field id of a table cell. A field list is a sequence of ids
// ending with 0.
using FieldId = std::uint16_t;
inline constexpr FieldId kFieldTableTitle = 9984;

// Number of entries of a 0-terminated field list (0 for null).
std::size_t FieldCount(const FieldId* fields);

// One parameter of an expansion: selector 0 leaves it out; otherwise the
// parameter is present and, for a group of alternatives, selector k picks
// the k-th alternative. value may be null.
struct CmdParam {
  std::int16_t sel = 0;
  const char* value = nullptr;
};

struct QueryTemplate {
  const FieldId* fields;  // null: the caller supplies its own list
  const char* text;       // null only for the slot without a template
};

// Query templates by name; the value is the slot in the query table.
enum class QueryId : std::uint16_t {
  None = 0,
  NodeDetail = 1,
  NodeList = 2,
  AdminDetail = 3,
  AdminList = 4,
  DomainNames = 5,
  DomainList = 6,
  StgPoolNames = 7,
  DomainDetail = 8,
  PolicySetList = 9,
  PolicySetDetail = 10,
  MgmtClassList = 11,
  MgmtClassDetail = 12,
  DbVolumeList = 13,
  DbDetail = 14,
  DbVolumeMirror = 15,
  LogVolumeList = 16,
  LogDetailUnused = 17,
  LogVolumeMirror = 18,
  SchedStatus = 19,
  ClientSchedList = 20,
  ScheduleDetail = 21,
  SchedNodeNames = 22,
  AssocNodes = 23,
  ClientEventList = 24,
  BackupCopyGroupList = 25,
  ArchiveCopyGroupList = 26,
  CopyGroupDetail = 27,
  CopyGroupDetailUnused = 28,
  ServerStatus = 29,
  SessionList = 30,
  ProcessList = 31,
  ActLogList = 32,
  FilespaceDetail = 33,
  FilespaceDetailUnused = 34,
  StgPoolList = 35,
  StgPoolDetail = 36,
  DevClassNames = 37,
  VolumeQueryUnused = 38,
  VolumeDetail = 39,
  VolumeList = 40,
  VolumeQueryUnused2 = 41,
  EventDetail = 42,
  DevClassGui = 43,
  DevClassList = 44,
  AuditOccupancy = 45,
  NoTemplate = 46,
  DbBackupTrigger = 47,
  VolHistoryList = 48,
  AdminSchedList = 49,
  AdminEventList = 50,
  DevClassGuiUnused = 51,
  LibraryUnused = 52,
  DriveUnused = 53,
  StgPoolNamesByType = 54,
  LogStatus = 55,
  LogDetail = 56,
  DbDetailFull = 57,
  ShowTime = 58,
  PolicySetNames = 59,
  MgmtClassNames = 60,
  DevClassAll = 61,
  DevClassForTransfer = 62,
};
inline constexpr std::size_t kQueryTemplateCount = 63;

// Action templates (commands that change the server) by name.
enum class ActionId : std::uint16_t {
  DeleteFilespace = 0,
  DeleteSchedule = 1,
  DeleteEvent = 2,
  DefineStgPool = 3,
  UpdateStgPool = 4,
  DefineVolume = 5,
  UpdateVolume = 6,
  DeleteVolume = 7,
  MoveData = 8,
  VaryVolume = 9,
  ShowTime = 10,
  SetSchedModes = 11,
  SetMaxSchedSessions = 12,
  SetEventRetention = 13,
  SetRandomize = 14,
  SetQuerySchedPeriod = 15,
  SetMaxCmdRetries = 16,
  SetRetryPeriod = 17,
  DefineClientSchedule = 18,
  UpdateClientSchedule = 19,
  AuditVolume = 20,
  DefineAssociation = 21,
  DeleteAssociation = 22,
  CopyClientSchedule = 23,
  ImportServer = 24,
  ExportServer = 25,
  ExportNode = 26,
  ImportNode = 27,
  ImportAdmin = 28,
  ExportPolicy = 29,
  ImportPolicy = 30,
  ExportAdmin = 31,
  RemoveNode = 32,
  RemoveAdmin = 33,
  DeleteDomain = 34,
  DeletePolicySet = 35,
  DeleteCopyGroup = 36,
  DeleteMgmtClass = 37,
  CancelSession = 38,
  CancelProcess = 39,
  BackupVolHistory = 40,
  DeleteVolHistory = 41,
  DefineAdminSchedule = 42,
  UpdateAdminSchedule = 43,
  DeleteAdminSchedule = 44,
  CopyAdminSchedule = 45,
  BackupDevConfig = 46,
  DeleteStgPool = 47,
  DefineOrUpdateDevClass = 48,
  DeleteDevClass = 49,
  DefineLibrary = 50,
  UpdateLibrary = 51,
  DeleteLibrary = 52,
  AuditLibrary = 53,
  DefineDrive = 54,
  UpdateDrive = 55,
  DeleteDrive = 56,
  RestoreVolume = 57,
  CopyDomain = 58,
  UpdateDomain = 59,
  BackupStgPool = 60,
  RestoreStgPool = 61,
  RenameAdmin = 62,
  RenameNode = 63,
};
inline constexpr std::size_t kActionTemplateCount = 64;

const QueryTemplate& GetQueryTemplate(QueryId id);
const char* GetActionTemplate(ActionId id);

// Field lists of the query table, and the two lists whose callers pass
// their own (the file space and the storage usage queries).
extern const FieldId kFieldsNodeDetail[];
extern const FieldId kFieldsNodeList[];
extern const FieldId kFieldsAdminDetail[];
extern const FieldId kFieldsAdminList[];
extern const FieldId kFieldsDomainNames[];
extern const FieldId kFieldsDomainList[];
extern const FieldId kFieldsStgPoolNames[];
extern const FieldId kFieldsDomainDetail[];
extern const FieldId kFieldsPolicySetList[];
extern const FieldId kFieldsPolicySetDetail[];
extern const FieldId kFieldsMgmtClassList[];
extern const FieldId kFieldsMgmtClassDetail[];
extern const FieldId kFieldsDbVolumeList[];
extern const FieldId kFieldsDbDetail[];
extern const FieldId kFieldsSchedStatus[];
extern const FieldId kFieldsClientSchedList[];
extern const FieldId kFieldsScheduleDetail[];
extern const FieldId kFieldsSchedNodeNames[];
extern const FieldId kFieldsAssocNodes[];
extern const FieldId kFieldsClientEventList[];
extern const FieldId kFieldsBackupCopyGroupList[];
extern const FieldId kFieldsArchiveCopyGroupList[];
extern const FieldId kFieldsCopyGroupDetail[];
extern const FieldId kFieldsServerStatus[];
extern const FieldId kFieldsSessionList[];
extern const FieldId kFieldsProcessList[];
extern const FieldId kFieldsActLogList[];
extern const FieldId kFieldsStgPoolList[];
extern const FieldId kFieldsStgPoolDetail[];
extern const FieldId kFieldsDevClassNames[];
extern const FieldId kFieldsVolumeDetail[];
extern const FieldId kFieldsVolumeList[];
extern const FieldId kFieldsDbBackupTrigger[];
extern const FieldId kFieldsVolHistoryList[];
extern const FieldId kFieldsAdminSchedList[];
extern const FieldId kFieldsAdminEventList[];
extern const FieldId kFieldsLogStatus[];
extern const FieldId kFieldsLogDetail[];
extern const FieldId kFieldsDbDetailFull[];
extern const FieldId kFieldsPolicySetNames[];
extern const FieldId kFieldsMgmtClassNames[];
extern const FieldId kFieldsDevClassAll[];
extern const FieldId kFieldsFilespaceDetail[];
extern const FieldId kFieldsAuditOccupancy[];

// The six metacharacters in their fixed order: group open, group close,
// alternative separator, blank, reference introducer, value.
using MetaChars = std::array<char, 6>;
inline constexpr MetaChars kDefaultMetaChars{'[', ']', '|', ' ', '@', '%'};

// The program-wide set, filled once at start-up (defaults as above).
MetaChars& AppMetaChars();

// The most characters one administrative command may hold.
inline constexpr std::size_t kMaxCommandLen = 1500;
// The room of a command (or of a part of one) that is measured as a whole
// before it is sent (CheckCommandLength, SendServerCmd: client/conv.h), so
// that one too long is refused with the limit's message.
inline constexpr std::size_t kRoomMeasuredLater = static_cast<std::size_t>(-1);

// Results of BuildCommand. Callers treat every nonzero result alike.
inline constexpr std::int16_t kBuildOk = 0;
inline constexpr std::int16_t kBuildOpenGroup = 1;  // template ends inside a group
inline constexpr std::int16_t kBuildTooLong = 2;    // expansion exceeds maxLen
inline constexpr std::int16_t kBuildError = 8;      // bad arguments or template syntax

// Expands tmpl with params into out (replacing its content). meta points to
// the six metacharacters. A reference to a parameter beyond params is a
// template error (8). Values that could split into several words or carry
// a keyword of their own (white space, a quote, "=") are inserted quoted;
// a value that is already one quoted token is inserted as it stands. On
// results 8 and 2 out is left empty; on 1 it holds the text up to the end
// of the template.
std::int16_t BuildCommand(const char* meta, const char* tmpl,
                          std::span<const CmdParam> params, std::string& out,
                          std::size_t maxLen = kMaxCommandLen);
// The same with the program-wide metacharacters.
std::int16_t BuildCommand(const char* tmpl, std::span<const CmdParam> params,
                          std::string& out, std::size_t maxLen = kMaxCommandLen);

// Appends a blank, keyword, "=" and the quoted value to cmd. Returns 0.
std::int16_t BuildStringCmd(std::string_view value, std::string& cmd,
                            std::string_view keyword);
// Appends the quoted value alone. Returns 0.
std::int16_t BuildString(std::string_view value, std::string& cmd);

// The value as BuildString writes it: "" when empty; unchanged when it holds
// no white space, quote or "=", or when it is already enclosed in quotes
// whose inside holds no such quote; else enclosed in a quote that it does
// not hold, or in "'" with every inner "'" doubled.
std::string QuoteValue(std::string_view value);

// Appends quote, text with every quote doubled, quote.
void QuoteStr(std::string& out, std::string_view text, char quote);

bool IsBlankStr(std::string_view text);
bool HasSpaceInStr(std::string_view text);
bool HasCharInStr(std::string_view text, char c);

}  // namespace vrt
