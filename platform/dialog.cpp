#include "platform/dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <strings.h>

#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/dlglayout.h"
#include "platform/driverhooks.h"
#include "platform/menubar.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/tabctrl.h"
#include "platform/wndimpl.h"

namespace vrt::gui {
void SuspendWaitCursor(bool suspend);

namespace {

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, std::function<CWnd*()>, CaseLess>& Factories() {
  static std::map<std::string, std::function<CWnd*()>, CaseLess> f = {
      {WC_BUTTON, [] { return static_cast<CWnd*>(new CButton); }},
      {WC_EDIT, [] { return static_cast<CWnd*>(new CEdit); }},
      {WC_STATIC, [] { return static_cast<CWnd*>(new CStatic); }},
      {WC_LISTBOX, [] { return static_cast<CWnd*>(new CListBox); }},
  };
  return f;
}

class DialogSurface : public QWidget {
 public:
  explicit DialogSurface(QWidget* parent) : QWidget(parent) {}
};

bool DefaultTabStop(CtlKind k, const DlgControl& c) {
  switch (k) {
    case CtlKind::Label:
    case CtlKind::Icon:
    case CtlKind::GroupBox:
    case CtlKind::Spin:
      return false;
    case CtlKind::Radio:
      return c.group;
    default:
      return true;
  }
}

bool IsPushButton(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || strcasecmp(r->className.c_str(), WC_BUTTON) != 0) return false;
  DWORD t = r->style & BS_TYPEMASK;
  return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

bool IsButtonKind(HWND h, DWORD kind1, DWORD kind2) {
  WindowRec* r = Rec(h);
  if (r == nullptr || strcasecmp(r->className.c_str(), WC_BUTTON) != 0) return false;
  DWORD t = r->style & BS_TYPEMASK;
  return t == kind1 || t == kind2;
}

bool IsEditLike(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr) return false;
  return strcasecmp(r->className.c_str(), WC_STATIC) != 0 && strcasecmp(r->className.c_str(), WC_BUTTON) != 0;
}

// Descendant controls in navigation order (into child dialogs).
void Collect(HWND h, std::vector<HWND>& out) {
  WindowRec* r = Rec(h);
  if (r == nullptr) return;
  for (HWND k : r->children) {
    WindowRec* kr = Rec(k);
    if (kr == nullptr) continue;
    if (kr->className == WC_DIALOG || (kr->exStyle & WS_EX_CONTROLPARENT)) {
      if (kr->widget && !kr->widget->isHidden()) Collect(k, out);
      continue;
    }
    out.push_back(k);
  }
}

// Widens a top-level dialog whose caption does not fit its width.
void WidenToCaption(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || !IsTopLevel(r) || (r->style & WS_CHILD) || r->widget == nullptr || r->text.empty()) return;
  QWidget* client = ClientWidget(r);
  if (client == nullptr) return;
  const int dx = CaptionWidth(r->text) - client->width();
  if (dx <= 0) return;
  WidenLaidOut(client, dx);
  CWnd* wnd = CWnd::FromHandle(h);
  if (wnd == nullptr) return;
  RECT wr;
  wnd->GetWindowRect(&wr);
  wnd->MoveWindow(static_cast<int>(wr.left), static_cast<int>(wr.top), static_cast<int>(wr.right - wr.left) + dx,
                  static_cast<int>(wr.bottom - wr.top));
}

bool Usable(HWND h) {
  WindowRec* r = Rec(h);
  return r != nullptr && r->widget && !r->widget->isHidden() && r->widget->isEnabled();
}

bool IsRadio(HWND h) { return IsButtonKind(h, BS_AUTORADIOBUTTON, BS_RADIOBUTTON); }

