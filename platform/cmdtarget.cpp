#include "platform/cmdtarget.h"

#include <utility>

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

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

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

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (nCode == kProbeCommand) return HasHandler(nID, CN_COMMAND);
  if (nCode == CN_UPDATE_COMMAND_UI) {
    auto it = m_update.find(nID);
    if (it == m_update.end()) return FALSE;
    auto fn = it->second;  // a handler may change the map
    fn(static_cast<CCmdUI*>(pExtra));
    return TRUE;
  }
  if (nCode == CN_NOTIFY) {
    auto* n = static_cast<AFX_NOTIFY*>(pExtra);
    if (n == nullptr || n->pNMHDR == nullptr) return FALSE;
    auto it = m_notify.find({nID, n->pNMHDR->code});
    if (it == m_notify.end()) return FALSE;
    auto fn = it->second;
    fn(n->pNMHDR, n->pResult);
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
  m_notify[{id, code}] = std::move(fn);
}

void CCmdTarget::MapUpdateUI(UINT id, UpdateHandler fn) { m_update[id] = std::move(fn); }
