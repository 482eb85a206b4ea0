/*
 * Builds the bag's records from outside data: an item from its table row, a recipe from the level
 * template's fields, with a codec for the recipe's list of flags.
 */
#include "screens/ItemInfo.h"

#include "framework/AssetBundleManager.h"
#include "framework/Extension.h"

namespace tessaly {

ItemInfo::ItemInfo(const DataRow& row) {
    if (row.empty()) return;
    m_ItemName = row[0];
    // A row without cell 2 counts as type 0, Normal, and so can be dragged.
    m_ItemType = static_cast<ItemType>(row.size() > 2 ? Extension::ToInt(row[2]) : 0);
    if (row.size() > 1 && !row[1].empty())
        m_Sprite =
            AssetBundleManager::Instance()->LoadAsset<Sprite>(AssetBundleNames::textures, row[1]);
}

void CombinationInfo::Describe(TypeBuilder<CombinationInfo>& t) {
    t.Field("m_ItemName", &CombinationInfo::m_ItemName);
    t.Field("m_Destroy", &CombinationInfo::m_Destroy);
    t.Field("m_CombinationItemName", &CombinationInfo::m_CombinationItemName);
}

void FieldCodec<std::vector<bool>>::Read(const Json& j, std::vector<bool>& v, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("a list must be an array");
        return;
    }
    // Cleared only once the input is known to be an array, so a refused value leaves the old list.
    v.clear();
    for (const Json& x : j) {
        bool b = false;
        FieldCodec<bool>::Read(x, b, ctx);
        // One entry per element keeps flag k lined up with ingredient k.
        v.push_back(b);
    }
}

Json FieldCodec<std::vector<bool>>::Write(const std::vector<bool>& v, SaveContext&) {
    Json out = Json::array();
    for (bool b : v) out.push_back(b);
    return out;
}

}  // namespace tessaly
