// Message boxes, help and beeps.
#include "platform/msgbox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <cstdio>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/driverhooks.h"
#include "platform/resource.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

namespace {

struct BoxButton {
  int id;
  const char* text;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

UINT IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_VRT_ERROR;
    case MB_ICONQUESTION:
      return IDI_VRT_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_VRT_WARNING;
    case MB_ICONASTERISK:
      return IDI_VRT_INFORMATION;
    default:
      return 0;
  }
}

}  // namespace

// The message box dialog (its class name is what the test driver matches).
class CMessageBox : public CDialog {
 public:
  CMessageBox(const std::string& text, const std::string& caption, UINT type, CWnd* owner)
      : m_text(text), m_type(type), m_buttons(ButtonsOf(type)) {
    m_tmpl.id = 0;
    m_tmpl.caption = caption;
    UINT icon = IconOf(type);
    if (icon != 0 && AfxFindImage(icon) != nullptr) {
      DlgControl c;
      c.id = IDC_MSGBOX_ICON;
      c.kind = WC_STATIC;
      c.style = SS_ICON;
      c.text = "#" + std::to_string(icon);
      m_tmpl.controls.push_back(c);
    }
    DlgControl t;
    t.id = IDC_MSGBOX_TEXT;
    t.kind = WC_STATIC;
    t.style = SS_NOPREFIX;
    t.text = text;
    m_tmpl.controls.push_back(t);
    size_t def = ((type & MB_DEFMASK) >> 8);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
      DlgControl b;
      b.id = m_buttons[i].id;
      b.kind = WC_BUTTON;
      b.style = i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      b.text = m_buttons[i].text;
      b.tab = static_cast<int>(i == def ? 1 : i + 2);
      m_tmpl.controls.push_back(b);
    }
    InitModalIndirect(&m_tmpl, owner);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Lay the box out in pixels: icon, wrapped text, buttons centred below.
    QFontMetrics fm(QApplication::font());
    const int margin = 14;
    CWnd* icon = GetDlgItem(IDC_MSGBOX_ICON);
    int textX = margin + (icon ? 32 + margin : 0);
    QRect tr = fm.boundingRect(QRect(0, 0, 420, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, ToQ(m_text));
    int textW = std::max(tr.width() + 4, 120);
    int textH = std::max(tr.height() + 2, icon ? 32 : fm.height());
    if (icon) icon->MoveWindow(margin, margin, 32, 32);
    if (CWnd* label = GetDlgItem(IDC_MSGBOX_TEXT)) {
      if (auto* l = qobject_cast<QLabel*>(label->GetWidget())) l->setWordWrap(true);
      label->MoveWindow(textX, margin + (icon && textH < 32 ? (32 - textH) / 2 : 0), textW, textH);
    }
    int bw = 0;
    for (const auto& b : m_buttons) bw = std::max(bw, fm.horizontalAdvance(DisplayText(b.text)) + 24);
    bw = std::max(bw, 80);
    const int bh = fm.height() + 12;
    const int spacing = 6;
    const int rowW = static_cast<int>(m_buttons.size()) * bw + static_cast<int>(m_buttons.size() - 1) * spacing;
    const int width = std::max(textX + textW + margin, rowW + 2 * margin);
    const int by = margin + std::max(textH, icon ? 32 : 0) + margin;
    int bx = (width - rowW) / 2;
    for (const auto& b : m_buttons) {
      if (CWnd* w = GetDlgItem(b.id)) w->MoveWindow(bx, by, bw, bh);
      bx += bw + spacing;
    }
    if (QWidget* w = GetWidget()) w->setFixedSize(width, by + bh + margin);
    size_t def = ((m_type & MB_DEFMASK) >> 8);
    if (def >= m_buttons.size()) def = 0;
    SetDefID(static_cast<UINT>(m_buttons[def].id));
    if (CWnd* b = GetDlgItem(m_buttons[def].id)) GotoDlgCtrl(b);
    return FALSE;
  }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override {
    if (nCode == CN_COMMAND) {
      for (const auto& b : m_buttons) {
        if (static_cast<UINT>(b.id) == nID) {
          EndDialog(b.id);
          return TRUE;
        }
      }
      if (nID == IDCANCEL) {
        // Escape and the close box: Cancel when there is one, else OK
        // when it is the only way out; otherwise nothing.
        if (m_buttons.size() == 1 && m_buttons[0].id == IDOK) EndDialog(IDOK);
        return TRUE;
      }
      return FALSE;
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra);
  }

  const std::string& Text() const { return m_text; }

 protected:
  // What Escape answers (above): Cancel, else OK when it is the only
  // button; a box that Escape does not answer gives the button that goes
  // no further, No, or Abort of Abort, Retry and Ignore.
  int EscapeResult() const override {
    int answer = m_buttons.front().id;
    for (const auto& b : m_buttons) {
      if (b.id == IDCANCEL) return IDCANCEL;
      if (b.id == IDNO) answer = IDNO;
    }
    return answer;
  }

