#include "platform/dlglayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <strings.h>

#include "platform/combobox.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/tabctrl.h"
#include "platform/spin.h"
#include "platform/wnd.h"

namespace vrt::gui {
namespace {

constexpr int kMargin = kDialogMargin;
constexpr int kSpacing = 6;
constexpr int kSeparatorGap = 3;   // between a date's edits and their "/"
constexpr int kEditPad = 14;       // an edit's frame and inner margins
constexpr int kCompactChars = 10;  // a field with a unit or range after it
constexpr int kUnitListChars = 12;  // a unit list (MINUTES, INDEFINITE, ...)
constexpr int kNoteWidth = 400;    // a lone label wider than this is a note and wraps
constexpr int kMinWidth = 240;
// A top-level frame's icon, its three buttons and the room between them.
constexpr int kCaptionChrome = 120;

bool Is(const DlgControl& c, const char* kind) { return c.kind != nullptr && strcasecmp(c.kind, kind) == 0; }

QFontMetrics Metrics() { return QFontMetrics(QApplication::font()); }

QString ShownText(const DlgControl& c) { return DisplayText(c.text, (c.style & SS_NOPREFIX) != 0 && Is(c, WC_STATIC)); }

int TextWidth(const DlgControl& c) { return Metrics().horizontalAdvance(ShownText(c)); }

// The low two style bits name a combo box's type.
bool IsDropDownCombo(const DlgControl& c) { return Is(c, WC_COMBOBOX) && (c.style & 0x3) != CBS_SIMPLE; }

int DigitsWidth(int digits) { return digits * Metrics().horizontalAdvance(QLatin1Char('0')) + kEditPad; }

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
    case CtlKind::Spin:
      return {18, h + 10};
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

// One control of a row's field part, left to right.
struct Part {
  size_t index;
  QSize size;
  int gap;  // room before it
};

// A row: an optional label, then the field and what qualifies it (or a
// control of its own: a check box, a radio button, a lone label).
struct Row {
  int label = -1;
  std::vector<Part> parts;
  bool stretch = false;  // the one field (or lone label) runs to the right edge
  bool note = false;     // a lone label that wraps at the dialog's width
  bool endGroup = false;
  int depth = 0;  // group boxes around it
};

// What the layout walks through: a group box opens, a row, a group closes.
struct Step {
  enum Kind { Open, Place, Close } kind;
  size_t index = 0;  // Open: the group box
  Row row;
};

class Layouter {
 public:
  explicit Layouter(const DlgTemplate& tmpl) : t_(tmpl), n_(tmpl.controls.size()) {
    kinds_.resize(n_);
    pref_.resize(n_);
    for (size_t i = 0; i < n_; ++i) {
      kinds_[i] = KindOf(t_.controls[i]);
      pref_[i] = Preferred(t_.controls[i], kinds_[i]);
    }
    SizeSheetTabs();
  }

  DialogLayout Run();

 private:
  bool Automatic(size_t i) const { return i < n_ && t_.controls[i].cx == 0; }
  bool Text(size_t i) const { return !t_.controls[i].text.empty(); }
  bool EditAt(size_t i) const { return Automatic(i) && kinds_[i] == CtlKind::Edit; }
  // A label (or icon) that names the field after it: they share a row. A
  // label whose text the program sets later stands above what follows.
  bool LabelsNext(size_t i) const {
    if (!Automatic(i) || !Automatic(i + 1)) return false;
    if (kinds_[i] == CtlKind::Label) return Text(i) && IsField(kinds_[i + 1]);
    if (kinds_[i] == CtlKind::Icon) return kinds_[i + 1] == CtlKind::Label || IsField(kinds_[i + 1]);
    return false;
  }
  // A row's label, a plain label without a mnemonic and the field: the
  // second stands before the field ("Message id" KWR [...]).
  bool PrefixAfter(size_t i) const {
    if (!Automatic(i) || kinds_[i] != CtlKind::Label || !Text(i) || MnemonicOf(t_.controls[i].text) == 0) return false;
    const size_t p = i + 1;
    return Automatic(p) && kinds_[p] == CtlKind::Label && !t_.controls[p].group && Text(p) &&
           MnemonicOf(t_.controls[p].text) == 0 && LabelsNext(p) && IsField(kinds_[p + 1]);
  }
  // The one-character label between two parts of a date or time.
  bool SeparatorAt(size_t i) const {
    if (!Automatic(i) || kinds_[i] != CtlKind::Label || t_.controls[i].group) return false;
    const QString s = ShownText(t_.controls[i]).trimmed();
    return s.size() == 1 && !s[0].isLetterOrNumber();
  }
  // What qualifies the field before it, on its row.
  bool QualifierAt(size_t i, const std::vector<Part>& parts) const {
    if (!Automatic(i)) return false;
    const DlgControl& c = t_.controls[i];
    if (c.beside || kinds_[i] == CtlKind::Spin) return true;
    // A unit or range: a plain label after a number, not naming a field of its own.
    if (kinds_[i] == CtlKind::Label)
      return kinds_[parts.front().index] == CtlKind::Edit && !c.group && Text(i) && !LabelsNext(i);
    // A unit list right after the number it qualifies.
    if (IsDropDownCombo(c) && kinds_[parts.back().index] == CtlKind::Edit) {
      for (const Part& p : parts)
        if (Is(t_.controls[p.index], WC_COMBOBOX)) return false;
      return true;
    }
    return false;
  }

