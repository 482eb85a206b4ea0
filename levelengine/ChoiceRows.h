#pragma once
// Choice rows edited in the loaded data table while a level runs (Levels 3, 5, 16, 24): a hint
// mark changed, a row removed and added back. Every reader sees the change until the game ends
// (the choice panels, the floating button's choice hint); nothing is saved.

#include <string>

#include "framework/GameDataManager.h"

namespace tessaly::ChoiceRows {

// The hint mark (cell 1: "0" wrong, anything else right) of a row; "" when there is no row.
std::string HintMark(const std::string& key);
// Sets the hint mark of a row; false when the table has no such row (nothing is made).
bool SetHintMark(const std::string& key, const std::string& mark);
// Removes a row; whether it was there.
bool Remove(const std::string& key);
// Adds the row (key, hint mark, goto, operation id) unless its key is there; whether it added.
bool AddIfAbsent(const std::string& key, const std::string& mark, const std::string& gotoLine,
                 const std::string& operation);

}  // namespace tessaly::ChoiceRows
