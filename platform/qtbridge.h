// For platform/ sources only: how window objects meet their Qt widgets.
// Never included by client/ or kinds/.
#pragma once

#include <QEvent>
#include <QFocusEvent>
#include <QMetaObject>
#include <QPixmap>
#include <QStyle>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "platform/wnd.h"

class QApplication;
class QLineEdit;

namespace vrt::gui {

// The layer's texts are bytes: the client's own texts and the server's,
// as the session hands them over, in the client's single-byte character set
// (Windows-1252, whose five unassigned bytes 81 8D 8F 90 9D stand for the
// control characters of the same value). Every byte value has exactly one
// character and back, so a text a control was given comes back from it
// byte for byte, whatever bytes the server sent. Every text passes here on
// its way into and out of the toolkit; nothing else converts.
// Calls `call` on `context`'s thread once the events queued now are
// handled, unless a call posted so waits still: `posted` (the context's
// own) says so meanwhile. Nothing is called once the context is gone.
template <class F>
void PostOnce(QObject* context, bool& posted, F call) {
  if (posted) return;
  posted = true;
  QMetaObject::invokeMethod(
      context,
      [&posted, call] {
        posted = false;
        call();
      },
      Qt::QueuedConnection);
}

QString ToQ(std::string_view s);
// A character the set lacks (typed, pasted, drawn in by the toolkit)
// becomes "?"; ByteOf says beforehand.
std::string FromQ(const QString& s);
// The byte of a character of the set; false when the set lacks it.
bool ByteOf(char32_t ch, unsigned char* byte = nullptr);
// Whether every character of s has its byte.
bool AllBytes(const QString& s);
// The one screen of every text a user brings to a field or a combo box's
// edit, typed (a key of any layout), pasted, dropped or committed by an
// input method: true when the client can hold it (AllBytes). A text
// holding a character it cannot hold is refused whole, with a beep, and
// so never sent, kept or used as a file name with "?" in its place.
bool FieldTakes(const QString& text);
// Puts the screen on the toolkit's own insertions into a single-line
// field (its own menu's paste, a drop, a middle click, an input method):
// one that FieldTakes refuses is undone whole.
void TakeOnlyBytes(QLineEdit* field);

// The handle bound to a widget (or to a helper widget bound with
// BindAuxWidget), nullptr when none or destroyed.
HWND HandleOf(const QWidget* widget);
QWidget* WidgetOf(HWND hWnd);
// Routes the events of a helper widget (a scroll area's viewport, a header)
// to the window: mouse positions are mapped to the window's widget.
void BindAuxWidget(HWND hWnd, QWidget* aux);
// A text field keeps its selection while the focus is away, as an edit on
// the desktop does: the toolkit would clear it when the field's window is
// activated and the focus is not (yet, or no longer) in the field.
void KeepSelectionOnActivation(QWidget* field);
// A text field's focus leaving, handed to the field's own handling (base):
// as it comes, or, for a field disabled while a modal box runs, as leaving
// with its window, so that it keeps its selection (the toolkit would drop
// it, and the focus come back to none).
template <class Base>
void LeaveFieldKeepingSelection(const QWidget* field, QFocusEvent* e, Base base) {
  if (field->isEnabled()) {
    base(e);
    return;
  }
  QFocusEvent withWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  base(&withWindow);
}

// WM_COMMAND(MAKEWPARAM(id, code), hWnd) to the control's parent.
void SendCommandNotify(HWND hCtl, UINT code);
// WM_NOTIFY to the control's parent (hwndFrom and idFrom are filled in).
LRESULT SendNotify(HWND hCtl, NMHDR& hdr);

// Text of a control kept in the layer's own form (with "&" mnemonics) and
// its display form (mnemonic marks removed).
QString DisplayText(const std::string& text, bool noPrefix = false);
// The toolkit's form of a text with its mnemonic ("&Name", "&&" for "&"),
// for drawing the mnemonic underlined.
QString MnemonicText(const std::string& text, bool noPrefix = false);
char MnemonicOf(const std::string& text);  // upper case; 0 when none

// The property of a window in the multiple-document area whose system menu
// has no Close: its title bar shows no close button.
inline constexpr char kNoCloseButton[] = "vrt_noclose";

// Keys.
UINT VkFromQtKey(int qtKey);
int QtKeyFromVk(UINT vk);
// FSHIFT | FCONTROL | FALT to the toolkit's modifiers.
Qt::KeyboardModifiers QtModifiers(UINT modifiers);

// Dialog units to pixels (the layer's dialog font).
int DluX(int dlu);
int DluY(int dlu);

// Images of the resources at their natural size, or scaled (null pixmap
// when missing).
QPixmap ResourcePixmap(UINT resourceId, int width = 0, int height = 0);

// What the application object is given as it is made: it keeps running
// with no window, paints on few threads, and gets its style.
void SetUpApplication(QApplication& app);
// Puts the application's style in place once the toolkit runs: the style
// the toolkit chose (or was told on the command line or in the
// environment), with its standard icons kept once made.
void InstallAppStyle();
// The style that paints for a widget's style: the chosen style under the
// application's own, else the style itself.
const QStyle* PaintingStyle(const QStyle* style);
}  // namespace vrt::gui
