// The node storage usage window.
#pragma once

class CVrtNodeView;

// Registers the window's document template, strings and print dialog.
void RegisterNodeStgResources();
// The nodes window's Show Storage Usage command: opens a new window for
// the selected nodes.
void OpenNodeStgView(CVrtNodeView* view);
