// Drawing: a device context over the toolkit's painter. WM_ERASEBKGND gets a
// CDC* in wParam; an OnPaint handler makes a CPaintDC on its window.
#pragma once

#include <memory>
#include <string>

#include "platform/wnd.h"

class QPainter;
class QPaintDevice;

COLORREF GetSysColor(int nIndex);

class CDC {
 public:
  CDC();
  explicit CDC(QPainter* painter);  // not owned
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  void FillSolidRect(const RECT& rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // A picture or icon of the resources, unscaled with its top-left corner
  // at (x, y) (may be negative: clipped), or scaled into a rectangle.
  BOOL DrawImage(UINT nResourceId, int x, int y);
  BOOL DrawImage(UINT nResourceId, const RECT& rect);
  BOOL DrawIcon(int x, int y, HICON hIcon);
  BOOL TextOut(int x, int y, const std::string& text);
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(const RECT& rect);

  QPainter* GetPainter() const { return m_painter; }

 protected:
  QPainter* m_painter = nullptr;
  std::unique_ptr<QPainter> m_owned;
  COLORREF m_text = 0;
  COLORREF m_bk = 0xFFFFFF;
  POINT m_pos;
};

// Painting of a window inside its WM_PAINT (OnPaint).
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
};

// Natural size of a resource picture (0, 0 when missing).
SIZE AfxGetImageSize(UINT nResourceId);