bool IsMnemonicKey(UINT vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

// The positions in all of the usable labels, group boxes and buttons that
// answer to the letter or digit vk.
std::vector<size_t> MnemonicHolders(const std::vector<HWND>& all, UINT vk) {
  std::vector<size_t> hits;
  for (size_t i = 0; i < all.size(); ++i) {
    WindowRec* r = Rec(all[i]);
    if (r == nullptr || !Usable(all[i])) continue;
    const bool isStatic = strcasecmp(r->className.c_str(), WC_STATIC) == 0;
    if (!isStatic && strcasecmp(r->className.c_str(), WC_BUTTON) != 0) continue;
    if (isStatic && (r->style & SS_NOPREFIX)) continue;
    if (MnemonicOf(r->text) == static_cast<char>(vk)) hits.push_back(i);
  }
  return hits;
}

bool IsStaticKind(const WindowRec* r) {
  return strcasecmp(r->className.c_str(), WC_STATIC) == 0 ||
         (strcasecmp(r->className.c_str(), WC_BUTTON) == 0 && (r->style & BS_TYPEMASK) == BS_GROUPBOX);
}

// A read-only edit takes the focus but no input.
bool IsReadOnlyEdit(HWND h) {
  WindowRec* r = Rec(h);
  return r != nullptr && strcasecmp(r->className.c_str(), WC_EDIT) == 0 && (r->style & ES_READONLY) != 0;
}

// The group a control belongs to among its siblings: from the WS_GROUP
// control at or before it to the next one. Empty when it has no parent.
std::vector<HWND> GroupOf(HWND h) {
  WindowRec* r = Rec(h);
  WindowRec* p = r != nullptr ? Rec(r->parent) : nullptr;
  if (p == nullptr) return {};
  const auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), h);
  if (it == sib.end()) return {};
  size_t first = static_cast<size_t>(it - sib.begin());
  while (first > 0 && !(Rec(sib[first])->style & WS_GROUP)) --first;
  size_t end = first + 1;
  while (end < sib.size() && !(Rec(sib[end])->style & WS_GROUP)) ++end;
  return std::vector<HWND>(sib.begin() + static_cast<std::ptrdiff_t>(first), sib.begin() + static_cast<std::ptrdiff_t>(end));
}

// Tabbing into a group of radio buttons lands on the checked one (on the
// one it reached when none is checked).
HWND CheckedOfGroup(HWND h) {
  if (!IsRadio(h)) return h;
  for (HWND b : GroupOf(h)) {
    if (IsRadio(b) && Usable(b) && ::SendMessage(b, BM_GETCHECK, 0, 0) == BST_CHECKED) return b;
  }
  return h;
}

// Whether two radio buttons are of one group.
bool SameRadioGroup(HWND a, HWND b) {
  if (!IsRadio(a) || !IsRadio(b)) return false;
  const std::vector<HWND> group = GroupOf(a);
  return std::find(group.begin(), group.end(), b) != group.end();
}

// Puts a page (a child dialog) of a window with a tab control after that
// control and the pages already there in navigation order: Tab runs from
// the tabs through the shown page's controls and then on to the window's
// buttons.
void PlaceAfterTabs(HWND page) {
  WindowRec* r = Rec(page);
  WindowRec* p = r != nullptr ? Rec(r->parent) : nullptr;
  if (p == nullptr) return;
  auto& sib = p->children;
  auto isTabs = [](HWND k) {
    WindowRec* kr = Rec(k);
    return kr != nullptr && strcasecmp(kr->className.c_str(), WC_TABCONTROL) == 0;
  };
  if (std::none_of(sib.begin(), sib.end(), isTabs)) return;
  sib.erase(std::remove(sib.begin(), sib.end(), page), sib.end());
  auto at = std::find_if(sib.begin(), sib.end(), isTabs) + 1;
  while (at != sib.end() && Rec(*at) != nullptr && Rec(*at)->className == WC_DIALOG) ++at;
  sib.insert(at, page);
}

// Whether the program gave the focus to a control of the dialog.
bool HasFocusInside(HWND dlg) {
  QWidget* w = WidgetOf(dlg);
  QWidget* f = w != nullptr ? w->focusWidget() : nullptr;
  return f != nullptr && f != w;
}

