#include "kinds/dblog/dbvview.h"

CWnd* OpenDBVolPropDlg(CVrtDBVolView*, CVrtRow&, int) { return nullptr; }
