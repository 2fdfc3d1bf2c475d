/*
 * Ties the controls of the general and password pages to their members through DDX, and marks page
 * 1 modified when the lock box or contact changes.
 */
#include "kinds/admin/admproppg.h"

#include "kinds/admin/admprop.h"
#include "platform/ddx.h"

using namespace admkind::ids;

// ---- the Properties sheet's own pages ------------------------------------------------

CAdmPropPg1::CAdmPropPg1(CAdmPropDlg* owner) : CAdmPropPage(kPg1, owner) {
  MapControl(BN_CLICKED, kPg1Locked, [this] { SetModified(TRUE); });
  MapControl(EN_CHANGE, kPg1Contact, [this] { SetModified(TRUE); });
}

void CAdmPropPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg1Name, m_strName);
  DDX_Text(pDX, kPg1Contact, m_strContact);
  // Stays right after the contact's DDX_Text, since a DDV check reports on the control exchanged
  // last; 256 characters fail the save.
  DDV_MaxChars(pDX, m_strContact, 255);
  DDX_Check(pDX, kPg1Locked, m_bLocked);
}

void CAdmPropPg2::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg2LastAccess, m_strLastAccess);
  DDX_Text(pDX, kPg2RegOn, m_strRegisteredOn);
  DDX_Text(pDX, kPg2Days, m_nDaysSinceAccess);
  DDX_Text(pDX, kPg2RegBy, m_strRegisteredBy);
  DDX_Text(pDX, kPg2PwDays, m_nDaysSincePassword);
}

void CAdmPropPg6::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg6LastUpdate, m_strLastUpdate);
  // Passes the exchange on, as this override would otherwise replace the base page's own.
  CVrtPasswordPage::DoDataExchange(pDX);
}
