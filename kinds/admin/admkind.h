// The administrators list window: the kind's descriptor (query, criteria,
// columns, commands), its document, rows and view, and the registration
// that puts its template into the main frame's administrators slot.
#pragma once

#include <memory>
#include <string>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace admkind {

namespace ids {
inline constexpr UINT kTemplate = 132;
inline constexpr UINT kListId = 1007;
inline constexpr UINT kRowIconId = 604;
// Commands.
inline constexpr UINT kOpen = 32938, kExport = 32809, kPrint = 33212, kAdd = 32991, kImport = 32913;
inline constexpr UINT kRename = 32996, kDelete = 32994, kSelectAll = 33147, kDeselectAll = 33148;
inline constexpr UINT kSortName = 32998, kSortAccess = 33000, kSortPassword = 33002, kSortLocked = 33004,
                      kSortClass = 33007;
inline constexpr UINT kInclude = 33009, kRefresh = 33011, kFrameRefresh = 32947;
inline constexpr UINT kHelpGeneral = 33164, kHelpTask = 33165;
// Strings.
inline constexpr UINT kStrAdminName = 241, kStrAdminPriv = 242;
inline constexpr UINT kStrClassAll = 397;  // "All"; 398-402 the five classes
inline constexpr UINT kStrDelCaption = 366, kStrFrameTitle = 367, kStrRenameSuffix = 368;
inline constexpr UINT kStrIncludeCaption = 403, kStrPrintCaption = 138, kStrPrintTitle = 61519;
// Rename dialog.
inline constexpr UINT kRenameDlg = 324;
inline constexpr int kRenameCurrent = 1192, kRenameNew = 1194, kRenameOk = 4024, kRenameCancel = 4025,
                     kRenameHelp = 1195;
// Include dialog.
inline constexpr UINT kIncludeDlg = 133;
inline constexpr int kIncludeName = 1134, kIncludeClasses = 1135, kIncludeOk = 1136, kIncludeApply = 1002,
                     kIncludeCancel = 1138, kIncludeHelp = 1139;
// Messages.
inline constexpr unsigned kMsgRequired = 8052, kMsgBadChar = 8050;
inline constexpr unsigned kTitleInclude = 8935, kTitleRename = 8943, kTitleDelete = 8953;
}  // namespace ids

const vrt::list::KindDesc& AdminKind();

// The kind's menu, accelerators, icon, dialog templates and strings.
void RegisterAdminResources();

}  // namespace admkind

// One administrator: name, days since access, days since the password was
// set (each "%8d" or the server's text), locked, privilege class; the
// name is column 0.
using CVrtAdmObj = CVrtRow;

// Turns each row of the administrators query into a CVrtAdmObj.
class CVrtAdmCallBack : public CVrtRowCallBack {
 public:
  using CVrtRowCallBack::CVrtRowCallBack;
};

// An administrator whose Properties or Rename dialog is open.
class CVrtAdmDlgEntry : public CVrtObjDlgEntry {};

class CVrtAdmDoc : public CVrtListDoc {
 public:
  CVrtAdmDoc();
};

// The list control of the view: the base's report list, whose item-change
// and double-click notifications the base view handles.
using CVrtAdmListCtrl = CListCtrl;

using CVrtAdmPrtDlg = CVrtListPrtDlg;

class CVrtAdmView : public CVrtListView {
 public:
  CVrtAdmView();
  CVrtAdmDoc* GetAdmDoc() const;

  // The names Export hands its dialog: "*" when every row is selected and
  // no filter criterion is in effect (the list is then every
  // administrator), else the selected names in list order joined by ",".
  std::string ExportNames() const;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;

 private:
  void OnEditAdDelete();
  void OnViewAdInclude();
};

// Registers the kind's resources and its document and view classes for
// the main frame's administrators slot (call before the application
// creates the kind templates).
void RegisterAdminKind();
