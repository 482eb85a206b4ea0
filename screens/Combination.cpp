#include "screens/Combination.h"

#include <algorithm>

namespace tessaly {

void CombinationScan::Run(const std::vector<CombinationInfo>& recipes, const std::string& itemName,
                          CombinationBag& bag) {
    for (const CombinationInfo& recipe : recipes) {
        if (std::find(m_Firing.begin(), m_Firing.end(), &recipe) != m_Firing.end()) continue;
        for (size_t j = 0; j < recipe.m_ItemName.size(); ++j) {
            if (recipe.m_ItemName[j] != itemName) continue;
            bool complete = std::all_of(recipe.m_ItemName.begin(), recipe.m_ItemName.end(),
                                        [&](const std::string& n) { return bag.HasItem(n); });
            if (!complete) break;
            m_Firing.push_back(&recipe);
            for (size_t k = 0; k < recipe.m_ItemName.size(); ++k)
                if (recipe.Destroys(k)) bag.DeleteItem(recipe.m_ItemName[k]);
            bag.AddCombined(recipe.m_CombinationItemName);
            bag.OnCombined();
            m_Firing.pop_back();
            // The scan goes on with the next places of the same recipe: a recipe that names
            // the newcomer twice and kept everything fires once more for it.
        }
    }
}

}  // namespace tessaly
