// Every list window of the client (the 21 kinds, and the volume history
// of a server below level 2.1, the database volumes named shortly, by
// long paths and by one long path, the nodes named by long names, ASCII
// or beyond, by names of the letters Welsh, Hungarian and Czech read
// together and by names of long runs of accented letters, and the storage
// pool volumes named by long paths as well), each filled with 100,000 rows
// (VRT_BENCH_ROWS sets another number) streamed by the test server over
// loopback, offscreen, through the window's own machinery. The kinds are
// one table (kKinds below); each runs against the demo server's scenario
// with the answer to its list query made that long: rules of the kind's
// own (nodes, file spaces, activity log, volumes), or the demo server's
// own answer repeated, its names made unique by the row number. For each
// kind (benchmarks named "<Kind>/<what>", so --benchmark_filter='^Nodes/'
// runs one kind):
//
//   BareResponseRead: SendServerCmd + ReadServerResp of the list query the
//                     window sends, every row to a callback that does nothing
//   Refresh:          Refresh Now in an open window: the document's query,
//                     its rows, then the list control filled with texts on
//                     demand and laid out
//   OpenWindow:       the window opened from its template, as the component
//                     tree does, until its list is filled
//   SortBy<column>:   a click on a column header of the filled list, from
//                     the server's order, until the sorted list is laid out
//   SortKeysBaseline: std::stable_sort of the same rows' sort keys of that
//                     column, extracted beforehand (class, value, text), by
//                     the column's order: what the header click is measured
//                     against
//   SelectAll:        the window's Select All command on the filled list,
//                     until its menu and its status bar are current (the
//                     repaint of the rows in sight that follows is not
//                     timed: one screenful, however long the list)
//   SelectLoopBaseline: a loop handing each of the window's rows to a
//                     callback that does nothing: what Select All is
//                     measured against (the list control's benchmark has
//                     the same)
// and for the nodes and the volumes, from a filled list with every row
// selected:
//   DeleteDialog:     the Delete command until its dialog is up with every
//                     row listed and selected
//   DeleteSend:       OK in that dialog until every delete command is
//                     answered (the server accepts each)
//   DirectSend:       the same commands sent one by one with
//                     SendAndReadServerCmd: what DeleteSend is measured
//                     against
//   FirstDeleteDialog: the Delete dialog as the first sort of a session:
//                     the order of names forgotten and made again as the
//                     program makes it (on a thread of its own from when
//                     the main window is up), the window then opened and
//                     filled, and the dialog timed from the Delete command
//                     until it is up, against the bare read; the first pass
//                     of each run with nothing kept in the cache folder yet
//                     (the first session in the locale: first_unkept_ms,
//                     first_unkept_ratio), the timed ones with what the
//                     check of the locale's table found kept there
// and apart from the windows, for texts of several shapes (kSortShapes):
//   ListBoxSort/<shape>: the order of a list box filled at once with
//                     100,000 texts (as the Delete dialogs' lists are),
//                     alone
//   ListBoxSortBaseline/<shape>: std::stable_sort of the same texts by
//                     strcasecmp: what ListBoxSort is measured against
//                     (the texts beyond ASCII take another order from it:
//                     ListBoxSort is checked against a stable sort of the
//                     texts by the toolkit's collator of the locale without
//                     regard to case, QCollator, made beforehand; under C
//                     by the toolkit's comparison without regard to case)
//
// Each reports rows per second and the peak memory of the process
// (ru_maxrss, which only grows: the bare read runs first and also reports
// the peak before its first read; a kind's peak includes those run before
// it unless the kinds run apart). The window benchmarks also report
// what the filled window holds (memory in use with the list filled less
// that with the list empty); OpenWindow also reports it per row less the
// answer's own bytes (held_bytes_per_row); DeleteDialog and DeleteSend
// report the first dialog after a rest: one dialog runs untimed, as one
// the user had open before the program rested, then the program rests
// (what the heap keeps of its memory: resident_rested_MiB, the process's
// resident memory then), and the first dialog after it runs untimed,
// taking from the system what memory the heap gave back
// (first_after_rest_ms; first_after_rest_ratio against the bare read or
// the direct send just after it; first_after_rest_faults, the pages it
// took); then what it leaves in use once it is gone
// (held_after_first_MiB); the timed ones follow it (while the program is
// busy, the heap keeps what they freed for what comes next), and what
// they leave resident once the program has rested again
// (resident_after_rest_MiB). Refresh, OpenWindow and
// DeleteDialog and FirstDeleteDialog also run the bare read, SortBy<column> the plain sort of
// that column's keys, SelectAll the loop and DeleteSend the direct send,
// beside their own work in every pass, outside their timing: paired_ratio
// is the ratio of the two taken at one speed of the machine; ListBoxSort
// runs its baseline so too.
//
// The order of names is made as in the program: PrepareNames once the
// main window is up, so that whichever benchmark sorts first pays what the
// program's first sort pays. What the check of a locale's table found is
// kept in the user's cache folder, as the program keeps it.
//
// On a heap holding nothing else the bare read gives its pool's memory back
// to the system after every answer and takes it again for the next; where
// that is dear (virtual machines) it dominates the read. Running with
//   GLIBC_TUNABLES=glibc.malloc.trim_threshold=1073741824
// keeps the heap and shows the read alone.
#include <QCollator>
#include <QLocale>
#include <QString>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bench/countlink.h"
#include "bench/gui_bench.h"
#include "bench/paired.h"
#include "bench/selectloop.h"
#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/kindbase.h"
#include "client/mainfrm.h"
#include "client/msgsvc.h"
#include "client/vrtapp.h"
#include "client/vrtdoc.h"
#include "client/vrtview.h"
#include "kinds/admin/admkind.h"
#include "kinds/allkinds.h"
#include "kinds/dblog/dbvview.h"
#include "kinds/node/fsview.h"
#include "kinds/node/nodestg.h"
#include "kinds/node/nodeview.h"
#include "kinds/policy/cgview.h"
#include "kinds/policy/mcview.h"
#include "kinds/policy/pdview.h"
#include "kinds/policy/psview.h"
#include "kinds/pool/spview.h"
#include "kinds/pool/spvview.h"
#include "kinds/sched/evview.h"
#include "kinds/sched/schedview.h"
#include "kinds/server/srvkinds.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/heaprest.h"
#include "tests/procmem.h"
#include "platform/docview.h"
#include "platform/listctrl.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/statusbar.h"
#include "platform/testdriver.h"
#include "platform/nameorder.h"
#include "platform/qtbridge.h"
#include "resources/menubuild.h"
#include "session/mempool.h"
#include "tests/client_list/list_session.h"
#include "tools/testserver/respstream.h"
#include "tools/testserver/server.h"

namespace {

using vrt::list::KindDesc;

// The rows of each answer: VRT_BENCH_ROWS, or 100,000.
int Rows() {
  const char* v = std::getenv("VRT_BENCH_ROWS");
  const long n = v != nullptr ? std::atol(v) : 0;
  return n > 0 ? static_cast<int>(n) : 100000;
}
const int kRows = Rows();
constexpr UINT kMainMenu = 960;
constexpr UINT kDeleteTemplate = 150;  // the Delete dialog of the selected rows

// What the benchmarks need to know of a kind: one entry of kKinds.
struct KindSetup {
  const char* name;  // the benchmarks' prefix ("Nodes")
  int slot;          // main-frame slot: the kind's classes and template
  const KindDesc& (*desc)();  // columns, commands, query and fields
  // Rules of the kind's own answering its list query with kRows rows, put
  // before the demo server's; null: the demo server's own answer to the
  // list query, its names made unique by the row number, kRows rows long.
  std::string (*rules)() = nullptr;
  // The texts of the answer's name field made of these patterns ({n} the
  // row number, {n:6} it in six digits), the answer's rows taking them in
  // turn (the first row the first, the second the second, ... starting
  // over after the last one given), instead of the rules' own names or
  // the demo's names with the number after them; none: those.
  std::array<const char*, 4> names{};
  // The texts of the sorted column all alike: the server's order is
  // their order already, and the sort still takes and compares every key.
  bool alike = false;
  int sortColumn = 0;              // the column whose header the sort benchmark clicks
  const char* sortName = nullptr;  // that column in the benchmark's name (null: its heading)
  int sortColumn2 = -1;            // a second column sorted (-1: none)
  const char* sortName2 = nullptr;
  std::array<std::uint16_t, 4> level{2, 1, 0, 0};  // the server's level
  bool deletes = false;  // DeleteDialog, DeleteSend and DirectSend
  // What the kind's opener sets in the document before each query (the
  // node storage window: the nodes it is about; that opener then runs the
  // query itself); null: nothing.
  void (*prepare)(CVrtListDoc& doc) = nullptr;
};

// The node storage window of every node, as the nodes window opens it
// when all its rows are selected.
// (Its query names the nodes in a parameter of its own, which the bare
// read's query text takes from here.)
void AllNodes(CVrtListDoc& doc) {
  if (auto* stg = dynamic_cast<CVrtNodeStgDoc*>(&doc)) stg->SetQuery("*", "");
  if (!doc.m_params.empty()) doc.m_params[0] = vrt::CmdParam{1, "*"};
}


// ---- the rules of the kinds with rows of their own --------------------------------------


// Every node query is answered with kRows generated nodes in the columns of
// the nodes list; "<1" and empty day counts are mixed in as the server sends them.
std::string NodeRules() {
  std::string rules = R"(
    {"prefix": "Query Node", "table": {"title": "Nodes",
       "columns": [{"id": 700, "type": 1}, {"id": 701, "type": 1}, {"id": 500, "type": 1},
                   {"id": 703, "type": 2}, {"id": 713, "type": 2}, {"id": 705, "type": 1}],
       "rows": [["NODE{n}", "Linux86", "STANDARD", "{n}", 30, "No"],
                ["DESK{n}", "WinNT", "ENGINEERING", {"type": 1, "id": 703, "value": "<1"}, "{n}", "No"],
                ["LAB{n}", "AIX", "FINANCE", null, 12, "Yes"],
                ["SRV{n}", "OS/2", "SERVERS", 7, null, "No"]],
       "repeat": {rows}}})";
  rules.replace(rules.find("{rows}"), 6, std::to_string(kRows));
  return rules;
}

