// What the channel-group and scheme pages share: finding an item of one kind
// and committing the one pack of an edit to the settings store.
#pragma once

#include <memory>

#include "corvane/config/CfgItemDWellSolution.h"
#include "layer3_abstract/ConfigPack.h"

namespace DwellPage {

// The item of that kind (CCfgItem_DWellSolution::TYPE_*) with the ID; false
// when there is none.
bool Find(int kind, unsigned int id, CCfgItem_DWellSolution::CItemInfo& item);

// Hands the pack to the store and saves all settings. A missing or empty pack
// is not saved, and a failed write leaves the store as it was: the error box
// says so and the answer is false.
bool Commit(std::unique_ptr<CConfigPack> pack);

} // namespace DwellPage
