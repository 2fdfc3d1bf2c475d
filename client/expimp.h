// What the export and import dialogs of every object kind share: the list
// of device classes they offer, the FileData choices of the node export, a
// name list sent in pieces that each fit one command, the length check of a
// command before it is sent, volume names as one quoted value, and the
// notice of the server processes that a press started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <span>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/msgrec.h"

class CWnd;

namespace vrt {

// ---- device classes -------------------------------------------------------------

// The rows of the device-class query: each class name goes to add, except,
// on a server at level 1.2.0.0 or later, a class whose second field begins
// with a zero byte (an empty text or a zero flag): such a class cannot take
// an export or import.
class CVrtDevClassCB : public CVrtCallBack {
 public:
  CVrtDevClassCB(bool guiFormat, std::function<void(const char*)> add)
      : m_gui(guiFormat), m_add(std::move(add)) {}
  short dataCallback(RespRow* row, std::intptr_t user) override;

 private:
  bool m_gui;
  std::function<void(const char*)> m_add;
};

// Runs the device-class query ("Format=GUI" only for servers at 1.2.0.0 or
// later) as the only command of its sequence and hands every class offered
// to add. method names the caller in the log. 0, or 8 with the messages
// recorded in the program's record.
short QueryDevClasses(const char* method, const std::function<void(const char*)>& add);

// ---- FileData choices of the node export ----------------------------------------

// The selector of the template's FileData group for the data page's radio
// index, in the order of the page's buttons; any other index is None.
std::uint16_t FileDataSelector(int radioIndex);
// The radio buttons in page order.
inline constexpr unsigned kFileDataRadios[] = {3310, 3312, 3313, 3314, 3315, 3316, 3317};

// (Commands measured before they are sent: BuildMeasuredCommand and
// CheckCommandLength, client/conv.h.)

// Volume names as the one value of a VolumeNames clause: unchanged while they
// hold no white space, "=" or quote; else enclosed in "'" with every inner
// "'" doubled, so that no typed text can add a keyword of its own.
std::string QuoteVolumeNames(std::string_view text);

// ---- a name list sent in pieces ---------------------------------------------------

// The names of a comma-joined list, taken from the front in pieces of whole
// names. A piece leaves the list only when Commit says its command
// succeeded, so a press after a failure sends the failed names again.
class NameListCutter {
 public:
  NameListCutter() = default;
  explicit NameListCutter(std::string_view commaList);
  void Append(std::string_view name);   // one name (an empty one is ignored)

  bool Empty() const { return m_names.empty(); }
  std::size_t Count() const { return m_names.size(); }

  // The most names from name from on whose joined text has at most maxLen
  // characters. 0 when the first of them alone is longer; *excess then gets
  // by how much.
  std::size_t FitRoom(std::size_t maxLen, std::size_t* excess = nullptr, std::size_t from = 0) const;
  // Names appended while more than reserve of capacity characters are still
  // free (and the name fits the capacity). 0 as FitRoom.
  std::size_t FitFree(std::size_t capacity, std::size_t reserve,
                      std::size_t* excess = nullptr, std::size_t from = 0) const;

  std::string Join(std::size_t count, std::size_t from = 0) const;  // count names from name from on
  std::string Rest() const { return Join(m_names.size()); }
  void Commit(std::size_t count);             // drop the first count names

 private:
  std::deque<std::string> m_names;
};

// ---- started processes ----------------------------------------------------------------

// Collects the process numbers of a press's commands and shows them at its
// end (the notice also refreshes an open processes list). Without a pool the
// press goes on and nothing is collected.
class ProcNotice {
 public:
  ProcNotice();
  ~ProcNotice();
  ProcNotice(const ProcNotice&) = delete;
  ProcNotice& operator=(const ProcNotice&) = delete;

  // After a command: keeps the record's process number when it has one.
  void Add(MsgRecord& rec);
  bool Any() const { return m_head != nullptr; }
  // Whether the notice has its pool (without one nothing is collected or shown).
  bool Ready() const { return m_pool > 0; }
  // Shows the collected numbers (or, with list false, the record's number)
  // owned by pOwner under titleMsg; objectName, when given, names what the
  // process works on.
  void Show(CWnd* pOwner, MsgRecord& rec, unsigned titleMsg, bool list = true, const char* objectName = nullptr);

 private:
  int m_pool = 0;
  ProcIdNode* m_head = nullptr;
};

// ---- a name list sent as a numbered sequence -------------------------------------------

// Sends names in pieces of at most room characters (cut at commas), one
// command per piece made by makeCmd (0, or 8 with the messages recorded),
// numbered 1, 2, ... in one sequence; every command carries the last flag
// when allLast, else only the final one. Each command is measured before it
// is sent. Names leave the list only when the command that closed their
// sequence succeeded (a failure rolls the open sequence back), so after a
// failure the list holds every name whose export did not take effect. A name longer than the
// room records 8060 with the excess, and nothing more is sent. Process
// numbers go to notice (may be null). 0, or 8 with the messages recorded.
short SendNamePieces(const char* method, NameListCutter& names, std::size_t room, bool allLast,
                     const std::function<short(const std::string& piece, std::string& cmd)>& makeCmd,
                     ProcNotice* notice);

// How a list is cut into commands and how they are numbered.
struct PieceRule {
  // The names from name from on that one command takes; 0 when the first
  // of them alone is too long (*excess then gets by how much).
  std::function<std::size_t(const NameListCutter& names, std::size_t from, std::size_t* excess)> fit;
  // Every command carries the last flag (each closes its own sequence).
  bool allLast = false;
  // With allLast: the press still numbers its commands 1, 2, ... (a lost
  // connection then resends only the first).
  bool numberOn = false;
};
// As above, with the cut and the numbering of rule.
short SendNamePieces(const char* method, NameListCutter& names, const PieceRule& rule,
                     const std::function<short(const std::string& piece, std::string& cmd)>& makeCmd,
                     ProcNotice* notice);

// The query form: each piece's rows go to cb (fields in its order, rows
// from a pool of poolBlocks made for each piece); only the command that
// carries the end of the list has the last flag. A piece answered with code
// 11 (nothing matched) is an empty piece: its message is dropped and the
// next pieces are still queried. Any other failure stops, with the messages
// recorded. 0 or 8.
short QueryNamePieces(const char* method, NameListCutter& names, std::size_t room,
                      const std::function<short(const std::string& piece, std::string& cmd)>& makeCmd,
                      const FieldId* fields, int poolBlocks, CVrtCallBack* cb);

}  // namespace vrt