// The nodes' rows, and every remove command accepted.
std::string NodeRulesAndRemove() {
  return NodeRules() + R"(,
    {"prefix": "Remove Node ", "returnCode": 0})";
}

// ---- the file spaces ------------------------------------------------------------

// A date and time of the scenario ("2026-12-13 21:00:12").
std::string DateTimeText(std::chrono::sys_seconds t) {
  using namespace std::chrono;
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const auto s = static_cast<unsigned>((t - day).count());  // 0 to 86399
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), s / 3600, s / 60 % 60, s % 60);
  return buf;
}

// A day count as the server sends it: the number, or for the current day
// now a text "<1" and now 0.
nlohmann::json DayCount(long count, int id, bool asText) {
  if (count > 0) return count;
  if (asText) return {{"type", 1}, {"id", id}, {"value", "<1"}};
  return 0;
}

// Every file space query is answered with kRows file spaces cycling through
// 397 made ones: backups started on dates over more than a year with the
// day counts that go with them, some never completed, some never made;
// capacities with thousands separators, names with blanks, colons and
// backslashes.
std::string FileSpaceRules() {
  using namespace std::chrono;
  struct Host {
    const char* node;
    const char* fs;
    const char* platform;
    const char* type;
  };
  static const Host hosts[] = {
      {"BUILD{n}", "/home", "Linux86", "EXT2"},
      {"DESK{n}", "\\\\desk{n}\\c$", "WinNT", "NTFS"},
      {"LEDGER{n}", "/ledger/archive:2025", "AIX", "JFS"},
      {"FILESRV{n}", "USERS:", "NetWare", "NWFS"},
      {"SIM{n}", "/sim results", "SUN SOLARIS", "UFS"},
      {"PRINT{n}", "C:", "OS/2", "HPFS"},
      {"LAB{n}", "Macintosh HD", "Macintosh", "HFS"},
  };
  constexpr int kMade = 397;
  const sys_days today{year{2026} / December / 14};
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < kMade; ++i) {
    const Host& h = hosts[i % std::size(hosts)];
    const int mb = 500 + i * 7919 % 40000;
    char capacity[32];
    if (mb >= 1000) {
      std::snprintf(capacity, sizeof capacity, "%d,%03d.%d", mb / 1000, mb % 1000, i % 10);
    } else {
      std::snprintf(capacity, sizeof capacity, "%d.%d", mb, i % 10);
    }
    char util[16];
    std::snprintf(util, sizeof util, "%d.%d", i * 53 % 100, i * 7 % 10);
    nlohmann::json row = {h.node, h.fs, h.platform, h.type, capacity, util};
    if (i % 31 == 0) {  // never backed up
      for (int c = 0; c < 4; ++c) row.push_back(nullptr);
      rows.push_back(std::move(row));
      continue;
    }
    const long ago = i * 37 % 400;
    const sys_seconds start = sys_seconds{today - days{ago}} + seconds{i * 7919 % 32400};
    row.push_back(DateTimeText(start));
    row.push_back(DayCount(ago, 203, i % 2 == 0));
    if (i % 13 == 5) {  // started, never completed
      row.push_back(nullptr);
      row.push_back(nullptr);
    } else {
      const sys_seconds end = start + seconds{60 + i * 613 % 10800};
      row.push_back(DateTimeText(end));
      row.push_back(DayCount(std::max<long>(0, (today - floor<days>(end)).count()), 205, i % 2 == 1));
    }
    rows.push_back(std::move(row));
  }
  // Field and cell type of each column, in the server's order.
  static constexpr std::pair<int, int> kColumns[] = {{700, 1}, {200, 1}, {701, 1},  {201, 1}, {418, 1},
                                                     {1, 1},   {202, 12}, {203, 2}, {204, 12}, {205, 2}};
  nlohmann::json columns = nlohmann::json::array();
  for (const auto& [id, type] : kColumns) columns.push_back({{"id", id}, {"type", type}});
  const nlohmann::json rule = {
      {"prefix", "Query Filespace"},
      {"table", {{"title", "File Spaces"}, {"columns", columns}, {"rows", rows}, {"repeat", kRows}}}};
  return rule.dump();
}

// ---- the activity log -----------------------------------------------------------

// Every activity log query is answered with kRows messages cycling through
// seven made ones, their times out of order (run with VRT_BENCH_ROWS=1000000,
// and 100000 to see the growth).
std::string ActLogRules() {
  static const char* const kMessages[][2] = {
      {"2026-12-14 09:02:11", "KWR0406I Session {n} started for node PAYROLL01 (WinNT) (Tcp/Ip 10.1.4.22(1503))."},
      {"2026-12-13 23:59:59", "KWR2017I Administrator ADMIN issued command: QUERY ACTLOG BEGINDATE=12/13/2026"},
      {"2026-12-14 09:15:01", "KWR0984I Process {n} for BACKUP STORAGE POOL started in the BACKGROUND."},
      {"2026-11-30 04:00:00", "KWR0811I Inventory client file expiration started as process {n}."},
      {"2026-12-14 10:00:00", "KWR0403I Session {n} ended for node WEBSRV01 (Linux)."},
      {"2026-12-01 12:30:45", "KWR1000I Migration process {n} started for storage pool BACKUPPOOL."},
      {"2026-12-14 09:15:00", "kwr2561i Schedule prompter contacting DBHOST (session {n}) to start a scheduled operation."},
  };
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& m : kMessages) rows.push_back({m[0], m[1]});
  const nlohmann::json rule = {
      {"prefix", "Query Actlog"},
      {"table",
       {{"title", "Activity Log"},
        {"columns", {{{"id", 900}, {"type", 12}}, {{"id", 910}, {"type", 1}}}},
        {"rows", rows},
        {"repeat", kRows}}}};
  return rule.dump();
}

// ---- the storage pool volumes ----------------------------------------------------

// The device classes (the rows' icons), then every volume query answered
// with kRows volumes: disk paths with blanks, tapes and optical volumes,
// capacities with thousands separators, dates over a year, and volumes
// never written or read.
std::string VolumeRules() {
  std::string rules = R"(
    {"prefix": "Query DevClass", "table": {"columns": [{"id": 406, "type": 1}, {"id": 491, "type": 2},
       {"id": 425, "type": 1}], "rows": [["DISK", 0, "Random"], ["LTO", 5, "Sequential"], ["OPT", 4, "Sequential"]]}},
    {"prefix": "Query Volume", "table": {"title": "Volumes",
       "columns": [{"id": 417, "type": 1}, {"id": 400, "type": 1}, {"id": 406, "type": 1}, {"id": 427, "type": 1},
                   {"id": 1, "type": 1}, {"id": 419, "type": 1}, {"id": 451, "type": 2}, {"id": 404, "type": 1},
                   {"id": 446, "type": 2}, {"id": 436, "type": 1}, {"id": 420, "type": 1}, {"id": 452, "type": 2},
                   {"id": 437, "type": 1}, {"id": 453, "type": 2}, {"id": 438, "type": 2}, {"id": 439, "type": 2},
                   {"id": 440, "type": 2}, {"id": 441, "type": 12}, {"id": 442, "type": 12}, {"id": 443, "type": 2},
                   {"id": 444, "type": 2}],
       "rows": [["/stg/disk {n}.dsm", "BACKUPPOOL", "DISK", "2,048.0", "41.7", "On-Line", 1, "Read/Write", 0,
                 null, "No", 0, "No", 0, null, null, null, "2026-03-{d} 22:15:04", "2026-12-01 07:02:51", null, null],
                ["TAPE{n}", "TAPEPOOL", "LTO", "400,000.0", "97.5", "Full", 1, "Read/Write", 0, "3.1", "Yes", 1,
                 "No", 0, 1, "{n}", 1, "2025-11-{d} 02:14:00", "2026-10-09 03:20:10", 0, 1],
                ["OPT{n}", "OPTPOOL", "OPT", "5,200.0", "30.0", "Filling", 1, "ReadOnly", 1, "0.5", "No", 0,
                 "No", 0, 2, 5, 1, "2026-10-{d} 12:00:00", null, 0, 0],
                ["COPY{n}", "COPYPOOL", "LTO", "512.0", "64.0", "Full", 1, "Offsite", 3, "22.4", "No", 0,
                 "Yes", 1, 1, 13, 2, null, "2026-11-28 04:00:00", 2, 0]],
       "repeat": {rows}}})";
  rules.replace(rules.find("{rows}"), 6, std::to_string(kRows));
  // The day of the month cycles through the rows' templates: the dates
  // differ, and the server's order is not the dates' order.
  int day = 1;
  for (std::size_t at = rules.find("{d}"); at != std::string::npos; at = rules.find("{d}", at)) {
    char dd[12];
    std::snprintf(dd, sizeof dd, "%02d", 10 + day++ * 5);
    rules.replace(at, 3, dd);
  }
  return rules;
}