// The control a dialog's focus starts in: the first in tab order that
// takes input (a read-only field shows, it takes nothing), else the first
// tab stop.
CWnd* FirstFocus(const CWnd& dlg) {
  CWnd* first = dlg.GetNextDlgTabItem(nullptr);
  for (CWnd* c = first; c != nullptr;) {
    if (!IsReadOnlyEdit(c->m_hWnd)) return CWnd::FromHandle(CheckedOfGroup(c->m_hWnd));
    c = dlg.GetNextDlgTabItem(c);
    if (c == first) break;
  }
  return first;
}

// The top-level dialog a window is or sits in (through its pages); nullptr
// when that window is no dialog or is going.
CDialog* TopDialogOf(HWND h) {
  WindowRec* r = Rec(h);
  while (r != nullptr && !r->destroying && !IsTopLevel(r)) r = Rec(r->parent);
  return r != nullptr && !r->destroying ? dynamic_cast<CDialog*>(r->obj) : nullptr;
}

// Every push button of a dialog, on shown and hidden pages alike.
void PushButtonsOf(HWND h, std::vector<HWND>& out) {
  WindowRec* r = Rec(h);
  if (r == nullptr) return;
  for (HWND k : r->children) {
    if (IsPushButton(k)) out.push_back(k);
    WindowRec* kr = Rec(k);
    if (kr != nullptr && (kr->className == WC_DIALOG || (kr->exStyle & WS_EX_CONTROLPARENT))) PushButtonsOf(k, out);
  }
}

// The control of a dialog that has its focus, or gets it when the dialog
// becomes active; nullptr when none has.
HWND FocusOfDialog(HWND dlg) {
  QWidget* w = WidgetOf(dlg);
  QWidget* f = w != nullptr ? w->focusWidget() : nullptr;
  for (; f != nullptr && f != w; f = f->parentWidget()) {
    if (HWND h = HandleOf(f)) return h;
  }
  return nullptr;
}

// The default frame shows the button Enter presses, and no other button
// shows it: the push button with the focus, else the dialog's default
// button. It follows the focus from button to button and goes back to the
// default button when the focus moves on to a control of another kind.
void FrameEntersButton(HWND dlg, UINT defId) {
  CWnd* wnd = CWnd::FromHandle(dlg);
  if (wnd == nullptr) return;
  HWND framed = FocusOfDialog(dlg);
  if (framed == nullptr || !IsPushButton(framed)) {
    CWnd* def = wnd->GetDlgItem(static_cast<int>(defId));
    framed = def != nullptr && IsPushButton(def->m_hWnd) ? def->m_hWnd : nullptr;
  }
  std::vector<HWND> buttons;
  PushButtonsOf(dlg, buttons);
  for (HWND b : buttons) {
    WindowRec* r = Rec(b);
    if (r == nullptr) continue;
    const bool hasFrame = (r->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (hasFrame != (b == framed)) ::SendMessage(b, BM_SETSTYLE, b == framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

void ReframeDialogOf(HWND h) {
  if (CDialog* dlg = TopDialogOf(h)) FrameEntersButton(dlg->m_hWnd, LOWORD(dlg->GetDefID()));
}

// Watches the focus for the frames of the dialogs it moves in, however it
// moves: keys, clicks or the program.
void WatchFocusForFrames() {
  static QPointer<QObject> watch;
  if (watch || qApp == nullptr) return;
  watch = new QObject(qApp);
  QObject::connect(qApp, &QApplication::focusChanged, watch, [](QWidget*, QWidget* now) {
    for (QWidget* w = now; w != nullptr; w = w->parentWidget()) {
      if (HWND h = HandleOf(w)) {
        ReframeDialogOf(h);
        return;
      }
    }
  });
}

}  // namespace

bool DialogTakesMnemonic(HWND h, UINT vk) {
  if (!IsMnemonicKey(vk)) return false;
  WindowRec* r = Rec(h);
  while (r != nullptr && !IsTopLevel(r)) {
    h = r->parent;
    r = Rec(h);
  }
  if (r == nullptr || (r->style & WS_CHILD) || dynamic_cast<CDialog*>(r->obj) == nullptr) return false;
  std::vector<HWND> all;
  Collect(h, all);
  return !MnemonicHolders(all, vk).empty();
}

void WidenLaidOut(QWidget* client, int dx) {
  int buttonsTop = -1;
  for (QObject* o : client->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w != nullptr && !w->isWindow() && IsPushButton(HandleOf(w))) buttonsTop = std::max(buttonsTop, w->y());
  }
  for (QObject* o : client->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr || w->isWindow()) continue;
    const QRect g = w->geometry();
    if (IsPushButton(HandleOf(w))) {
      if (g.y() == buttonsTop) w->move(g.x() + dx, g.y());
    } else if (w->property(kStretches).toBool()) {
      w->resize(g.width() + dx, g.height());
    }
  }
}

}  // namespace vrt::gui

