// Template expansion, template tables and quoting.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "client/cmdtmpl.h"

namespace vrt {
namespace {

// Checks how command templates and their parameters become the text sent to the server. A template
// is taken from the query or action table, BuildCommand walks it with a set of six metacharacters,
// and each reference picks a parameter whose selector decides what is inserted. Values are quoted
// on the way in, so that each stays a single word, and a command over the length limit is refused.
// The first tests pin the tables and their exact blanks, the middle ones the expansion rules and
// failures, and the last ones the quoting helpers that can also be used without a template.
const char* Meta() { return kDefaultMetaChars.data(); }

// Keeps the text and the return code together because both matter: an unclosed group gives usable
// text with code 1, while a malformed reference gives code 8 and no text.
struct Expansion {
  std::string text;
  std::int16_t rc;
};

// Takes the parameters as a vector by value, so a test can write them as a braced list in the
// call. It uses the standard metacharacters and leaves the length limit at its default.
Expansion Expand(const char* tmpl, std::vector<CmdParam> params) {
  Expansion e;
  e.rc = BuildCommand(Meta(), tmpl, params, e.text);
  return e;
}

// Every reference of a template set to the same selector, parameter n
// holding the value "v<n>": the text each table entry sends.
struct TableCase {
  // The type held here picks the table. Both enumerations have entries of the same name, such as
  // ShowTime, so the name alone would not tell them apart.
  std::variant<QueryId, ActionId> id;
  // Given to all sixteen parameters at once. In a group, 1 takes the first alternative and 2 the
  // second; a plain reference such as @1% inserts its value for either, which is why v1 turns up
  // in rows of both kinds.
  std::int16_t sel;
  const char* expected;
  std::int16_t rc;
};

// Blanks are part of the expected text. Take RestoreStgPool, whose template is written out in
// TablesHoldTheirEntries. With selector 1, its groups give CopyStgPool=v2, NewStgPool=v3 and
// MaxProcess=1. With selector 2, the second and third groups each give their single-blank
// alternative. Those two, the two blanks after @1% and the one that follows each group make six
// blanks between v1 and MaxProcess=v4. Tidying the spaces in a template therefore breaks its rows
// here, and a new table entry needs a row for each selector that changes its text.
const TableCase kTableCases[] = {
    {QueryId::None, 1, "", 0},
    {QueryId::NodeDetail, 1, "Query Node v1 Format=gui", 0},
    {QueryId::NodeList, 1, "Query Node v1 Domain=v2", 0},
    {QueryId::NodeList, 2, "Query Node v1  ", 0},
    {QueryId::AdminDetail, 1, "Query Admin v1 Format=gui", 0},
    {QueryId::AdminList, 1, "Query Admin v1  Class=v2 ", 0},
    {QueryId::AdminList, 2, "Query Admin v1    ", 0},
    {QueryId::DomainNames, 1, "Query Domain v1", 0},
    {QueryId::DomainList, 1, "Query Domain v1", 0},
    {QueryId::StgPoolNames, 1, "Query StgPool v1", 0},
    {QueryId::DomainDetail, 1, "Query Domain v1 Format=detail", 0},
    {QueryId::PolicySetList, 1, "Query Policyset v1 v2 ", 0},
    {QueryId::PolicySetDetail, 1, "Query Policyset v1 v2 Format=detail", 0},
    {QueryId::MgmtClassList, 1, "Query MG v1 v2 v3 ", 0},
    {QueryId::MgmtClassDetail, 1, "Query MG v1 v2 v3 Format=gui", 0},
    {QueryId::DbVolumeList, 1, "Query DBVolume v1 Format=GUI", 0},
    {QueryId::DbDetail, 1, "Query DB Format=Detailed", 0},
    {QueryId::DbVolumeMirror, 1, "Query DBVolume v1 Format=GUI", 0},
    {QueryId::LogVolumeList, 1, "Query LogVolume v1 Format=GUI", 0},
    {QueryId::LogDetailUnused, 1, "Query Log Format=detail", 0},
    {QueryId::LogVolumeMirror, 1, "Query LogVolume v1 Format=GUI", 0},
    {QueryId::SchedStatus, 1, "Query Status Format=GUI ", 0},
    {QueryId::ClientSchedList, 1, "Query Sched v1 v2 Nodes=v3 ", 0},
    {QueryId::ClientSchedList, 2, "Query Sched v1 v2   ", 0},
    {QueryId::ScheduleDetail, 1, "Query Sched v1 v2   Format=GUI ", 0},
    {QueryId::ScheduleDetail, 2, "Query Sched v1 v2 Type=Admin Format=GUI ", 0},
    {QueryId::SchedNodeNames, 1, "Query Node v1 Domain=v2", 0},
    {QueryId::SchedNodeNames, 2, "Query Node v1  ", 0},
    {QueryId::AssocNodes, 1, "Query Assoc v1 v2", 0},
    {QueryId::ClientEventList, 1, "Query Event v1 v2 Nodes=v3 BeginD=v4 BeginT=v5 EndD=v6 EndT=v7 Ex=No format=gui", 0},
    {QueryId::ClientEventList, 2, "Query Event v1 v2           Ex=Yes format=gui", 0},
    {QueryId::BackupCopyGroupList, 1, "Query CO v1 v2 v3 v4 ", 0},
    {QueryId::ArchiveCopyGroupList, 1, "Query CO v1 v2 v3 v4 Type=v5", 0},
    {QueryId::ArchiveCopyGroupList, 2, "Query CO v1 v2 v3 v4  ", 0},
    {QueryId::CopyGroupDetail, 1, "Query CO v1 v2 v3 v4 Type=v5 format=detail", 0},
    {QueryId::CopyGroupDetail, 2, "Query CO v1 v2 v3 v4   format=detail", 0},
    {QueryId::CopyGroupDetailUnused, 1, "Query CO v1 v2 v3 v4 Type=v5 format=detail", 0},
    {QueryId::CopyGroupDetailUnused, 2, "Query CO v1 v2 v3 v4   format=detail", 0},
    {QueryId::ServerStatus, 1, "Query Status Format=GUI ", 0},
    {QueryId::SessionList, 1, "Query Session   Format=GUI", 0},
    {QueryId::SessionList, 2, "Query Session v1 Format=GUI", 0},
    {QueryId::ProcessList, 1, "Query Process  ", 0},
    {QueryId::ProcessList, 2, "Query Process v1", 0},
    {QueryId::ActLogList, 1, "Query Actlog             ", 0},
    {QueryId::ActLogList, 2, "Query Actlog BeginDate=v1 BeginTime=v2 EndDate=v3 EndTime=v4 MsgNo=v5 Search=v6 ", 0},
    {QueryId::FilespaceDetail, 1, "Query Filespace v1 v2 Format=Detail", 0},
    {QueryId::FilespaceDetailUnused, 1, "Query Filespace v1 v2 Format=Detail", 0},
    {QueryId::StgPoolList, 1, "Query StgPool v1 Pooltype=Any Format=Detailed", 0},
    {QueryId::StgPoolList, 2, "Query StgPool v1 Pooltype=Primary Format=GUI", 0},
    {QueryId::StgPoolDetail, 1, "Query StgPool v1 Format=GUI", 0},
    {QueryId::DevClassNames, 1, "Query DevClass v1 Format=Detailed", 0},
    {QueryId::DevClassNames, 2, "Query DevClass v1 Format=GUI", 0},
    {QueryId::VolumeQueryUnused, 1, "Query Volume v3 STGpool=v1 DEVclass=v2     Format=GUI", 0},
    {QueryId::VolumeQueryUnused, 2, "Query Volume v3    Access=v4 Status=v5 Format=Detail", 0},
    {QueryId::VolumeDetail, 1, "Query Volume v3 STGpool=v1 DEVclass=v2     Format=GUI", 0},
    {QueryId::VolumeDetail, 2, "Query Volume v3    Access=v4 Status=v5 Format=Detail", 0},
    {QueryId::VolumeList, 1, "Query Volume v3 STGpool=v1 DEVclass=v2     Format=GUI", 0},
    {QueryId::VolumeList, 2, "Query Volume v3    Access=v4 Status=v5 Format=Detail", 0},
    {QueryId::VolumeQueryUnused2, 1, "Query Volume v3 STGpool=v1 DEVclass=v2     Format=GUI", 0},
    {QueryId::VolumeQueryUnused2, 2, "Query Volume v3    Access=v4 Status=v5 Format=Detail", 0},
    {QueryId::EventDetail, 1, "Query Event v1 v2 Nodes=v3   BeginD=v5 BeginT=v6 EndT=v7 Format=GUI ", 0},
    {QueryId::EventDetail, 2, "Query Event v1 v2   type=admin       Format=GUI ", 0},
    {QueryId::DevClassGui, 1, "Query DevClass Format=GUI", 0},
    {QueryId::DevClassList, 1, "Query DevClass v1 Format=Detailed", 0},
    {QueryId::DevClassList, 2, "Query DevClass v1 Format=GUI", 0},
    {QueryId::AuditOccupancy, 1, "Query AuditOccupancy v1 dom=v2 ", 0},
    {QueryId::AuditOccupancy, 2, "Query AuditOccupancy v1   ", 0},
    {QueryId::DbBackupTrigger, 1, "Query DBBackuptrigger Format=Detailed", 0},
    {QueryId::VolHistoryList, 1, "Query VolHistory           ", 0},
    {QueryId::VolHistoryList, 2, "Query VolHistory BeginDate=v1 EndDate=v2 BeginTime=v3 EndTime=v4 Type=All ", 0},
    {QueryId::AdminSchedList, 1, "Query Schedule v1 Type=Admin Format=Gui", 0},
    {QueryId::AdminSchedList, 2, "Query Schedule v1 Type=Admin ", 0},
    {QueryId::AdminEventList, 1, "Query Event   v2 Type=Admin    BeginD=v4 BeginT=v5 EndD=v6 EndT=v7 Ex=No ", 0},
    {QueryId::AdminEventList, 2, "Query Event  v2 Type=Admin           Ex=Yes ", 0},
    {QueryId::DevClassGuiUnused, 1, "Query DevClass Format=GUI", 0},
    {QueryId::LibraryUnused, 1, "Query Library v1  ", 0},
    {QueryId::LibraryUnused, 2, "Query Library v1 F=Detail", 0},
    {QueryId::DriveUnused, 1, "Query Drive v1 v2  ", 0},
    {QueryId::DriveUnused, 2, "Query Drive v1 v2 F=Detail", 0},
    {QueryId::StgPoolNamesByType, 1, "Query StgPool v1 Pooltype=Any", 0},
    {QueryId::StgPoolNamesByType, 2, "Query StgPool v1 Pooltype=Primary", 0},
    {QueryId::LogStatus, 1, "Query Status Format=GUI ", 0},
    {QueryId::LogDetail, 1, "Query Log Format=detail", 0},
    {QueryId::DbDetailFull, 1, "Query DB Format=Detailed", 0},
    {QueryId::ShowTime, 1, "Show Time", 0},
    {QueryId::PolicySetNames, 1, "Query Policyset v1 v2 Format=gui ", 0},
    {QueryId::MgmtClassNames, 1, "Query MG v1 v2 v3 Format=gui", 0},
    {QueryId::DevClassAll, 1, "Query DevClass", 0},
    {QueryId::DevClassForTransfer, 1, "Query DevClass Format=GUI", 0},
    {QueryId::DevClassForTransfer, 2, "Query DevClass ", 0},
    {ActionId::DeleteFilespace, 1, "Delete Filespace v1 v2    ", 0},
    {ActionId::DeleteFilespace, 2, "Delete Filespace v1 v2 Type=Any Owner=v4", 0},
    {ActionId::DeleteSchedule, 1, "Delete Schedule v1 v2", 0},
    {ActionId::DeleteEvent, 1, "Delete Event v1 v2  ", 0},
    {ActionId::DeleteEvent, 2, "Delete Event v1 v2 Type=Admin", 0},
    {ActionId::DefineStgPool, 1, "Define StgPool v1 v2 Description=v3 Access=ReadWrite Maxsize=v5 NextStgpool=v6 Highmig=v7 Lowmig=v8 Collocate=No Reclaim=v10 MaxScratch=v11 Cache=Yes PoolType=Primary AutoCopy=v14 ReuseDelay=v15 Migprocess=v16", 0},
    {ActionId::DefineStgPool, 2, "Define StgPool v1 v2  Access=ReadOnly Maxsize=v5K    Collocate=Yes   Cache=No PoolType=Copy   ", 0},
    {ActionId::UpdateStgPool, 1, "Update StgPool v1 Description=v2 Access=ReadWrite Maxsize=v4 NextStgpool=v5 Highmig=v6 Lowmig=v7 Collocate=No Reclaim=v9 MaxScratch=v10 Cache=Yes ReuseDelay=v12 AutoCopy=v13 Migprocess=v14", 0},
    {ActionId::UpdateStgPool, 2, "Update StgPool v1  Access=ReadOnly Maxsize=v4K    Collocate=Yes   Cache=No   ", 0},
    {ActionId::DefineVolume, 1, "Define Volume v1 v2 Access=ReadWrite Location=v4", 0},
    {ActionId::DefineVolume, 2, "Define Volume v1 v2 Access=ReadOnly ", 0},
    {ActionId::UpdateVolume, 1, "Update Volume v1 Access=ReadWrite Location=v3", 0},
    {ActionId::UpdateVolume, 2, "Update Volume v1 Access=ReadOnly ", 0},
    {ActionId::DeleteVolume, 1, "Delete Volume v1 DiscardData=NO ", 0},
    {ActionId::DeleteVolume, 2, "Delete Volume v1 DiscardData=YES ", 0},
    {ActionId::MoveData, 1, "Move Data v1 Stgpool=v2 ", 0},
    {ActionId::MoveData, 2, "Move Data v1   ", 0},
    {ActionId::VaryVolume, 1, "Vary Online v2 ", 0},
    {ActionId::VaryVolume, 2, "Vary Offline v2 ", 0},
    {ActionId::ShowTime, 1, "Show Time", 0},
    {ActionId::SetSchedModes, 1, "Set SchedModes Any ", 0},
    {ActionId::SetSchedModes, 2, "Set SchedModes Polling ", 0},
    {ActionId::SetMaxSchedSessions, 1, "Set MaxSchedSessions v1 ", 0},
    {ActionId::SetEventRetention, 1, "Set EventRetention v1 ", 0},
    {ActionId::SetRandomize, 1, "Set Randomize v1 ", 0},
    {ActionId::SetQuerySchedPeriod, 1, "Set QuerySchedperiod v1 ", 0},
    {ActionId::SetMaxCmdRetries, 1, "Set MaxCMDRetries v1 ", 0},
    {ActionId::SetRetryPeriod, 1, "Set RetryPeriod v1 ", 0},
    {ActionId::DefineClientSchedule, 1, "Define Schedule v1 v2 Description=v3 ACTion=INCREMENTAL OPTions=v5 Objects=v6 Priority=v7 StartDate=v8 StartTime=v9 Duration=v10 DurUnits=MINUTES Period=v12 PerUnits=HOURS DayOfWeek=ANY Expiration=Never ", 0},
    {ActionId::DefineClientSchedule, 2, "Define Schedule v1 v2  ACTion=SELECTIVE       DurUnits=HOURS  PerUnits=DAYS DayOfWeek=WEEKDAY Expiration=v15 ", 0},
    {ActionId::UpdateClientSchedule, 1, "Update Schedule v1 v2 Description=v3 ACTion=INCREMENTAL OPTions=v5 Objects=v6 Priority=v7 StartDate=v8 StartTime=v9 Duration=v10 DurUnits=MINUTES Period=v12 PerUnits=HOURS DayOfWeek=ANY Expiration=Never ", 0},
    {ActionId::UpdateClientSchedule, 2, "Update Schedule v1 v2  ACTion=SELECTIVE       DurUnits=HOURS  PerUnits=DAYS DayOfWeek=WEEKDAY Expiration=v15 ", 0},
    {ActionId::AuditVolume, 1, "Audit Volume v1 Fix=No SkipPartial=No Quiet=No ", 0},
    {ActionId::AuditVolume, 2, "Audit Volume v1 Fix=Yes SkipPartial=Yes Quiet=Yes ", 0},
    {ActionId::DefineAssociation, 1, "Define Association v1 v2 v3 ", 0},
    {ActionId::DeleteAssociation, 1, "Delete Association v1 v2 v3 ", 0},
    {ActionId::CopyClientSchedule, 1, "Copy Schedule v1 v2 v3 v4 Replace=No ", 0},
    {ActionId::CopyClientSchedule, 2, "Copy Schedule v1 v2 v3 v4 Replace=Yes ", 0},
    {ActionId::ImportServer, 1, "Import Server FileData=None Preview=No DevClass=v3 Dates=Absolute VolumeNames=v5 ReplaceDefs=No", 0},
    {ActionId::ImportServer, 2, "Import Server FileData=Archive Preview=Yes  Dates=Relative  ReplaceDefs=Yes", 0},
    {ActionId::ExportServer, 1, "Export Server FileData=None Preview=No DevClass=v3 Scratch=Yes Volumenames=v5", 0},
    {ActionId::ExportServer, 2, "Export Server FileData=Archive Preview=Yes  Scratch=No ", 0},
    {ActionId::ExportNode, 1, "Export Node v1 Filespace=v2 Domains=v3 FileData=None Preview=No Devclass=v6 Scratch=No VolumeNames=v8 ", 0},
    {ActionId::ExportNode, 2, "Export Node v1   FileData=All Preview=Yes  Scratch=Yes  ", 0},
    {ActionId::ImportNode, 1, "Import Node v1 Filespace=v2 Domains=v3 FileData=None Preview=No DevClass=v6 Dates=Absolute VolumeNames=v8 Replacedefs=No ", 0},
    {ActionId::ImportNode, 2, "Import Node v1   FileData=All Preview=Yes  Dates=Relative  Replacedefs=Yes ", 0},
    {ActionId::ImportAdmin, 1, "Import Admin v1 Preview=No DevClass=v3 VolumeNames=v4 Replacedefs=No ", 0},
    {ActionId::ImportAdmin, 2, "Import Admin v1 Preview=Yes   Replacedefs=Yes ", 0},
    {ActionId::ExportPolicy, 1, "Export Policy v1 Preview=No DevClass=v3 Scratch=No VolumeNames=v5 ", 0},
    {ActionId::ExportPolicy, 2, "Export Policy v1 Preview=Yes  Scratch=Yes  ", 0},
    {ActionId::ImportPolicy, 1, "Import Policy v1 Preview=No DevClass=v3 VolumeNames=v4 Replacedefs=No ", 0},
    {ActionId::ImportPolicy, 2, "Import Policy v1 Preview=Yes   Replacedefs=Yes ", 0},
    {ActionId::ExportAdmin, 1, "Export Admin v1 Preview=No DevClass=v3 Scratch=No VolumeNames=v5 ", 0},
    {ActionId::ExportAdmin, 2, "Export Admin v1 Preview=Yes  Scratch=Yes  ", 0},
    {ActionId::RemoveNode, 1, "Remove Node v1 ", 0},
    {ActionId::RemoveAdmin, 1, "Remove Admin v1 ", 0},
    {ActionId::DeleteDomain, 1, "Delete Domain v1 ", 0},
    {ActionId::DeletePolicySet, 1, "Delete Policyset v1  v2", 0},
    {ActionId::DeleteCopyGroup, 1, "Delete Co v1  v2 v3 Type=Backup ", 0},
    {ActionId::DeleteCopyGroup, 2, "Delete Co v1  v2 v3 Type=Archive ", 0},
    {ActionId::DeleteMgmtClass, 1, "Delete MGmtclass v1 v2 v3 ", 0},
    {ActionId::CancelSession, 1, "Cancel Session v1 ", 0},
    {ActionId::CancelSession, 2, "Cancel Session All ", 0},
    {ActionId::CancelProcess, 1, "Cancel Process v1 ", 0},
    {ActionId::BackupVolHistory, 1, "Backup VolHistory   ", 0},
    {ActionId::BackupVolHistory, 2, "Backup VolHistory FI=v1 ", 0},
    {ActionId::DeleteVolHistory, 1, "Delete VolHistory ToDate=v1     ", 0},
    {ActionId::DeleteVolHistory, 2, "Delete VolHistory  ToTime=v2 Type=All ", 0},
    {ActionId::DefineAdminSchedule, 1, "Define Schedule v1 Type=Admin CMD=v2 Description=v3 Active=Yes     Priority=v7 StartDate=v8 StartTime=v9 Duration=v10 DurUnits=MINUTES Period=v12 PerUnits=HOURS DayOfWeek=ANY Expiration=Never ", 0},
    {ActionId::DefineAdminSchedule, 2, "Define Schedule v1 Type=Admin CMD=v2  Active=No       DurUnits=HOURS  PerUnits=DAYS DayOfWeek=WEEKDAY Expiration=v15 ", 0},
    {ActionId::UpdateAdminSchedule, 1, "Update Schedule v1 Type=Admin CMD=v2 Description=v3 Active=Yes     Priority=v7 StartDate=v8 StartTime=v9 Duration=v10 DurUnits=MINUTES Period=v12 PerUnits=HOURS DayOfWeek=ANY Expiration=Never ", 0},
    {ActionId::UpdateAdminSchedule, 2, "Update Schedule v1 Type=Admin CMD=v2  Active=No       DurUnits=HOURS  PerUnits=DAYS DayOfWeek=WEEKDAY Expiration=v15 ", 0},
    {ActionId::DeleteAdminSchedule, 1, "Delete Schedule v2 Type=Admin", 0},
    {ActionId::CopyAdminSchedule, 1, "Copy Schedule v1 v2 Type=Admin Replace=No ", 0},
    {ActionId::CopyAdminSchedule, 2, "Copy Schedule v1 v2 Type=Admin Replace=Yes ", 0},
    {ActionId::BackupDevConfig, 1, "Backup Devconfig FI=v1 ", 0},
    {ActionId::BackupDevConfig, 2, "Backup Devconfig  ", 0},
    {ActionId::DeleteStgPool, 1, "Delete Stgpool v1 ", 0},
    {ActionId::DefineOrUpdateDevClass, 1, "Define Devclass v2 Devtype=File Format=Drive Library=v5 Mountlimit=v6 Mountretention=v7 Prefix=VORN Estcapacity=v9 Mountwait=v10 Maxcapacity=v11 Directory=v12 ", 0},
    {ActionId::DefineOrUpdateDevClass, 2, "Update Devclass v2 Devtype=8mm Format=8200    Prefix=v8     ", 0},
    {ActionId::DeleteDevClass, 1, "Delete Devclass v1", 0},
    {ActionId::DefineLibrary, 1, "Define Library v1 Libtype=MANUAL ", 0},
    {ActionId::DefineLibrary, 2, "Define Library v1 Libtype=SCSI ", 0},
    {ActionId::UpdateLibrary, 1, "Update Library v1 Device=v2", 0},
    {ActionId::DeleteLibrary, 1, "Delete Library v1", 0},
    {ActionId::AuditLibrary, 1, "Audit Library v1", 0},
    {ActionId::DefineDrive, 1, "Define Drive v1 v2 Device=v3 Element=v4", 0},
    {ActionId::DefineDrive, 2, "Define Drive v1 v2 Device=v3 ", 0},
    {ActionId::UpdateDrive, 1, "Update Drive v1 v2 v3 Element=v4", 0},
    {ActionId::UpdateDrive, 2, "Update Drive v1 v2 v3 ", 0},
    {ActionId::DeleteDrive, 1, "Delete Drive v1  v2", 0},
    {ActionId::RestoreVolume, 1, "Restore Volume v1 CopyStgPool=v2 NewStgPool=v3 MaxProcess=v4 Preview=No", 0},
    {ActionId::RestoreVolume, 2, "Restore Volume v1      Preview=Yes", 0},
    {ActionId::CopyDomain, 1, "Copy Domain  v1  v2", 0},
    {ActionId::UpdateDomain, 1, "Update Domain v1  v2", 0},
    {ActionId::BackupStgPool, 1, "Backup StgPool v1  v2 MaxProcess=1 Preview=No", 0},
    {ActionId::BackupStgPool, 2, "Backup StgPool v1  v2 MaxProcess=v3 Preview=Yes", 0},
    {ActionId::RestoreStgPool, 1, "Restore StgPool v1  CopyStgPool=v2 NewStgPool=v3 MaxProcess=1 Preview=No", 0},
    {ActionId::RestoreStgPool, 2, "Restore StgPool v1      MaxProcess=v4 Preview=Yes", 0},
    {ActionId::RenameAdmin, 1, "RENAME ADMIN v1 v2", 0},
    {ActionId::RenameNode, 1, "RENAME NODE v1 v2", 0},
};

TEST(CmdTemplates, EveryTableEntryExpandsToItsCommand) {
  std::vector<std::string> values;
  // Sixteen values are needed because the storage pool definition refers to parameter 16, and a
  // reference beyond the parameters passed in makes the expansion fail. The parameters below point
  // into these strings, so the vector must not change once it is filled.
  for (int n = 1; n <= 16; ++n) values.push_back("v" + std::to_string(n));
  for (const TableCase& c : kTableCases) {
    // A query entry carries a field list next to its text, while an action entry is the bare
    // template, hence the .text on one side only.
    const char* tmpl = std::holds_alternative<QueryId>(c.id)
                           ? GetQueryTemplate(std::get<QueryId>(c.id)).text
                           : GetActionTemplate(std::get<ActionId>(c.id));
    std::vector<CmdParam> params;
    // Templates count parameters from 1 and the vector from 0, so index 0 holds "v1" and is
    // reached as @1.
    for (int n = 0; n < 16; ++n) params.push_back({c.sel, values[n].c_str()});
    std::string out;
    EXPECT_EQ(BuildCommand(Meta(), tmpl, params, out), c.rc) << tmpl;
    EXPECT_EQ(out, c.expected) << tmpl;
  }
}

TEST(CmdTemplates, TablesHoldTheirEntries) {
  // None and NoTemplate are different things. None has an empty text, which expands to an empty
  // command with code 0; NoTemplate has a null text, which BuildCommand refuses with kBuildError.
  const QueryTemplate& none = GetQueryTemplate(QueryId::None);
  EXPECT_STREQ(none.text, "");
  EXPECT_EQ(none.fields, nullptr);
  EXPECT_EQ(GetQueryTemplate(QueryId::NoTemplate).text, nullptr);
  // The entry has no field list although kFieldsFilespaceDetail, counted below, holds ten fields.
  // Code that takes its fields from the table entry gets none for this query.
  EXPECT_EQ(GetQueryTemplate(QueryId::FilespaceDetail).fields, nullptr);
  const QueryTemplate& adm = GetQueryTemplate(QueryId::AdminList);
  // Must be an ASSERT: the lines below index the list up to element 4, which is only valid if
  // there are five fields.
  ASSERT_EQ(FieldCount(adm.fields), 5u);
  EXPECT_EQ(adm.fields[0], 704);
  EXPECT_EQ(adm.fields[4], 715);
  EXPECT_EQ(FieldCount(GetQueryTemplate(QueryId::NodeDetail).fields), 22u);
  // Compares the pointers, not the contents: both volume lists use one and the same array, so a
  // change made for database volumes also changes the log volumes.
  EXPECT_EQ(GetQueryTemplate(QueryId::LogVolumeList).fields,
            GetQueryTemplate(QueryId::DbVolumeList).fields);
  const QueryTemplate& status = GetQueryTemplate(QueryId::ServerStatus);
  // The title field has to stay at the end of the status list, so a new field belongs in front of
  // it.
  EXPECT_EQ(status.fields[FieldCount(status.fields) - 1], kFieldTableTitle);
  EXPECT_EQ(FieldCount(kFieldsFilespaceDetail), 10u);
  EXPECT_EQ(FieldCount(kFieldsAuditOccupancy), 5u);
  // A null list counts as empty, so entries without fields can be counted without a test
  // beforehand.
  EXPECT_EQ(FieldCount(nullptr), 0u);
  EXPECT_STREQ(GetActionTemplate(ActionId::RemoveNode), "Remove Node @1% ");
  // The doubled blank after @1% and the blank alternatives are written out here because the
  // expanded commands in the table above depend on them.
  EXPECT_STREQ(GetActionTemplate(ActionId::RestoreStgPool),
               "Restore StgPool @1%  @2[CopyStgPool=%| ] @3[NewStgPool=%| ] "
               "@4[MaxProcess=1|MaxProcess=%] @5[Preview=No|Preview=Yes]");
}

TEST(CmdTemplates, WorkedExampleOfTheAdminList) {
  const char* t = GetQueryTemplate(QueryId::AdminList).text;
  // Selector 0 drops the class group altogether, leaving the two blanks before it and the one
  // after it: three in all. Selector 2, used in the table above, picks the group's blank
  // alternative instead and gives four.
  EXPECT_EQ(Expand(t, {{1, "*"}, {0, nullptr}}).text, "Query Admin *   ");
  EXPECT_EQ(Expand(t, {{1, "*"}, {1, "SYSTEM"}}).text, "Query Admin *  Class=SYSTEM ");
}

// Outside a reference, the value sign, the brackets and the bar are ordinary text, and a doubled @
// gives one @. A plain reference such as @1% inserts the value unless the selector is 0 or the
// value is null. The number 0 means the first parameter, so @0% gives the same as @1%. With a
// blank in place of the value sign, the blank is kept and the value follows it: "@1 " with X gives
// " X", and with selector 0 just the blank remains.
TEST(CmdTemplates, ExpansionRules) {
  struct Case {
    // In a group, the selector picks one alternative, counted from 1. @2[A|B|C] gives B for
    // selector 2 and nothing for 0, 4 or -1. Inside the chosen alternative % stands for the value
    // and %% for a percent sign, so Maxsize=%K with 50 becomes Maxsize=50K. Groups do not nest: an
    // opening bracket or a reference inside one is plain text, so @2% in the group of parameter 1
    // gives "@2" and then the value of parameter 1.
    const char* tmpl;
    // Each entry is a selector and a value, in that order. The value may be null where the chosen
    // alternative has no value sign, as in a group of fixed keywords.
    std::vector<CmdParam> params;
    const char* expected;
    // Three outcomes are expected. 0 is a full expansion. 1 means that the template ended inside a
    // group, and the text built up to there is kept. 8 means a reference that is malformed or
    // points beyond the parameters; the text is then empty, even where plain text came before it,
    // as in "ab@".
    std::int16_t rc;
  } cases[] = {
      {"a@@b %[]| x", {}, "a@b %[]| x", 0},
      {"Q @1%.", {{0, "X"}}, "Q .", 0},
      {"Q @1%.", {{1, nullptr}}, "Q .", 0},
      {"Q @0%.", {{1, "X"}}, "Q X.", 0},
      {"@2[A|B|C]", {{0, nullptr}, {2, nullptr}}, "B", 0},
      {"@2[A|B|C]", {{0, nullptr}, {0, nullptr}}, "", 0},
      {"@2[A|B|C]", {{0, nullptr}, {4, nullptr}}, "", 0},
      {"@2[A|B|C]", {{0, nullptr}, {-1, nullptr}}, "", 0},
      {"@1[Maxsize=%K|Maxsize=NOLIMIT]", {{1, "50"}}, "Maxsize=50K", 0},
      {"@1[Maxsize=%K|Maxsize=NOLIMIT]", {{2, "50"}}, "Maxsize=NOLIMIT", 0},
      {"@1[x%%y]", {{1, "v"}}, "x%y", 0},
      {"@1[x%%y]|", {{2, "v"}}, "|", 0},
      {"@1[a|b", {{2, nullptr}}, "b", 1},
      {"@1[a|b", {{1, nullptr}}, "a", 1},
      {"@1 ", {{1, "X"}}, " X", 0},
      {"@1 .", {{0, "X"}}, " .", 0},
      {"@1[ ]x", {{1, nullptr}}, " x", 0},
      {"@3[ |Type=Admin]", {{0, nullptr}, {0, nullptr}, {2, nullptr}}, "Type=Admin", 0},
      {"@1[@2%|[x]", {{1, "V"}}, "@2V", 0},
      {"@1x", {{1, "X"}}, "", 8},
      {"@x", {}, "", 8},
      {"ab@", {}, "", 8},
      {"ab@1", {{1, "X"}}, "", 8},
      {"@3%", {{1, "X"}}, "", 8},  // beyond the caller's parameters
  };
  for (const Case& c : cases) {
    Expansion e = Expand(c.tmpl, c.params);
    EXPECT_EQ(e.rc, c.rc) << c.tmpl;
    EXPECT_EQ(e.text, c.expected) << c.tmpl;
  }
}

TEST(CmdTemplates, AdminEventQueryKeepsItsBlanks) {
  const char* t = GetQueryTemplate(QueryId::AdminEventList).text;
  // The first parameter picks the blank alternative of its group, which gives the third blank
  // before the "*". The four selectors of 0 drop the begin and end dates and times, but the blanks
  // between those groups remain, hence the long gap before Ex=No.
  Expansion e = Expand(t, {{1, nullptr}, {1, "*"}, {1, nullptr}, {0, nullptr}, {0, nullptr},
                           {0, nullptr}, {0, nullptr}, {1, nullptr}});
  EXPECT_EQ(e.rc, 0);
  EXPECT_EQ(e.text, "Query Event   * Type=Admin        Ex=No ");
}

TEST(CmdTemplates, BadMetaCharactersAndArguments) {
  // Starts with text in it so that the check after the three refused calls can tell a cleared
  // result from one that was never touched.
  std::string out = "old";
  EXPECT_EQ(BuildCommand(nullptr, "Show Time", {}, out), kBuildError);
  EXPECT_EQ(BuildCommand(Meta(), nullptr, {}, out), kBuildError);
  // A NUL is refused as a metacharacter even when the template, like this one, uses none of the
  // six.
  const char withNul[6] = {'[', ']', '|', ' ', '\0', '%'};
  EXPECT_EQ(BuildCommand(withNul, "Show Time", {}, out), kBuildError);
  EXPECT_TRUE(out.empty());
  // Other metacharacters: "<" ">" "/" "#" "$".
  const char other[6] = {'<', '>', '/', ' ', '#', '$'};
  CmdParam p[] = {{2, "v"}};
  // Selector 2 takes the second alternative, b=$, and gives b=v. The standard characters @[|]%
  // have no meaning under this set and pass through unchanged, while ## shrinks to a single #.
  EXPECT_EQ(BuildCommand(other, "Q #1<a/b=$> @[|]% ##", p, out), 0);
  EXPECT_EQ(out, "Q b=v @[|]% #");
}

TEST(CmdTemplates, ProgramWideMetaCharactersDefaultToTheStandardSet) {
  std::string out;
  CmdParam p[] = {{1, "NODE1"}};
  // This overload takes no metacharacters and uses the program-wide set, so the result holds only
  // while that set is the standard one.
  EXPECT_EQ(BuildCommand(GetActionTemplate(ActionId::RemoveNode), p, out), 0);
  EXPECT_EQ(out, "Remove Node NODE1 ");
}

TEST(CmdTemplates, OverflowIsAFailureNotATruncation) {
  // "Query Node " has 11 characters, so the command would come to 1501, one over the default limit
  // of 1500. Cutting it would send a different name to the server, so the call fails and leaves no
  // text.
  std::string big(1490, 'x');
  CmdParam p[] = {{1, big.c_str()}};
  std::string out;
  EXPECT_EQ(BuildCommand(Meta(), "Query Node @1%", p, out), kBuildTooLong);
  EXPECT_TRUE(out.empty());
  // The optional last argument raises the limit for this call only; the next call without it is
  // held to 1500 again.
  EXPECT_EQ(BuildCommand(Meta(), "Query Node @1%", p, out, 2000), 0);
  EXPECT_EQ(out.size(), 1501u);
  // The limit itself is allowed: 11 characters and 1489 more make exactly 1500.
  std::string fits(1500 - 11, 'y');
  CmdParam q[] = {{1, fits.c_str()}};
  EXPECT_EQ(BuildCommand(Meta(), "Query Node @1%", q, out), 0);
  EXPECT_EQ(out.size(), 1500u);
  // An unclosed group past the limit is also refused.
  std::string longer(1500, 'z');
  CmdParam r[] = {{1, longer.c_str()}};
  // "Q " and the value come to 1502 characters. The length failure takes precedence over code 1,
  // which an unclosed group would otherwise return along with its text.
  EXPECT_EQ(BuildCommand(Meta(), "Q @1[%", r, out), kBuildTooLong);
}

// A value can never add a word or a keyword to a command.
TEST(CmdTemplates, TemplateValuesStayOneWord) {
  // A blank, a tab, an equals sign or a quote makes a value need quoting; a comma or an asterisk
  // does not. Double quotes are used unless the value contains one, then single quotes, with inner
  // single quotes doubled: it's "x" becomes 'it''s "x"'. A value that is already one complete
  // quoted token passes unchanged. 'a' b' is not, because its second quote ends the token early,
  // so it is wrapped once more.
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"NODE1", "Query Node NODE1 Format=gui"},
      {"*", "Query Node * Format=gui"},
      {"A,B", "Query Node A,B Format=gui"},
      {"X Domain=STANDARD", "Query Node \"X Domain=STANDARD\" Format=gui"},
      {"Domain=STANDARD", "Query Node \"Domain=STANDARD\" Format=gui"},
      {"a\tb", "Query Node \"a\tb\" Format=gui"},
      {"say \"hi\"", "Query Node 'say \"hi\"' Format=gui"},
      {"it's \"x\"", "Query Node 'it''s \"x\"' Format=gui"},
      {"\"a b\"", "Query Node \"a b\" Format=gui"},
      {"'a'' b'", "Query Node 'a'' b' Format=gui"},   // made by QuoteStr
      {"'a' b'", "Query Node \"'a' b'\" Format=gui"},  // not one token
      {"\"x\" Domain=\"y\"", "Query Node '\"x\" Domain=\"y\"' Format=gui"},
  };
  for (const Case& c : cases) {
    // The raw value goes in and BuildCommand does the quoting, so callers need not quote first. A
    // value that went through QuoteStr is recognised as one token and is not quoted twice.
    CmdParam p[] = {{1, c.value}};
    std::string out;
    EXPECT_EQ(BuildCommand(Meta(), GetQueryTemplate(QueryId::NodeDetail).text, p, out), 0);
    EXPECT_EQ(out, c.expected) << c.value;
  }
  CmdParam p[] = {{1, "main office"}};
  std::string out;
  // Only the inserted value is quoted. The keyword and its equals sign come from the template and
  // stay outside the quotes.
  EXPECT_EQ(BuildCommand(Meta(), "@1[Description=%]", p, out), 0);
  EXPECT_EQ(out, "Description=\"main office\"");
}