// The volumes' rows, and every delete command accepted (without a process:
// the dialog would report each one in a box of its own).
std::string VolumeRulesAndDelete() {
  return VolumeRules() + R"(,
    {"prefix": "Delete Volume ", "returnCode": 0})";
}

// ---- the kinds ---------------------------------------------------------------------------

const KindDesc& AdminsKind() { return admkind::AdminKind(); }
const KindDesc& AdminSchedulesKind() { return vrt::sched::CSACSTwin().kind; }
const KindDesc& AdminEventsKind() { return vrt::sched::CSACETwin().kind; }
const KindDesc& ClientSchedulesKind() { return vrt::sched::CSBASTwin().kind; }
const KindDesc& ClientEventsKind() { return vrt::sched::CSBAETwin().kind; }
const KindDesc& DBVolumesKind() { return vrt::dbv::DBVTwin().kind(); }
const KindDesc& LogVolumesKind() { return vrt::dbv::DBRVTwin().kind(); }

// The nodes' names of NodesLongNames, NodesMixedNames and NodesHighNames
// ("{n}" the row number): alike in their first 44 bytes; so, but one in
// four with letters beyond ASCII; and every one so, of Windows-1252, in
// both cases and alike but for case ("\xD6" is "\xF6", "\x8A" is "\x9A").
constexpr std::array<const char*, 4> kNodeLongNames = {
    "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-A{n}", "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-B{n}",
    "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-C{n}", "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-D{n}"};
constexpr std::array<const char*, 4> kNodeMixedNames = {
    "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-A{n}", "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-B{n}",
    "ENGINEERING-BUILDING07-FLOOR03-WORKSTATIONS-C{n}", "\xD6STERREICH-GEB\xC4UDE07-ETAGE03-ARBEITSPL\xC4TZE-D{n}"};
constexpr std::array<const char*, 4> kNodeHighNames = {
    "\xD6STERREICH-GEB\xC4UDE07-ETAGE03-ARBEITSPL\xC4TZE-A{n}",
    "\xF6sterreich-geb\xE4ude07-etage03-arbeitspl\xE4tze-B{n}",
    "M\xDCNCHEN-GEB\xC4UDE07-ETAGE03-ARBEITSPL\xC4TZE-\x8A{n}",
    "m\xFCnchen-geb\xE4ude07-etage03-arbeitspl\xE4tze-\x9A{n}",
};

// Names of the letters a locale reads together, and of its accents: Welsh
// (ll, ng, ch, dd, ff, rh, th), Hungarian (cs, gy, sz, zs, ny, dzs, ly, ty,
// and \xC1, \xD6, \xCD, \xD3), Czech (ch, and \x8A, \x8E, \xDD, \xC1),
// and French names sharing a long run of accented letters, apart in their
// accents at the end too (which French of Canada compares from the end).
constexpr std::array<const char*, 4> kWelshNames = {
    "LLANFAIR-PWLLGWYNGYLL-GOGERYCHWYRNDROBWLL-{n}", "LLANDUDNO-FFORDD-Y-CASTELL-{n}",
    "CAERDYDD-HEOL-Y-BONT-DDU-{n}", "ABERYSTWYTH-NEUADD-PANTYCELYN-RHODFA-{n}"};
constexpr std::array<const char*, 4> kHungarianNames = {
    "KOV\xC1" "CS-GY\xD6RGY-SZEGED-{n}", "NAGY-ZSUZSANNA-NY\xCDREGYH\xC1ZA-{n}",
    "SZAB\xD3-L\xC1SZL\xD3-CSONGR\xC1" "D-{n}", "HORV\xC1TH-DZSENIFER-SZOLNOK-TY\xDAKOD-{n}"};
constexpr std::array<const char*, 4> kCzechNames = {
    "CHOMUTOV-CHEB-CHRUDIM-{n}", "MICHAL-CHUDOBA-CHLUMEC-{n}", "\x8A" "ACHTA-CHOCH-CH\xDDNOV-{n}",
    "\x8E" "ICHOVEC-CHARV\xC1T-CHOTIC\xC9-{n}"};
constexpr std::array<const char*, 4> kAccentRunNames = {
    "\xC9L\xC8VE-\xC9T\xC9-PR\xC9" "F\xC9R\xC9-D\xC9L\xC9GU\xC9-R\xC9S\xC9" "DA-C\xD4T\xC9{n}",
    "\xC9L\xC8VE-\xC9T\xC9-PR\xC9" "F\xC9R\xC9-D\xC9L\xC9GU\xC9-R\xC9S\xC9" "DA-COTE{n}",
    "\xC9L\xC8VE-\xC9T\xC9-PR\xC9" "F\xC9R\xC9-D\xC9L\xC9GU\xC9-R\xC9S\xC9" "DA-C\xD4TE{n}",
    "\xC9L\xC8VE-\xC9T\xC9-PR\xC9" "F\xC9R\xC9-D\xC9L\xC9GU\xC9-R\xC9S\xC9" "DA-COT\xC9{n}"};

// A name of 12 bytes from 0x80 to 0xFF drawn from the row number, and the
// number.
constexpr const char* kRandomHighName = "{x:12}{n}";