using namespace vrt::gui;

void AfxRegisterControlClass(const std::string& className, std::function<CWnd*()> factory) {
  Factories()[className] = std::move(factory);
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog() {
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(const DlgTemplate* tmpl, CWnd* pParentWnd) {
  m_lpDialogTemplate = tmpl;
  m_pParentWnd = pParentWnd;
  return tmpl != nullptr;
}

QWidget* CDialog::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* w = new DialogSurface(parentWidget);
  if ((cs.style & WS_CHILD) == 0) {
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::WindowSystemMenuHint);
  }
  return w;
}

BOOL CDialog::CreateFromTemplate(const DlgTemplate& tmpl, CWnd* pParent, bool modal) {
  AfxEnsureGui();
  WatchFocusForFrames();
  if (m_hWnd != nullptr && IsWindow(m_hWnd)) return FALSE;
  DWORD style = tmpl.style & ~WS_VISIBLE;
  const bool visible = !modal && (tmpl.style & WS_VISIBLE) != 0;
  if (modal || pParent == nullptr) style &= ~WS_CHILD;
  if (style & WS_CHILD) style |= WS_CLIPSIBLINGS;
  DialogLayout layout = LayoutDialog(tmpl);
  m_nIDTemplate = tmpl.id;
  m_bEnded = false;
  m_nDefId = IDOK;
  RECT rc{0, 0, layout.size.width(), layout.size.height()};
  if (!CWnd::CreateEx(0, WC_DIALOG, tmpl.caption, style, rc, pParent, (style & WS_CHILD) ? tmpl.id : 0))
    return FALSE;
  HWND self = m_hWnd;
  if (style & WS_CHILD) PlaceAfterTabs(self);
  if (QWidget* w = GetWidget()) w->setFixedSize(layout.size);

  // Controls in tab order: numbered ones first, then the table order.
  std::vector<size_t> order(tmpl.controls.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int ta = tmpl.controls[a].tab > 0 ? tmpl.controls[a].tab : 1 << 20;
    int tb = tmpl.controls[b].tab > 0 ? tmpl.controls[b].tab : 1 << 20;
    return ta < tb;
  });
  for (size_t i : order) {
    const DlgControl& c = tmpl.controls[i];
    CtlKind k = KindOf(c);
    auto f = Factories().find(c.kind ? c.kind : "");
    std::unique_ptr<CWnd> obj(f != Factories().end() ? f->second() : new CWnd);
    DWORD cs = c.style | WS_CHILD;
    if (!c.hidden) cs |= WS_VISIBLE;
    if (c.group) cs |= WS_GROUP;
    if (DefaultTabStop(k, c)) cs |= WS_TABSTOP;
    const QRect& r = layout.rects[i];
    RECT cr{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    if (!obj->CreateEx(0, c.kind, c.text, cs, cr, this, static_cast<UINT>(c.id))) continue;
    if (k == CtlKind::PushButton && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) m_nDefId = static_cast<UINT>(c.id);
    if (k == CtlKind::GroupBox) {
      if (QWidget* gw = obj->GetWidget()) gw->lower();
    }
    if (layout.wraps[i]) {
      if (auto* label = qobject_cast<QLabel*>(obj->GetWidget())) label->setWordWrap(true);
    }
    if (layout.stretch[i] && obj->GetWidget() != nullptr) obj->GetWidget()->setProperty(kStretches, true);
    if (WindowRec* rec = Rec(obj->m_hWnd)) {
      rec->owned = std::move(obj);
    }
  }
  if (!IsWindow(self)) return FALSE;

  CWnd* first = FirstFocus(*this);
  LRESULT focusDefault = ::SendMessage(self, WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), 0);
  if (!IsWindow(self)) return FALSE;
  // A dialog that set no focus of its own starts where the desktop's dialog
  // manager starts it after its initialisation: in its first control that
  // takes input, an edit with its text selected. Text the program sets
  // later resets that selection, as setting any edit's text does. A page
  // leaves its focus to the dialog it is part of.
  if (focusDefault || (!(style & WS_CHILD) && !HasFocusInside(self))) {
    first = FirstFocus(*this);
    if (first) GotoDlgCtrl(first);
  }
  ReframeDialogOf(self);
  if (visible) {
    ShowWindow(SW_SHOW);
  }
  return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  const DlgTemplate* t = AfxFindDialogTemplate(nIDTemplate);
  if (t == nullptr) return FALSE;
  m_nIDTemplate = nIDTemplate;
  m_pParentWnd = pParentWnd;
  m_bModal = false;
  return CreateFromTemplate(*t, pParentWnd, false);
}

