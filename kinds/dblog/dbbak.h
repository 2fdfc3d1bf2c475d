// The database backup and dump dialogs of the database window: each lists
// the device classes that can take the copy, asks for volume names or
// leave to use scratch volumes, sends one command, names the server
// process it started and ends; the database window then refreshes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/helpmap.h"
#include "client/sheetbase.h"
#include "platform/combobox.h"

namespace dblog::ids {
inline constexpr UINT kBakDlg = 189, kDumpDlg = 330;
inline constexpr int kBakIncr = 1705, kBakFull = 1706, kBakClass = 1710, kBakVols = 1711, kBakScratch = 1714,
                     kBakOk = 1715, kBakCancel = 1716, kBakHelp = 1717;
inline constexpr int kDumpSize = 1719, kDumpClass = 1723, kDumpVols = 1724, kDumpScratch = 1726, kDumpOk = 1728,
                     kDumpCancel = 1729, kDumpHelp = 1730;
}  // namespace dblog::ids

// What the two dialogs share: the class list, the volume names and the
// scratch choice, the one command and its process notice.
class CDBCopyDlg : public CVrtHelpDialog {
 public:
  struct Ids {
    UINT tmpl;
    int classList, vols, scratch, ok, cancel, help;
  };
  CDBCopyDlg(const Ids& ids, CWnd* pParent);
  ~CDBCopyDlg() override;

  CComboBox m_classList;
  std::string m_strVols;
  int m_bScratch = 1;
  short m_nClasses = 0;
  std::string m_strLastClass;  // the class added last
  std::string m_strLastVols;   // last accepted text of the volume names

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }

 protected:
  virtual short serverCmd() = 0;
  // The command's text up to the device class; with the class, scratch and
  // volume names added by the base.
  virtual std::string CommandHead() const = 0;
  // The keyword of the device class in the command.
  virtual const char* ClassKeyword() const = 0;
  void AddClass(const std::string& name);
  void OnGo();
  const Ids m_ids;
};

class CDBBakDlg : public CDBCopyDlg {
 public:
  explicit CDBBakDlg(CWnd* pParent);
  int m_nType = 0;  // 0 Incremental, 1 Full
  void DoDataExchange(CDataExchange* pDX) override;

 protected:
  short serverCmd() override;
  std::string CommandHead() const override;
  const char* ClassKeyword() const override { return "DEVclass"; }

 private:
  std::unique_ptr<CVrtSheetRowCB> m_pCB;
};

class CDBDumpDlg : public CDBCopyDlg {
 public:
  explicit CDBDumpDlg(CWnd* pParent);
  // Page size times used pages, in bytes.
  std::int64_t m_nSize = 0;
  BOOL OnInitDialog() override;

 protected:
  short serverCmd() override;
  std::string CommandHead() const override;
  const char* ClassKeyword() const override { return "Devclass"; }

 private:
  std::unique_ptr<CVrtSheetRowCB> m_pCB, m_pDCCB;
};