// Every list kind, in the order of the main frame's slots.
const KindSetup kKinds[] = {
    {.name = "Admins", .slot = kSlotAdm, .desc = &AdminsKind},
    {.name = "AdminSchedules", .slot = kSlotCSACS, .desc = &AdminSchedulesKind},
    {.name = "AdminEvents", .slot = kSlotCSACE, .desc = &AdminEventsKind},
    {.name = "ClientSchedules", .slot = kSlotCSBAS, .desc = &ClientSchedulesKind, .sortColumn = 1},
    {.name = "ClientEvents", .slot = kSlotCSBAE, .desc = &ClientEventsKind, .sortColumn = 2},
    // Paths that share their first 17 bytes ("/vorn/db/db01.dsm<n>"), short
    // names, paths that share their first 60 bytes, and paths of 61 bytes
    // all alike.
    {.name = "DBVolumes", .slot = kSlotDBV, .desc = &DBVolumesKind},
    {.name = "DBVolumesShortNames", .slot = kSlotDBV, .desc = &DBVolumesKind, .names = {"V{n}"}},
    {.name = "DBVolumesLongNames",
     .slot = kSlotDBV,
     .desc = &DBVolumesKind,
     .names = {"/vorn/database/primary/volumes/mirror/set01/group07/db01.dsm{n}"}},
    {.name = "DBVolumesEqualNames",
     .slot = kSlotDBV,
     .desc = &DBVolumesKind,
     .names = {"/vorn/database/primary/volumes/mirror/set01/group07/db01.dsm1"},
     .alike = true},
    {.name = "LogVolumes", .slot = kSlotDBRV, .desc = &LogVolumesKind},
    {.name = "FileSpaces",
     .slot = kSlotFS,
     .desc = &vrt::fs::FSKind,
     .rules = &FileSpaceRules,
     .sortColumn = vrt::fs::kColStart,
     .sortName = "LastBackupStart"},
    {.name = "Nodes",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .deletes = true},
    // Names alike in their first 44 bytes.
    {.name = "NodesLongNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = kNodeLongNames,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .deletes = true},
    // One name in four with letters beyond ASCII, and every name so; also
    // sorted by their name.
    {.name = "NodesMixedNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = kNodeMixedNames,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .sortColumn2 = 0,
     .sortName2 = "NodeName",
     .deletes = true},
    {.name = "NodesHighNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = kNodeHighNames,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .sortColumn2 = 0,
     .sortName2 = "NodeName",
     .deletes = true},
    // Names of 12 random bytes beyond ASCII and a number.
    {.name = "NodesRandomHighNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = {kRandomHighName},
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .sortColumn2 = 0,
     .sortName2 = "NodeName",
     .deletes = true},
    // Names of the letters Welsh, Hungarian and Czech read together, and
    // names sharing a long run of accented letters; also sorted by their
    // name.
    {.name = "NodesWelshNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = kWelshNames,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .sortColumn2 = 0,
     .sortName2 = "NodeName",
     .deletes = true},
    {.name = "NodesHungarianNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = kHungarianNames,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .sortColumn2 = 0,
     .sortName2 = "NodeName",
     .deletes = true},
    {.name = "NodesCzechNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = kCzechNames,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .sortColumn2 = 0,
     .sortName2 = "NodeName",
     .deletes = true},
    {.name = "NodesAccentRunNames",
     .slot = kSlotNode,
     .desc = &vrt::node::NodeKind,
     .rules = &NodeRulesAndRemove,
     .names = kAccentRunNames,
     .sortColumn = 3,
     .sortName = "DaysSinceAccess",
     .sortColumn2 = 0,
     .sortName2 = "NodeName",
     .deletes = true},
    {.name = "NodeStorage", .slot = kSlotNodeStg, .desc = &vrt::nodestg::NodeStgKind, .prepare = &AllNodes},
    {.name = "Domains", .slot = kSlotPD, .desc = &vrt::policy::PDKind},
    {.name = "PolicySets", .slot = kSlotPS, .desc = &vrt::policy::PSKind},
    {.name = "MgmtClasses", .slot = kSlotMC, .desc = &vrt::policy::MCKind},
    {.name = "ArchiveCopyGroups", .slot = kSlotACG, .desc = &vrt::policy::ACGKind},
    {.name = "BackupCopyGroups", .slot = kSlotBCG, .desc = &vrt::policy::BCGKind},
    {.name = "StoragePools", .slot = kSlotSP, .desc = &vrt::pool::SPKind},
    {.name = "Volumes",
     .slot = kSlotSPV,
     .desc = &vrt::spv::SPVKind,
     .rules = &VolumeRulesAndDelete,
     .sortColumn = static_cast<int>(vrt::spv::kColWritten),
     .sortName = "DateLastWritten",
     .sortColumn2 = static_cast<int>(vrt::spv::kColCapacity),
     .sortName2 = "Capacity",
     .deletes = true},
    // Paths of one folder numbered in six digits (the server's order is
    // theirs), and paths in a folder of each row's pool.
    {.name = "VolumesBackupPaths",
     .slot = kSlotSPV,
     .desc = &vrt::spv::SPVKind,
     .rules = &VolumeRulesAndDelete,
     .names = {"/vorn/stg/backup/vol{n:6}.dsm"},
     .sortColumn = static_cast<int>(vrt::spv::kColWritten),
     .sortName = "DateLastWritten",
     .deletes = true},
    {.name = "VolumesPoolPaths",
     .slot = kSlotSPV,
     .desc = &vrt::spv::SPVKind,
     .rules = &VolumeRulesAndDelete,
     .names = {"/vorn/storage/pools/BACKUPPOOL/primary/vol{n}.dsm", "/vorn/storage/pools/TAPEPOOL/primary/vol{n}.dsm",
               "/vorn/storage/pools/OPTPOOL/primary/vol{n}.dsm", "/vorn/storage/pools/COPYPOOL/primary/vol{n}.dsm"},
     .sortColumn = static_cast<int>(vrt::spv::kColWritten),
     .sortName = "DateLastWritten",
     .deletes = true},
    {.name = "ActivityLog",
     .slot = kSlotALog,
     .desc = &vrt::server::ALogKind,
     .rules = &ActLogRules,
     .sortName = "DateAndTime"},
    {.name = "Processes", .slot = kSlotProc, .desc = &vrt::server::ProcKind},
    {.name = "Sessions", .slot = kSlotSess, .desc = &vrt::server::SessKind},
    {.name = "VolumeHistory", .slot = kSlotVHist, .desc = &vrt::server::VHistKind},
    {.name = "VolumeHistoryDownLevel",
     .slot = kSlotVHist,
     .desc = &vrt::server::VHistKindDownLevel,
     .level = {2, 0, 0, 0}},
};

// ---- the scenario ------------------------------------------------------------------------

// Whether a rule of the scenario answers the command.
bool Answers(const testserver::Rule& r, const std::string& command) {
  const std::string upper = testserver::upperCase(command);
  const std::string& text = r.ignoreCase ? upper : command;
  switch (r.match) {
    case testserver::Rule::Exact:
      return text == r.command;
    case testserver::Rule::Prefix:
      return text.compare(0, r.command.size(), r.command) == 0;
    case testserver::Rule::Regex:
      return r.regex != nullptr && std::regex_match(command, *r.regex);
  }
  return false;
}

// The id of the field a kind's first column shows.
vrt::FieldId NameField(const KindDesc& kind) {
  const vrt::FieldId* fields = kind.fields != nullptr ? kind.fields : vrt::GetQueryTemplate(kind.query).fields;
  if (fields == nullptr || kind.columns.empty()) return 0;
  const int j = kind.columns[0].field >= 0 ? kind.columns[0].field : 0;
  return fields[j];
}

// The rules answering the list query with kRows rows: the kind's own
// rules, or the demo server's answer to the query, repeated, the texts of
// its name field numbered by the row; the texts of the name field made of
// the kind's names when it gives them. Empty, or what went wrong.
std::string ListRules(const KindSetup& setup, const KindDesc& kind, const std::string& query,
                      testserver::Scenario& sc) {
  std::vector<testserver::Rule> own;
  const auto given = std::find(setup.names.begin(), setup.names.end(), nullptr) - setup.names.begin();
  if (setup.rules != nullptr) {
    own = testserver::parseScenario("{\"rules\": [" + setup.rules() + "]}").rules;
  } else {
    const auto demo = std::find_if(sc.rules.begin(), sc.rules.end(), [&](const testserver::Rule& r) {
      return Answers(r, query) && std::any_of(r.answer.items.begin(), r.answer.items.end(),
                                              [](const testserver::AnswerItem& i) { return i.table != nullptr; });
    });
    if (demo == sc.rules.end()) return "the demo server has no answer to " + query;
    testserver::Rule rule;
    rule.match = testserver::Rule::Exact;
    rule.command = testserver::upperCase(query);
    rule.answer = demo->answer;
    own.push_back(std::move(rule));
  }
  // The demo's names are numbered; the rules' own stay as they are unless
  // names are given.
  const bool fromDemo = setup.rules == nullptr;
  const vrt::FieldId name = NameField(kind);
  for (testserver::Rule& rule : own) {
    for (testserver::AnswerItem& item : rule.answer.items) {
      if (item.table == nullptr || (!fromDemo && given == 0)) continue;
      auto table = std::make_shared<testserver::Table>(*item.table);  // the demo's own stays as it is
      if (fromDemo) table->repeat = static_cast<std::uint64_t>(kRows);
      for (std::size_t c = 0; c < table->columns.size(); ++c) {
        if (table->columns[c].id != name) continue;
        for (std::size_t r = 0; r < table->rows.size(); ++r) {
          testserver::Cell& cell = table->rows[r][c];
          if (cell.type != 1 && cell.type != 4) continue;
          if (given > 0) {
            cell.text = setup.names[r % static_cast<std::size_t>(given)];
          } else if (fromDemo && cell.text.find("{n}") == std::string::npos) {
            cell.text += "{n}";
          }
        }
      }
      item.table = std::move(table);
    }
  }
  sc.rules.insert(sc.rules.begin(), own.begin(), own.end());
  return {};
}

testserver::Scenario DemoScenario(const std::array<std::uint16_t, 4>& level) {
  testserver::Scenario sc = testserver::loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  sc.server.level = level;
  return sc;
}

// ---- the program's parts ---------------------------------------------------------------

// Memory the process has allocated and not freed (the resident size would
// keep what a freed list leaves with the allocator).
double InUseMiB() {
  const struct mallinfo2 mi = mallinfo2();
  return double(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

// The resident memory of the process now.
using vrt::testmem::ResidentMiB;

// The pages the process has taken from the system so far without reading
// them from a file (each a minor page fault).
long MinorFaults() {
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_minflt;
}

class MainFrame : public CMDIFrameWnd {};

// Reads rows and does nothing with them.
class NoRows : public vrt::CVrtCallBack {
 public:
  short dataCallback(vrt::RespRow*, std::intptr_t) override { return 0; }
};

// The command of a role in the kind's table, or 0.
UINT CommandOf(const KindDesc& kind, vrt::list::CmdRole role) {
  for (const vrt::list::CommandDesc& c : kind.commands) {
    if (c.role == role) return c.id;
  }
  return 0;
}

// The program's parts for one kind's window: test driver (a message box
// that would wait for a person ends at once and is reported), the session
// with the test server, the main window and the templates of the kinds,
// made as the program makes them.
struct Bench {
  const KindSetup& setup;
  vrt::TestDriver& td = vrt::TestDriver::Get();
  std::unique_ptr<testserver::TestServer> srv;
  CVrtApp app;
  MainFrame* frame = nullptr;
  std::array<CView*, kSlotCount> openViews{};
  CDocTemplate* tmpl = nullptr;
  std::string error;
  std::string query;            // the list query the window sends
  std::size_t answerBytes = 0;  // the item stream of the list query's answer

  explicit Bench(const KindSetup& s) : setup(s) {
    td.Enable();  // also a fresh settings store: the default criteria
    td.OnFailure = [](const std::string& what) { std::fprintf(stderr, "test driver: %s\n", what.c_str()); };
    testserver::Scenario sc = DemoScenario(setup.level);
    error = listtest::ServeAndLogOn(srv, sc);
    if (!error.empty()) return;
    AfxRegisterMenuTemplate(MenuTemplate{kMainMenu, {vrtres::Popup("&File", {vrtres::Item(ID_APP_EXIT, "E&xit")})}});
    frame = listtest::MakeMainFrame<MainFrame>(app, kMainMenu, openViews);
    if (frame == nullptr) {
      error = "no main window";
      return;
    }
    // As the program does once its main window is up.
    vrt::textsort::PrepareNames();
    app.RegisterKindTemplates();
    for (CCmdTarget* t : app.GetDocTemplates()) {
      auto* dt = dynamic_cast<CDocTemplate*>(t);
      if (dt != nullptr && dt->GetResourceId() == kSlotResource[static_cast<std::size_t>(setup.slot)]) tmpl = dt;
    }
    if (tmpl == nullptr) {
      error = "the kind has no template";
      return;
    }
    // The list query as the window sends it at this server's level; then
    // the server answers it with the long list.
    query = QueryText();
    if (query.empty()) {
      error = "no list query";
      return;
    }
    error = ListRules(setup, setup.desc(), query, sc);
    if (error.empty()) srv->update([&](testserver::Scenario& now) { now = sc; });
  }
  ~Bench() {
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->DestroyWindow();
    td.Pump();
    vrt::list::SetOpenViewSlots(nullptr, 0);
    vrt::admguiLogoff(vrt::AppConv(), vrt::AppMsgRecord());
    if (srv) srv->stop();
    td.Disable();
  }

  // The kind's window open last, or null.
  CVrtListView* View() const {
    if (tmpl == nullptr || tmpl->GetDocuments().empty()) return nullptr;
    for (CView* v : tmpl->GetDocuments().back()->GetViews()) {
      if (auto* lv = dynamic_cast<CVrtListView*>(v)) return lv;
    }
    return nullptr;
  }
  // Opens the kind's window as its opener does and lets it lay out its
  // list; its view.
  CVrtListView* Open() {
    CDocument* d = tmpl->OpenDocumentFile(nullptr);
    if (auto* doc = dynamic_cast<CVrtListDoc*>(d); doc != nullptr && setup.prepare != nullptr) {
      setup.prepare(*doc);
      doc->serverCmd();
      doc->UpdateAllViews(nullptr);
    }
    td.Pump();
    return View();
  }
  // Refresh Now in the window, and its layout.
  void Refresh(CVrtListView* v) {
    if (setup.prepare != nullptr) setup.prepare(*v->GetListDoc());
    v->RefreshObject();
    td.Pump();  // the list lays out and asks the texts of the rows it shows
  }
  void Close() {
    if (CVrtListView* v = View()) v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
  bool Filled(const CVrtListView* v) const { return v != nullptr && v->m_listCtrl.GetItemCount() == kRows; }

  // The text of the list query the window sends with the default criteria,
  // made by its document without a window (so the bare read's peak memory
  // owes nothing to a filled list).
  std::string QueryText() const {
    std::unique_ptr<CDocument> d(tmpl->CreateNewDocument());
    auto* doc = dynamic_cast<CVrtListDoc*>(d.get());
    if (doc == nullptr) return {};
    if (setup.prepare != nullptr) setup.prepare(*doc);
    doc->SetCriteria();
    std::string cmd;
    const vrt::QueryTemplate& q = vrt::GetQueryTemplate(doc->Desc().query);
    if (q.text == nullptr ||
        vrt::BuildCommand(q.text, std::span<const vrt::CmdParam>(doc->m_params), cmd) != vrt::kBuildOk) {
      return {};
    }
    return cmd;
  }
  // The fields the document reads its rows with.
  const vrt::FieldId* Fields() const {
    const KindDesc& kind = setup.desc();
    return kind.fields != nullptr ? kind.fields : vrt::GetQueryTemplate(kind.query).fields;
  }

  // Reads the answer to the list query, every row to a callback that does
  // nothing; false when the query failed.
  bool BareRead() {
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    const int pool = mpCreate(2);
    NoRows cb;
    const bool ok = vrt::SendServerCmd(vrt::AppConv(), query, 1, 1, rec) == vrt::kConvOk &&
                    vrt::ReadServerResp(vrt::AppConv(), Fields(), pool, &cb, 0, rec) == vrt::kConvOk;
    mpDestroy(pool);
    return ok;
  }

  // The size of the answer's item stream, learnt by one read (0 when the
  // query fails).
  std::size_t AnswerBytes() {
    if (answerBytes != 0 || !error.empty()) return answerBytes;
    vrt::ConvSession& conv = vrt::AppConv();
    vrtbench::CountingLink counting(*conv.link);
    conv.link = &counting;
    const bool ok = BareRead();
    conv.link = &counting.Inner();
    if (ok) answerBytes = counting.bytes;
    return answerBytes;
  }
};

// Made by the first benchmark of a kind (the previous kind's parts go
// first), ended in main while the GUI still runs.
std::unique_ptr<Bench> g_bench;

Bench& B(const KindSetup& setup) {
  if (!g_bench || &g_bench->setup != &setup) {
    g_bench.reset();
    g_bench = std::make_unique<Bench>(setup);
  }
  return *g_bench;
}

// The bench of a kind ready for a window benchmark, or null (the
// benchmark is skipped).
Bench* Ready(benchmark::State& state, const KindSetup& setup) {
  Bench& b = B(setup);
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return nullptr;
  }
  return &b;
}

void Report(benchmark::State& state) {
  state.counters["rows_per_second"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_MiB"] = vrtbench::PeakMiB();
}

// Whether the list shows its rows in the order of the column's compare rule.
bool SortedBy(const CVrtListView* v, int col) {
  const auto c = static_cast<std::size_t>(col);
  const vrt::list::CompareRule rule = v->Desc().columns[c].compare;
  const int n = v->m_listCtrl.GetItemCount();
  for (int i = 1; i < n; ++i) {
    const CVrtRow* a = v->RowOfItem(i - 1);
    const CVrtRow* b = v->RowOfItem(i);
    if (a == nullptr || b == nullptr || vrt::list::CompareCells(rule, a->View(c), b->View(c)) > 0) return false;
  }
  return true;
}

// ---- the benchmarks ---------------------------------------------------------------

void BareResponseRead(benchmark::State& state, const KindSetup* setup) {
  Bench& b = B(*setup);
  if (!b.error.empty()) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  const double peakBefore = vrtbench::PeakMiB();
  // One read first, as the window benchmarks open their window first; it
  // also learns the answer's size.
  if (b.AnswerBytes() == 0) {
    state.SkipWithError("the list query failed");
    return;
  }
  for (auto _ : state) {
    if (!b.BareRead()) {
      state.SkipWithError("the list query failed");
      break;
    }
  }
  Report(state);
  state.counters["peak_before_MiB"] = peakBefore;
}

void Refresh(benchmark::State& state, const KindSetup* setup) {
  Bench* b = Ready(state, *setup);
  if (b == nullptr) return;
  b->srv->clearReceived();
  CVrtListView* v = b->Open();
  if (v == nullptr) {
    state.SkipWithError("the window did not open");
    return;
  }
  // The bare read reads the answer to the very query the window sends.
  bool same = false;
  for (const testserver::Received& r : b->srv->commands()) same = same || r.text == b->query;
  if (!same) {
    state.SkipWithError("the window sent another list query than the bare read");
    b->Close();
    return;
  }
  double held = 0;
  vrtbench::Paired paired;
  for (auto _ : state) {
    state.PauseTiming();
    v->m_listCtrl.DeleteAllItems();
    v->GetListDoc()->DeleteRows();
    b->td.Pump();
    const double before = InUseMiB();
    state.ResumeTiming();
    paired.Own([&] { b->Refresh(v); });
    state.PauseTiming();
    if (!b->Filled(v)) {
      state.SkipWithError("the list is not filled");
      break;
    }
    held = InUseMiB() - before;
    // The bare read after the timed refresh, so what comes just before
    // each refresh stays as it was.
    if (!paired.Baseline([&] { return b->BareRead(); })) {
      state.SkipWithError("the list query failed");
      break;
    }
    state.ResumeTiming();
  }
  Report(state);
  paired.Report(state);
  state.counters["held_MiB"] = held;
  b->Close();
}

void OpenWindow(benchmark::State& state, const KindSetup* setup) {
  Bench* b = Ready(state, *setup);
  if (b == nullptr) return;
  const double answer = double(b->AnswerBytes());
  double held = 0;
  vrtbench::Paired paired;
  for (auto _ : state) {
    state.PauseTiming();
    const double before = InUseMiB();
    state.ResumeTiming();
    CVrtListView* v = paired.Own([&] { return b->Open(); });
    state.PauseTiming();
    if (!b->Filled(v)) {
      state.SkipWithError("the window is not filled");
      break;
    }
    held = InUseMiB() - before;
    // The bare read while the window is open, so that each open still
    // follows the closing of the one before.
    if (!paired.Baseline([&] { return b->BareRead(); })) {
      state.SkipWithError("the list query failed");
      break;
    }
    b->Close();
    state.ResumeTiming();
  }
  Report(state);
  paired.Report(state);
  state.counters["held_MiB"] = held;
  state.counters["held_bytes_per_row"] = (held * 1024.0 * 1024.0 - answer) / kRows;
}

// The bench of a kind with its window open and filled, or null (the
// benchmark is skipped).
CVrtListView* OpenFilled(benchmark::State& state, const KindSetup& setup, Bench*& b) {
  b = Ready(state, setup);
  if (b == nullptr) return nullptr;
  CVrtListView* v = b->Open();
  if (!b->Filled(v)) {
    state.SkipWithError("the window is not filled");
    b->Close();
    return nullptr;
  }
  return v;
}

// A row's sort key of one column, taken out of its cell once: the class
// of the value (numbers and dates, texts, empty), the value, the text.
struct PlainKey {
  int cls;
  std::int64_t value;
  double decimal;
  const char* text;
  const void* row;
};

PlainKey PlainKeyOf(const vrt::list::CellView& c, vrt::list::CompareRule rule, const void* row) {
  using vrt::list::Cell;
  using vrt::list::CompareRule;
  PlainKey k{2, 0, 0.0, c.text.data(), row};
  if (rule == CompareRule::DecimalDesc) {
    k.cls = c.kind == Cell::Kind::Null ? 1 : 0;
    k.decimal = c.kind == Cell::Kind::Number ? double(c.number) : vrt::list::LeadingNumber(c.text);
  } else if (c.kind == Cell::Kind::Number || c.kind == Cell::Kind::Date) {
    k.cls = 0;
    k.value = c.kind == Cell::Kind::Date ? c.dateKey : c.number;
  } else if (!c.text.empty()) {
    k.cls = 1;
  }
  return k;
}

// The column's order on the plain keys: a strict "a before b".
bool PlainLess(vrt::list::CompareRule rule, const PlainKey& a, const PlainKey& b) {
  using vrt::list::CompareRule;
  switch (rule) {
    case CompareRule::None:
      return false;
    case CompareRule::TextNoCase:
      return strcasecmp(a.text, b.text) < 0;
    case CompareRule::TextExact:
      return std::strcmp(a.text, b.text) < 0;
    case CompareRule::DecimalDesc:
      return a.cls != b.cls ? a.cls < b.cls : a.decimal > b.decimal;
    default:
      break;
  }
  if (a.cls != b.cls) return a.cls < b.cls;
  const bool desc = rule == CompareRule::NumberDesc || rule == CompareRule::DateKeyDesc;
  if (a.cls == 0) return desc ? a.value > b.value : a.value < b.value;
  if (a.cls == 1) return rule == CompareRule::NumberDesc ? strcasecmp(b.text, a.text) < 0 : strcasecmp(a.text, b.text) < 0;
  return false;
}

// The plain keys of one column of the window's rows, in the list's order,
// by the column's compare rule.
std::vector<PlainKey> PlainKeys(const CVrtListView* v, std::size_t col, vrt::list::CompareRule rule) {
  std::vector<PlainKey> keys;
  keys.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    const CVrtRow* r = v->RowOfItem(i);
    keys.push_back(PlainKeyOf(r->View(col), rule, r));
  }
  return keys;
}

// What a header-click sort is measured against: std::stable_sort of the
// plain keys.
void SortPlainKeys(std::vector<PlainKey>& keys, vrt::list::CompareRule rule) {
  std::stable_sort(keys.begin(), keys.end(),
                   [rule](const PlainKey& x, const PlainKey& y) { return PlainLess(rule, x, y); });
  benchmark::DoNotOptimize(keys.data());
}
void SortByColumn(benchmark::State& state, const KindSetup* setup, int col) {
  Bench* b = nullptr;
  CVrtListView* v = OpenFilled(state, *setup, b);
  if (v == nullptr) return;
  const vrt::list::CompareRule rule = v->Desc().columns[static_cast<std::size_t>(col)].compare;
  const std::vector<PlainKey> server = PlainKeys(v, static_cast<std::size_t>(col), rule);
  std::vector<PlainKey> keys;
  vrtbench::Paired paired;
  for (auto _ : state) {
    state.PauseTiming();
    keys = server;
    paired.Baseline([&] { SortPlainKeys(keys, rule); });
    // Back to the server's order, as a freshly filled window shows it.
    v->GetListDoc()->UpdateAllViews(nullptr);
    b->td.Pump();
    if (!setup->alike && SortedBy(v, col)) {
      state.SkipWithError("the rows came sorted already: the sort would time nothing");
      break;
    }
    state.ResumeTiming();
    paired.Own([&] {
      vrt::drive::ClickListHeader(&v->m_listCtrl, col);
      b->td.Pump();  // the sorted list lays out and asks the texts it shows
    });
    state.PauseTiming();
    if (!b->Filled(v) || !SortedBy(v, col)) {
      state.SkipWithError("the header click left the list unsorted");
      break;
    }
    state.ResumeTiming();
  }
  Report(state);
  paired.Report(state);
  b->Close();
}

void SortBy(benchmark::State& state, const KindSetup* setup) { SortByColumn(state, setup, setup->sortColumn); }
void SortBy2(benchmark::State& state, const KindSetup* setup) { SortByColumn(state, setup, setup->sortColumn2); }

void SortKeysBaseline(benchmark::State& state, const KindSetup* setup) {
  Bench* b = nullptr;
  CVrtListView* v = OpenFilled(state, *setup, b);
  if (v == nullptr) return;
  const auto col = static_cast<std::size_t>(setup->sortColumn);
  const vrt::list::CompareRule rule = v->Desc().columns[col].compare;
  const std::vector<PlainKey> server = PlainKeys(v, col, rule);
  std::vector<PlainKey> keys;
  for (auto _ : state) {
    state.PauseTiming();
    keys = server;  // the server's order again
    state.ResumeTiming();
    SortPlainKeys(keys, rule);
  }
  Report(state);
  b->Close();
}

// What Select All is measured against: the window's rows, each handed to a
// callback that does nothing.
struct SelectLoop {
  std::span<const std::unique_ptr<CVrtRow>> rows;
  long handed = 0;
  std::function<void(const std::unique_ptr<CVrtRow>&)> callback = [this](const std::unique_ptr<CVrtRow>&) {
    ++handed;
  };
  explicit SelectLoop(const CVrtListView* v) : rows(v->GetListDoc()->m_rows) {}
  void Run() { vrtbench::HandEveryRow(rows, callback); }
};

// Whether the window shows every row selected: the list, the status bar's
// count and the menu state of a command of the selection.
bool ShowsAllSelected(const Bench& b, CVrtListView* v) {
  if (v->m_listCtrl.GetSelectedCount() != static_cast<UINT>(kRows)) return false;
  const std::vector<std::string> parts = vrt::drive::StatusBarTexts(&v->m_statusBar);
  if (parts.size() < 3 || parts[2] != CVrtView::CountText(&v->m_listCtrl)) return false;
  const UINT selection = CommandOf(v->Desc(), vrt::list::CmdRole::Selection);
  CMenu* menu = b.frame->GetMenu();
  if (selection == 0 || menu == nullptr || !v->IsCommandEnabled(selection)) return true;
  const UINT s = menu->GetMenuState(selection, MF_BYCOMMAND);
  return s == MF_ERROR || (s & MF_GRAYED) == 0;
}

void SelectAll(benchmark::State& state, const KindSetup* setup) {
  Bench* b = nullptr;
  CVrtListView* v = OpenFilled(state, *setup, b);
  if (v == nullptr) return;
  const UINT selectAll = CommandOf(v->Desc(), vrt::list::CmdRole::SelectAll);
  const UINT deselectAll = CommandOf(v->Desc(), vrt::list::CmdRole::DeselectAll);
  SelectLoop loop(v);
  vrtbench::Paired paired;
  for (auto _ : state) {
    // The command updates the menu and the status bar before it returns;
    // the repaint of the rows in sight comes after (untimed: a screenful,
    // however long the list).
    const bool ran = paired.Own([&] { return b->td.InvokeCommand(b->frame, selectAll); });
    state.PauseTiming();
    b->td.Pump();
    if (!ran || !ShowsAllSelected(*b, v)) {
      state.SkipWithError("Select All left the window behind");
      break;
    }
    b->td.InvokeCommand(b->frame, deselectAll);
    b->td.Pump();
    paired.Baseline([&] { loop.Run(); });
    state.ResumeTiming();
  }
  Report(state);
  paired.Report(state);
  b->Close();
}

void SelectLoopBaseline(benchmark::State& state, const KindSetup* setup) {
  Bench* b = nullptr;
  CVrtListView* v = OpenFilled(state, *setup, b);
  if (v == nullptr) return;
  SelectLoop loop(v);
  for (auto _ : state) loop.Run();
  Report(state);
  b->Close();
}

// ---- the Delete dialog ----------------------------------------------------------------

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Selects every row of the open window (untimed) and runs the Delete
// command from start (set just before); inside its dialog, once it is up,
// runs up(dialog), which ends it. False when the dialog did not come up.
bool RunDeleteDialog(Bench& b, CVrtListView* v, Clock::time_point& start, const std::function<void(CDialog&)>& up) {
  b.td.InvokeCommand(b.frame, CommandOf(v->Desc(), vrt::list::CmdRole::SelectAll));
  b.td.Pump();
  bool came = false;
  b.td.ExpectModal(vrt::ModalMatch::Template(kDeleteTemplate), [&](CDialog& dlg) {
    came = true;
    up(dlg);
  });
  start = Clock::now();
  const bool invoked = b.td.InvokeCommand(b.frame, v->Desc().deleteCommand);
  b.td.Pump();
  return invoked && came && b.td.Failures().empty();
}

// Whether the Delete dialog lists every row, each selected.
bool ListsEveryRow(CDialog& dlg) {
  auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(1947));
  return list != nullptr && list->GetCount() == kRows && list->GetSelCount() == kRows;
}

// Sends each command and reads its answer; false when one fails.
bool DirectSendAll(const std::vector<std::string>& commands) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  for (const std::string& cmd : commands) {
    if (vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec) != vrt::kConvOk) return false;
  }
  return !commands.empty();
}

