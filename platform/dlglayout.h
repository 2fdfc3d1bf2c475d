// Internal: places the controls of a dialog template.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

#include "platform/restypes.h"

namespace vrt::gui {

struct DialogLayout {
  std::vector<QRect> rects;  // one per template control, in table order
  QSize size;                // client size of the dialog
};

DialogLayout LayoutDialog(const DlgTemplate& tmpl);

// Kinds as the layout and the dialog manager see them.
enum class CtlKind { Label, Icon, GroupBox, PushButton, CheckBox, Radio, Edit, MultiEdit, ListBox, Other };
CtlKind KindOf(const DlgControl& c);

}  // namespace vrt::gui
