// Template expansion, the template tables and the quoting helpers.
#include "client/cmdtmpl.h"

#include <cctype>

namespace vrt {

// Turns numbered templates into server command text, and pairs each query's template with the
// fields that go with it. GetQueryTemplate and GetActionTemplate look up a table row by id, and
// BuildCommand expands its text with the caller's parameters, each holding a selector (sel) and a
// value. The quoting helpers put a value into a command as one token, both for BuildCommand and
// for callers that append text themselves. Field lists end with 0, which FieldCount relies on, so
// 0 can't be a field id. The tables are constant; the one changeable state is the set of marks in
// AppMetaChars.
const FieldId kFieldsNodeDetail[] = {700, 701, 500, 702, 721, 712, 722, 723, 706, 724, 725, 726, 710, 711, 732, 733, 734, 735, 736, 737, 738, 500, 0};
const FieldId kFieldsNodeList[] = {700, 701, 500, 703, 713, 705, 0};
const FieldId kFieldsAdminDetail[] = {704, 702, 721, 712, 722, 723, 706, 716, 727, 717, 728, 718, 729, 730, 731, 710, 711, 500, 400, 0};
const FieldId kFieldsAdminList[] = {704, 703, 713, 705, 715, 0};
const FieldId kFieldsDomainNames[] = {500, 0};
const FieldId kFieldsDomainList[] = {500, 501, 502, 505, 506, 0};
const FieldId kFieldsStgPoolNames[] = {400, 0};
const FieldId kFieldsDomainDetail[] = {500, 501, 507, 508, 509, 502, 505, 506, 503, 504, 422, 423, 700, 0};
const FieldId kFieldsPolicySetList[] = {500, 510, 511, 506, 0};
// Starts with the same four ids as kFieldsPolicySetList and ends with a second 500. An id may
// stand more than once in a list, so an id alone doesn't tell two entries apart, and FieldCount
// counts both.
const FieldId kFieldsPolicySetDetail[] = {500, 510, 511, 506, 422, 423, 500, 0};
const FieldId kFieldsMgmtClassList[] = {500, 510, 514, 512, 506, 0};
const FieldId kFieldsMgmtClassDetail[] = {500, 510, 514, 512, 513, 506, 538, 539, 540, 541, 542, 543, 422, 423, 500, 510, 400, 0};
// Shared by four rows of kQueryTable, the volume and mirror queries of both the database and the
// log, so a change here reaches all four.
const FieldId kFieldsDbVolumeList[] = {300, 303, 301, 304, 302, 305, 309, 310, 311, 306, 307, 308, 0};
// Goes with the same command text as kFieldsDbDetailFull. The first 14 ids of the two lists are
// alike and only the tails differ.
const FieldId kFieldsDbDetail[] = {309, 312, 313, 314, 315, 316, 317, 1, 2, 325, 318, 319, 320, 321, 406, 0};
// One of three lists for the same "Query Status Format=GUI " text, with kFieldsServerStatus and
// kFieldsLogStatus. The rows of kQueryTable differ only in the fields they name.
const FieldId kFieldsSchedStatus[] = {117, 161, 162, 157, 113, 114, 158, 115, 159, 116, 160, 0};
const FieldId kFieldsClientSchedList[] = {50, 800, 801, 9985, 806, 807, 809, 51, 0};
const FieldId kFieldsScheduleDetail[] = {500, 800, 506, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813, 422, 423, 814, 500, 823, 999, 0};
const FieldId kFieldsSchedNodeNames[] = {700, 0};
const FieldId kFieldsAssocNodes[] = {814, 0};
const FieldId kFieldsClientEventList[] = {815, 816, 800, 700, 818, 500, 0};
const FieldId kFieldsBackupCopyGroupList[] = {500, 510, 514, 515, 525, 527, 529, 531, 0};
const FieldId kFieldsArchiveCopyGroupList[] = {500, 510, 514, 515, 533, 0};
const FieldId kFieldsCopyGroupDetail[] = {500, 510, 514, 515, 518, 533, 534, 525, 526, 527, 528, 529, 530, 531, 532, 520, 521, 522, 523, 516, 524, 422, 423, 500, 510, 514, 400, 0};
const FieldId kFieldsServerStatus[] = {154, 108, 155, 150, 106, 153, 101, 104, 151, 105, 152, 102, 100, 367, 355, 354, 163, 362, 365, 9984, 0};
const FieldId kFieldsSessionList[] = {600, 601, 607, 602, 603, 604, 605, 701, 606, 609, 610, 611, 612, 613, 739, 0};
const FieldId kFieldsProcessList[] = {850, 851, 852, 0};
const FieldId kFieldsActLogList[] = {900, 910, 0};
const FieldId kFieldsStgPoolList[] = {400, 406, 459, 460, 457, 427, 1, 3, 4, 5, 428, 429, 404, 424, 403, 412, 430, 431, 435, 432, 433, 434, 435, 449, 450, 0};
const FieldId kFieldsStgPoolDetail[] = {400, 406, 427, 1, 3, 4, 5, 428, 429, 445, 454, 446, 506, 447, 448, 412, 430, 431, 432, 433, 434, 435, 422, 423, 400, 406, 449, 450, 459, 460, 462, 458, 0};
const FieldId kFieldsDevClassNames[] = {406, 425, 0};
const FieldId kFieldsVolumeDetail[] = {417, 400, 406, 427, 1, 419, 451, 404, 446, 436, 420, 452, 437, 453, 438, 439, 440, 441, 442, 443, 444, 422, 423, 464, 400, 0};
// The same 21 ids that kFieldsVolumeDetail begins with, in the same order. The two queries also
// have the same command text, so only the field lists tell them apart.
const FieldId kFieldsVolumeList[] = {417, 400, 406, 427, 1, 419, 451, 404, 446, 436, 420, 452, 437, 453, 438, 439, 440, 441, 442, 443, 444, 0};
const FieldId kFieldsDbBackupTrigger[] = {921, 973, 920, 922, 422, 423, 0};
const FieldId kFieldsVolHistoryList[] = {970, 971, 975, 976, 972, 973, 974, 0};
const FieldId kFieldsAdminSchedList[] = {804, 800, 9985, 801, 806, 807, 809, 51, 0};
const FieldId kFieldsAdminEventList[] = {815, 816, 800, 700, 818, 0};
const FieldId kFieldsLogStatus[] = {118, 119, 0};
const FieldId kFieldsLogDetail[] = {309, 312, 313, 314, 315, 316, 317, 1, 2, 325, 322, 323, 324, 332, 333, 118, 0};
const FieldId kFieldsDbDetailFull[] = {309, 312, 313, 314, 315, 316, 317, 1, 2, 325, 318, 319, 320, 321, 330, 328, 329, 326, 327, 331, 0};
const FieldId kFieldsPolicySetNames[] = {510, 0};
const FieldId kFieldsMgmtClassNames[] = {514, 0};
const FieldId kFieldsDevClassAll[] = {406, 457, 0};
const FieldId kFieldsFilespaceDetail[] = {700, 200, 701, 201, 418, 1, 202, 203, 204, 205, 0};
const FieldId kFieldsAuditOccupancy[] = {700, 350, 351, 383, 356, 0};

namespace {

// Rows are found by position, so their order must follow the values of QueryId; a row put in the
// middle shifts all those after it. A null field list counts as 0 fields. An empty text builds an
// empty command with kBuildOk, while a null text makes BuildCommand return kBuildError. The number
// after @ is the parameter's place in the caller's array, not its place in the text: the volume
// queries write @3 first. The order of alternatives is part of the contract too: selector 1 means
// Format=Detailed in StgPoolList's @3, but Format=GUI in VolumeList's @6.
const QueryTemplate kQueryTable[kQueryTemplateCount] = {
    {nullptr, ""},  // None
    {kFieldsNodeDetail, "Query Node @1% Format=gui"},  // NodeDetail
    {kFieldsNodeList, "Query Node @1% @2[Domain=%| ]"},  // NodeList
    {kFieldsAdminDetail, "Query Admin @1% Format=gui"},  // AdminDetail
    {kFieldsAdminList, "Query Admin @1%  @2[Class=%| ] "},  // AdminList
    {kFieldsDomainNames, "Query Domain @1%"},  // DomainNames
    {kFieldsDomainList, "Query Domain @1%"},  // DomainList
    {kFieldsStgPoolNames, "Query StgPool @1%"},  // StgPoolNames
    {kFieldsDomainDetail, "Query Domain @1% Format=detail"},  // DomainDetail
    {kFieldsPolicySetList, "Query Policyset @1% @2% "},  // PolicySetList
    {kFieldsPolicySetDetail, "Query Policyset @1% @2% Format=detail"},  // PolicySetDetail
    {kFieldsMgmtClassList, "Query MG @1% @2% @3% "},  // MgmtClassList
    {kFieldsMgmtClassDetail, "Query MG @1% @2% @3% Format=gui"},  // MgmtClassDetail
    {kFieldsDbVolumeList, "Query DBVolume @1% Format=GUI"},  // DbVolumeList
    {kFieldsDbDetail, "Query DB Format=Detailed"},  // DbDetail
    {kFieldsDbVolumeList, "Query DBVolume @1% Format=GUI"},  // DbVolumeMirror
    {kFieldsDbVolumeList, "Query LogVolume @1% Format=GUI"},  // LogVolumeList
    {nullptr, "Query Log Format=detail"},  // LogDetailUnused
    {kFieldsDbVolumeList, "Query LogVolume @1% Format=GUI"},  // LogVolumeMirror
    {kFieldsSchedStatus, "Query Status Format=GUI "},  // SchedStatus
    {kFieldsClientSchedList, "Query Sched @1% @2% @3[Nodes=%| ] "},  // ClientSchedList
    {kFieldsScheduleDetail, "Query Sched @1% @2% @3[ |Type=Admin] Format=GUI "},  // ScheduleDetail
    {kFieldsSchedNodeNames, "Query Node @1% @2[Domain=%| ]"},  // SchedNodeNames
    {kFieldsAssocNodes, "Query Assoc @1% @2%"},  // AssocNodes
    {kFieldsClientEventList, "Query Event @1% @2% @3[Nodes=%| ] @4[BeginD=%| ] @5[BeginT=%| ] @6[EndD=%| ] @7[EndT=%| ] @8[Ex=No|Ex=Yes] format=gui"},  // ClientEventList
    {kFieldsBackupCopyGroupList, "Query CO @1% @2% @3% @4% "},  // BackupCopyGroupList
    {kFieldsArchiveCopyGroupList, "Query CO @1% @2% @3% @4% @5[Type=%| ]"},  // ArchiveCopyGroupList
    {kFieldsCopyGroupDetail, "Query CO @1% @2% @3% @4% @5[Type=%| ] format=detail"},  // CopyGroupDetail
    {kFieldsCopyGroupDetail, "Query CO @1% @2% @3% @4% @5[Type=%| ] format=detail"},  // CopyGroupDetailUnused
    {kFieldsServerStatus, "Query Status Format=GUI "},  // ServerStatus
    {kFieldsSessionList, "Query Session @1[ |%] Format=GUI"},  // SessionList
    {kFieldsProcessList, "Query Process @1[ |%]"},  // ProcessList
    {kFieldsActLogList, "Query Actlog @1[ |BeginDate=%] @2[ |BeginTime=%] @3[ |EndDate=%] @4[ |EndTime=%] @5[ |MsgNo=%] @6[ |Search=%] "},  // ActLogList
    {nullptr, "Query Filespace @1% @2% Format=Detail"},  // FilespaceDetail
    {nullptr, "Query Filespace @1% @2% Format=Detail"},  // FilespaceDetailUnused
    {kFieldsStgPoolList, "Query StgPool @1% @2[Pooltype=Any|Pooltype=Primary|Pooltype=Copy] @3[Format=Detailed|Format=GUI]"},  // StgPoolList
    {kFieldsStgPoolDetail, "Query StgPool @1% Format=GUI"},  // StgPoolDetail
    {kFieldsDevClassNames, "Query DevClass @1% @2[Format=Detailed|Format=GUI]"},  // DevClassNames
    {nullptr, "Query Volume @3% @1[STGpool=%] @2[DEVclass=%| ] @4[ |Access=%] @5[ |Status=%] @6[Format=GUI|Format=Detail]"},  // VolumeQueryUnused
    {kFieldsVolumeDetail, "Query Volume @3% @1[STGpool=%] @2[DEVclass=%| ] @4[ |Access=%] @5[ |Status=%] @6[Format=GUI|Format=Detail]"},  // VolumeDetail
    {kFieldsVolumeList, "Query Volume @3% @1[STGpool=%] @2[DEVclass=%| ] @4[ |Access=%] @5[ |Status=%] @6[Format=GUI|Format=Detail]"},  // VolumeList
    {nullptr, "Query Volume @3% @1[STGpool=%] @2[DEVclass=%| ] @4[ |Access=%] @5[ |Status=%] @6[Format=GUI|Format=Detail]"},  // VolumeQueryUnused2
    {nullptr, "Query Event @1% @2% @3[Nodes=%| ] @4[ |type=admin] @5[BeginD=%| ] @6[BeginT=%| ] @7[EndT=%| ] Format=GUI "},  // EventDetail
    {nullptr, "Query DevClass Format=GUI"},  // DevClassGui
    {nullptr, "Query DevClass @1% @2[Format=Detailed|Format=GUI]"},  // DevClassList
    {nullptr, "Query AuditOccupancy @1% @2[dom=%| ] "},  // AuditOccupancy
    {nullptr, nullptr},  // NoTemplate
    {kFieldsDbBackupTrigger, "Query DBBackuptrigger Format=Detailed"},  // DbBackupTrigger
    {kFieldsVolHistoryList, "Query VolHistory @1[ |BeginDate=%] @2[ |EndDate=%] @3[ |BeginTime=%] @4[ |EndTime=%] @5[ |Type=All|Type=DBBackup|Type=Export|Type=STGNew|Type=STGReuse|Type=STGDelete|Type=DBDump] "},  // VolHistoryList
    {kFieldsAdminSchedList, "Query Schedule @1% Type=Admin @2[Format=Gui]"},  // AdminSchedList
    {kFieldsAdminEventList, "Query Event @1[ ] @2% Type=Admin  @3[ ] @4[BeginD=%| ] @5[BeginT=%| ] @6[EndD=%| ] @7[EndT=%| ] @8[Ex=No|Ex=Yes] "},  // AdminEventList
    {nullptr, "Query DevClass Format=GUI"},  // DevClassGuiUnused
    {nullptr, "Query Library @1% @2[ |F=Detail]"},  // LibraryUnused
    {nullptr, "Query Drive @1% @2% @3[ |F=Detail]"},  // DriveUnused
    {kFieldsStgPoolNames, "Query StgPool @1% @2[Pooltype=Any|Pooltype=Primary|Pooltype=Copy]"},  // StgPoolNamesByType
    {kFieldsLogStatus, "Query Status Format=GUI "},  // LogStatus
    {kFieldsLogDetail, "Query Log Format=detail"},  // LogDetail
    {kFieldsDbDetailFull, "Query DB Format=Detailed"},  // DbDetailFull
    {nullptr, "Show Time"},  // ShowTime
    {kFieldsPolicySetNames, "Query Policyset @1% @2% Format=gui "},  // PolicySetNames
    {kFieldsMgmtClassNames, "Query MG @1% @2% @3% Format=gui"},  // MgmtClassNames
    {kFieldsDevClassAll, "Query DevClass"},  // DevClassAll
    {kFieldsDevClassAll, "Query DevClass @1[Format=GUI]"},  // DevClassForTransfer
};

// Rows are found by ActionId's value, so the order must follow it. Selectors are counted per
// template and don't carry over between similar commands: FileData selector 3 is BackupActive in
// ImportServer but Backup in ExportServer, and Description is parameter 3 in DefineStgPool but 2
// in UpdateStgPool. An alternative may mix text and value: Maxsize selector 3 with value 10 gives
// "Maxsize=10M", and selector 6 gives "Maxsize=NOLIMIT" whatever the value. The "@5[ ] @6[ ]" of
// the administrative schedules keep Priority at 7 and the parameters after it numbered as in the
// client schedules.
const char* const kActionTable[kActionTemplateCount] = {
    "Delete Filespace @1% @2% @3[ |Type=Any|Type=Backup|Type=Archive|Type=SPacemanaged] @4[ |Owner=%]",  // DeleteFilespace
    "Delete Schedule @1% @2%",  // DeleteSchedule
    "Delete Event @1% @2% @3[ |Type=Admin|Type=All]",  // DeleteEvent
    "Define StgPool @1% @2% @3[Description=%] @4[Access=ReadWrite|Access=ReadOnly|Access=Unavailable] @5[Maxsize=%|Maxsize=%K|Maxsize=%M|Maxsize=%G|Maxsize=%T|Maxsize=NOLIMIT] @6[NextStgpool=%] @7[Highmig=%] @8[Lowmig=%] @9[Collocate=No|Collocate=Yes|Collocate=Filespace] @10[Reclaim=%] @11[MaxScratch=%] @12[Cache=Yes|Cache=No] @13[PoolType=Primary|PoolType=Copy] @14[AutoCopy=%] @15[ReuseDelay=%] @16[Migprocess=%]",  // DefineStgPool
    "Update StgPool @1% @2[Description=%] @3[Access=ReadWrite|Access=ReadOnly|Access=Unavailable] @4[Maxsize=%|Maxsize=%K|Maxsize=%M|Maxsize=%G|Maxsize=%T|Maxsize=NOLIMIT] @5[NextStgpool=%] @6[Highmig=%] @7[Lowmig=%] @8[Collocate=No|Collocate=Yes|Collocate=Filespace] @9[Reclaim=%] @10[MaxScratch=%] @11[Cache=Yes|Cache=No] @12[ReuseDelay=%] @13[AutoCopy=%] @14[Migprocess=%]",  // UpdateStgPool
    "Define Volume @1% @2% @3[Access=ReadWrite|Access=ReadOnly|Access=Unavailable|Access=Destroyed|Access=Offsite] @4[Location=%]",  // DefineVolume
    "Update Volume @1% @2[Access=ReadWrite|Access=ReadOnly|Access=Unavailable|Access=Destroyed|Access=Offsite] @3[Location=%]",  // UpdateVolume
    "Delete Volume @1% @2[DiscardData=NO|DiscardData=YES] ",  // DeleteVolume
    "Move Data @1% @2[Stgpool=%| ] ",  // MoveData
    "Vary @1[Online|Offline] @2% ",  // VaryVolume
    "Show Time",  // ShowTime
    "Set SchedModes @1[Any|Polling|Prompted] ",  // SetSchedModes
    "Set MaxSchedSessions @1% ",  // SetMaxSchedSessions
    "Set EventRetention @1% ",  // SetEventRetention
    "Set Randomize @1% ",  // SetRandomize
    "Set QuerySchedperiod @1% ",  // SetQuerySchedPeriod
    "Set MaxCMDRetries @1% ",  // SetMaxCmdRetries
    "Set RetryPeriod @1% ",  // SetRetryPeriod
    "Define Schedule @1% @2% @3[Description=%] @4[ACTion=INCREMENTAL|ACTion=SELECTIVE|ACTion=ARCHIVE|ACTion=COMMAND|ACTion=RESTORE|ACTion=RETRIEVE|ACTion=MACRO] @5[OPTions=%] @6[Objects=%] @7[Priority=%] @8[StartDate=%] @9[StartTime=%] @10[Duration=%] @11[DurUnits=MINUTES|DurUnits=HOURS|DurUnits=DAYS|DurUnits=INDEFINITE] @12[Period=%] @13[PerUnits=HOURS|PerUnits=DAYS|PerUnits=WEEKS|PerUnits=MONTHS|PerUnits=YEARS|PerUnits=ONETIME] @14[DayOfWeek=ANY|DayOfWeek=WEEKDAY|DayOfWeek=WEEKEND|DayOfWeek=SUNDAY|DayOfWeek=MONDAY|DayOfWeek=TUESDAY|DayOfWeek=WEDNESDAY|DayOfWeek=THURSDAY|DayOfWeek=FRIDAY|DayOfWeek=SATURDAY] @15[Expiration=Never|Expiration=%] ",  // DefineClientSchedule
    "Update Schedule @1% @2% @3[Description=%] @4[ACTion=INCREMENTAL|ACTion=SELECTIVE|ACTion=ARCHIVE|ACTion=COMMAND|ACTion=RESTORE|ACTion=RETRIEVE|ACTion=MACRO] @5[OPTions=%] @6[Objects=%] @7[Priority=%] @8[StartDate=%] @9[StartTime=%] @10[Duration=%] @11[DurUnits=MINUTES|DurUnits=HOURS|DurUnits=DAYS|DurUnits=INDEFINITE] @12[Period=%] @13[PerUnits=HOURS|PerUnits=DAYS|PerUnits=WEEKS|PerUnits=MONTHS|PerUnits=YEARS|PerUnits=ONETIME] @14[DayOfWeek=ANY|DayOfWeek=WEEKDAY|DayOfWeek=WEEKEND|DayOfWeek=SUNDAY|DayOfWeek=MONDAY|DayOfWeek=TUESDAY|DayOfWeek=WEDNESDAY|DayOfWeek=THURSDAY|DayOfWeek=FRIDAY|DayOfWeek=SATURDAY] @15[Expiration=Never|Expiration=%] ",  // UpdateClientSchedule
    "Audit Volume @1% @2[Fix=No|Fix=Yes] @3[SkipPartial=No|SkipPartial=Yes] @4[Quiet=No|Quiet=Yes] ",  // AuditVolume
    "Define Association @1% @2% @3% ",  // DefineAssociation
    "Delete Association @1% @2% @3% ",  // DeleteAssociation
    "Copy Schedule @1% @2% @3% @4% @5[Replace=No|Replace=Yes] ",  // CopyClientSchedule
    "Import Server @1[FileData=None|FileData=Archive|FileData=BackupActive|FileData=AllActive|FileData=Backup|FileData=SpaceManaged|FileData=All] @2[Preview=No|Preview=Yes] @3[DevClass=%] @4[Dates=Absolute|Dates=Relative] @5[VolumeNames=%] @6[ReplaceDefs=No|ReplaceDefs=Yes]",  // ImportServer
    "Export Server @1[FileData=None|FileData=Archive|FileData=Backup|FileData=SpaceManaged|FileData=All|FileData=BackupActive|FileData=AllActive] @2[Preview=No|Preview=Yes] @3[DevClass=%] @4[Scratch=Yes|Scratch=No] @5[Volumenames=%]",  // ExportServer
    "Export Node @1% @2[Filespace=%] @3[Domains=%] @4[FileData=None|FileData=All|FileData=Archive|FileData=Backup|FileData=BackupActive|FileData=AllActive|FileData=SpaceManaged] @5[Preview=No|Preview=Yes] @6[Devclass=%] @7[Scratch=No|Scratch=Yes] @8[VolumeNames=%] ",  // ExportNode
    "Import Node @1% @2[Filespace=%] @3[Domains=%] @4[FileData=None|FileData=All|FileData=Archive|FileData=Backup|FileData=BackupActive|FileData=AllActive|FileData=SpaceManaged] @5[Preview=No|Preview=Yes] @6[DevClass=%] @7[Dates=Absolute|Dates=Relative] @8[VolumeNames=%] @9[Replacedefs=No|Replacedefs=Yes] ",  // ImportNode
    "Import Admin @1% @2[Preview=No|Preview=Yes] @3[DevClass=%] @4[VolumeNames=%] @5[Replacedefs=No|Replacedefs=Yes] ",  // ImportAdmin
    "Export Policy @1% @2[Preview=No|Preview=Yes] @3[DevClass=%] @4[Scratch=No|Scratch=Yes] @5[VolumeNames=%] ",  // ExportPolicy
    "Import Policy @1% @2[Preview=No|Preview=Yes] @3[DevClass=%] @4[VolumeNames=%] @5[Replacedefs=No|Replacedefs=Yes] ",  // ImportPolicy
    "Export Admin @1% @2[Preview=No|Preview=Yes] @3[DevClass=%] @4[Scratch=No|Scratch=Yes] @5[VolumeNames=%] ",  // ExportAdmin
    "Remove Node @1% ",  // RemoveNode
    "Remove Admin @1% ",  // RemoveAdmin
    "Delete Domain @1% ",  // DeleteDomain
    "Delete Policyset @1%  @2%",  // DeletePolicySet
    "Delete Co @1%  @2% @3% Type=@4[Backup|Archive] ",  // DeleteCopyGroup
    "Delete MGmtclass @1% @2% @3% ",  // DeleteMgmtClass
    "Cancel Session @1[%|All] ",  // CancelSession
    "Cancel Process @1% ",  // CancelProcess
    "Backup VolHistory @1[ |FI=%] ",  // BackupVolHistory
    "Delete VolHistory @1[ToDate=%] @2[ |ToTime=%] @3[ |Type=All|Type=DBBackup|Type=Export|Type=STGNew|Type=STGReuse|Type=STGDelete|Type=DBDump] ",  // DeleteVolHistory
    "Define Schedule @1% Type=Admin CMD=@2% @3[Description=%] @4[Active=Yes|Active=No] @5[ ] @6[ ] @7[Priority=%] @8[StartDate=%] @9[StartTime=%] @10[Duration=%] @11[DurUnits=MINUTES|DurUnits=HOURS|DurUnits=DAYS|DurUnits=INDEFINITE] @12[Period=%] @13[PerUnits=HOURS|PerUnits=DAYS|PerUnits=WEEKS|PerUnits=MONTHS|PerUnits=YEARS|PerUnits=ONETIME] @14[DayOfWeek=ANY|DayOfWeek=WEEKDAY|DayOfWeek=WEEKEND|DayOfWeek=SUNDAY|DayOfWeek=MONDAY|DayOfWeek=TUESDAY|DayOfWeek=WEDNESDAY|DayOfWeek=THURSDAY|DayOfWeek=FRIDAY|DayOfWeek=SATURDAY] @15[Expiration=Never|Expiration=%] ",  // DefineAdminSchedule
    "Update Schedule @1% Type=Admin CMD=@2% @3[Description=%] @4[Active=Yes|Active=No] @5[ ] @6[ ] @7[Priority=%] @8[StartDate=%] @9[StartTime=%] @10[Duration=%] @11[DurUnits=MINUTES|DurUnits=HOURS|DurUnits=DAYS|DurUnits=INDEFINITE] @12[Period=%] @13[PerUnits=HOURS|PerUnits=DAYS|PerUnits=WEEKS|PerUnits=MONTHS|PerUnits=YEARS|PerUnits=ONETIME] @14[DayOfWeek=ANY|DayOfWeek=WEEKDAY|DayOfWeek=WEEKEND|DayOfWeek=SUNDAY|DayOfWeek=MONDAY|DayOfWeek=TUESDAY|DayOfWeek=WEDNESDAY|DayOfWeek=THURSDAY|DayOfWeek=FRIDAY|DayOfWeek=SATURDAY] @15[Expiration=Never|Expiration=%] ",  // UpdateAdminSchedule
    "Delete Schedule @2% Type=Admin",  // DeleteAdminSchedule
    "Copy Schedule @1% @2% Type=Admin @3[Replace=No|Replace=Yes] ",  // CopyAdminSchedule
    "Backup Devconfig @1[FI=%] ",  // BackupDevConfig
    "Delete Stgpool @1% ",  // DeleteStgPool
    "@1[Define|Update] Devclass @2% @3[Devtype=File|Devtype=8mm|Devtype=Cartridge|Devtype=Optical] @4[Format=Drive|Format=8200|Format=8500|Format=8500C|Format=K620|Format=K620XF|Format=K620B|Format=K630C|Format=650MB|Format=1300MB] @5[Library=%] @6[Mountlimit=%] @7[Mountretention=%] @8[Prefix=VORN|Prefix=%] @9[Estcapacity=%] @10[Mountwait=%] @11[Maxcapacity=%] @12[Directory=%] ",  // DefineOrUpdateDevClass
    "Delete Devclass @1%",  // DeleteDevClass
    "Define Library @1% @2[Libtype=MANUAL|Libtype=SCSI|Libtype=K63x| Device=@3% @4[ScratchCategory=%|PrivateCategory=%] ",  // DefineLibrary
    "Update Library @1% Device=@2%",  // UpdateLibrary
    "Delete Library @1%",  // DeleteLibrary
    "Audit Library @1%",  // AuditLibrary
    "Define Drive @1% @2% Device=@3% @4[Element=%]",  // DefineDrive
    "Update Drive @1% @2% @3% @4[Element=%]",  // UpdateDrive
    "Delete Drive @1%  @2%",  // DeleteDrive
    "Restore Volume @1% @2[CopyStgPool=%| ] @3[NewStgPool=%| ] @4[MaxProcess=%] @5[Preview=No|Preview=Yes]",  // RestoreVolume
    "Copy Domain  @1%  @2%",  // CopyDomain
    "Update Domain @1%  @2%",  // UpdateDomain
    "Backup StgPool @1%  @2% @3[MaxProcess=1|MaxProcess=%] @4[Preview=No|Preview=Yes|Preview=VolumesOnly]",  // BackupStgPool
    "Restore StgPool @1%  @2[CopyStgPool=%| ] @3[NewStgPool=%| ] @4[MaxProcess=1|MaxProcess=%] @5[Preview=No|Preview=Yes]",  // RestoreStgPool
    "RENAME ADMIN @1% @2%",  // RenameAdmin
    "RENAME NODE @1% @2%",  // RenameNode
};

// The cast is needed because isspace is undefined for negative values other than EOF, which a
// letter beyond ASCII gives where char is signed. Tabs and line ends count as white space too, and
// the C locale in force may add others.
bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// An equals sign calls for quotes as well, so that a value such as A=B doesn't stand in the
// command like a keyword with its value. A comma doesn't, so A,B stays a bare word. An empty value
// gives false; QuoteValue handles that case before it asks.
bool NeedsQuotes(std::string_view v) {
  for (char c : v) {
    if (IsWhite(c) || c == '"' || c == '\'' || c == '=') return true;
  }
  return false;
}

// v is enclosed in the quote q and its inside holds q only as doubled pairs
// (allowDoubled) or not at all.
bool IsQuotedToken(std::string_view v, bool allowDoubled) {
  // A lone quote character would otherwise be taken as both the opening and the closing quote.
  if (v.size() < 2) return false;
  const char q = v.front();
  if ((q != '"' && q != '\'') || v.back() != q) return false;
  const std::string_view inside = v.substr(1, v.size() - 2);
  // Looks at the inside only, where a quote q has to be followed at once by another. 'it''s'
  // passes when pairs are allowed, as the two quotes are taken together; 'a'b' fails because b
  // follows the quote. In ''' the single inner quote has no partner before the end, so that fails
  // too.
  for (std::size_t i = 0; i < inside.size(); ++i) {
    if (inside[i] != q) continue;
    if (!allowDoubled || i + 1 >= inside.size() || inside[i + 1] != q) return false;
    // Steps over the second quote of the pair, which would otherwise be tested as the start of a
    // new one.
    ++i;
  }
  return true;
}

// Picks a quote character that doesn't occur in the value, double quotes first, so that doubling
// is needed only when both kinds occur. The value my pool becomes "my pool", a"b becomes 'a"b',
// and a"b'c becomes 'a"b''c'.
void AppendQuoted(std::string& out, std::string_view v) {
  if (v.find('"') == std::string_view::npos) {
    out += '"';
    out += v;
    out += '"';
  } else if (v.find('\'') == std::string_view::npos) {
    out += '\'';
    out += v;
    out += '\'';
  } else {
    QuoteStr(out, v, '\'');
  }
}

// A template value: written as it stands when it is one plain word or
// already one quoted token (as QuoteStr makes it); otherwise quoted, so a
// value can never add a word or a keyword to the command.
void AppendValue(std::string& out, const char* value) {
  // A null value adds nothing. An empty one adds nothing either, since it needs no quotes, so a
  // keyword before it is left with nothing after its equals sign; QuoteValue writes an empty pair
  // of quotes instead.
  if (value == nullptr) return;
  const std::string_view v(value);
  if (!NeedsQuotes(v) || IsQuotedToken(v, true)) {
    out += v;
  } else {
    AppendQuoted(out, v);
  }
}

}  // namespace

// Counts the entries before the closing 0, so kFieldsAuditOccupancy gives 5. A null list, as many
// query rows have, gives 0. A list without its 0 would be read past its end.
std::size_t FieldCount(const FieldId* fields) {
  std::size_t n = 0;
  if (fields != nullptr) {
    while (fields[n] != 0) ++n;
  }
  return n;
}

// The id is used as an index without a range check, so it must be below kQueryTemplateCount. The
// reference is to a constant row that lasts as long as the program.
const QueryTemplate& GetQueryTemplate(QueryId id) {
  return kQueryTable[static_cast<std::size_t>(id)];
}

// Unchecked like GetQueryTemplate: the id must be below kActionTemplateCount.
const char* GetActionTemplate(ActionId id) {
  return kActionTable[static_cast<std::size_t>(id)];
}

// One set for the whole program, copied from the defaults at the first call and handed out by
// reference, so a change affects every later BuildCommand that isn't given marks of its own. The
// tables above are written with fixed marks and don't follow such a change. Creating the set is
// thread-safe, but changing it while another thread builds a command isn't.
MetaChars& AppMetaChars() {
  static MetaChars meta = kDefaultMetaChars;
  return meta;
}

// Copies the template from left to right and replaces each parameter as it comes to it. "Query
// Node @1% @2[Domain=%| ]" with selector 1 and N* for the first parameter, and selector 1 and MY
// DOM for the second, gives: Query Node N* Domain="MY DOM". The result is kBuildOk, or a code that
// tells what stopped it; out is then empty, except after kBuildOpenGroup, which leaves the text
// built so far.
std::int16_t BuildCommand(const char* meta, const char* tmpl,
                          std::span<const CmdParam> params, std::string& out,
                          std::size_t maxLen) {
  // Old text is dropped before anything is read, so neither the template nor a parameter's value
  // may point into out.
  out.clear();
  if (meta == nullptr || tmpl == nullptr) return kBuildError;
  // All six marks must be set, even meta[3], which isn't used below. Stopping at the first zero
  // also keeps a shorter string from being read past its end.
  for (int i = 0; i < 6; ++i) {
    if (meta[i] == '\0') return kBuildError;
  }
  const char open = meta[0], close = meta[1], sep = meta[2], at = meta[4], val = meta[5];
  // Clears out so that a caller who overlooks the code doesn't send half a command.
  auto fail = [&out](std::int16_t rc) {
    out.clear();
    return rc;
  };

  const char* p = tmpl;
  while (*p != '\0') {
    // Tested before each step, so an expansion that has grown too long stops early. The text can
    // pass maxLen by one step's output before this sees it. A length of exactly maxLen is allowed.
    if (out.size() > maxLen) return fail(kBuildTooLong);
    if (*p != at) {
      out += *p++;
      continue;
    }
    ++p;  // past the introducer
    // A doubled introducer stands for the character itself and takes no parameter.
    if (*p == at) {
      out += at;
      ++p;
      continue;
    }
    // An introducer at the very end of the template fails here too, as the closing zero is no
    // digit.
    if (!std::isdigit(static_cast<unsigned char>(*p))) return fail(kBuildError);
    std::size_t n = 0;
    // Takes all the digits, so @10 is parameter 10 and not parameter 1 followed by a 0.
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      // Stops adding digits once n has reached 100000, so n stays below 1000000 and can't overflow
      // however long the number is. The remaining digits are still skipped.
      if (n < 100000) n = n * 10 + static_cast<std::size_t>(*p - '0');
      ++p;
    }
    // Parameters count from 1, and @0 is taken as @1. Without this, n - 1 below would wrap around
    // to a huge index.
    if (n == 0) n = 1;
    // A template that names more parameters than the caller passed is an error, even where the
    // missing one would have added nothing.
    if (n > params.size()) return fail(kBuildError);
    const CmdParam& prm = params[n - 1];

    // The plain form, as in @1%: any selector but 0 writes the value. With 0 only the value is
    // left out and the spaces around it stay, so "Query Node @1% Format=gui" then has two spaces
    // before Format.
    if (*p == val) {
      ++p;
      // A number followed by a space also stands for the value, but the space is written first,
      // and is written even when selector 0 leaves the value out.
      if (prm.sel != 0) AppendValue(out, prm.value);
    } else if (*p == ' ') {
      ++p;
      out += ' ';
      if (prm.sel != 0) AppendValue(out, prm.value);
    } else if (*p == open) {
      ++p;
      // Alternatives count from 1, so selector 0, or one past the last alternative, writes
      // nothing. For "@2[Domain=%| ]" with the value STD, selector 1 gives Domain=STD, 2 gives one
      // space and 0 gives nothing.
      int alt = 1;
      // Reads the group to its closing mark even after the chosen alternative is done, so that p
      // ends up behind it. Groups don't nest: an opening mark or an introducer in here is ordinary
      // text, and the first closing mark ends the group.
      for (;;) {
        // The template ended inside the group. The text so far is kept for the caller, unlike with
        // the other failures, unless it is already too long.
        if (*p == '\0') return out.size() > maxLen ? fail(kBuildTooLong) : kBuildOpenGroup;
        const char c = *p++;
        if (c == close) break;
        if (c == sep) {
          ++alt;
          continue;
        }
        const bool chosen = prm.sel == alt;
        if (c == val) {
          // A doubled value mark in a group stands for the character itself, not for the value
          // twice.
          if (*p == val) {
            ++p;
            if (chosen) out += val;
          } else if (chosen) {
            AppendValue(out, prm.value);
          }
          continue;
        }
        if (chosen) out += c;
      }
    } else {
      // The number is followed by something else or by the end of the template, so it isn't clear
      // what to write for the parameter.
      return fail(kBuildError);
    }
  }
  // The test in the loop runs before a step, so what the last step added is measured only here.
  if (out.size() > maxLen) return fail(kBuildTooLong);
  return kBuildOk;
}