BOOL CDialog::CreateIndirect(const DlgTemplate& tmpl, CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  m_bModal = false;
  return CreateFromTemplate(tmpl, pParentWnd, false);
}

INT_PTR CDialog::DoModal() {
  AfxEnsureGui();
  const DlgTemplate* t = m_lpDialogTemplate ? m_lpDialogTemplate : AfxFindDialogTemplate(m_nIDTemplate);
  if (t == nullptr) return -1;
  CWnd* ownerWnd = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
  HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
  if (!IsWindow(owner)) owner = nullptr;
  const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
  // The window active now gets the activation back when the dialog ends,
  // whoever owns the dialog, and the control that has the focus gets it
  // back (disabling a window takes its focus away).
  const HWND activeBefore = ActiveTopLevel();
  QPointer<QWidget> focusBefore = QApplication::focusWidget();
  if (QWidget* aw = WidgetOf(activeBefore != nullptr ? activeBefore : owner); aw != nullptr && !focusBefore) {
    focusBefore = aw->window()->focusWidget();
    if (!focusBefore) focusBefore = KeptFocusOf(aw->window());
  }

  m_bModal = true;
  m_bEnded = false;
  m_nModalResult = -1;
  if (!CreateFromTemplate(*t, CWnd::FromHandle(owner), true)) {
    m_bModal = false;
    if (IsWindow(m_hWnd)) DestroyWindow();
    return -1;
  }
  HWND self = m_hWnd;
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  SuspendWaitCursor(true);

  if (!m_bEnded && IsWindow(self)) {
    CenterWindow();
    PlaceOnFirstShow(self);
    if (QWidget* w = GetWidget()) {
      QWidget* focus = w->focusWidget();
      w->show();
      RaiseTop(w);
      if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
  }
  vrt::gui::DriverHooks* driver = vrt::gui::Driver();
  if (!m_bEnded && IsWindow(self) && driver != nullptr) {
    if (!driver->ModalStarted(*this)) EndDialog(IDCANCEL);
  }
  if (!m_bEnded && IsWindow(self)) {
    QEventLoop loop;
    m_pLoop = &loop;
    BoxStarted(self, activeBefore != nullptr ? activeBefore : owner);
    loop.exec(QEventLoop::DialogExec);
    BoxEnded(self);
    m_pLoop = nullptr;
  }
  if (ownerWasEnabled && IsWindow(owner)) ::EnableWindow(owner, TRUE);
  const HWND back = WidgetOf(activeBefore) != nullptr && !WidgetOf(activeBefore)->isHidden() ? activeBefore : owner;
  if (QWidget* bw = WidgetOf(back); bw != nullptr && bw->window()->isVisible()) {
    bw = bw->window();
    const bool refocus =
        focusBefore && focusBefore->isVisible() && focusBefore->isEnabled() && focusBefore->window() == bw;
    if (refocus) focusBefore->setFocus(Qt::ActiveWindowFocusReason);
    RaiseTop(bw);
    if (refocus && focusBefore) focusBefore->setFocus(Qt::ActiveWindowFocusReason);
  }
  SuspendWaitCursor(false);
  int result = m_nModalResult;
  if (IsWindow(self)) DestroyWindow();
  m_bModal = false;
  return result;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = true;
  if (m_bModal) {
    BoxEnded(m_hWnd);
    if (QWidget* w = GetWidget()) w->hide();
    if (m_pLoop) static_cast<QEventLoop*>(m_pLoop)->exit(0);
  } else {
    ShowWindow(SW_HIDE);
  }
}

void CDialog::OnNcDestroy() {
  if (m_bModal && m_pLoop != nullptr) {
    if (!m_bEnded) {
      m_nModalResult = IDCANCEL;
      m_bEnded = true;
    }
    static_cast<QEventLoop*>(m_pLoop)->exit(0);
  }
  CWnd::OnNcDestroy();
}

void CDialog::PostNcDestroy() {}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  if (!IsWindow(m_hWnd)) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    if (IsWindow(m_hWnd) && dx.m_idLastControl != 0) {
      if (CWnd* ctl = GetDlgItem(dx.m_idLastControl)) {
        ctl->SetFocus();
        if (dx.m_bEditLastControl) static_cast<CEdit*>(ctl)->SetSel(0, -1);
      }
    }
    return FALSE;
  }
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl == nullptr || !IsWindow(pWndCtrl->m_hWnd)) return;
  pWndCtrl->SetFocus();
  // Also in a window not active yet, whose focus moves only on its
  // activation.
  ReframeDialogOf(pWndCtrl->m_hWnd);
  // The whole text of a one-line field is selected every time the focus is
  // moved to it, also when the field had it already (a mnemonic pressed
  // twice, Tab round to the only stop): what is typed next replaces it. An
  // editable box's edit part is such a field.
  WindowRec* r = Rec(pWndCtrl->m_hWnd);
  if (r == nullptr) return;
  if (strcasecmp(r->className.c_str(), WC_EDIT) == 0 && !(r->style & ES_MULTILINE))
    static_cast<CEdit*>(pWndCtrl)->SetSel(0, -1);
  else if (auto* box = dynamic_cast<CComboBox*>(pWndCtrl))
    box->SetEditSel(0, -1);  // nothing for a list without an edit part
}

