/*
 * Keeps a dialog's pairs of control id and help context and answers help requests from them. F1
 * and the hit test both look the control up in m_helpMap, while the Help button uses the template
 * id instead.
 */
#include "client/helpmap.h"

BOOL CVrtHelpMap::AddHelpId(std::int32_t ctrlId, std::uint32_t helpId) {
  for (const Pair& p : m_pairs) {
    if (p.ctrlId == ctrlId) return TRUE;
  }
  m_pairs.push_back({ctrlId, helpId});
  return 0;
}

BOOL CVrtHelpMap::LookupHelpId(std::int32_t ctrlId, std::uint32_t& helpId) const {
  for (const Pair& p : m_pairs) {
    if (p.ctrlId == ctrlId) {
      helpId = p.helpId;
      return TRUE;
    }
  }
  return FALSE;
}

CVrtHelpDialog::CVrtHelpDialog(UINT nIDTemplate, CWnd* pParent, int helpButtonId)
    : CDialog(nIDTemplate, pParent) {
  // The handler captures this, so it is valid only as long as the dialog object.
  if (helpButtonId > 0) MapCommand(static_cast<UINT>(helpButtonId), [this] { OnHelp(); });
}

BOOL CVrtHelpDialog::OnHelpInfo(HELPINFO* pHelpInfo) {
  std::uint32_t ctx = 0;
  if (pHelpInfo != nullptr && m_helpMap.LookupHelpId(pHelpInfo->iCtrlId, ctx)) {
    WinHelp(ctx, HELP_CONTEXT);
    BringWindowToTop();
  }
  return TRUE;
}

void CVrtHelpDialog::OnHelp() { WinHelp(kHelpDlgBase + GetTemplateId(), HELP_CONTEXT); }

LRESULT CVrtHelpDialog::HelpHitTestAt(LPARAM point) const {
  const auto raw = static_cast<std::uintptr_t>(point);
  // Each coordinate is a signed 16-bit half; without the cast to short, -1 would arrive as 65535.
  POINT pt{static_cast<short>(LOWORD(raw)), static_cast<short>(HIWORD(raw))};
  CWnd* child = ChildWindowFromPoint(pt);
  std::uint32_t ctx = 0;
  if (child == nullptr || child == this || !m_helpMap.LookupHelpId(child->GetDlgCtrlID(), ctx)) {
    return 0;
  }
  return static_cast<LRESULT>(ctx);
}

void OnDialogOK(CDialog& dlg) { dlg.OnOK(); }
void OnDialogCancel(CDialog& dlg) { dlg.OnCancel(); }
