// The file spaces list window.
#pragma once

// Registers the kind's resources and its document and view classes for the
// main frame's file spaces slot.
void RegisterFSKind();
