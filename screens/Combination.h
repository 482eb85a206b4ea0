#pragma once
// The recipe scan the bag runs when an item enters it. Only recipes that name the newcomer are
// tested; a firing recipe removes the ingredients it marks and adds its result, whose own scan
// runs at once (chains resolve depth first).
//
// A recipe never fires again inside its own chain: without that, a recipe whose result is one
// of the ingredients it keeps would refire on its own result without end.

#include <string>
#include <vector>

#include "screens/ItemInfo.h"

namespace tessaly {

// What the scan needs of a bag.
class CombinationBag {
public:
    virtual ~CombinationBag() = default;
    virtual bool HasItem(const std::string& itemName) const = 0;
    virtual void DeleteItem(const std::string& itemName) = 0;
    // Adds the result at once (no fly-in); runs the scan for it.
    virtual void AddCombined(const std::string& itemName) = 0;
    // After each firing, once its result and chain are in.
    virtual void OnCombined() {}
};

class CombinationScan {
public:
    // Scans recipes for itemName. Re-entrant: AddCombined calls Run again for the result.
    void Run(const std::vector<CombinationInfo>& recipes, const std::string& itemName,
             CombinationBag& bag);
    bool Firing() const { return !m_Firing.empty(); }

private:
    std::vector<const CombinationInfo*> m_Firing;
};

}  // namespace tessaly