// OK in the open Delete dialog, timed until every command is answered;
// the commands the server received meanwhile are kept in sent.
Clock::duration PressOk(Bench& b, CDialog& dlg, std::vector<std::string>& sent) {
  b.srv->clearReceived();
  const Clock::time_point start = Clock::now();
  b.td.Click(dlg.GetDlgItem(IDOK));
  const Clock::duration took = Clock::now() - start;
  sent.clear();
  for (const testserver::Received& r : b.srv->commands()) sent.push_back(r.text);
  return took;
}

// One pass of the Delete dialog of every row: with send, OK, timed until
// every command is answered, the commands sent kept in sent; else Cancel,
// the time until the dialog was up. False when the dialog did not list
// every row selected, or did not send a command per row.
bool DeletePass(Bench& b, CVrtListView* v, bool send, Clock::duration& took, std::vector<std::string>& sent) {
  bool listed = false;
  Clock::time_point start;
  const bool ran = RunDeleteDialog(b, v, start, [&](CDialog& dlg) {
    if (!send) took = Clock::now() - start;
    listed = ListsEveryRow(dlg);
    if (send) {
      took = PressOk(b, dlg, sent);  // the window refreshes after it (untimed)
    } else {
      b.td.Click(dlg.GetDlgItem(IDCANCEL));
    }
  });
  if (!send) b.td.InvokeCommand(b.frame, CommandOf(v->Desc(), vrt::list::CmdRole::DeselectAll));
  return ran && listed && (!send || (sent.size() == static_cast<std::size_t>(kRows) && b.Filled(v)));
}

