// For platform/ sources only: what the widget of a status bar, of either
// kind (statusbar.h), tells of its parts.
#pragma once

#include <QString>
#include <string>

namespace vrt {

class StatusParts {
 public:
  virtual int partCount() const = 0;
  // A part's text as set; as drawn, cut with an ellipsis where the part is
  // too narrow; and its tooltip: the whole text when cut, else empty.
  virtual std::string partText(int i) const = 0;
  virtual QString shownText(int i) const = 0;
  virtual QString tipOf(int i) const = 0;

 protected:
  ~StatusParts() = default;
};

}  // namespace vrt