void CDialog::NextDlgCtrl() {
  CWnd* next = GetNextDlgTabItem(GetFocus(), FALSE);
  if (next) GotoDlgCtrl(next);
}

void CDialog::PrevDlgCtrl() {
  CWnd* prev = GetNextDlgTabItem(GetFocus(), TRUE);
  if (prev) GotoDlgCtrl(prev);
}

BOOL CDialog::SetMenu(CMenu* pMenu) {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd) || (GetStyle() & WS_CHILD)) return FALSE;
  ShowWindowMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr);
  return TRUE;
}

CMenu* CDialog::GetMenu() const { return CMenu::FromHandle(WindowMenuOf(m_hWnd)); }

void CDialog::DrawMenuBar() { RedrawWindowMenu(m_hWnd); }

void CDialog::SetDefID(UINT nID) {
  m_nDefId = nID;
  // The new default button takes the frame from the old one, unless a push
  // button has the focus: Enter presses that one, and it keeps the frame.
  if (m_hWnd != nullptr) ReframeDialogOf(m_hWnd);
}

DWORD CDialog::GetDefID() const { return MAKELONG(static_cast<WORD>(m_nDefId), 0x534B /* DC_HASDEFID */); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Child dialogs (pages) leave navigation to their top-level dialog.
  if (GetStyle() & WS_CHILD) return FALSE;
  return IsDialogMessage(pMsg);
}

