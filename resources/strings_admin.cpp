// Strings of the administrators list window and its dialogs.
#include "platform/restypes.h"
#include "resources/dlgbuild.h"

namespace vrtres {

// Registers the window's texts under their numeric ids through RegisterStrings. An id that already
// holds a different text keeps it and is noted as refused, so new entries need unused ids. Calling
// this again changes nothing, because equal texts are skipped.
void RegisterAdminStrings() {
  static const StringEntry kStrings[] = {
      {138, "Administrator - Print to File"},
      {222, " - Properties"},
      {300, "<1"},
      {362, "Administrator - Add"},
      {366, "Administrators - Delete"},
      {367, "Administrators"},
      {368, " - Rename"},
      {397, "All"},
      {398, "System"},
      {399, "Analyst"},
      {400, "Operator"},
      {401, "Policy"},
      {402, "Storage"},
      {403, "Administrators - Include"},
      {404, "Administrator Name"},
      {405, "Days Since Access"},
      {406, "Days Since Password Set"},
      {407, "Locked"},
      {408, "Privilege Class"},
  };
  RegisterStrings(kStrings);
}

}  // namespace vrtres