// DeleteDialog (against the bare read) and DeleteSend (against the same
// commands sent directly).
void DeleteBenchmark(benchmark::State& state, const KindSetup* setup, bool send) {
  Bench* b = nullptr;
  CVrtListView* v = OpenFilled(state, *setup, b);
  if (v == nullptr) return;
  std::vector<std::string> sent;
  vrtbench::Paired paired;
  // One dialog untimed, as one the user had open before the program
  // rested; then the rest, and the first dialog after it, untimed and
  // counted apart: it takes from the system what the heap gave back in the
  // rest (resident_rested_MiB is what the heap kept). What it leaves held
  // once it is gone; then the timed ones, which reuse what it freed, as
  // dialogs opened while the program is busy do; and what the dialogs leave
  // resident once the program has rested after them.
  Clock::duration took{};
  const auto pass = [&] {
    if (DeletePass(*b, v, send, took, sent)) {
      b->td.Pump();
      return true;
    }
    state.SkipWithError("the Delete dialog did not list every row selected, or did not send a command per row");
    b->Close();
    return false;
  };
  if (!pass()) return;
  vrt::gui::RestHeap();
  const double inUseBefore = InUseMiB(), residentBefore = ResidentMiB();
  const long faultsBefore = MinorFaults();
  if (!pass()) return;
  state.counters["resident_rested_MiB"] = residentBefore;
  state.counters["first_after_rest_faults"] = double(MinorFaults() - faultsBefore);
  state.counters["held_after_first_MiB"] = InUseMiB() - inUseBefore;
  state.counters["first_after_rest_ms"] = Seconds(took) * 1000.0;
  // Against the bare read (or the direct send) just after it.
  const Clock::time_point start = Clock::now();
  if (!(send ? DirectSendAll(sent) : b->BareRead())) {
    state.SkipWithError(send ? "a command sent directly failed" : "the list query failed");
    b->Close();
    return;
  }
  state.counters["first_after_rest_ratio"] = Seconds(took) / Seconds(Clock::now() - start);
  for (auto _ : state) {
    if (!DeletePass(*b, v, send, took, sent)) {
      state.SkipWithError("the Delete dialog did not list every row selected, or did not send a command per row");
      break;
    }
    state.SetIterationTime(Seconds(took));
    paired.AddOwn(took);
    if (!paired.Baseline([&] { return send ? DirectSendAll(sent) : b->BareRead(); })) {
      state.SkipWithError(send ? "a command sent directly failed" : "the list query failed");
      break;
    }
  }
  b->td.Pump();
  vrt::gui::RestHeap();
  state.counters["resident_after_rest_MiB"] = ResidentMiB() - residentBefore;
  Report(state);
  paired.Report(state);
  b->Close();
}

