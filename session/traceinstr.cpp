// Timing statistics of the trace: per family a table of states, each
// belonging to a section, and the totals of the sections.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "session/datetime.h"
#include "session/trace.h"
#include "session/traceint.h"

namespace {

// A state's section is charged with the time that ends when the state is reached, not with the
// time that follows it.
struct StateDef {
  const char* name;
  int section;
};

// The counts must match the tables: count bounds the state number and marks the last state, which
// ends a run. A section number indexes total and uses, so it must stay below 8 and below
// sectionCount to show up in the final table.
struct Family {
  const char* flagName;
  const char* firstLine;
  const StateDef* states;
  unsigned count;
  const char* const* sections;
  unsigned sectionCount;
  // running values
  DtClock base{};
  DtClock last{};
  double total[8] = {};
  unsigned uses[8] = {};
};

const char* const kClientSections[] = {"Client", "Server", "Network Send", "Network Recv"};
// With Entry at 0 ms, Before Network Send at 2 ms and After Network Send at 5 ms, Client gets 2 ms
// and Network Send 3 ms. The wait from there to Before Network Recv counts as Server.
const StateDef kClientStates[] = {{"Entry", 0},           {"Before Network Send", 0}, {"After Network Send", 2},
                                  {"Before Network Recv", 1}, {"After Network Recv", 3}, {"Exit", 0}};

// The detail and API families have no caller in this client; their tables
// follow the same pattern with numbered states.
const char* const kDetailSections[] = {"Client", "Server", "Network Send", "Network Recv", "Data Build",
                                       "Data Parse"};
const StateDef kDetailStates[] = {
    {"Entry", 0},          {"Begin Build", 4},    {"End Build", 4},      {"Before Send 1", 0},
    {"After Send 1", 2},   {"Before Recv 1", 1},  {"After Recv 1", 3},   {"Begin Parse", 0},
    {"End Parse", 5},      {"Before Send 2", 0},  {"After Send 2", 2},   {"Before Recv 2", 1},
    {"After Recv 2", 3},   {"Begin Parse 2", 0},  {"End Parse 2", 5},    {"Before Send 3", 0},
    {"After Send 3", 2},   {"Before Recv 3", 1},  {"After Recv 3", 3},   {"Exit", 0}};
const char* const kApiSections[] = {"Application", "Client", "Server", "Network"};
const StateDef kApiStates[] = {{"Enter vrtInit", 1},  {"Exit vrtInit", 1},     {"Enter Begin Txn", 0},
                               {"Exit Begin Txn", 1}, {"Enter Send Data", 0},  {"Before Network", 1},
                               {"After Network", 3},  {"Exit Send Data", 1},   {"Enter End Txn", 0},
                               {"Server Reply", 2},   {"Exit End Txn", 1},     {"Exit", 0}};

Family gClient{"INSTR_CLIENT", "Entry\n", kClientStates, 6, kClientSections, 4};
Family gDetail{"INSTR_CLIENT_DETAIL", "Entry\n", kDetailStates, 20, kDetailSections, 6};
Family gApi{"INSTR_API", "Enter vrtInit\n", kApiStates, 12, kApiSections, 4};

constexpr char kDashes[] = "\n------------------------------------------------------------------\n";

void out(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf returns the length the full text would have had, so the count is held to the 511
// characters buf can contain. The line is written without a time stamp, which keeps the table
// columns aligned.
void out(const char* fmt, ...) {
  char buf[TR_MAX_LINE + 1];
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n > 0) trace_internal::write(buf, std::min<std::size_t>(static_cast<std::size_t>(n), TR_MAX_LINE), false);
}

// A run starts with state 0, which sets the clocks that later differences are taken from, and ends
// with the last state of the table. The family's own flag is not tested here; its name serves only
// the wrong-state line.
void instr(Family& fam, unsigned state) {
  if (state >= fam.count) {
    out("wrong state: %u for trace %s\n", state, fam.flagName);
    return;
  }
  DtClock now{};
  dtClock(&now);
  const bool verbose = trFlags[TR_INSTR_VERBOSE] != 0;
  if (state == 0) {
    fam.base = fam.last = now;
    for (unsigned i = 0; i < 8; ++i) {
      fam.total[i] = 0;
      fam.uses[i] = 0;
    }
    if (verbose) {
      out("\nTimes (sec) and difference from previous time (msec):\n");
      out("Sample                   Current   Difference  Updated Section  Updated Time\n");
      out("%s", kDashes);
      out("%s", fam.firstLine);
    }
    return;
  }
  // Each dtElapsed call gets its own copy, so now reaches fam.last exactly as it was read.
  // Dividing by 1e6 turns microseconds into seconds.
  DtClock a = now, b = now;
  const double elapsed = dtElapsed(&a, &fam.base) / 1e6;
  const double diffSec = dtElapsed(&b, &fam.last) / 1e6;
  fam.last = now;
  const int sec = fam.states[state].section;
  fam.total[sec] += diffSec;
  fam.uses[sec] += 1;
  if (verbose)
    out("%s: %9.3f   %9.1f    %s   %9.3f\n", fam.states[state].name, elapsed, diffSec * 1000.0, fam.sections[sec],
        fam.total[sec]);
  // The summary comes out with or without INSTR_VERBOSE. The totals stay until the next state 0
  // clears them, and a section that was not used shows an average of 0 instead of dividing by
  // zero.
  if (state == fam.count - 1) {
    out("%s", kDashes);
    out("%s: %9.3f sec\n", "\n\nFinal Instrumentation statistics\n\nElapsed time", elapsed);
    out("\nSection      Total Time(sec)  Average Time(msec)  Frequency used\n");
    out("%s", kDashes);
    for (unsigned i = 0; i < fam.sectionCount; ++i) {
      const double avg = fam.uses[i] ? fam.total[i] * 1000.0 / fam.uses[i] : 0.0;
      out("%s  %9.3f      %9.1f       %9u\n", fam.sections[i], fam.total[i], avg, fam.uses[i]);
    }
    out("%s", kDashes);
  }
}

}  // namespace

void trInstrClient(unsigned state) { instr(gClient, state); }
void trInstrClientDetail(unsigned state) { instr(gDetail, state); }
void trInstrApi(unsigned state) { instr(gApi, state); }