// These helpers follow the same quoting rules as the templates, for commands put together piece by
// piece. BuildStringCmd appends a blank, the keyword, an equals sign and the value to the command
// it is given. An empty value still yields "" so that the keyword is not left without an operand.
TEST(CmdQuoting, BuildStringCmdAndBuildString) {
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"main office", " CONtact=\"main office\""},
      {"say \"hi\" now", " CONtact='say \"hi\" now'"},
      {"'a b'", " CONtact='a b'"},
      {"\"a b\"", " CONtact=\"a b\""},
      {"", " CONtact=\"\""},
      {"plain", " CONtact=plain"},
      {"it's", " CONtact=\"it's\""},
      {"a\"b", " CONtact='a\"b'"},
      {"it's \"x\"", " CONtact='it''s \"x\"'"},
      {"'a' b'", " CONtact=\"'a' b'\""},
      {"'x' Domain='y'", " CONtact=\"'x' Domain='y'\""},
      {"\"x\" Domain=\"y\"", " CONtact='\"x\" Domain=\"y\"'"},
      {"a=b", " CONtact=\"a=b\""},
      {"tab\there", " CONtact=\"tab\there\""},
      {"\"", " CONtact='\"'"},
  };
  for (const Case& c : cases) {
    // Starts with a command already in place, because the new text must be added after it and must
    // not replace it.
    std::string cmd = "Update Admin X";
    EXPECT_EQ(BuildStringCmd(c.value, cmd, "CONtact"), 0);
    EXPECT_EQ(cmd, std::string("Update Admin X") + c.expected) << c.value;
    std::string alone;
    EXPECT_EQ(BuildString(c.value, alone), 0);
    // Cuts off " CONtact=", which is nine characters long. What remains is the value alone, so
    // both functions are held to the same quoting.
    EXPECT_EQ(alone, std::string(c.expected).substr(9)) << c.value;
  }
}

