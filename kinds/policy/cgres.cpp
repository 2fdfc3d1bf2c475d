// Resources of the copy group windows: their menus and accelerators (173,
// 175), the row icons (605, 606), their strings and the templates of their
// dialogs.
#include "kinds/policy/cgdlgs.h"
#include "kinds/policy/cgsheet.h"
#include "kinds/policy/cgview.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "resources/menubuild.h"

namespace {

using namespace vrtres;
using namespace vrt::policy;

// The sheet descriptors in cgsheet.cpp refer to these by number: 160 to 165 are the tab labels of
// the Properties sheets, 214 to 216 and 219 to 221 those of the Add sheets. 152, 153 and 501 begin
// with a space because they are appended to a name, while 213 and 218 are whole captions.
const StringEntry kCGStrings[] = {
    {152, " - Properties"},
    {153, " - Properties"},
    {160, "General"},
    {161, "Copy control(1 of 2)"},
    {162, "Copy control(2 of 2)"},
    {163, "General"},
    {164, "Copy control(1 of 2)"},
    {165, "Copy control(2 of 2)"},
    {213, "Archive Copy Group - Add"},
    {214, "General"},
    {215, "Copy control(1 of 2)"},
    {216, "Copy control(2 of 2)"},
    {218, "Backup Copy Group - Add"},
    {219, "General"},
    {220, "Copy control(1 of 2)"},
    {221, "Copy control(2 of 2)"},
    {229, "Archive Copy Groups"},
    {230, "Backup Copy Groups"},
    {234, "Archive Copy Groups - Delete"},
    {235, "Backup Copy Groups - Delete"},
    {418, "Policy Domain Name"},
    {419, "Policy Set Name"},
    {420, "Management Class Name"},
    {421, "Copy Group Name"},
    {422, "Retain Archive Version"},
    {423, "Policy Domain Name"},
    {424, "Policy Set Name"},
    {425, "Management Class Name"},
    {426, "Copy Group Name"},
    {427, "Versions Data Exists"},
    {428, "Versions Data Deleted"},
    {429, "Retain Extra Versions"},
    {430, "Retain Only Version"},
    {499, "Archive Copy Groups - Print to File"},
    {500, "Backup Copy Groups - Print to File"},
    {501, " - Print to File"},
};

// The using directive makes names such as kCmdOpen resolve to the archive window's constants.
// BCGMenu uses the same names for the backup ones, so an item copied between the two functions
// still compiles but takes its id from the other namespace.
MenuTemplate ACGMenu() {
  using namespace acg;
  return MenuTemplate{
      kTemplate,
      {FileMenu({Item(kCmdOpen, "&Open as Properties...", true), Item(kCmdPrint, "&Print to File...\tCtrl+P", true)}),
       EditMenu({Item(kCmdAdd, "&Add...\tCtrl+A"), Item(kCmdDelete, "&Delete...", true)}, 33147, 33148),
       ViewMenu({Item(kCmdSortDomain, "&Policy Domain Name"), Item(kCmdSortPolicySet, "Policy &Set Name"),
                 Item(kCmdSortMgmtClass, "&Management Class Name"), Item(kCmdSortRetain, "&Retain Archive Version")},
                {Item(kCmdInclude, "&Include...\tCtrl+I"), Item(kCmdRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

// Differs from the archive menu mainly in sorting: four limits can be sorted on here, one for each
// row of kBCGLimitTexts, against the single retention time of an archive group.
MenuTemplate BCGMenu() {
  using namespace bcg;
  return MenuTemplate{
      kTemplate,
      {FileMenu({Item(kCmdOpen, "&Open as Properties...", true), Item(kCmdPrint, "&Print to file... \tCtrl+P", true)}),
       EditMenu({Item(kCmdAdd, "&Add...\tCtrl+A"), Item(kCmdDelete, "&Delete...", true)}, 33147, 33148),
       ViewMenu({Item(kCmdSortDomain, "&Policy Domain Name"), Item(kCmdSortPolicySet, "Policy &Set Name"),
                 Item(kCmdSortMgmtClass, "&Management Class Name"), Item(kCmdSortVerExists, "&Versions Data Exists"),
                 Item(kCmdSortVerDeleted, "Versions &Data Deleted"), Item(kCmdSortRetExtra, "&Retain Extra Versions"),
                 Item(kCmdSortRetOnly, "Retain &Only Version")},
                {Item(kCmdInclude, "&Include...\tCtrl+I"), Item(kCmdRefresh, "Refresh &Now\tF5")}),
       WindowMenu(), HelpMenu(kCmdHelpGeneral, kCmdHelpTask)}};
}

// Builds one window's accelerator table under the same template id as its menu. The commands are
// passed in because the two windows take theirs from separate namespaces.
AccelTable Accels(UINT tmpl, WORD add, WORD include, WORD print, WORD refresh) {
  // With FVIRTKEY the key is a virtual key code, not a character. Letter codes equal the upper
  // case ASCII value, so the letters must stay upper case: 'a' would be 0x61, which is the numeric
  // keypad's 1.
  const BYTE V = FVIRTKEY;
  return AccelTable{tmpl,
                    {{V | FCONTROL, 'A', add},
                     {V | FCONTROL, 'I', include},
                     {V | FCONTROL, 'P', print},
                     {V | FCONTROL, VK_F5, refresh}}};
}

// The three filter fields run domain, policy set, management class, with labels[i] describing
// edits[i]. Keep each label directly before its edit field, since a label's mnemonic moves the
// focus to the control that follows it.
void RegisterInclude(const CGIncludeIds& ids, const char* caption) {
  AfxRegisterDialogTemplate(ModalDialog(
      ids.dlg, caption,
      {Label(ids.labels[0], "&Policy domain name"), Edit(ids.edits[0]), Label(ids.labels[1], "Policy &set name"),
       Edit(ids.edits[1]), Label(ids.labels[2], "&Management class name"), Edit(ids.edits[2]),
       Push(IDOK, "&Include", true), Push(CCGIncludeDlg::kApply, "&Apply"), Push(IDCANCEL, "Cancel"),
       Push(ids.help, "Help")}));
}

// The rows follow the order of CCGGeneralPg::m_str: four names, the type, who updated last and
// when. The Properties sheet's row callback fills that array by position, so a row moved here must
// be moved there and in the id arrays too.
void RegisterGeneral(const CGGeneralIds& g) {
  static const char* const kLabels[] = {"Policy domain", "Policy set",      "Management class",     "Copy group",
                                        "Copy type",     "&Last update by", "Last update date/time"};
  std::vector<DlgControl> c;
  for (int i = 0; i < 7; ++i) {
    c.push_back(GroupLabel(g.labels[i], kLabels[i]));
    c.push_back(ReadOnly(g.edits[i]));
  }
  AfxRegisterDialogTemplate(Page(g.tmpl, std::move(c)));
}

// Only the first three names are lists to pick from. The copy group is read-only because the Add
// sheet sends STANDARD for it whatever is picked above.
void RegisterNames(const CGNamesIds& n) {
  AfxRegisterDialogTemplate(Page(n.tmpl, {GroupLabel(n.labels[0], "&Policy domain"), DropList(n.combos[0]),
                                          GroupLabel(n.labels[1], "Policy &set"), DropList(n.combos[1]),
                                          GroupLabel(n.labels[2], "&Management class"), DropList(n.combos[2]),
                                          GroupLabel(n.labels[3], "Copy group"), ReadOnly(n.group)}));
}

void RegisterPg2(const CGCopyPg2Ids& p) {
  std::vector<DlgControl> c;
  // Archive groups have no copy mode. Their descriptors give modeFirst as 0, which leaves out the
  // box here and is tested the same way wherever the page is read, filled or printed.
  if (p.modeFirst != 0) {
    c.push_back(Grouped(GroupBox(p.modeGroup, "Copy mode")));
    c.push_back(Radio(p.modeFirst, "&Modified", true));
    c.push_back(EndGroup(Radio(p.modeFirst + 1, "A&bsolute")));
  }
  c.push_back(Grouped(GroupBox(p.serialGroup, "Copy serialization")));
  // The four ids must be consecutive and in this order, because CheckedSerial turns the offset
  // from serialFirst into an index of kSerialKeywords and kSerialTexts. With serialFirst 1056,
  // button 1058 is offset 2, the dynamic one.
  c.push_back(Radio(p.serialFirst, "&Static", true));
  c.push_back(Radio(p.serialFirst + 1, "S&hared static"));
  c.push_back(Radio(p.serialFirst + 2, "&Dynamic"));
  c.push_back(EndGroup(Radio(p.serialFirst + 3, "Shared d&ynamic")));
  AfxRegisterDialogTemplate(Page(p.tmpl, std::move(c)));
}

// The texts of one limit row. Its control ids come from the NoLimitIds entry at the same index, so
// the two arrays must agree in order.
struct LimitTexts {
  const char* label;
  const char* range;
  const char* check;
  const char* group;  // the group box opened before it (null: none)
};

// Builds the page of frequency, limits and storage pool. texts needs at least as many entries as
// p.limits, since it is indexed alongside it without a check of its own.
void RegisterPg3(const CGCopyPg3Ids& p, const char* freqLabel, std::span<const LimitTexts> texts) {
  std::vector<DlgControl> c;
  c.push_back(GroupLabel(p.freqLabel, freqLabel));
  // The archive frequency is fixed, so that page gets a read-only field and no range text beside
  // it.
  if (p.freqEditable) {
    c.push_back(Edit(p.freq.edit));
    c.push_back(Label(p.freq.range, "(0 - 9999)"));
  } else {
    c.push_back(ReadOnly(p.freq.edit));
  }
  for (std::size_t i = 0; i < p.limits.size(); ++i) {
    const NoLimitIds& l = p.limits[i];
    const LimitTexts& t = texts[i];
    // A row closes its group when it is the final one or the next row opens a box. The backup rows
    // give false, true, true, true: the first two share a box. Testing for the final row first
    // keeps texts[i + 1] from being read past the end.
    const bool last = i + 1 == p.limits.size() || texts[i + 1].group != nullptr;
    if (t.group != nullptr) {
      // Printing uses printLabel as the heading of a limit's line. Where that is the box itself,
      // as with archive box 1061, the box takes this id. The first backup box covers two rows
      // whose printLabel is their own label, so it needs the separate headerGroup, 1489 on the
      // Properties page.
      const int box = i == 0 && p.headerGroup != 0 ? p.headerGroup : l.printLabel;
      c.push_back(Grouped(GroupBox(box, t.group)));
    }
    // The days or versions, their range and the "No limit" box on one row.
    c.push_back(GroupLabel(l.label, t.label));
    c.push_back(Edit(l.edit));
    c.push_back(Label(l.range, t.range));
    c.push_back(last ? EndGroup(Beside(Check(l.check, t.check))) : Beside(Check(l.check, t.check)));
  }
  c.push_back(GroupLabel(p.destLabel, "&Destination storage pool"));
  // The list starts empty; the sheet's storage pool query fills it at run time.
  c.push_back(DropList(p.dest));
  AfxRegisterDialogTemplate(Page(p.tmpl, std::move(c)));
}

// One row, to match kACGPropRetain and kACGAddRetain.
constexpr LimitTexts kACGLimitTexts[] = {
    {"Number &of days", "(0 - 9999)", "&No limit", "Length of time to retain archive version"}};
// Same order as kBCGPropLimits and kBCGAddLimits. The second row has no group because it shares
// the first one's box. The captions repeat on one page, so each carries its mnemonic on a
// different letter, as in "N&o limit", "No li&mit", "&No limit" and "No &limit".
constexpr LimitTexts kBCGLimitTexts[] = {
    {"If cli&ent data exists", "(1-9999)", "N&o limit", "Number of backup versions to keep"},
    {"If clien&t data is deleted", "(0-9999)", "No li&mit", nullptr},
    {"N&umber of days", "(0 - 9999)", "&No limit", "Length of time to retain extra backup version"},
    {"Num&ber of days", "(0 - 9999)", "No &limit", "Length of time to retain only backup version"},
};

// A kind's Properties and Add sheets with their pages; addCancel is the Add
// sheet's Cancel button.
void RegisterSheets(const CGSheetDesc& prop, const CGSheetDesc& add, const char* propCaption, const char* addCaption,
                    const char* addCancel, std::span<const LimitTexts> texts, const char* freqProp,
                    const char* freqAdd) {
  // A Properties descriptor has general set and names null, an Add descriptor the reverse, so each
  // sheet may only follow its own pointer. The template order given to WithPages matches the order
  // in which CreatePages adds the pages.
  const auto& b = prop.buttons;
  AfxRegisterDialogTemplate(WithPages(Sheet(prop.dlg, propCaption, b.tab,
                                            {Push(b.apply, "&Apply", true), Push(b.reset, "&Reset"),
                                             Push(b.print, "&Print to File..."), Push(b.help, "Help")}),
                                      {prop.general->tmpl, prop.pg2->tmpl, prop.pg3->tmpl}));
  RegisterGeneral(*prop.general);
  RegisterPg2(*prop.pg2);
  RegisterPg3(*prop.pg3, freqProp, texts);
  // The Add sheet uses the standard IDOK and IDCANCEL; its descriptor has 0 for the apply, reset
  // and print buttons.
  AfxRegisterDialogTemplate(
      WithPages(Sheet(add.dlg, addCaption, add.buttons.tab,
                      {Push(IDOK, "&Add", true), Push(IDCANCEL, addCancel), Push(add.buttons.help, "Help")}),
                {add.names->tmpl, add.pg2->tmpl, add.pg3->tmpl}));
  RegisterNames(*add.names);
  RegisterPg2(*add.pg2);
  RegisterPg3(*add.pg3, freqAdd, texts);
}

// The copy group icons: a folder with a stack of copies.
constexpr char kACGIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="9" width="26" height="18" rx="2" fill="#8a7a1a"/>
<rect x="3" y="6" width="11" height="5" rx="1" fill="#8a7a1a"/>
<rect x="10" y="12" width="12" height="12" fill="#f4ecc2"/><text x="16" y="22" font-size="9" text-anchor="middle">A</text></svg>)";
// The archive drawing with the letter B in place of A; change the two together to keep the pair
// alike.
constexpr char kBCGIconSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="9" width="26" height="18" rx="2" fill="#8a7a1a"/>
<rect x="3" y="6" width="11" height="5" rx="1" fill="#8a7a1a"/>
<rect x="10" y="12" width="12" height="12" fill="#f4ecc2"/><text x="16" y="22" font-size="9" text-anchor="middle">B</text></svg>)";

}  // namespace

// Has to run before any of these windows or sheets is opened, because they find their menus,
// strings, templates and icons by the numbers registered here.
void RegisterCGResources() {
  RegisterStrings(kCGStrings);
  AfxRegisterMenuTemplate(ACGMenu());
  AfxRegisterMenuTemplate(BCGMenu());
  AfxRegisterAccelTable(Accels(acg::kTemplate, acg::kCmdAdd, acg::kCmdInclude, acg::kCmdPrint, acg::kCmdRefresh));
  AfxRegisterAccelTable(Accels(bcg::kTemplate, bcg::kCmdAdd, bcg::kCmdInclude, bcg::kCmdPrint, bcg::kCmdRefresh));
  RegisterInclude(ACGIncludeIds(), "Archive Copy Groups - Include");
  RegisterInclude(BCGIncludeIds(), "Backup Copy Groups - Include");
  // The read-only archive frequency has no mnemonic, which leaves C free for "&Cancel". On the
  // backup sheet "&Copy frequency" takes that letter, so its button is a plain "Cancel".
  RegisterSheets(ACGPropDesc(), ACGAddDesc(), "Archive Copy Group - Properties", "Archive Copy Group - Add",
                 "&Cancel", kACGLimitTexts, "Copy frequency", "Copy frequency");
  RegisterSheets(BCGPropDesc(), BCGAddDesc(), "Backup Copy Group - Properties", "Backup Copy Group - Add",
                 "Cancel", kBCGLimitTexts, "&Copy frequency", "&Copy frequency");
  AfxRegisterImage(acg::kIcon, 32, 32, kACGIconSvg);
  AfxRegisterImage(bcg::kIcon, 32, 32, kBCGIconSvg);
}
