// Internal to the window layer: the notification handlers of the command
// maps while they run, and the handler found last, which a window's
// notification road calls without a search of the map (a list tells its
// parent of every row it selects, one after another).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/cmdtarget.h"

namespace vrt::gui {

using NotifyFn = std::function<void(NMHDR*, LRESULT*)>;

// The entry found last. Forgotten whenever an entry is added or replaced
// and when its object goes.
struct LastNotify {
  const CCmdTarget* target = nullptr;
  UINT id = 0;
  UINT code = 0;
  NotifyFn* fn = nullptr;
};
extern LastNotify g_lastNotify;

// The handler of (target, id, code) when it is the one found last, else
// nullptr.
inline NotifyFn* LastNotifyOf(const CCmdTarget* target, UINT id, UINT code) {
  const LastNotify& last = g_lastNotify;
  return last.target == target && last.id == id && last.code == code ? last.fn : nullptr;
}

// Forgets the road of a list's change notifications found last (wnd.cpp):
// called whenever a map changes or an object goes.
void ForgetItemChangedRoad();

// Work that waits until no handler runs any more, each kind flagged, so
// that one look after every message tells whether there is any.
struct DeferredWork {
  bool retired = false;        // map entries replaced or left while a handler ran
  bool pendingPostNc = false;  // objects whose PostNcDestroy waits (wnd.cpp)
  bool buried = false;         // objects whose deletion waits (wnd.cpp)
  bool unused = false;
  bool any() const {
    std::uint32_t flags;
    std::memcpy(&flags, this, sizeof flags);
    return flags != 0;
  }
};
static_assert(sizeof(DeferredWork) == sizeof(std::uint32_t));
extern DeferredWork g_deferred;

// The notification handlers running now. While any runs, no map entry is
// destroyed (the handler may be that entry's): one replaced, or left by
// its object, waits until none runs any more.
extern int g_notifyDepth;
// Frees the entries that waited (no handler runs any more).
void FreeRetired();

// Runs a handler from its map entry, which outlives the call even when
// the handler replaces it or destroys the target.
inline void CallNotify(NotifyFn& fn, NMHDR* hdr, LRESULT* pResult) {
  // Counts the handler running for as long as it runs, also when it throws.
  struct Running {
    Running() { ++g_notifyDepth; }
    ~Running() {
      if (--g_notifyDepth == 0 && g_deferred.retired) FreeRetired();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running;
  fn(hdr, pResult);
}

}  // namespace vrt::gui