 private:
  std::string m_text;
  UINT m_type;
  std::vector<BoxButton> m_buttons;
  DlgTemplate m_tmpl;
};

namespace vrt::gui {
std::string MessageBoxText(CDialog& dlg) {
  auto* box = dynamic_cast<CMessageBox*>(&dlg);
  return box ? box->Text() : std::string();
}
}  // namespace vrt::gui

int MessageBox(HWND hWndOwner, const std::string& text, const std::string& caption, UINT uType) {
  AfxEnsureGui();
  std::string title = caption;
  if (title.empty()) {
    if (CWinApp* app = AfxGetApp()) title = app->m_pszAppName;
    if (title.empty()) title = "Error";
  }
  CWnd* owner = CWnd::FromHandle(hWndOwner);
  CMessageBox box(text, title, uType, owner);
  return static_cast<int>(box.DoModal());
}

int AfxMessageBox(const std::string& text, UINT nType, UINT) {
  CWnd* owner = AfxGetMainWnd();
  return MessageBox(owner ? owner->m_hWnd : nullptr, text, std::string(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  return AfxMessageBox(AfxLoadString(nIDPrompt), nType, nIDHelp);
}

// ---- help ----------------------------------------------------------------------

namespace {
QLabel* g_helpWindow = nullptr;

// Places the help window wholly on the screen of the main window (else its
// own): the desktop would put it where it finds room, at a screen's edge
// too, its frame partly off the screen.
void PlaceHelpWindow(QLabel* help) {
  const bool shown = help->isVisible();
  const QMargins frame = FrameMarginsOf(help);
  const QSize outer = help->size().grownBy(frame);
  QPoint near = help->frameGeometry().center();
  if (!shown) {
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetWidget() != nullptr)
      near = main->GetWidget()->window()->frameGeometry().center();
  }
  const QRect area = AvailableArea(help, near);
  if (!area.isValid()) return;
  const QPoint pos = help->pos();
  const CPoint at(pos.x(), pos.y());
  const CPoint to = vrt::HelpWindowPlace(CRect(area.left(), area.top(), area.left() + area.width(),
                                               area.top() + area.height()),
                                         CSize(outer.width(), outer.height()), shown ? &at : nullptr);
  if (!shown || !(to == at)) help->move(to.x, to.y);
}

}  // namespace

CPoint vrt::HelpWindowPlace(const CRect& area, const CSize& frame, const CPoint* shownAt) {
  CPoint at = shownAt != nullptr ? *shownAt : CPoint(area.right - frame.cx, area.top + (area.Height() - frame.cy) / 2);
  at.x = std::max<int>(area.left, std::min<int>(at.x, area.right - frame.cx));
  at.y = std::max<int>(area.top, std::min<int>(at.y, area.bottom - frame.cy));
  return at;
}

BOOL WinHelp(HWND, const std::string& helpFile, UINT uCommand, DWORD_PTR dwData) {
  // The test driver records the request, and the window opens as it does
  // for the user: a test finds it among the program's windows.
  if (vrt::gui::DriverHooks* driver = vrt::gui::Driver()) driver->HelpRequested(helpFile, uCommand, dwData);
  AfxEnsureGui();
  if (uCommand == HELP_QUIT) {
    if (g_helpWindow) g_helpWindow->hide();
    return TRUE;
  }
  char buf[96];
  if (uCommand == HELP_CONTEXT)
    std::snprintf(buf, sizeof buf, "Help context 0x%08lX", static_cast<unsigned long>(dwData));
  else
    std::snprintf(buf, sizeof buf, "Help (command %u)", uCommand);
  // A window of its own, as the help program's: it stays until the user
  // closes it (or HELP_QUIT), whichever window has the focus meanwhile.
  if (g_helpWindow == nullptr) {
    g_helpWindow = new QLabel;
    g_helpWindow->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    g_helpWindow->setWindowTitle(QStringLiteral("Help"));
    g_helpWindow->setMargin(12);
    g_helpWindow->setMinimumWidth(320);
  }
  g_helpWindow->setText(QString::fromLatin1(buf));
  g_helpWindow->adjustSize();
  PlaceHelpWindow(g_helpWindow);
  g_helpWindow->show();
  g_helpWindow->raise();
  return TRUE;
}

// ---- beeps -------------------------------------------------------------------------

namespace {

// The toolkit's beep, or a recording while the test driver runs; kind is
// the frequency of Beep or the type of MessageBeep.
BOOL Sound(UINT kind) {
  if (vrt::gui::DriverHooks* driver = vrt::gui::Driver()) {
    driver->Beeped(kind);
    return TRUE;
  }
  if (QApplication::instance()) QApplication::beep();
  return TRUE;
}

}  // namespace

BOOL Beep(DWORD dwFreq, DWORD) { return Sound(static_cast<UINT>(dwFreq)); }

BOOL MessageBeep(UINT uType) { return Sound(uType); }
