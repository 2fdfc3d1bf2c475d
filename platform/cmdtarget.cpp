#include "platform/cmdtarget.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/cmdtarget_notify.h"

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    // A command that some map handles stays enabled.
    BOOL hasCommand = target->OnCmdMsg(m_nID, CN_COMMAND + 0x7000, nullptr);
    Enable(hasCommand);
  }
  return handled;
}

namespace {

using NotifyKey = std::tuple<UINT, UINT>;  // (id, code)
using NotifyMap = std::map<NotifyKey, vrt::gui::NotifyFn>;

std::vector<NotifyMap::node_type>& RetiredNotifies() {
  static auto* v = new std::vector<NotifyMap::node_type>;
  return *v;
}
void Retire(NotifyMap& map, NotifyMap::iterator it) {
  RetiredNotifies().push_back(map.extract(it));
  vrt::gui::g_deferred.retired = true;
}

// WM_NOTIFY through a target's map: the most frequent thing routed (a
// list tells its parent of every row it selects).
BOOL RunNotify(const CCmdTarget* target, NotifyMap& map, UINT nID, AFX_NOTIFY* n) {
  if (n == nullptr || n->pNMHDR == nullptr) return FALSE;
  const UINT code = n->pNMHDR->code;
  vrt::gui::NotifyFn* fn = vrt::gui::LastNotifyOf(target, nID, code);
  if (fn == nullptr) {
    auto it = map.find(NotifyKey{nID, code});
    if (it == map.end()) return FALSE;
    fn = &it->second;
    vrt::gui::g_lastNotify = vrt::gui::LastNotify{target, nID, code, fn};
  }
  vrt::gui::CallNotify(*fn, n->pNMHDR, n->pResult);
  return TRUE;
}

}  // namespace

namespace vrt::gui {

LastNotify g_lastNotify;
int g_notifyDepth = 0;
DeferredWork g_deferred;

// Never inlined: a notification rarely comes here, and need not pay for
// the stack frame.
[[gnu::noinline]] void FreeRetired() {
  auto retired = std::move(RetiredNotifies());
  RetiredNotifies().clear();
  g_deferred.retired = false;
}

}  // namespace vrt::gui

using vrt::gui::g_lastNotify;
using vrt::gui::g_notifyDepth;
using vrt::gui::LastNotify;

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget() {
  if (g_lastNotify.target == this) g_lastNotify = LastNotify{};
  vrt::gui::ForgetItemChangedRoad();
  // A handler of this object may still be running.
  if (g_notifyDepth > 0)
    while (!m_notify.empty()) Retire(m_notify, m_notify.begin());
}

// nCode CN_COMMAND + 0x7000 asks only whether a command handler exists
// (used by CCmdUI::DoUpdate); no handler runs.
static constexpr int kProbeCommand = CN_COMMAND + 0x7000;

BOOL CCmdTarget::HasHandler(UINT nID, int nCode) const {
  if (m_handlers.count({nID, nCode}) != 0) return TRUE;
  if (nCode == CN_COMMAND) {
    for (const auto& r : m_ranges)
      if (nID >= r.first && nID <= r.last) return TRUE;
  }
  if (nCode == CN_UPDATE_COMMAND_UI) return m_update.count(nID) != 0;
  return FALSE;
}

BOOL CCmdTarget::RouteNotify(UINT nID, AFX_NOTIFY* n) { return RunNotify(this, m_notify, nID, n); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (nCode == CN_NOTIFY) return RunNotify(this, m_notify, nID, static_cast<AFX_NOTIFY*>(pExtra));
  if (nCode == kProbeCommand) return HasHandler(nID, CN_COMMAND);
  if (nCode == CN_UPDATE_COMMAND_UI) {
    auto it = m_update.find(nID);
    if (it == m_update.end()) return FALSE;
    auto fn = it->second;  // a handler may change the map
    fn(static_cast<CCmdUI*>(pExtra));
    return TRUE;
  }
  auto it = m_handlers.find({nID, nCode});
  if (it != m_handlers.end()) {
    auto fn = it->second;
    fn();
    return TRUE;
  }
  if (nCode == CN_COMMAND) {
    for (auto r = m_ranges.rbegin(); r != m_ranges.rend(); ++r) {
      if (nID >= r->first && nID <= r->last) {
        auto fn = r->fn;
        fn(nID);
        return TRUE;
      }
    }
  }
  return FALSE;
}

void CCmdTarget::MapCommand(UINT id, Handler fn) { m_handlers[{id, CN_COMMAND}] = std::move(fn); }

void CCmdTarget::MapCommandRange(UINT first, UINT last, RangeHandler fn) {
  m_ranges.push_back({first, last, std::move(fn)});
}

void CCmdTarget::MapControl(UINT code, UINT id, Handler fn) {
  m_handlers[{id, static_cast<int>(code)}] = std::move(fn);
}

void CCmdTarget::MapNotify(UINT code, UINT id, NotifyHandler fn) {
  g_lastNotify = LastNotify{};
  vrt::gui::ForgetItemChangedRoad();
  const NotifyKey key{id, code};
  auto it = m_notify.find(key);
  // Replaced while a handler runs (perhaps its own): the entry waits.
  if (it != m_notify.end() && g_notifyDepth > 0) Retire(m_notify, it);
  m_notify[key] = std::move(fn);
}

void CCmdTarget::MapUpdateUI(UINT id, UpdateHandler fn) { m_update[id] = std::move(fn); }
