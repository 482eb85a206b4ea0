#pragma once
// The bag's records: one held item (a row of the Items table) and one recipe of a level.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameDataManager.h"

namespace tessaly {

// Only Normal items can be dragged; any other number found in the data is a type that can be
// selected by a tap but never dragged.
enum class ItemType { Normal = 0 };

// One row of the Items table: cell 0 the name (also the caption's text id), cell 1 the picture
// in pack textures, cell 2 the type in decimal.
struct ItemInfo {
    std::string m_ItemName;
    ItemType m_ItemType = ItemType::Normal;
    std::shared_ptr<Sprite> m_Sprite;

    ItemInfo() = default;
    // An empty row (a name the table lacks) gives a record with an empty name and no picture.
    explicit ItemInfo(const DataRow& row);

    bool IsValid() const { return !m_ItemName.empty(); }
    bool CanDrag() const { return m_ItemType == ItemType::Normal; }
};

// A recipe of a level, set in the level's template: when its ingredients are all held, those
// marked in m_Destroy leave the bag and m_CombinationItemName enters it.
struct CombinationInfo {
    std::vector<std::string> m_ItemName;
    std::vector<bool> m_Destroy;  // one per ingredient; a missing entry keeps the ingredient
    std::string m_CombinationItemName;

    static void Describe(TypeBuilder<CombinationInfo>& t);
    // Whether ingredient index is used up when the recipe fires.
    bool Destroys(size_t index) const { return index < m_Destroy.size() && m_Destroy[index]; }
};

// vector<bool> hands out proxies, so it needs its own codec: a JSON array of booleans.
template <>
struct FieldCodec<std::vector<bool>> {
    static void Read(const Json& j, std::vector<bool>& v, LoadContext& ctx);
    static Json Write(const std::vector<bool>& v, SaveContext&);
};

}  // namespace tessaly
