// Internal: places the controls of a dialog template.
//
// A template reads in rows, in table order:
// - a label and its field on one row, the labels in a column of their own;
// - after a field, what qualifies it stands on its row, to its right: a spin
//   button (the field's height, against the field), a unit or range label
//   (a plain label that does not label a field of its own), a unit list (a
//   drop-down list right after an edit) and any control marked `beside`;
// - a date or time is one row: its edits with the one-character labels
//   between them ("/", ":"), each edit as wide as its digits, and one spin
//   button after them;
// - check boxes, radio buttons and lone labels on rows of their own; a long
//   lone label (a note) wraps at the dialog's width;
// - a group box frames the rows that follow it, as tall as they are;
// - push buttons in a row at the bottom right.
// A dialog is wide enough for its rows, its buttons and its whole caption.
// A sheet's tab control (a template naming its `pages`) is as large as the
// largest of them where the sheet places them, with a margin.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

#include "platform/restypes.h"

namespace vrt::gui {

// The margin of a dialog's laid-out controls.
inline constexpr int kDialogMargin = 11;
// How far a group box's rows stand in from its sides.
inline constexpr int kGroupIndent = 12;
// Where a sheet puts its pages (the kinds place them so) and the margin
// its tab control keeps around the largest.
inline constexpr int kSheetPageX = 30;
inline constexpr int kSheetPageY = 50;
inline constexpr int kSheetPageMargin = 10;

struct DialogLayout {
  std::vector<QRect> rects;  // one per template control, in table order
  std::vector<char> wraps;   // per control: a label that wraps its text
  std::vector<char> stretch;  // per control: runs to the right edge (of the dialog or its group box)
  QSize size;                // client size of the dialog
};

DialogLayout LayoutDialog(const DlgTemplate& tmpl);

// The room a top-level window's caption needs: its text and the frame's
// icon and buttons.
int CaptionWidth(const std::string& caption);

// Before a laid-out dialog (its client widget) grows dx wider: what runs to
// the right edge (fields, group boxes, a tab control, lone labels; marked
// with kStretches when made) widens with it and the row of push buttons at
// its bottom keeps to the right.
inline constexpr char kStretches[] = "vrt_stretch";
void WidenLaidOut(QWidget* client, int dx);

// Kinds as the layout and the dialog manager see them.
enum class CtlKind { Label, Icon, GroupBox, PushButton, CheckBox, Radio, Edit, MultiEdit, ListBox, Spin, Other };
CtlKind KindOf(const DlgControl& c);

}  // namespace vrt::gui
