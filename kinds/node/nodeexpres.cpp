// Templates and strings of the node Export dialog (215, pages 113 and 114)
// and the node Import dialog (214, pages 115, 116 and 117).
#include "kinds/node/nodeexp.h"
#include "platform/resource.h"
#include "platform/restypes.h"

using namespace nodexfer::ids;

namespace {

DlgControl Label(int id, const char* text) { return DlgControl::Make(id, "Static", 0, text, true); }
DlgControl Edit(int id) { return DlgControl::Make(id, "Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ""); }
DlgControl Push(int id, const char* text, bool isDefault = false) {
  return DlgControl::Make(id, "Button", (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, text);
}
DlgControl Check(int id, const char* text, bool endGroup = false) {
  DlgControl c = DlgControl::Make(id, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, text, true);
  c.endGroup = endGroup;
  return c;
}
DlgControl Group(int id, const char* text) { return DlgControl::Make(id, "Button", BS_GROUPBOX, text, true); }
DlgControl DropList(int id) {
  return DlgControl::Make(id, WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, "", true);
}
DlgTemplate Page(UINT id, std::vector<DlgControl> controls) {
  return DlgTemplate{id, "", WS_CHILD, std::move(controls)};
}
DlgTemplate Sheet(UINT id, const char* caption, int tab, const char* ok, int help) {
  return DlgTemplate{id, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     {DlgControl::Make(tab, WC_TABCONTROL, WS_TABSTOP, ""), Push(IDOK, ok, true),
                      Push(IDCANCEL, "Cancel"), Push(help, "&Help")}};
}

// The FileData group of both dialogs, its radio buttons in index order.
std::vector<DlgControl> DataGroup(int group, const char* title, int text, const int (&radios)[7]) {
  static const char* const kTexts[] = {"&Node definitions only",
                                       "A&ll archive file data",
                                       "All &backup fiile data",
                                       "All &migrated file data",
                                       "&All archive, backup and migrated file data",
                                       "Active backup &file data",
                                       "Acti&ve backup, all archive, and all migrated file data"};
  std::vector<DlgControl> out{Group(group, title), Label(text, "Node definitions and...")};
  for (int i = 0; i < 7; ++i) {
    DlgControl r = DlgControl::Make(radios[i], "Button", BS_AUTORADIOBUTTON | (i == 0 ? WS_TABSTOP : 0), kTexts[i],
                                    i == 0);
    r.endGroup = i == 6;
    out.push_back(r);
  }
  return out;
}

}  // namespace

void RegisterNodeExpImpResources() {
  for (auto [sid, text] : {std::pair<UINT, const char*>{kStrExTypeOfData, "Type of Data"},
                           {kStrExDestination, "Destination"},
                           {kStrImGeneral, "General"},
                           {kStrImTypeOfData, "Type of Data"},
                           {kStrImSource, "Source"}}) {
    AfxRegisterString(sid, text);
  }

  AfxRegisterDialogTemplate(Sheet(kExportDlg, "Nodes - Export", kExportTab, "&Export", kExportHelp));
  std::vector<DlgControl> ex1 = DataGroup(3318, "Type of data to export", 3311, kExRadios);
  ex1.push_back(Label(kExFsLabel, "File &space names"));
  ex1.push_back(Edit(kExFsEdit));
  AfxRegisterDialogTemplate(Page(kExportPg1, std::move(ex1)));
  AfxRegisterDialogTemplate(Page(kExportPg2, {Check(kExPreview, "&Preview only (view results in activity log)"),
                                              Group(kExGroup, "Export nodes to"), Label(kExDevLabel, "&Device class"),
                                              DropList(kExDevList), Label(kExVolLabel, "&Volume names"),
                                              Edit(kExVolEdit), Check(kExScratch, "Can u&se scratch media", true)}));

  AfxRegisterDialogTemplate(Sheet(kImportDlg, "Nodes - Import", kImportTab, "&Import", kImportHelp));
  AfxRegisterDialogTemplate(Page(kImportPg1, {Label(3330, "&Node names"), Edit(kImNodes),
                                              Label(3331, "&Policy domains"), Edit(kImDomains)}));
  std::vector<DlgControl> im2 = DataGroup(3346, "Type of data to import", 3345, kImRadios);
  im2.push_back(Label(kImFsLabel, "File &space names"));
  im2.push_back(Edit(kImFsEdit));
  im2.push_back(Check(kImAdjust, "Adjus&t file copy dates for time elapsed since export"));
  im2.push_back(Check(kImReplace, "&Replace existing node definitions"));
  AfxRegisterDialogTemplate(Page(kImportPg2, std::move(im2)));
  AfxRegisterDialogTemplate(Page(kImportPg3, {Group(3347, "Import nodes from"), Label(3348, "&Device class"),
                                              DropList(kImDevList), Label(3350, "&Volume names"),
                                              [] {
                                                DlgControl e = Edit(kImVolEdit);
                                                e.endGroup = true;
                                                return e;
                                              }(),
                                              Check(kImPreview, "&Preview only (view results in activity log)")}));
}
