#include "platform/dlglayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <strings.h>

#include "platform/combobox.h"
#include "platform/qtbridge.h"
#include "platform/wnd.h"

namespace vrt::gui {
namespace {

constexpr int kMargin = 11;
constexpr int kSpacing = 6;
constexpr int kGroupIndent = 12;

bool Is(const DlgControl& c, const char* kind) { return c.kind != nullptr && strcasecmp(c.kind, kind) == 0; }

QFontMetrics Metrics() { return QFontMetrics(QApplication::font()); }

int TextWidth(const DlgControl& c) {
  return Metrics().horizontalAdvance(DisplayText(c.text, (c.style & SS_NOPREFIX) != 0 && Is(c, WC_STATIC)));
}

// The low two style bits name a combo box's type.
bool IsDropDownCombo(const DlgControl& c) { return Is(c, WC_COMBOBOX) && (c.style & 0x3) != CBS_SIMPLE; }

QSize Preferred(const DlgControl& c, CtlKind k) {
  const int h = Metrics().height();
  switch (k) {
    case CtlKind::Label:
      return {TextWidth(c) + 4, h + 4};
    case CtlKind::Icon:
      return {32, 32};
    case CtlKind::GroupBox:
      return {TextWidth(c) + 24, h + 8};
    case CtlKind::PushButton:
      return {std::max(80, TextWidth(c) + 24), h + 12};
    case CtlKind::CheckBox:
    case CtlKind::Radio:
      return {TextWidth(c) + 28, h + 6};
    case CtlKind::Edit:
      return {200, h + 10};
    case CtlKind::MultiEdit:
      return {340, 7 * h + 10};
    case CtlKind::ListBox:
      return {220, 8 * h + 8};
    case CtlKind::Other:
      // A drop-down combo box takes one field's height: its list drops
      // over the controls below when opened. The simple one shows its list.
      if (IsDropDownCombo(c)) return {360, h + 10};
      return {360, 12 * h};
  }
  return {100, h + 8};
}

bool IsField(CtlKind k) {
  return k == CtlKind::Edit || k == CtlKind::MultiEdit || k == CtlKind::ListBox || k == CtlKind::Other;
}

}  // namespace

CtlKind KindOf(const DlgControl& c) {
  if (Is(c, WC_STATIC)) {
    DWORD t = c.style & SS_TYPEMASK;
    if (t == SS_ICON) return CtlKind::Icon;
    return CtlKind::Label;
  }
  if (Is(c, WC_BUTTON)) {
    switch (c.style & BS_TYPEMASK) {
      case BS_GROUPBOX:
        return CtlKind::GroupBox;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return CtlKind::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return CtlKind::Radio;
      default:
        return CtlKind::PushButton;
    }
  }
  if (Is(c, WC_EDIT)) return (c.style & ES_MULTILINE) ? CtlKind::MultiEdit : CtlKind::Edit;
  if (Is(c, WC_LISTBOX)) return CtlKind::ListBox;
  return CtlKind::Other;
}

DialogLayout LayoutDialog(const DlgTemplate& tmpl) {
  DialogLayout out;
  const size_t n = tmpl.controls.size();
  out.rects.assign(n, QRect());
  std::vector<CtlKind> kinds(n);
  std::vector<QSize> pref(n);
  for (size_t i = 0; i < n; ++i) {
    kinds[i] = KindOf(tmpl.controls[i]);
    pref[i] = Preferred(tmpl.controls[i], kinds[i]);
  }
  auto automatic = [&](size_t i) { return tmpl.controls[i].cx == 0; };
  auto pairsWithNext = [&](size_t i) {
    if (i + 1 >= n || !automatic(i) || !automatic(i + 1)) return false;
    CtlKind a = kinds[i];
    CtlKind b = kinds[i + 1];
    // A label whose text the program sets later stands above what follows.
    if (a == CtlKind::Label) return IsField(b) && !tmpl.controls[i].text.empty();
    if (a == CtlKind::Icon) return b == CtlKind::Label || IsField(b);
    return false;
  };

  // The label column: as wide as the widest label that starts a row pair.
  int labelCol = 0;
  for (size_t i = 0; i < n; ++i)
    if (pairsWithNext(i)) labelCol = std::max(labelCol, pref[i].width());

  struct Group {
    size_t index;
    int top;
    int indent;
  };
  std::vector<Group> groups;
  std::vector<size_t> buttons;
  std::vector<size_t> pairFields;  // fields (and lone labels) that stretch to the right edge
  int y = kMargin;
  int indent = 0;
  int right = 0;
  const int titleH = Metrics().height();

  auto closeGroup = [&]() {
    if (groups.empty() || groups.back().top < 0) return;
    Group& g = groups.back();
    out.rects[g.index].setHeight(y - g.top + kSpacing);
    y += 2 * kSpacing;
    indent -= kGroupIndent;
    g.top = -1;
  };

  for (size_t i = 0; i < n; ++i) {
    if (!automatic(i)) continue;
    CtlKind k = kinds[i];
    if (k == CtlKind::PushButton) {
      buttons.push_back(i);
      continue;
    }
    if (k == CtlKind::GroupBox) {
      closeGroup();
      const int x = kMargin + indent;
      out.rects[i] = QRect(x, y, pref[i].width(), titleH + kSpacing);
      groups.push_back({i, y, indent});
      indent += kGroupIndent;
      y += titleH + kSpacing;
      right = std::max(right, x + pref[i].width());
      continue;
    }
    const int x = kMargin + indent;
    if (pairsWithNext(i)) {
      size_t f = i + 1;
      const int fx = x + labelCol + kSpacing;
      const bool tall = pref[f].height() > pref[i].height() + 12;
      const int rowH = std::max(pref[i].height(), pref[f].height());
      int ly = tall ? y : y + (rowH - pref[i].height()) / 2;
      out.rects[i] = QRect(x, ly, pref[i].width(), pref[i].height());
      out.rects[f] = QRect(fx, y + (rowH - pref[f].height()) / 2, pref[f].width(), pref[f].height());
      right = std::max(right, fx + pref[f].width());
      if (kinds[f] != CtlKind::Label) pairFields.push_back(f);
      y += rowH + kSpacing;
      bool endGroup = tmpl.controls[i].endGroup || tmpl.controls[f].endGroup;
      i = f;
      if (endGroup) closeGroup();
      continue;
    }
    out.rects[i] = QRect(x, y, pref[i].width(), pref[i].height());
    right = std::max(right, x + pref[i].width());
    // A label on a row of its own takes the row: a text the program sets
    // later (often longer than the template's) is not cut.
    if (IsField(k) || k == CtlKind::Label) pairFields.push_back(i);
    y += pref[i].height() + kSpacing;
    if (tmpl.controls[i].endGroup) closeGroup();
  }
  closeGroup();

  // Push buttons: one row at the bottom, right-aligned.
  int buttonsW = 0;
  int buttonH = 0;
  for (size_t b : buttons) {
    buttonsW += pref[b].width() + (buttonsW ? kSpacing : 0);
    buttonH = std::max(buttonH, pref[b].height());
  }
  int width = std::max({right + kMargin, buttonsW + 2 * kMargin, 240});
  // Explicit positions (dialog units) count for the size too.
  int bottomExplicit = 0;
  for (size_t i = 0; i < n; ++i) {
    if (automatic(i)) continue;
    const DlgControl& c = tmpl.controls[i];
    out.rects[i] = QRect(DluX(c.x), DluY(c.y), DluX(c.cx), DluY(c.cy > 0 ? c.cy : 14));
    width = std::max(width, out.rects[i].right() + 1 + kMargin);
    bottomExplicit = std::max(bottomExplicit, out.rects[i].bottom() + 1);
  }
  if (tmpl.cx > 0) width = DluX(tmpl.cx);

  // Fields stretch to the common right edge; group boxes span the width.
  const int edge = width - kMargin;
  for (size_t f : pairFields) {
    QRect& r = out.rects[f];
    if (r.right() < edge - 1) r.setRight(edge - 1);
  }
  for (const Group& g : groups) {
    QRect& r = out.rects[g.index];
    r.setRight(edge - g.indent - 1);
  }
  // Fields inside group boxes stop at the box's inner edge.
  for (const Group& g : groups) {
    const QRect& box = out.rects[g.index];
    for (size_t f : pairFields) {
      QRect& r = out.rects[f];
      if (box.contains(r.topLeft()) && r.right() > box.right() - kSpacing) r.setRight(box.right() - kSpacing);
    }
  }

  int by = y + kSpacing;
  if (!buttons.empty()) {
    int bx = width - kMargin - buttonsW;
    for (size_t b : buttons) {
      out.rects[b] = QRect(bx, by, pref[b].width(), buttonH);
      bx += pref[b].width() + kSpacing;
    }
    by += buttonH;
  }
  int height = std::max(by + kMargin, bottomExplicit + kMargin);
  if (tmpl.cy > 0) height = DluY(tmpl.cy);
  out.size = QSize(width, height);
  return out;
}

int DluX(int dlu) {
  QFontMetrics fm = Metrics();
  int base = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
  return (dlu * base + 2) / 4;
}

int DluY(int dlu) {
  int base = Metrics().height();
  return (dlu * base + 4) / 8;
}

}  // namespace vrt::gui
