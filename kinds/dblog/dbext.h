// The extend and reduce dialogs of the database and the recovery log: one
// class driven by a descriptor. Each reads the capacity figures when it
// opens, proposes the largest change, checks the megabytes typed against
// the server's limit and sends one command.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "client/cmdtmpl.h"
#include "client/helpmap.h"

namespace dblog {

struct ExtRdcDesc {
  const char* name;    // the dialog's name in the log
  UINT tmpl;
  int avail, assigned, utilized, maximum, input;  // the edits
  int action, cancel, help;                       // the buttons
  vrt::QueryId query;
  const char* cmdTmpl;  // "Extend DB @1%"
  bool reduce;          // the limit is the maximum reduction
  unsigned refusedMsg;  // a value outside 1..limit
  unsigned title;       // title of the process and failure messages
};
const ExtRdcDesc& DBExtendDesc();
const ExtRdcDesc& DBReduceDesc();
const ExtRdcDesc& LogExtendDesc();
const ExtRdcDesc& LogReduceDesc();

// The Extend and Reduce commands of a window's menu and their dialogs.
struct ExtRdcCommand {
  UINT menu;
  UINT command;
  const ExtRdcDesc& (*desc)();
};
std::span<const ExtRdcCommand> ExtRdcCommands();

// Registers the four dialog templates.
void RegisterExtRdcTemplates();

}  // namespace dblog

class CDBExtRdcDlg : public CVrtHelpDialog {
 public:
  CDBExtRdcDlg(const dblog::ExtRdcDesc& desc, CWnd* pParent);

  // Megabytes: available space, assigned capacity, the limit (maximum
  // extension or reduction), the utilized part of the assigned capacity and
  // the change (starts as the limit).
  std::uint32_t m_nAvail = 0, m_nAssigned = 0, m_nMax = 0, m_nUtilized = 0, m_nBy = 0;
  std::string m_strLastBy;  // last accepted text of the input

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }
  const dblog::ExtRdcDesc& Desc() const { return m_desc; }

  // The capacity query: 0, or the failing step's code with the messages
  // recorded.
  short serverCmd();

 private:
  void Fill();
  const dblog::ExtRdcDesc& m_desc;
};
