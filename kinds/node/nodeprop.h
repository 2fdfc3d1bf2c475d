// The node Properties sheet and the Add Node sheet.
#pragma once

class CWnd;
class CVrtNodeView;
class CVrtRow;

// Registers the sheets' dialog templates and strings.
void RegisterNodePropResources();
// Opens the Properties sheet of row (list item item); 0 when it could not
// be shown (its first query failed and said why).
CWnd* CreateNodePropDlg(CVrtNodeView* view, CVrtRow& row, int item);
// The list window's Add command.
void OpenNodeAddDlg(CVrtNodeView* view);
