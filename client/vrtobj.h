// Row objects of the list windows and the entries of open dialogs.
//
// CVrtObj is the base of every row; CVrtRow is the row every kind uses: one
// cell per column of its descriptor, in column order. CVrtDlgEntry names
// an object whose dialog is open; CVrtObjDlgEntry adds the object's
// Properties dialog and its second dialog (Rename).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/kindbase.h"

class CWnd;

class CVrtObj {
 public:
  CVrtObj() = default;
  CVrtObj(const CVrtObj&) = delete;
  CVrtObj& operator=(const CVrtObj&) = delete;
  virtual ~CVrtObj() = default;

  int GetIconId() const { return m_nIconId; }
  void SetIconId(int id) { m_nIconId = id; }

 protected:
  std::int32_t m_nIconId = 0;
};

class CVrtRow : public CVrtObj {
 public:
  explicit CVrtRow(std::vector<vrt::list::Cell> cells) : m_cells(std::move(cells)) {}

  std::size_t Count() const { return m_cells.size(); }
  // The cell of a column; an empty null cell for a column beyond the row.
  // Inline: sorting a long list asks it twice per comparison.
  const vrt::list::Cell& At(std::size_t col) const { return col < m_cells.size() ? m_cells[col] : NullCell(); }
  static const vrt::list::Cell& NullCell();
  // The text of a column as shown.
  const std::string& Text(std::size_t col) const { return At(col).text; }
  // Its own text, for the list's texts on demand (stays valid as long as
  // the row).
  const char* TextPtr(std::size_t col) const { return At(col).text.c_str(); }
  // Replaces the shown text of a column (a sheet's Apply updates its row).
  void SetText(std::size_t col, const std::string& text) {
    if (col < m_cells.size()) m_cells[col].text = text;
  }
  // Replaces a column's value and shown text together, so the row sorts by
  // the new value (a column beyond the row is left alone).
  void SetCell(std::size_t col, vrt::list::Cell cell) {
    if (col < m_cells.size()) m_cells[col] = std::move(cell);
  }

 private:
  std::vector<vrt::list::Cell> m_cells;
};

class CVrtDlgEntry {
 public:
  CVrtDlgEntry() = default;
  CVrtDlgEntry(const CVrtDlgEntry&) = delete;
  CVrtDlgEntry& operator=(const CVrtDlgEntry&) = delete;
  virtual ~CVrtDlgEntry() = default;

  // The object's name; null until set.
  const char* GetName() const { return m_pName ? m_pName->c_str() : nullptr; }
  void SetName(const char* name);

 protected:
  std::unique_ptr<std::string> m_pName;
};

class CVrtObjDlgEntry : public CVrtDlgEntry {
 public:
  CWnd* m_pPropDlg = nullptr;  // the open Properties dialog
  CWnd* m_pDlg2 = nullptr;     // the open second dialog (Rename)
};
