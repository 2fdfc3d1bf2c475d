// The Migration page of the three management class sheets (Properties, Add,
// Add Using): the type of space management allowed, the days of non-usage
// before automatic migration, whether a backup version must exist and the
// storage pool that takes the migrated files. One class; each sheet gives
// its control ids.
#pragma once

#include <string>

#include "client/sheetbase.h"

class CComboBox;

namespace vrt {
class RespRow;
}

namespace mcmig {
// The control ids of one sheet's Migration page.
struct Ids {
  UINT tmpl;
  int typeGroup, automatic, selective, none;
  int eligGroup, after, spin, days, daysLabel;
  int backup;
  int poolLabel, pool;
  bool poolEditable;        // the pool list takes a typed name (Properties)
  const char* techKeyword;  // the keyword of the type, as each sheet spells it
};
inline constexpr Ids kPropIds{273, 3276, 3277, 3278, 3279, 3280, 3281, 3282, 3283, 3284, 3285, 3286, 3287, true, " SPACEMGTECHNique"};
inline constexpr Ids kAddIds{281, 3216, 3217, 3218, 3219, 3220, 3221, 3215, 3222, 3223, 3224, 3225, 3226, false, " SPACEMGTECHnique"};
inline constexpr Ids kUsingIds{289, 3239, 3240, 3241, 3242, 3243, 3244, 3238, 3245, 3246, 3247, 3248, 3249, false, " SPACEMGTECHnique"};
// The destination sent when none is chosen.
inline constexpr const char* kDefaultPool = "SPACEMGPOOL";
}  // namespace mcmig

class CMCMigPage : public CVrtSheetPage {
 public:
  explicit CMCMigPage(const mcmig::Ids& ids);
  const mcmig::Ids& Ids() const { return m_ids; }

  std::string m_strDest;       // the migration destination as loaded
  int m_bSpaceMgmt = 0;        // 1: the settings exist and can be changed
  int m_nTechnique = 2;        // 0 automatic, 1 selective, 2 none
  int m_nDays = 0;
  std::string m_strLastDays = "0";
  int m_bBackup = 0;

  CComboBox* Pools() const;
  // The class's settings from its detail row (fields 538 to 543); a class
  // without them gets the defaults and a disabled page.
  void Load(const vrt::RespRow& row);
  // With space management off every control is disabled.
  void EnableSettings();
  // Shows the loaded destination: typed into the editable box (choosing
  // its entry when there is one), else the first entry beginning with it.
  void SelectDest();
  // Appends the four settings as sent; false (an internal error recorded)
  // when no type of space management is checked.
  bool AppendSettings(std::string& cmd);
  // The destination as it stands: the chosen pool, else (when editable)
  // the typed name, else the default pool.
  std::string Destination() const;
  // The printed value of the type of space management, by the checked button.
  std::string TechniqueText() const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  mcmig::Ids m_ids;
};