  // A sheet's tab control holds its largest page where the sheet puts it.
  void SizeSheetTabs() {
    if (t_.pages.empty()) return;
    QSize largest;
    for (UINT id : t_.pages)
      if (const DlgTemplate* page = AfxFindDialogTemplate(id); page != nullptr && page != &t_)
        largest = largest.expandedTo(LayoutDialog(*page).size);
    if (largest.isEmpty()) return;
    for (size_t i = 0; i < n_; ++i) {
      if (!Is(t_.controls[i], WC_TABCONTROL)) continue;
      pref_[i] = QSize(largest.width() + kSheetPageX + kSheetPageMargin - kMargin,
                       largest.height() + kSheetPageY + kSheetPageMargin - kMargin);
      break;
    }
  }
  // The field part of a row starting at field i; returns its last index.
  size_t FieldParts(size_t i, Row& row) const;
  std::vector<Step> Rows(std::vector<size_t>& buttons) const;
  // The right edge of a row whose depth starts at left.
  int RowRight(const Row& row, int left) const;

  const DlgTemplate& t_;
  size_t n_;
  std::vector<CtlKind> kinds_;
  std::vector<QSize> pref_;
  int fieldCol_ = 0;  // where the fields of labelled rows start
};

size_t Layouter::FieldParts(size_t i, Row& row) const {
  std::vector<Part> parts{{i, pref_[i], 0}};
  size_t last = i;
  bool composite = false;
  int edits = 1;
  bool slashes = true;
  // A date or time: edits joined by one-character labels.
  while (kinds_[last] == CtlKind::Edit && SeparatorAt(last + 1) && EditAt(last + 2)) {
    composite = true;
    slashes = slashes && ShownText(t_.controls[last + 1]).trimmed() == QLatin1String("/");
    parts.push_back({last + 1, pref_[last + 1], kSeparatorGap});
    parts.push_back({last + 2, pref_[last + 2], kSeparatorGap});
    last += 2;
    ++edits;
  }
  if (composite) {
    // Each edit as wide as its digits: two, the year of a date four.
    for (size_t k = 0; k < parts.size(); k += 2) parts[k].size.setWidth(DigitsWidth(2));
    if (slashes && edits == 3) parts.back().size.setWidth(DigitsWidth(4));
  }
  // A field with a unit, a range or a spin button after it keeps the room
  // of a number or a short name.
  if (!composite && QualifierAt(last + 1, parts) && (kinds_[i] == CtlKind::Edit || IsDropDownCombo(t_.controls[i])))
    parts.front().size.setWidth(DigitsWidth(kCompactChars));
  while (QualifierAt(last + 1, parts)) {
    ++last;
    QSize size = pref_[last];
    int gap = kSpacing;
    if (kinds_[last] == CtlKind::Spin) {
      // Against the edit it serves, as tall as that edit. One aligned to
      // its buddy takes the buddy's right end when it attaches: the edit
      // gets that room.
      size.setHeight(parts.back().size.height());
      gap = 0;
      if ((t_.controls[last].style & UDS_ALIGNRIGHT) && kinds_[parts.back().index] == CtlKind::Edit) {
        parts.back().size.rwidth() += size.width();
        gap = -size.width();
      }
    } else if (IsDropDownCombo(t_.controls[last])) {
      size.setWidth(kUnitListChars * Metrics().averageCharWidth() + 30);
    }
    parts.push_back({last, size, gap});
  }
  row.stretch = parts.size() == 1;
  for (size_t k = i; k <= last; ++k) row.endGroup = row.endGroup || t_.controls[k].endGroup;
  if (!row.parts.empty()) parts.front().gap = kSpacing;
  row.parts.insert(row.parts.end(), parts.begin(), parts.end());
  return last;
}

std::vector<Step> Layouter::Rows(std::vector<size_t>& buttons) const {
  std::vector<Step> steps;
  int depth = 0;
  auto close = [&] {
    if (depth == 0) return;
    steps.push_back({Step::Close, 0, {}});
    --depth;
  };
  for (size_t i = 0; i < n_; ++i) {
    if (!Automatic(i)) continue;
    const CtlKind k = kinds_[i];
    if (k == CtlKind::PushButton) {
      buttons.push_back(i);
      continue;
    }
    if (k == CtlKind::GroupBox) {
      close();
      steps.push_back({Step::Open, i, {}});
      ++depth;
      continue;
    }
    Row row;
    row.depth = depth;
    size_t last = i;
    if (PrefixAfter(i)) {
      row.label = static_cast<int>(i);
      row.parts.push_back({i + 1, pref_[i + 1], 0});
      last = FieldParts(i + 2, row);
      row.endGroup = row.endGroup || t_.controls[i].endGroup || t_.controls[i + 1].endGroup;
    } else if (LabelsNext(i)) {
      row.label = static_cast<int>(i);
      if (kinds_[i] == CtlKind::Icon && kinds_[i + 1] == CtlKind::Label) {
        row.parts.push_back({i + 1, pref_[i + 1], 0});
        last = i + 1;
      } else {
        last = FieldParts(i + 1, row);
      }
      row.endGroup = row.endGroup || t_.controls[i].endGroup || t_.controls[last].endGroup;
    } else if (IsField(k)) {
      last = FieldParts(i, row);
    } else {
      row.parts.push_back({i, pref_[i], 0});
      // A label on a row of its own takes the row: a text the program sets
      // later (often longer than the template's) is not cut. A long one
      // is a note: it wraps.
      if (k == CtlKind::Label) {
        row.note = pref_[i].width() > kNoteWidth;
        row.stretch = !row.note;
      }
      row.endGroup = t_.controls[i].endGroup;
    }
    steps.push_back({Step::Place, 0, row});
    if (row.endGroup) close();
    i = last;
  }
  while (depth > 0) close();
  return steps;
}

int Layouter::RowRight(const Row& row, int left) const {
  if (row.note) return left + std::min(pref_[row.parts.front().index].width(), kNoteWidth);
  int x = row.label >= 0 ? fieldCol_ : left;
  for (const Part& p : row.parts) x += p.gap + p.size.width();
  return x;
}

DialogLayout Layouter::Run() {
  DialogLayout out;
  out.rects.assign(n_, QRect());
  out.wraps.assign(n_, 0);
  out.stretch.assign(n_, 0);
  std::vector<size_t> buttons;
  const std::vector<Step> steps = Rows(buttons);

  // The fields of labelled rows start in one column, right of the widest
  // label, group boxes' indents counted.
  for (const Step& s : steps)
    if (s.kind == Step::Place && s.row.label >= 0)
      fieldCol_ = std::max(fieldCol_, kMargin + s.row.depth * kGroupIndent +
                                          pref_[static_cast<size_t>(s.row.label)].width() + kSpacing);

  // The width: the widest row, group title, the buttons and the caption.
  int width = kMinWidth;
  {
    int depth = 0;
    for (const Step& s : steps) {
      if (s.kind == Step::Open) {
        width = std::max(width, 2 * (kMargin + depth * kGroupIndent) + pref_[s.index].width());
        ++depth;
      } else if (s.kind == Step::Close) {
        --depth;
      } else {
        width = std::max(width, RowRight(s.row, kMargin + depth * kGroupIndent) + kMargin + depth * kGroupIndent);
      }
    }
  }
  int buttonsW = 0;
  int buttonH = 0;
  for (size_t b : buttons) {
    buttonsW += pref_[b].width() + (buttonsW ? kSpacing : 0);
    buttonH = std::max(buttonH, pref_[b].height());
  }
  width = std::max(width, buttonsW + 2 * kMargin);
  if ((t_.style & WS_CHILD) == 0 && !t_.caption.empty()) width = std::max(width, CaptionWidth(t_.caption));
  // Explicit positions (dialog units) count for the size too.
  int bottomExplicit = 0;
  for (size_t i = 0; i < n_; ++i) {
    if (Automatic(i)) continue;
    const DlgControl& c = t_.controls[i];
    out.rects[i] = QRect(DluX(c.x), DluY(c.y), DluX(c.cx), DluY(c.cy > 0 ? c.cy : 14));
    width = std::max(width, out.rects[i].right() + 1 + kMargin);
    bottomExplicit = std::max(bottomExplicit, out.rects[i].bottom() + 1);
  }
  if (t_.cx > 0) width = DluX(t_.cx);

  // The rows, top down.
  struct Open {
    size_t index;
    int top;
  };
  std::vector<Open> open;
  int y = kMargin;
  const int titleH = Metrics().height();
  for (const Step& s : steps) {
    const int depth = static_cast<int>(open.size());
    const int left = kMargin + depth * kGroupIndent;
    const int edge = width - left;  // the right edge of this depth's rows
    if (s.kind == Step::Open) {
      out.rects[s.index] = QRect(left, y, width - 2 * left, titleH + kSpacing);
      out.stretch[s.index] = 1;
      open.push_back({s.index, y});
      y += titleH + kSpacing;
      continue;
    }
    if (s.kind == Step::Close) {
      const Open g = open.back();
      open.pop_back();
      out.rects[g.index].setHeight(y - g.top + kSpacing);
      y += 2 * kSpacing;
      continue;
    }
    const Row& row = s.row;
    if (row.note) {
      const size_t i = row.parts.front().index;
      const int w = edge - left;
      const QRect text = Metrics().boundingRect(QRect(0, 0, w - 4, 100000), Qt::TextWordWrap, ShownText(t_.controls[i]));
      out.rects[i] = QRect(left, y, w, text.height() + 4);
      out.wraps[i] = 1;
      out.stretch[i] = 1;
      y += out.rects[i].height() + kSpacing;
      continue;
    }
    int rowH = 0;
    for (const Part& p : row.parts) rowH = std::max(rowH, p.size.height());
    int x = left;
    if (row.label >= 0) {
      const size_t l = static_cast<size_t>(row.label);
      const bool tall = rowH > pref_[l].height() + 12;
      rowH = std::max(rowH, pref_[l].height());
      out.rects[l] = QRect(left, tall ? y : y + (rowH - pref_[l].height()) / 2, pref_[l].width(), pref_[l].height());
      x = fieldCol_;
    }
    for (const Part& p : row.parts) {
      x += p.gap;
      QRect r(x, y + (rowH - p.size.height()) / 2, p.size.width(), p.size.height());
      if (row.stretch && &p == &row.parts.back()) {
        if (r.right() < edge - 1) r.setRight(edge - 1);
        out.stretch[p.index] = 1;
      }
      out.rects[p.index] = r;
      x += p.size.width();
    }
    y += rowH + kSpacing;
  }

  int by = y + kSpacing;
  if (!buttons.empty()) {
    int bx = width - kMargin - buttonsW;
    for (size_t b : buttons) {
      out.rects[b] = QRect(bx, by, pref_[b].width(), buttonH);
      bx += pref_[b].width() + kSpacing;
    }
    by += buttonH;
  }
  int height = std::max(by + kMargin, bottomExplicit + kMargin);
  if (t_.cy > 0) height = DluY(t_.cy);
  out.size = QSize(width, height);
  return out;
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
  if (Is(c, WC_UPDOWN)) return CtlKind::Spin;
  return CtlKind::Other;
}

DialogLayout LayoutDialog(const DlgTemplate& tmpl) { return Layouter(tmpl).Run(); }

int CaptionWidth(const std::string& caption) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(ToQ(caption)) + kCaptionChrome;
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
