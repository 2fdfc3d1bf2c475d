#include "platform/imagelist.h"

#include <QIcon>

#include "platform/qtbridge.h"
#include "platform/resource.h"

bool CImageList::Create(int cx, int cy, unsigned /*flags*/, int initial, int /*grow*/) {
  if (cx <= 0 || cy <= 0) return false;
  DeleteImageList();
  cx_ = cx;
  cy_ = cy;
  if (initial > 0) slots_.reserve(static_cast<std::size_t>(initial));
  created_ = true;
  return true;
}

bool CImageList::DeleteImageList() {
  const bool was = created_;
  created_ = false;
  pixmaps_.clear();
  slots_.clear();
  byKey_.clear();
  byCacheKey_.clear();
  lastKey_ = nullptr;
  lastPixmap_ = -1;
  ++generation_;
  return was;
}

int CImageList::addUnique(QPixmap pm) {
  if (pm.size() != QSize(cx_, cy_))
    pm = pm.scaled(cx_, cy_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  pixmaps_.push_back(std::move(pm));
  return static_cast<int>(pixmaps_.size()) - 1;
}

int CImageList::Add(const QPixmap& pixmap) {
  if (!created_ || pixmap.isNull()) return -1;
  // The same pixmap object (same cache key) is stored once.
  auto it = byCacheKey_.find(pixmap.cacheKey());
  std::int32_t p;
  if (it != byCacheKey_.end()) {
    p = it->second;
  } else {
    p = addUnique(pixmap);
    byCacheKey_.emplace(pixmap.cacheKey(), p);
  }
  slots_.push_back(p);
  ++generation_;
  return static_cast<int>(slots_.size()) - 1;
}

int CImageList::Add(const QIcon& icon) {
  if (!created_ || icon.isNull()) return -1;
  return Add(icon.pixmap(cx_, cy_));
}

int CImageList::addByKey(const void* key, const std::function<QPixmap()>& make) {
  std::int32_t p;
  if (auto it = byKey_.find(key); it != byKey_.end()) {
    p = it->second;
  } else {
    QPixmap pm = make();
    if (pm.isNull()) return -1;
    p = addUnique(std::move(pm));
    byKey_.emplace(key, p);
  }
  lastKey_ = key;
  lastPixmap_ = p;
  return addSlot(p);
}

int CImageList::addSlot(std::int32_t pixmap) {
  slots_.push_back(pixmap);
  ++generation_;
  return static_cast<int>(slots_.size()) - 1;
}

int CImageList::Add(HICON hIcon) {
  if (!created_ || !hIcon) return -1;
  if (hIcon == lastKey_ && lastPixmap_ >= 0) return addSlot(lastPixmap_);
  return addByKey(hIcon, [&] { return vrt::gui::ResourcePixmap(AfxGetIconId(hIcon), cx_, cy_); });
}

int CImageList::AddShared(const void* key, const QIcon& icon) {
  if (!created_ || icon.isNull()) return -1;
  return addByKey(key, [&] { return icon.pixmap(cx_, cy_); });
}

bool CImageList::Replace(int index, const QPixmap& pixmap) {
  if (!created_ || index < 0 || index >= GetImageCount() || pixmap.isNull()) return false;
  slots_[static_cast<std::size_t>(index)] = addUnique(pixmap);
  ++generation_;
  return true;
}

bool CImageList::Remove(int index) {
  if (!created_) return false;
  if (index == -1) {
    slots_.clear();
    pixmaps_.clear();
    byKey_.clear();
    byCacheKey_.clear();
    lastKey_ = nullptr;
    lastPixmap_ = -1;
  } else {
    if (index < 0 || index >= GetImageCount()) return false;
    slots_.erase(slots_.begin() + index);
  }
  ++generation_;
  return true;
}

bool CImageList::SetImageCount(int count) {
  if (!created_ || count < 0) return false;
  // New slots show nothing until replaced.
  slots_.resize(static_cast<std::size_t>(count), -1);
  ++generation_;
  return true;
}

QPixmap CImageList::pixmap(int index) const {
  if (index < 0 || index >= GetImageCount()) return QPixmap();
  const std::int32_t p = slots_[static_cast<std::size_t>(index)];
  if (p < 0 || static_cast<std::size_t>(p) >= pixmaps_.size()) return QPixmap();
  return pixmaps_[static_cast<std::size_t>(p)];
}