// Reads the program's marks at each call, so a change made through AppMetaChars counts from the
// next command on.
std::int16_t BuildCommand(const char* tmpl, std::span<const CmdParam> params,
                          std::string& out, std::size_t maxLen) {
  return BuildCommand(AppMetaChars().data(), tmpl, params, out, maxLen);
}

// Returns the value as one token. Unlike AppendValue it doesn't accept a quoted token with doubled
// quotes inside: 'it''s' is quoted once more and becomes "'it''s'", while 'my pool' stays as it
// is. A value holding both kinds of quotes is therefore wrapped again if its result is passed in a
// second time.
std::string QuoteValue(std::string_view value) {
  std::string out;
  // Tested first because an empty value needs no quotes by NeedsQuotes and would vanish from the
  // command.
  if (value.empty()) {
    out = "\"\"";
  } else if (!NeedsQuotes(value) || IsQuotedToken(value, false)) {
    out = value;
  } else {
    AppendQuoted(out, value);
  }
  return out;
}

// Appends to cmd without clearing it and brings its own leading space: the keyword DESC with the
// value my pool adds DESC="my pool" after a space. The keyword is written unquoted, as given.
// There is no length limit here, and the result is 0 in every case. The value must not point into
// cmd, which may move as it grows.
std::int16_t BuildStringCmd(std::string_view value, std::string& cmd,
                            std::string_view keyword) {
  cmd += ' ';
  cmd += keyword;
  cmd += '=';
  cmd += QuoteValue(value);
  return 0;
}

// Adds no space before the value, so the caller must have ended cmd with whatever should separate
// the two.
std::int16_t BuildString(std::string_view value, std::string& cmd) {
  cmd += QuoteValue(value);
  return 0;
}

// Appends to out and doubles each quote inside the text, so it's with a single quote becomes
// 'it''s', the form IsQuotedToken accepts when pairs are allowed. Empty text gives just the two
// quotes. The text must not point into out, which may be moved while it is being read.
void QuoteStr(std::string& out, std::string_view text, char quote) {
  out += quote;
  for (char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  out += quote;
}

// Empty text counts as blank, since the loop finds nothing against it.
bool IsBlankStr(std::string_view text) {
  for (char c : text) {
    if (!IsWhite(c)) return false;
  }
  return true;
}

// True for tabs and line ends as well as spaces, by the same test that NeedsQuotes uses; false for
// empty text.
bool HasSpaceInStr(std::string_view text) {
  for (char c : text) {
    if (IsWhite(c)) return true;
  }
  return false;
}

// Matches the exact character, so upper and lower case differ. The search goes by the view's
// length, so a zero character can be looked for too.
bool HasCharInStr(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

}  // namespace vrt