TEST(CmdQuoting, QuoteStrAndTextTests) {
  std::string out;
  // QuoteStr wraps whatever it gets, needed or not, in the quote character passed in, and doubles
  // that character inside the text. The single quote in it's therefore comes out as two.
  QuoteStr(out, "it's", '\'');
  EXPECT_EQ(out, "'it''s'");
  // The call below must append: the x stays in front and the empty text adds just a pair of
  // quotes.
  out = "x";
  QuoteStr(out, "", '"');
  EXPECT_EQ(out, "x\"\"");
  // An empty string counts as blank, and so do tabs and newlines on their own. One other character
  // is enough to make the answer false, whatever surrounds it.
  EXPECT_TRUE(IsBlankStr(""));
  EXPECT_TRUE(IsBlankStr(" \t\n"));
  EXPECT_FALSE(IsBlankStr(" a "));
  // A tab counts as a space here, in line with the quoting above, where a value with a tab in it
  // is also put in quotes.
  EXPECT_TRUE(HasSpaceInStr("a\tb"));
  EXPECT_FALSE(HasSpaceInStr("ab"));
  EXPECT_TRUE(HasCharInStr("a=b", '='));
  EXPECT_FALSE(HasCharInStr("ab", '='));
}

}  // namespace
}  // namespace vrt
