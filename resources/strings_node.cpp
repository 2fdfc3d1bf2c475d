// Strings of the nodes window, its dialogs and its print file.
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

namespace {

// Supplies id and text pairs that RegisterNodeStrings passes on for registration. The same text
// may stand under several ids, as "Node Name" does under 105 and 444, but an id can hold only one
// text.
const StringEntry kNodeStrings[] = {
    {105, "Node Name"},
    {106, "Platform"},
    {107, "Domain Name"},
    {108, "Last Access Days"},
    {109, "Password Set Days"},
    {110, "ID Lock State"},
    {156, "Nodes"},
    {172, "Nodes - Delete"},
    {175, " - Rename"},
    {444, "Node Name"},
    {445, "Platform"},
    {446, "Domain"},
    {447, "Days Since Access"},
    {448, "Days Since Password Set"},
    {449, "Locked"},
    {61478, "Nodes - Print to File"},
};

}  // namespace

void RegisterNodeStrings() { vrtres::RegisterStrings(kNodeStrings); }
