// CButton and CStatic, and the type-ahead of the lists and the tree.
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <strings.h>

#include "platform/controls.h"
#include "platform/resource.h"
#include "platform/typeahead.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

namespace {

DWORD ButtonType(HWND h) {
  WindowRec* r = Rec(h);
  return r ? (r->style & BS_TYPEMASK) : BS_PUSHBUTTON;
}

bool IsRadio(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || strcasecmp(r->className.c_str(), WC_BUTTON) != 0) return false;
  DWORD t = r->style & BS_TYPEMASK;
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// The radio buttons of the group a button belongs to (its siblings from the
// group start to before the next one).
std::vector<HWND> RadioGroup(HWND h) {
  std::vector<HWND> out;
  WindowRec* r = Rec(h);
  WindowRec* p = r ? Rec(r->parent) : nullptr;
  if (p == nullptr) return out;
  const auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), h);
  if (it == sib.end()) return out;
  size_t pos = static_cast<size_t>(it - sib.begin());
  size_t first = pos;
  while (first > 0 && !(Rec(sib[first])->style & WS_GROUP)) --first;
  for (size_t i = first; i < sib.size(); ++i) {
    if (i > first && (Rec(sib[i])->style & WS_GROUP)) break;
    if (IsRadio(sib[i])) out.push_back(sib[i]);
  }
  return out;
}

UINT IconIdOf(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t[0] == '#') t.erase(0, 1);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<UINT>(std::stoul(t));
}

}  // namespace

