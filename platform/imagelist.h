// CImageList: an indexed list of equally sized images for list and tree
// controls. Adding the same icon many times (a list view adds its row icon
// once per row) costs nothing per add: all those indexes share a single
// pixmap, scaled once to the list's image size, and indexes that follow
// each other with the same pixmap are kept as one run.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/wintypes.h"

class QIcon;

class CImageList {
 public:
  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  virtual ~CImageList() = default;

  // Image size, colour flags, initial room and growth. Growth is never
  // refused: a full list grows as the platform's did when asked for more.
  bool Create(int cx, int cy, unsigned flags, int initial, int grow);
  bool DeleteImageList();
  bool IsCreated() const { return created_; }

  // Appends an image; returns its index, or -1 when the list was not
  // created or the image is null.
  // An icon of the resources; every add of the same icon shares one
  // pixmap, drawn once at the list's size.
  int Add(HICON hIcon);
  // The same icon count times, as that many Add(hIcon) calls: the index of
  // the first, or -1 (and nothing added) as Add gives it.
  int Add(HICON hIcon, int count);
  int Add(const QPixmap& pixmap);
  int Add(const QIcon& icon);
  // Icons by identity: adding the same key again shares the one pixmap
  // made the first time (the key is the icon handle's address).
  int AddShared(const void* key, const QIcon& icon);

  bool Replace(int index, const QPixmap& pixmap);
  // Removes one image (later indexes move down) or, with -1, all.
  bool Remove(int index);
  int GetImageCount() const { return runs_.empty() ? 0 : runs_.back().end; }
  bool SetImageCount(int count);

  QSize imageSize() const { return QSize(cx_, cy_); }
  // The image of an index, or a null pixmap.
  QPixmap pixmap(int index) const;
  // Number of distinct pixmaps held (for checks of the sharing).
  int distinctPixmaps() const { return static_cast<int>(pixmaps_.size()); }

  // Lets controls that show this list repaint when it changes.
  std::uint64_t generation() const { return generation_; }

 private:
  int addUnique(QPixmap pm);
  int addByKey(const void* key, const std::function<QPixmap()>& make);
  int addSlot(std::int32_t pixmap, int count = 1);
  // The run holding an index (which must be below the count).
  std::size_t runOf(int index) const;
  // Makes an index a run of its own; the run's place.
  std::size_t isolate(int index);
  // Joins run r with the run after it when they show the same pixmap.
  void joinNext(std::size_t r);

  bool created_ = false;
  int cx_ = 0, cy_ = 0;
  std::vector<QPixmap> pixmaps_;    // distinct pixmaps
  // Image indexes to pixmaps: runs of indexes showing one pixmap (-1:
  // none), each up to its end (exclusive), in index order.
  struct Run {
    std::int32_t end;
    std::int32_t pixmap;
  };
  std::vector<Run> runs_;
  std::unordered_map<const void*, std::int32_t> byKey_;
  // The key added last and its pixmap: a list view adds its row icon once
  // per row.
  const void* lastKey_ = nullptr;
  std::int32_t lastPixmap_ = -1;
  std::unordered_map<qint64, std::int32_t> byCacheKey_;
  std::uint64_t generation_ = 0;
};