BOOL CDialog::IsDialogMessage(MSG* pMsg) {
  if (pMsg == nullptr || pMsg->message != WM_KEYDOWN) return FALSE;
  HWND self = m_hWnd;
  if (pMsg->hwnd != self && !IsChild(CWnd::FromHandle(pMsg->hwnd))) return FALSE;
  const UINT vk = static_cast<UINT>(pMsg->wParam);
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  HWND focus = ::GetFocus();
  if (focus != nullptr && focus != self && !IsChild(CWnd::FromHandle(focus))) focus = nullptr;
  if (focus == nullptr) focus = pMsg->hwnd;
  WindowRec* fr = Rec(focus);

  // Ctrl+Tab, Ctrl+PgDn and their backward keys flip a sheet's tabs.
  if (ctrl && !alt && (vk == VK_TAB || vk == VK_NEXT || vk == VK_PRIOR)) {
    for (CWnd* c : GetChildren()) {
      auto* tabs = dynamic_cast<CTabCtrl*>(c);
      if (tabs == nullptr || !c->IsWindowVisible() || !c->IsWindowEnabled()) continue;
      tabs->StepSel((vk == VK_PRIOR || (vk == VK_TAB && shift)) ? -1 : 1);
      return TRUE;
    }
  }
  switch (vk) {
    case VK_TAB: {
      if (ctrl || alt) return FALSE;
      // A group of radio buttons is one stop either way: Tab and Shift+Tab
      // leave it from any of its buttons.
      CWnd* next = GetNextDlgTabItem(CWnd::FromHandle(focus), shift);
      for (size_t n = GroupOf(focus).size(); n > 0 && next != nullptr && SameRadioGroup(focus, next->m_hWnd); --n)
        next = GetNextDlgTabItem(next, shift);
      if (next) GotoDlgCtrl(CWnd::FromHandle(CheckedOfGroup(next->m_hWnd)));
      return TRUE;
    }
    case VK_RETURN: {
      if (fr && strcasecmp(fr->className.c_str(), WC_EDIT) == 0 && (fr->style & ES_WANTRETURN)) return FALSE;
      if (focus != self && IsPushButton(focus)) {
        if (Usable(focus)) SendCommandNotify(focus, BN_CLICKED);
        return TRUE;
      }
      UINT def = m_nDefId;
      CWnd* btn = GetDlgItem(static_cast<int>(def));
      if (btn != nullptr && !Usable(btn->m_hWnd)) {
        MessageBeep(0);
        return TRUE;
      }
      ::SendMessage(self, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(def), BN_CLICKED),
                    reinterpret_cast<LPARAM>(btn ? btn->m_hWnd : nullptr));
      return TRUE;
    }
    case VK_ESCAPE: {
      CWnd* btn = GetDlgItem(IDCANCEL);
      if (btn != nullptr && !Usable(btn->m_hWnd)) return TRUE;
      ::SendMessage(self, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(btn ? btn->m_hWnd : nullptr));
      return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (ctrl || alt || fr == nullptr || strcasecmp(fr->className.c_str(), WC_BUTTON) != 0) return FALSE;
      // Group boxes and labels in the group take no focus: passed over.
      const BOOL back = vk == VK_LEFT || vk == VK_UP;
      CWnd* next = GetNextDlgGroupItem(CWnd::FromHandle(focus), back);
      for (size_t n = GroupOf(focus).size(); n > 0 && next != nullptr && next->m_hWnd != focus &&
                                             IsStaticKind(Rec(next->m_hWnd));
           --n)
        next = GetNextDlgGroupItem(next, back);
      if (next == nullptr || next->m_hWnd == focus || IsStaticKind(Rec(next->m_hWnd))) return TRUE;
      GotoDlgCtrl(next);
      if (IsButtonKind(next->m_hWnd, BS_AUTORADIOBUTTON, BS_RADIOBUTTON)) static_cast<CButton*>(next)->Click();
      return TRUE;
    }
    default:
      break;
  }

  // Mnemonics: Alt+letter anywhere, a bare letter when the focus is not a
  // text field. A label's or group box's mnemonic leads to the next control
  // that takes the focus. A mnemonic of one control acts: a push button is
  // pressed, a check box or radio button focused and clicked, a field
  // focused. One that several controls share presses nothing: each press
  // moves the focus to the next of them.
  if (!IsMnemonicKey(vk) || ctrl) return FALSE;
  if (!alt && (fr != nullptr && IsEditLike(focus))) return FALSE;
  std::vector<HWND> all;
  Collect(self, all);
  const std::vector<size_t> hits = MnemonicHolders(all, vk);
  if (hits.empty()) return FALSE;
  // Where the focus goes for the control at position i.
  auto targetOf = [&](size_t i) -> HWND {
    if (!IsStaticKind(Rec(all[i]))) return all[i];
    for (size_t j = i + 1; j < all.size(); ++j) {
      WindowRec* n = Rec(all[j]);
      if (n && (n->style & WS_TABSTOP) && Usable(all[j])) return CheckedOfGroup(all[j]);
    }
    return nullptr;
  };
  if (hits.size() > 1) {
    const auto at = std::find(all.begin(), all.end(), focus);
    const size_t focusPos = at == all.end() ? all.size() : static_cast<size_t>(at - all.begin());
    // The first holder after the focus (a label counts from its field), round the end.
    size_t pick = hits.front();
    for (size_t i : hits) {
      if (focusPos != all.size() && i > focusPos) {
        pick = i;
        break;
      }
    }
    if (HWND t = targetOf(pick)) GotoDlgCtrl(CWnd::FromHandle(t));
    return TRUE;
  }
  const size_t i = hits.front();
  WindowRec* r = Rec(all[i]);
  if (IsStaticKind(r)) {
    if (HWND t = targetOf(i)) GotoDlgCtrl(CWnd::FromHandle(t));
    return TRUE;
  }
  const DWORD t = r->style & BS_TYPEMASK;
  if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON) {
    SendCommandNotify(all[i], BN_CLICKED);
  } else {
    auto* b = static_cast<CButton*>(r->obj);
    GotoDlgCtrl(b);
    b->Click();
  }
  return TRUE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  if (nCode == CN_COMMAND) {
    if (nID == IDOK) {
      OnOK();
      return TRUE;
    }
    if (nID == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
  }
  if (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI) {
    if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(nID, nCode, pExtra);
  }
  return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_SETTEXT: {
      // A caption the program sets is shown whole.
      const LRESULT done = CWnd::DefWindowProc(message, wParam, lParam);
      WidenToCaption(m_hWnd);
      return done;
    }
    case kMsgGoneFromDisplay: {
      // Its window gone from the display, a dialog ends as Escape ends it,
      // and goes: a modal one with Escape's answer, a box modal to the
      // whole program without a loop of its own cancelled.
      QWidget* w = GetWidget();
      if (m_bModal && m_pLoop != nullptr && !m_bEnded)
        EndDialog(EscapeResult());
      else if (!m_bModal && w != nullptr && w->windowModality() == Qt::ApplicationModal)
        OnCancel();
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_CLOSE: {
      CWnd* btn = GetDlgItem(IDCANCEL);
      if (btn != nullptr && !Usable(btn->m_hWnd)) return 0;
      ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
