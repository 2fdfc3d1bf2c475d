/*
 * Keeps images in two layers: pixmaps_ holds pixmaps at the list's size, and runs_ maps image
 * indexes to them, a run starting where the one before it ends. An add first finds or stores its
 * pixmap, through byKey_ or byCacheKey_, and then appends an index with addSlot. Changes in the
 * middle split and join runs. Create has to come first, as adds and changes are refused until
 * then.
 */
#include "platform/imagelist.h"

#include <QIcon>
#include <algorithm>

#include "platform/qtbridge.h"
#include "platform/resource.h"

bool CImageList::Create(int cx, int cy, unsigned /*flags*/, int initial, int /*grow*/) {
  if (cx <= 0 || cy <= 0) return false;
  // Images of an earlier size are dropped, but only after the new size has passed its check, so a
  // refused call leaves the list as it was.
  DeleteImageList();
  cx_ = cx;
  cy_ = cy;
  (void)initial;  // room is taken per run of images, not per image
  created_ = true;
  return true;
}

bool CImageList::DeleteImageList() {
  const bool was = created_;
  created_ = false;
  pixmaps_.clear();
  runs_.clear();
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
    // Entered under the key of the pixmap passed in, not of a scaled copy, since that is what a
    // later add looks up.
    byCacheKey_.emplace(pixmap.cacheKey(), p);
  }
  return addSlot(p);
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
    // A failed make is not remembered, so the next add of this key tries again.
    if (pm.isNull()) return -1;
    p = addUnique(std::move(pm));
    byKey_.emplace(key, p);
  }
  lastKey_ = key;
  lastPixmap_ = p;
  return addSlot(p);
}

int CImageList::addSlot(std::int32_t pixmap, int count) {
  const int first = GetImageCount();
  // With runs ending at 3 and 5, two more images of the last pixmap move the 5 to 7; another
  // pixmap appends a run ending at 7. Both return 5.
  if (!runs_.empty() && runs_.back().pixmap == pixmap)
    runs_.back().end += count;
  else
    runs_.push_back({first + count, pixmap});
  generation_ += static_cast<std::uint64_t>(count);
  return first;
}

// Finds the first run that ends above the index: with ends 3, 5 and 9, index 3 lies in run 1.
std::size_t CImageList::runOf(int index) const {
  return static_cast<std::size_t>(
      std::upper_bound(runs_.begin(), runs_.end(), index, [](int i, const Run& r) { return i < r.end; }) -
      runs_.begin());
}

std::size_t CImageList::isolate(int index) {
  std::size_t r = runOf(index);
  const int begin = r == 0 ? 0 : runs_[r - 1].end;
  const std::int32_t p = runs_[r].pixmap;
  // Index 4 in a run from 2 to 6 gives runs ending at 4, 5 and 7. The front part goes in before
  // the run, so r steps on to stay with the index.
  if (begin < index) {
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(r), Run{index, p});
    ++r;
  }
  if (runs_[r].end > index + 1) runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(r), Run{index + 1, p});
  return r;
}

void CImageList::joinNext(std::size_t r) {
  if (r + 1 >= runs_.size() || runs_[r].pixmap != runs_[r + 1].pixmap) return;
  runs_[r].end = runs_[r + 1].end;
  runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(r) + 1);
}

int CImageList::Add(HICON hIcon) {
  if (!created_ || !hIcon) return -1;
  if (hIcon == lastKey_ && lastPixmap_ >= 0) return addSlot(lastPixmap_);
  return addByKey(hIcon, [&] { return vrt::gui::ResourcePixmap(AfxGetIconId(hIcon), cx_, cy_); });
}

int CImageList::Add(HICON hIcon, int count) {
  if (!created_ || !hIcon || count <= 0) return -1;
  const int first = Add(hIcon);
  // Whichever way Add found the pixmap, it left it in lastPixmap_, so the rest go in as one step.
  if (first >= 0 && count > 1) addSlot(lastPixmap_, count - 1);
  return first;
}

int CImageList::AddShared(const void* key, const QIcon& icon) {
  if (!created_ || icon.isNull()) return -1;
  return addByKey(key, [&] { return icon.pixmap(cx_, cy_); });
}

bool CImageList::Replace(int index, const QPixmap& pixmap) {
  if (!created_ || index < 0 || index >= GetImageCount() || pixmap.isNull()) return false;
  // The new pixmap gets a place of its own, which no neighbouring run can share, so there is
  // nothing to join afterwards.
  const std::int32_t p = addUnique(pixmap);
  const std::size_t r = isolate(index);
  runs_[r].pixmap = p;
  ++generation_;
  return true;
}

bool CImageList::Remove(int index) {
  if (!created_) return false;
  // Unlike DeleteImageList this keeps the list created and its size, so images can be added again
  // at once.
  if (index == -1) {
    runs_.clear();
    pixmaps_.clear();
    byKey_.clear();
    byCacheKey_.clear();
    lastKey_ = nullptr;
    lastPixmap_ = -1;
  } else {
    if (index < 0 || index >= GetImageCount()) return false;
    // Later indexes move down: their runs end one earlier.
    std::size_t r = runOf(index);
    for (std::size_t k = r; k < runs_.size(); ++k) --runs_[k].end;
    // An emptied run is dropped and its neighbours may then meet: removing index 2 from ends 2, 3
    // and 5 gives 2, 2 and 4, and one run ending at 4 if the outer two show the same pixmap.
    if (runs_[r].end == (r == 0 ? 0 : runs_[r - 1].end)) {
      runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(r));
      if (r > 0) joinNext(r - 1);
    }
  }
  ++generation_;
  return true;
}

bool CImageList::SetImageCount(int count) {
  if (!created_ || count < 0) return false;
  // New slots show nothing until replaced.
  if (count > GetImageCount()) {
    // addSlot counts each new index as a change; here they count as one.
    const std::uint64_t gen = generation_;
    addSlot(-1, count - GetImageCount());
    generation_ = gen + 1;
    return true;
  }
  while (!runs_.empty() && (runs_.size() == 1 ? 0 : runs_[runs_.size() - 2].end) >= count) runs_.pop_back();
  // The last run left starts below count, so it can be cut there: ends 3, 5 and 9 cut to 4 become
  // 3 and 4.
  if (!runs_.empty()) runs_.back().end = count;
  ++generation_;
  return true;
}

QPixmap CImageList::pixmap(int index) const {
  if (index < 0 || index >= GetImageCount()) return QPixmap();
  const std::int32_t p = runs_[runOf(index)].pixmap;
  if (p < 0 || static_cast<std::size_t>(p) >= pixmaps_.size()) return QPixmap();
  return pixmaps_[static_cast<std::size_t>(p)];
}