void DeleteDialog(benchmark::State& state, const KindSetup* setup) { DeleteBenchmark(state, setup, false); }

// The environment's XDG_CACHE_HOME set to a folder of its own, empty at
// first, while it lives; the folder goes with it.
class OwnCacheFolder {
 public:
  OwnCacheFolder() {
    char name[] = "/tmp/vrt-bench-cache-XXXXXX";
    if (::mkdtemp(name) != nullptr) folder_ = name;
    if (const char* v = std::getenv("XDG_CACHE_HOME")) saved_ = v, had_ = true;
    if (!folder_.empty()) ::setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
  }
  ~OwnCacheFolder() {
    if (had_) ::setenv("XDG_CACHE_HOME", saved_.c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  OwnCacheFolder(const OwnCacheFolder&) = delete;
  OwnCacheFolder& operator=(const OwnCacheFolder&) = delete;
  bool Made() const { return !folder_.empty(); }

 private:
  std::string folder_, saved_;
  bool had_ = false;
};

// One Delete dialog as the first sort of a session: the order of names
// forgotten and made again as the program makes it, on a thread of its own
// from when the main window is up, while the window is opened and filled;
// the time from the Delete command until the dialog is up. False when it
// did not list every row selected.
bool FirstOfSession(Bench& b, Clock::duration& took) {
  b.Close();
  vrt::textsort::ForgetNames();
  vrt::textsort::PrepareNames();
  CVrtListView* v = b.Open();
  std::vector<std::string> sent;
  const bool ok = b.Filled(v) && DeletePass(b, v, false, took, sent);
  b.Close();
  return ok;
}

void FirstDeleteDialog(benchmark::State& state, const KindSetup* setup) {
  Bench* b = Ready(state, *setup);
  if (b == nullptr) return;
  // The orders made here are forgotten again at the end: the benchmarks
  // after it find the order of the run in force, as they did before.
  const OwnCacheFolder cache;
  if (!cache.Made()) {
    state.SkipWithError("no cache folder of the benchmark's own");
    return;
  }
  vrtbench::Paired paired;
  {
    Clock::duration took{};
    if (!FirstOfSession(*b, took)) {
      state.SkipWithError("the Delete dialog did not list every row selected");
      return;
    }
    const Clock::time_point start = Clock::now();
    if (!b->BareRead()) {
      state.SkipWithError("the list query failed");
      return;
    }
    state.counters["first_unkept_ms"] = Seconds(took) * 1000.0;
    state.counters["first_unkept_ratio"] = Seconds(took) / Seconds(Clock::now() - start);
  }
  for (auto _ : state) {
    Clock::duration took{};
    if (!FirstOfSession(*b, took)) {
      state.SkipWithError("the Delete dialog did not list every row selected");
      break;
    }
    state.SetIterationTime(Seconds(took));
    paired.AddOwn(took);
    if (!paired.Baseline([&] { return b->BareRead(); })) {
      state.SkipWithError("the list query failed");
      break;
    }
  }
  Report(state);
  paired.Report(state);
}
void DeleteSend(benchmark::State& state, const KindSetup* setup) { DeleteBenchmark(state, setup, true); }

void DirectSend(benchmark::State& state, const KindSetup* setup) {
  Bench* b = nullptr;
  CVrtListView* v = OpenFilled(state, *setup, b);
  if (v == nullptr) return;
  // The commands the Delete dialog sends, learnt from one run of it.
  std::vector<std::string> sent;
  Clock::duration took{};
  if (!DeletePass(*b, v, true, took, sent)) {
    state.SkipWithError("the Delete dialog did not send a command per row");
    b->Close();
    return;
  }
  for (auto _ : state) {
    if (!DirectSendAll(sent)) {
      state.SkipWithError("a command sent directly failed");
      break;
    }
  }
  Report(state);
  b->Close();
}

// ---- the list box's order ---------------------------------------------------------

// kRows texts of one shape, the list box's sort alone against a plain
// stable sort of the same texts by strcasecmp. The order must be the
// client's case-blind one (which is strcasecmp's for ASCII texts).
struct SortShape {
  const char* name;
  std::string (*text)(int n);  // the n-th text (from 1)
};

std::string Numbered(const char* format, int n) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

// A name of the nodes' names taken in turn, "{n}" standing for n.
std::string NodeName(const std::array<const char*, 4>& names, int n) {
  std::string name = names[static_cast<std::size_t>(n % 4)];
  return name.replace(name.find("{n}"), 3, std::to_string(n));
}

const SortShape kSortShapes[] = {
    {"ShortNames", [](int n) { return Numbered(n % 2 != 0 ? "NODE%d" : "desk%d", n); }},
    // The nodes' long names: ASCII, one in four beyond ASCII, every one.
    {"NodeLongNames", [](int n) { return NodeName(kNodeLongNames, n); }},
    {"NodeMixedNames", [](int n) { return NodeName(kNodeMixedNames, n); }},
    {"NodeHighNames", [](int n) { return NodeName(kNodeHighNames, n); }},
    {"NodeRandomHighNames", [](int n) { return testserver::rowText(kRandomHighName, static_cast<std::uint64_t>(n)); }},
    // Names of the letters a locale reads together, and of long runs of
    // accented letters.
    {"WelshNames", [](int n) { return NodeName(kWelshNames, n); }},
    {"HungarianNames", [](int n) { return NodeName(kHungarianNames, n); }},
    {"CzechNames", [](int n) { return NodeName(kCzechNames, n); }},
    {"AccentRunNames", [](int n) { return NodeName(kAccentRunNames, n); }},
    {"VolumePaths", [](int n) { return Numbered("/vorn/stg/backup/vol%06d.dsm", n); }},
    // Alike in their first 56 bytes.
    {"SharedBeginning56",
     [](int n) { return Numbered("/vorn/database/primary/volumes/mirror/set01/group07/db01%d.dsm", n); }},
    {"EqualNames61", [](int) { return std::string("/vorn/database/primary/volumes/mirror/set01/group07/db01.dsm1"); }},
};

// The texts of a shape in an order of their own (the same every run): a
// sort that has nothing to do would time nothing.
std::vector<std::string> ShapeTexts(const SortShape& shape) {
  std::vector<std::string> texts;
  texts.reserve(kRows);
  for (int n = 1; n <= kRows; ++n) texts.push_back(shape.text(n));
  std::mt19937 rng(7);
  std::shuffle(texts.begin(), texts.end(), rng);
  return texts;
}

struct PlainText {
  const char* text;
  std::size_t place;
};

// The texts' plain keys, which point into them.
std::vector<PlainText> PlainTexts(const std::vector<std::string>& texts) {
  std::vector<PlainText> plain(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) plain[i] = {texts[i].c_str(), i};
  return plain;
}

void SortPlainTexts(std::vector<PlainText>& plain) {
  std::stable_sort(plain.begin(), plain.end(),
                   [](const PlainText& a, const PlainText& b) { return strcasecmp(a.text, b.text) < 0; });
  benchmark::DoNotOptimize(plain.data());
}

// The places of the texts in the toolkit's order of the environment's
// locale without regard to case, equal ones in the order given: its
// collator's (QCollator), or under C, POSIX or a locale it does not know
// its comparison without regard to case. Made once for each shape.
const std::vector<std::size_t>& ToolkitOrder(const SortShape& shape, const std::vector<std::string>& texts) {
  static std::map<const SortShape*, std::vector<std::size_t>> made;
  std::vector<std::size_t>& order = made[&shape];
  if (order.size() == texts.size()) return order;
  order.resize(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<QString> q;
  q.reserve(texts.size());
  for (const std::string& t : texts) q.push_back(vrt::gui::ToQ(t));
  const std::string locale = vrt::textsort::CollationLocaleOfEnvironment();
  const QLocale ql(QString::fromStdString(locale.substr(0, locale.find_first_of(".@"))));
  if (ql.language() == QLocale::C) {
    std::stable_sort(order.begin(), order.end(), [&q](std::size_t a, std::size_t b) {
      return QString::compare(q[a], q[b], Qt::CaseInsensitive) < 0;
    });
    return order;
  }
  QCollator collator(ql);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(texts.size());
  for (const QString& t : q) keys.push_back(collator.sortKey(t));
  // The toolkit puts an empty text before every other.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (q[a].isEmpty() || q[b].isEmpty()) return q[a].isEmpty() && !q[b].isEmpty();
    return keys[a].compare(keys[b]) < 0;
  });
  return order;
}

void ListBoxSort(benchmark::State& state, const SortShape* shape) {
  const std::vector<std::string> texts = ShapeTexts(*shape);
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::vector<PlainText> given = PlainTexts(texts);
  // The order the list box must give.
  const std::vector<std::size_t>& want = ToolkitOrder(*shape, texts);
  std::vector<PlainText> plain;
  vrtbench::Paired paired;
  for (auto _ : state) {
    const std::vector<std::size_t> order = paired.Own([&] { return vrt::textsort::SortedNames(views); });
    benchmark::DoNotOptimize(order.data());
    state.PauseTiming();
    plain = given;
    paired.Baseline([&] { SortPlainTexts(plain); });
    if (order != want) {
      state.SkipWithError("the list box's order is not the toolkit's");
      break;
    }
    state.ResumeTiming();
  }
  Report(state);
  paired.Report(state);
}

void ListBoxSortBaseline(benchmark::State& state, const SortShape* shape) {
  const std::vector<std::string> texts = ShapeTexts(*shape);
  const std::vector<PlainText> given = PlainTexts(texts);
  std::vector<PlainText> plain;
  for (auto _ : state) {
    state.PauseTiming();
    plain = given;
    state.ResumeTiming();
    SortPlainTexts(plain);
  }
  Report(state);
}

// ---- the table of kinds ----------------------------------------------------------------

// A column in a benchmark's name: its heading without blanks and signs.
std::string ColumnName(const KindSetup& setup, int col, const char* given) {
  if (given != nullptr) return given;
  std::string name;
  for (char c : AfxLoadString(setup.desc().columns[static_cast<std::size_t>(col)].titleId)) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
  }
  return name;
}