namespace {

// A button shows its mnemonic underlined; the key is the dialog's to
// handle (IsDialogMessage), not a shortcut of the toolkit's.
void NoToolkitShortcut(QAbstractButton* b) { b->setShortcut(QKeySequence()); }

// A label that shows its mnemonic underlined: the toolkit's labels do so
// only with a buddy, and then take the key themselves. Its text is the
// display form (for its size), the mnemonic form is drawn.
class StaticLabel : public QLabel {
 public:
  explicit StaticLabel(QWidget* parent) : QLabel(parent) {}
  void SetTexts(const QString& shown, const QString& withMnemonic) {
    mnemonic_ = withMnemonic == shown ? QString() : withMnemonic;
    setText(shown);
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (mnemonic_.isEmpty() || !pixmap().isNull()) {
      QLabel::paintEvent(e);
      return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextShowMnemonic;
    if (wordWrap()) flags |= Qt::TextWordWrap;
    style()->drawItemText(&p, room, flags, palette(), isEnabled(), mnemonic_, foregroundRole());
  }

 private:
  QString mnemonic_;
};

}  // namespace

// ---- CButton -------------------------------------------------------------------

CButton::CButton() = default;

BOOL CButton::Create(const std::string& caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_BUTTON, caption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CButton::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  const QString text = MnemonicText(cs.lpszName);
  switch (cs.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* b = new QCheckBox(text, parentWidget);
      NoToolkitShortcut(b);
      DWORD t = cs.style & BS_TYPEMASK;
      b->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
      return b;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* b = new QRadioButton(text, parentWidget);
      NoToolkitShortcut(b);
      b->setAutoExclusive(false);
      return b;
    }
    case BS_GROUPBOX: {
      auto* g = new QGroupBox(DisplayText(cs.lpszName), parentWidget);
      g->setFocusPolicy(Qt::NoFocus);
      return g;
    }
    default: {
      auto* b = new QPushButton(text, parentWidget);
      NoToolkitShortcut(b);
      b->setAutoDefault(false);
      b->setDefault((cs.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      return b;
    }
  }
}

void CButton::InitWidget() {
  HWND h = m_hWnd;
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  if (b == nullptr) return;
  QObject::connect(b, &QAbstractButton::clicked, b, [h, b](bool) {
    if (IsQuiet(b)) return;
    DWORD t = ButtonType(h);
    if (t == BS_AUTORADIOBUTTON) {
      Quiet q(b);
      b->setChecked(true);
      for (HWND o : RadioGroup(h)) {
        if (o == h) continue;
        if (auto* ob = qobject_cast<QAbstractButton*>(WidgetOf(o))) {
          Quiet qo(ob);
          ob->setChecked(false);
        }
      }
    } else if (t == BS_RADIOBUTTON || t == BS_CHECKBOX || t == BS_3STATE) {
      // Buttons that are not automatic keep their state; the owner sets it.
      Quiet q(b);
      b->setChecked(!b->isChecked());
    }
    SendCommandNotify(h, BN_CLICKED);
  });
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* w = GetWidget();
  auto* b = qobject_cast<QAbstractButton*>(w);
  switch (message) {
    case WM_SETTEXT: {
      CWnd::DefWindowProc(message, wParam, lParam);
      const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (b) {
        b->setText(MnemonicText(text));
        NoToolkitShortcut(b);
      }
      if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(DisplayText(text));
      return TRUE;
    }
    case BM_GETCHECK:
      if (auto* c = qobject_cast<QCheckBox*>(w)) {
        return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : c->isChecked() ? BST_CHECKED : BST_UNCHECKED;
      }
      return (b && b->isCheckable() && b->isChecked()) ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
      Quiet q(w);
      if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setCheckState(wParam == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                                                                         : wParam ? Qt::Checked : Qt::Unchecked);
      } else if (b && b->isCheckable()) {
        b->setChecked(wParam != 0);
      }
      return 0;
    }
    case BM_GETSTATE: {
      LRESULT s = DefWindowProc(BM_GETCHECK, 0, 0);
      if (b && b->isDown()) s |= 0x0004;
      if (w && w->hasFocus()) s |= 0x0008;
      return s;
    }
    case BM_SETSTATE:
      if (b) b->setDown(wParam != 0);
      return 0;
    case BM_CLICK:
      if (b && b->isEnabled()) b->click();
      return 0;
    case BM_SETSTYLE: {
      WindowRec* r = Rec(m_hWnd);
      if (r) r->style = (r->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (auto* p = qobject_cast<QPushButton*>(w)) p->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL bHighlight) { ::SendMessage(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
UINT CButton::GetButtonStyle() const { return ButtonType(m_hWnd); }
void CButton::SetButtonStyle(UINT nStyle, BOOL) { ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, 0); }
void CButton::Click() { ::SendMessage(m_hWnd, BM_CLICK, 0, 0); }

HICON CButton::SetIcon(HICON hIcon) {
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  if (b == nullptr) return nullptr;
  HICON old = reinterpret_cast<HICON>(b->property("vrt_icon").toULongLong());
  QPixmap pm = ResourcePixmap(AfxGetIconId(hIcon), 16, 16);
  b->setIcon(QIcon(pm));
  b->setProperty("vrt_icon", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(hIcon)));
  return old;
}

// ---- CStatic ----------------------------------------------------------------------

CStatic::CStatic() = default;

BOOL CStatic::Create(const std::string& text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_STATIC, text, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CStatic::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* l = new StaticLabel(parentWidget);
  l->setTextFormat(Qt::PlainText);
  DWORD t = cs.style & SS_TYPEMASK;
  if (t == SS_ICON) {
    UINT id = IconIdOf(cs.lpszName);
    l->setPixmap(ResourcePixmap(id, 32, 32));
    l->setProperty("vrt_icon", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(AfxLoadIcon(id))));
  } else {
    l->SetTexts(DisplayText(cs.lpszName, (cs.style & SS_NOPREFIX) != 0),
                MnemonicText(cs.lpszName, (cs.style & SS_NOPREFIX) != 0));
    if (t == SS_CENTER) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (t == SS_RIGHT) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (t == SS_LEFT) l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (cs.style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (t == SS_ETCHEDHORZ) l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  return l;
}

void CStatic::InitWidget() {}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (message == WM_SETTEXT && l != nullptr) {
    CWnd::DefWindowProc(message, wParam, lParam);
    if ((GetStyle() & SS_TYPEMASK) != SS_ICON) {
      const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      const bool noPrefix = (GetStyle() & SS_NOPREFIX) != 0;
      if (auto* s = dynamic_cast<StaticLabel*>(l))
        s->SetTexts(DisplayText(text, noPrefix), MnemonicText(text, noPrefix));
      else
        l->setText(DisplayText(text, noPrefix));
    }
    return TRUE;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

HICON CStatic::SetIcon(HICON hIcon) {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (l == nullptr) return nullptr;
  HICON old = GetIcon();
  QPixmap pm = ResourcePixmap(AfxGetIconId(hIcon), 32, 32);
  if (pm.isNull())
    l->clear();
  else
    l->setPixmap(pm);
  l->setProperty("vrt_icon", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(hIcon)));
  return old;
}

HICON CStatic::GetIcon() const {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (l == nullptr) return nullptr;
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(l->property("vrt_icon").toULongLong()));
}

// ---- type-ahead ----------------------------------------------------------------------

namespace vrt::gui {

namespace {
std::function<std::uint64_t()>& TypeAheadClock() {
  static std::function<std::uint64_t()> clock;
  return clock;
}
}  // namespace

std::uint64_t TypeAheadNow() {
  if (const auto& clock = TypeAheadClock()) return clock();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SetTypeAheadClock(std::function<std::uint64_t()> clock) { TypeAheadClock() = std::move(clock); }

int TypeAhead::Key(char c, std::uint64_t now, int count, int current,
                   const std::function<std::string(int)>& textOf) {
  if (typed_.empty() || now < last_ || now - last_ > kPauseMs) typed_.clear();
  typed_ += c;
  last_ = now;
  if (count <= 0) return -1;
  const auto folded = [](char t) { return std::tolower(static_cast<unsigned char>(t)); };
  const bool repeated =
      std::all_of(typed_.begin(), typed_.end(), [&](char t) { return folded(t) == folded(typed_[0]); });
  const std::string want = repeated ? typed_.substr(0, 1) : typed_;
  const int from = current < 0 ? 0 : (repeated ? current + 1 : current);
  for (int k = 0; k < count; ++k) {
    const int i = (from + k) % count;
    const std::string text = textOf(i);
    if (text.size() >= want.size() && strncasecmp(text.c_str(), want.c_str(), want.size()) == 0) return i;
  }
  return -1;
}

}  // namespace vrt::gui
