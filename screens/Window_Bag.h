#pragma once
// The bag of a puzzle level: a row of item slots. Items fly in from the pointer or appear at
// once; every new item tests the open level's recipes that name it, and a recipe whose
// ingredients are all held fires (results are tested in turn, so recipes chain). A slot is
// selected by a tap and dragged onto the scene.
//
// Frame order: a scene target receiving a drop still sees m_IsDragItemNow and the dragged
// slot selected, because pointer events come before the bag's per-frame step, which ends the
// drag on release.

#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/input/EventInterfaces.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/WindowBase.h"
#include "screens/ItemInfo.h"

namespace tessaly {

class Window_Bag;
class Window_Game;

// One slot of the bag; its template is the bag's m_BagItemPrefab (child 0 is the icon).
class BagItem : public Component, public IPointerClickHandler, public IDragHandler {
    TESSALY_COMPONENT(BagItem, Component)

public:
    static void Describe(TypeBuilder<BagItem>& t);

    // Binds a new slot to its bag: child 0's image becomes the icon.
    void Init(Window_Bag* bag);
    // Fills the slot with info and marks it busy (active, at the end of the bag's busy list).
    void Refresh(const ItemInfo& info);
    // No item, no picture, icon disabled, inactive, back in the bag's free stack.
    void Clear();
    void Select();
    void UnSelect();

    bool HasInfo() const { return m_HasInfo; }
    const ItemInfo& Info() const { return m_Info; }

    void OnPointerClick(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    Ref<Image> m_Icon;
    ItemInfo m_Info;
    Ref<Window_Bag> m_WindowBag;
    Ref<RectTransform> m_IconTrans;

protected:
    bool WantsUpdate() const override { return false; }

private:
    friend class Window_Bag;
    bool m_HasInfo = false;
    uint64_t m_Fill = 0;  // counts fills, so a fly-in landing on a reused slot can tell
};

class Window_Bag : public WindowBase {
    TESSALY_COMPONENT(Window_Bag, WindowBase)

public:
    static void Describe(TypeBuilder<Window_Bag>& t);

    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    // The panel keeps its place above a tall screen's inset when the window changes shape.
    void Refit(const UIRootFit& before) override;

    // Adds one slot with the item at the end of the row. isFloat: its picture flies in from
    // the pointer and the recipes are tested when it lands (0.5 s later); else at once.
    void GetItem(const std::string& itemName, bool isFloat);
    // Removes the oldest slot holding that name; nothing when none does.
    void DeleteItem(const std::string& ItemName);
    bool HasItem(const std::string& itemName) const;
    // Whether a slot is selected and holds exactly that name.
    bool IsSelect(const std::string& ItemName) const;
    void SelectItem(BagItem* Item);
    void UnSelectItem();
    void ClearBag();
    // The line the caption goes back to while no item is picked (a level's goal): shown at
    // once and kept until the bag is cleared.
    void SetRestCaption(const std::string& text);
    // Fires every recipe of the open level that names itemName and has all its ingredients.
    void Combination(const std::string& itemName);
    void DragStart(BagItem* item);
    void DragEnd();
    BagItem* AddBagItem();
    Image* AddFloating(const ItemInfo& info);
    void Floating(BagItem* bagItem);

    // Names of the held items, oldest first (tests and the debug window).
    std::vector<std::string> ItemNames() const;

    Ref<Text> m_BagText;
    std::string m_RestCaption;
    Ref<RectTransform> m_ContentTrans;
    Ref<GameObject> m_BagItemPrefab;
    // Kept by the bag; read-only outside it.
    Ref<BagItem> m_SelectedItem;
    std::vector<Ref<BagItem>> m_BusyItems;
    std::vector<Ref<BagItem>> m_FreeItems;
    std::vector<Ref<Image>> m_Floating;
    Ref<Image> m_DragFloating;
    bool m_IsDraged = false;
    bool m_IsDragItemNow = false;
    Tween m_OpenTweener;
    Ref<Window_Game> m_WidnowGame;

protected:
    void Update() override;
    // The panel's slide up from -1000 to where it rests.
    Tween MakeSlide(RectTransform& panel);
    // The screen bases skip the per-frame step; this window has one.
    bool WantsUpdate() const override { return true; }

private:
    void SetCaption(const std::string& text);
};

}  // namespace tessaly