// Every benchmark of one kind, in the order they run.
void RegisterKind(const KindSetup& setup) {
  // The Delete dialog's benchmarks time a part of each pass themselves.
  const auto add = [&](const std::string& what, void (*fn)(benchmark::State&, const KindSetup*),
                       bool manual = false) {
    benchmark::internal::Benchmark* bm =
        benchmark::RegisterBenchmark((std::string(setup.name) + "/" + what).c_str(), fn, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    if (manual) {
      bm->UseManualTime();
    } else {
      bm->UseRealTime();
    }
  };
  add("BareResponseRead", &BareResponseRead);
  add("Refresh", &Refresh);
  add("OpenWindow", &OpenWindow);
  add("SortBy" + ColumnName(setup, setup.sortColumn, setup.sortName), &SortBy);
  add("SortKeysBaseline", &SortKeysBaseline);
  if (setup.sortColumn2 >= 0) add("SortBy" + ColumnName(setup, setup.sortColumn2, setup.sortName2), &SortBy2);
  add("SelectAll", &SelectAll);
  add("SelectLoopBaseline", &SelectLoopBaseline);
  if (setup.deletes) {
    add("DeleteDialog", &DeleteDialog, true);
    add("FirstDeleteDialog", &FirstDeleteDialog, true);
    add("DeleteSend", &DeleteSend, true);
    add("DirectSend", &DirectSend);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Every kind takes its slot, its resources and its classes, as in the
  // program.
  RegisterAllKinds();
  // The order of names is the environment's (LC_ALL, LC_COLLATE, LANG), as
  // in the program, made as the program makes it (not here).
  benchmark::AddCustomContext("order_of_names", vrt::textsort::CollationLocaleOfEnvironment());
  for (const KindSetup& k : kKinds) RegisterKind(k);
  for (const SortShape& shape : kSortShapes) {
    for (const auto& [what, fn] :
         {std::pair{"ListBoxSort/", &ListBoxSort}, std::pair{"ListBoxSortBaseline/", &ListBoxSortBaseline}}) {
      benchmark::RegisterBenchmark((std::string(what) + shape.name).c_str(), fn, &shape)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5)
          ->UseRealTime();
    }
  }
  return vrtbench::RunGuiBenchmarks(argc, argv, [] { g_bench.reset(); });
}
