// Templates and strings of the node Export dialog (215, pages 113 and 114)
// and the node Import dialog (214, pages 115, 116 and 117).
#include "kinds/node/nodeexp.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

using namespace nodexfer::ids;
using namespace vrtres;

namespace {

DlgTemplate XferSheet(UINT id, const char* caption, int tab, const char* ok, int help) {
  return Sheet(id, caption, tab, {Push(IDOK, ok, true), Push(IDCANCEL, "Cancel"), Push(help, "&Help")});
}

// The FileData group of both dialogs, its radio buttons in index order.
std::vector<DlgControl> DataGroup(int group, const char* title, int text, const int (&radios)[7]) {
  // The position in this table is the radio index: kTexts[i] is paired with radios[i], so a new or
  // moved text needs the same change in kExRadios and kImRadios. The ids themselves give no order.
  // Index 1 is 3312 in the export and 3343 in the import, whose ids run downwards.
  static const char* const kTexts[] = {"&Node definitions only",
                                       "A&ll archive file data",
                                       "All &backup fiile data",
                                       "All &migrated file data",
                                       "&All archive, backup and migrated file data",
                                       "Active backup &file data",
                                       "Acti&ve backup, all archive, and all migrated file data"};
  std::vector<DlgControl> out{Grouped(GroupBox(group, title)), GroupLabel(text, "Node definitions and...")};
  for (int i = 0; i < 7; ++i) out.push_back(Radio(radios[i], kTexts[i], i == 0));
  // Callers append the file-space label and field to this vector, so the mark has to be set here,
  // while the seventh radio button is still the last element.
  out.back().endGroup = true;
  return out;
}

}  // namespace

void RegisterNodeExpImpResources() {
  // These are the tab labels. "Type of Data" is registered twice because each dialog loads its own
  // id, 304 or 306.
  RegisterStrings({{kStrExTypeOfData, "Type of Data"},
                   {kStrExDestination, "Destination"},
                   {kStrImGeneral, "General"},
                   {kStrImTypeOfData, "Type of Data"},
                   {kStrImSource, "Source"}});

  AfxRegisterDialogTemplate(
      WithPages(XferSheet(kExportDlg, "Nodes - Export", kExportTab, "&Export", kExportHelp), {kExportPg1, kExportPg2}));
  // The shared group has to come first because DataGroup returns a new vector; the page's own
  // controls are then appended and the whole is moved into the template.
  std::vector<DlgControl> ex1 = DataGroup(3318, "Type of data to export", 3311, kExRadios);
  ex1.push_back(GroupLabel(kExFsLabel, "File &space names"));
  ex1.push_back(Edit(kExFsEdit));
  AfxRegisterDialogTemplate(Page(kExportPg1, std::move(ex1)));
  AfxRegisterDialogTemplate(
      Page(kExportPg2, {Check(kExPreview, "&Preview only (view results in activity log)"),
                        Grouped(GroupBox(kExGroup, "Export nodes to")), GroupLabel(kExDevLabel, "&Device class"),
                        Grouped(DropList(kExDevList)), GroupLabel(kExVolLabel, "&Volume names"), Edit(kExVolEdit),
                        EndGroup(Check(kExScratch, "Can u&se scratch media"))}));

  AfxRegisterDialogTemplate(WithPages(XferSheet(kImportDlg, "Nodes - Import", kImportTab, "&Import", kImportHelp),
                                      {kImportPg1, kImportPg2, kImportPg3}));
  AfxRegisterDialogTemplate(Page(kImportPg1, {GroupLabel(3330, "&Node names"), Edit(kImNodes),
                                              GroupLabel(3331, "&Policy domains"), Edit(kImDomains)}));
  // Of the two checks added below, only kImAdjust is handed to CNodeDataPage to be enabled with
  // the data choice. kImReplace stays usable for "Node definitions only", where NoImOkCriteria
  // still sends it.
  std::vector<DlgControl> im2 = DataGroup(3346, "Type of data to import", 3345, kImRadios);
  im2.push_back(GroupLabel(kImFsLabel, "File &space names"));
  im2.push_back(Edit(kImFsEdit));
  im2.push_back(Check(kImAdjust, "Adjus&t file copy dates for time elapsed since export"));
  im2.push_back(Check(kImReplace, "&Replace existing node definitions"));
  AfxRegisterDialogTemplate(Page(kImportPg2, std::move(im2)));
  // The group ends at the volume field, which leaves the preview check outside it: preview is a
  // choice about the whole import and not about its source.
  AfxRegisterDialogTemplate(
      Page(kImportPg3, {Grouped(GroupBox(3347, "Import nodes from")), GroupLabel(3348, "&Device class"),
                        Grouped(DropList(kImDevList)), GroupLabel(3350, "&Volume names"), EndGroup(Edit(kImVolEdit)),
                        Check(kImPreview, "&Preview only (view results in activity log)")}));
}
