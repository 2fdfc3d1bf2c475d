/*
 * Draws through a QPainter that may be absent: a CDC borrows the painter it is given, while a
 * CPaintDC makes one for its window, keeps it in m_owned and points m_painter at it. Without a
 * painter the drawing calls paint nothing, and those that return a BOOL give FALSE. The colours
 * and the pen position live in the CDC and reach the painter only in the calls that draw with
 * them.
 */
#include "platform/gdi.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "platform/resource.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

namespace {
QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF C(const QColor& q) { return RGB(q.red(), q.green(), q.blue()); }
}  // namespace

COLORREF GetSysColor(int nIndex) {
  QPalette pal = QApplication::instance() ? QApplication::palette() : QPalette();
  switch (nIndex) {
    case COLOR_WINDOW:
      return C(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
      return C(pal.color(QPalette::Text));
    case COLOR_APPWORKSPACE:
      return C(pal.color(QPalette::Dark));
    case COLOR_BTNFACE:
    default:
      return C(pal.color(QPalette::Button));
  }
}

CDC::CDC() = default;
CDC::CDC(QPainter* painter) : m_painter(painter) {}
CDC::~CDC() = default;

void CDC::FillSolidRect(const RECT& rect, COLORREF color) {
  FillSolidRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  if (m_painter) m_painter->fillRect(x, y, cx, cy, Q(color));
}

BOOL CDC::DrawImage(UINT nResourceId, int x, int y) {
  if (m_painter == nullptr) return FALSE;
  QPixmap pm = ResourcePixmap(nResourceId);
  if (pm.isNull()) return FALSE;
  m_painter->drawPixmap(x, y, pm);
  return TRUE;
}

BOOL CDC::DrawImage(UINT nResourceId, const RECT& rect) {
  if (m_painter == nullptr) return FALSE;
  QPixmap pm = ResourcePixmap(nResourceId, rect.right - rect.left, rect.bottom - rect.top);
  if (pm.isNull()) return FALSE;
  m_painter->drawPixmap(rect.left, rect.top, pm);
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
  if (m_painter == nullptr) return FALSE;
  QPixmap pm = ResourcePixmap(AfxGetIconId(hIcon), 32, 32);
  if (pm.isNull()) return FALSE;
  m_painter->drawPixmap(x, y, pm);
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const std::string& text) {
  if (m_painter == nullptr) return FALSE;
  m_painter->setPen(Q(m_text));
  // y is the top of the text but drawText takes the baseline, so the ascent is added: y 10 with an
  // ascent of 12 draws at 22.
  QFontMetrics fm(m_painter->font());
  m_painter->drawText(x, y + fm.ascent(), ToQ(text));
  return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF old = m_text;
  m_text = color;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  COLORREF old = m_bk;
  m_bk = color;
  return old;
}

void CDC::MoveTo(int x, int y) { m_pos = POINT{x, y}; }

void CDC::LineTo(int x, int y) {
  if (m_painter) {
    m_painter->setPen(Q(m_text));
    m_painter->drawLine(m_pos.x, m_pos.y, x, y);
  }
  // The position moves even without a painter, as the next line starts here.
  m_pos = POINT{x, y};
}

void CDC::Rectangle(const RECT& rect) {
  if (m_painter) {
    m_painter->setPen(Q(m_text));
    m_painter->setBrush(Q(m_bk));
    // An outline covers one pixel more than the width it is given, so one is taken off: a
    // rectangle from 0 to 10 passes 9 and covers pixels 0 to 9.
    m_painter->drawRect(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
  }
}

CPaintDC::CPaintDC(CWnd* pWnd) {
  QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
  // A widget takes one painter at a time, so none is made while another is active.
  if (w != nullptr && w->paintingActive() == false) {
    m_owned = std::make_unique<QPainter>(w);
    m_painter = m_owned.get();
  }
}

CPaintDC::~CPaintDC() {
  if (m_owned) m_owned->end();
}

SIZE AfxGetImageSize(UINT nResourceId) {
  const ImageEntry* e = AfxFindImage(nResourceId);
  if (e == nullptr) return SIZE{};
  return SIZE{e->width, e->height};
}
