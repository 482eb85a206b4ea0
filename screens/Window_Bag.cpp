/*
 * Runs the item row of a level: picking up, selecting, dragging, deleting and combining. Slots are
 * pooled, passing between m_BusyItems and m_FreeItems as BagItem::Refresh and Clear run, and the
 * loose pictures used for fly-ins and drags have a pool of their own. A new item goes from GetItem
 * into a slot and then, at once or after its landing, to Combination, whose results come back
 * through GetItem. Dragging also selects, so m_SelectedItem names the dragged slot until the drag
 * ends.
 */
#include "screens/Window_Bag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/SoundManager.h"
#include "framework/UIRoot.h"
#include "levelengine/LevelBase.h"
#include "screens/Combination.h"
#include "screens/ScreenCommon.h"
#include "screens/Window_Game.h"

namespace tessaly {

using namespace screens;

// --- one slot -------------------------------------------------------------------------------

void BagItem::Describe(TypeBuilder<BagItem>& t) {
    t.Field("m_Icon", &BagItem::m_Icon);
    t.Field("m_IconTrans", &BagItem::m_IconTrans);
}

void BagItem::Init(Window_Bag* bag) {
    m_WindowBag = bag;
    GameObject* go = GetGameObject();
    if (go->ChildCount() > 0) {
        m_Icon = go->Child(0)->GetComponent<Image>();
        m_IconTrans = &go->Child(0)->Transform();
    }
}

void BagItem::Refresh(const ItemInfo& info) {
    m_Info = info;
    m_HasInfo = true;
    ++m_Fill;
    // Sets the sprite without enabling the icon: GetItem enables it at once, or Floating hides it
    // until the picture lands.
    if (Image* icon = m_Icon.Get()) icon->SetSprite(info.m_Sprite);
    GetGameObject()->SetActive(true);
    if (Window_Bag* bag = m_WindowBag.Get()) bag->m_BusyItems.push_back(this);
}

void BagItem::Clear() {
    m_Info = ItemInfo();
    m_HasInfo = false;
    // Counted here as well as in Refresh, so a pending fly-in no longer matches a slot that was
    // emptied, whatever fills it next.
    ++m_Fill;
    if (Image* icon = m_Icon.Get()) {
        icon->SetSprite(nullptr);
        icon->SetEnabled(false);
    }
    UnSelect();
    GetGameObject()->SetActive(false);
    if (Window_Bag* bag = m_WindowBag.Get()) {
        // Removing by identity keeps the other slots in order of pickup, which DeleteItem needs to
        // find the oldest of several equal names.
        std::erase_if(bag->m_BusyItems, [this](const Ref<BagItem>& r) { return r.Get() == this; });
        bag->m_FreeItems.push_back(this);
    }
}

void BagItem::Select() {
    if (RectTransform* t = m_IconTrans.Get()) t->SetLocalScale({1.75f, 1.75f, 1});
}

void BagItem::UnSelect() {
    if (RectTransform* t = m_IconTrans.Get()) t->SetLocalScale({1, 1, 1});
}

void BagItem::OnPointerClick(PointerEventData&) {
    Window_Bag* bag = m_WindowBag.Get();
    if (!bag || !m_HasInfo) return;
    bag->SelectItem(this);
    PlayClick();
}

void BagItem::OnDrag(PointerEventData&) {
    Window_Bag* bag = m_WindowBag.Get();
    // m_IsDraged is set by DragStart and reset on release or close, so the repeated drag events of
    // one press start a single drag.
    if (!bag || !m_HasInfo || !m_Info.CanDrag() || bag->m_IsDraged) return;
    PlayClick();
    bag->DragStart(this);
}

// --- the bag --------------------------------------------------------------------------------

namespace {

// The bag seen by the recipe scan: results enter at once, and each firing clicks.
class BagRecipes : public CombinationBag {
public:
    explicit BagRecipes(Window_Bag& bag) : m_Bag(bag) {}
    bool HasItem(const std::string& n) const override { return m_Bag.HasItem(n); }
    void DeleteItem(const std::string& n) override { m_Bag.DeleteItem(n); }
    // Passing false skips the fly-in, so GetItem calls Combination for the result straight away.
    void AddCombined(const std::string& n) override { m_Bag.GetItem(n, false); }
    void OnCombined() override { PlayClick(); }

private:
    Window_Bag& m_Bag;
};

// One scan state for the whole game: recipes chain through GetItem back into Combination.
CombinationScan& Scan() {
    static CombinationScan scan;
    return scan;
}

}  // namespace

void Window_Bag::Describe(TypeBuilder<Window_Bag>& t) {
    t.Field("m_BagText", &Window_Bag::m_BagText);
    t.Field("m_ContentTrans", &Window_Bag::m_ContentTrans);
    t.Field("m_BagItemPrefab", &Window_Bag::m_BagItemPrefab);
    t.Method("ClearBag", &Window_Bag::ClearBag);
    t.Method("UnSelectItem", &Window_Bag::UnSelectItem);
}

void Window_Bag::Init() {
    WindowBase::Init();
    if (!m_FullScreenSizeTrans.empty())
        if (RectTransform* panel = m_FullScreenSizeTrans[0].Get()) {
            float upPos = UIRoot::Instance() ? UIRoot::Instance()->m_UpPos : 0;
            // The inset is added before MakeSlide, because the slide ends where the panel stands
            // when it is made: a y of 40 with an m_UpPos of 60 comes to rest at 100.
            panel->SetAnchoredPosition({0, panel->AnchoredPosition().y + upPos});
            m_OpenTweener = MakeSlide(*panel);
        }
    if (m_BagItemPrefab) m_BagItemPrefab->SetActive(false);
    m_WidnowGame = GetWindow<Window_Game>(WindowName::Window_Game);
}

Tween Window_Bag::MakeSlide(RectTransform& panel) {
    Tween slide = TweenMoveY(panel, -1000, 0.5).SetEase(Ease::OutBack).From();
    // Made paused and kept after it finishes, so that OnOpen can restart the same tween at each
    // opening.
    slide.SetAutoKill(false).SetOwner(this).Pause();
    return slide;
}

void Window_Bag::Refit(const UIRootFit& before) {
    WindowBase::Refit(before);
    RectTransform* panel = m_FullScreenSizeTrans.empty() ? nullptr : m_FullScreenSizeTrans[0].Get();
    UIRoot* root = UIRoot::Instance();
    if (!panel || !root) return;
    // Init has already added the old inset, so just the change is passed on: going from 40 to 100
    // shifts the rest by 60.
    MoveSlideRest(m_OpenTweener, *panel, root->m_UpPos - before.upPos,
                  [this, panel] { return MakeSlide(*panel); });
}

void Window_Bag::OnOpen() {
    WindowBase::OnOpen();
    // This also wipes the rest caption, so SetRestCaption and GetItem have to be called after the
    // bag is opened for their effect to last.
    ClearBag();
    m_OpenTweener.Restart();
}

void Window_Bag::OnClose() {
    // A drag under way ends with the bag: its picture would otherwise stay on the screen and
    // its slot stay hidden into the next level.
    m_IsDraged = false;
    if (m_IsDragItemNow) DragEnd();
    WindowBase::OnClose();
}

void Window_Bag::SetCaption(const std::string& text) {
    // Empty text means that nothing is picked and brings back the rest caption, which may itself
    // be empty.
    if (m_BagText) m_BagText->SetText(text.empty() ? m_RestCaption : text);
}

void Window_Bag::SetRestCaption(const std::string& text) {
    m_RestCaption = text;
    // While an item is selected its name stays in the caption; the new line appears once the
    // selection ends.
    if (!m_SelectedItem) SetCaption("");
}

void Window_Bag::ClearBag() {
    // The drag ends first because DragEnd enlarges the slot again through Select, which the
    // UnSelect after it then undoes.
    if (m_IsDragItemNow) DragEnd();
    if (BagItem* selected = m_SelectedItem.Get()) selected->UnSelect();
    // The loop advances because BagItem::Clear takes the slot out of m_BusyItems; a dead reference
    // has no slot to do that, so it is erased here.
    while (!m_BusyItems.empty()) {
        BagItem* first = m_BusyItems.front().Get();
        if (!first) {
            m_BusyItems.erase(m_BusyItems.begin());
            continue;
        }
        first->Clear();
    }
    m_SelectedItem = nullptr;
    m_RestCaption.clear();
    SetCaption("");
}

BagItem* Window_Bag::AddBagItem() {
    while (!m_FreeItems.empty()) {
        BagItem* slot = m_FreeItems.back().Get();
        m_FreeItems.pop_back();
        if (!slot) continue;
        // A reused slot still has its old place among the siblings; moving it last matches the end
        // of m_BusyItems, where Refresh puts it.
        slot->GetGameObject()->SetAsLastSibling();
        return slot;
    }
    if (!m_BagItemPrefab || !m_ContentTrans) return nullptr;
    GameObject* made =
        GameObject::Instantiate(m_BagItemPrefab.Get(), m_ContentTrans->GetGameObject(), false);
    BagItem* slot = made->GetComponent<BagItem>();
    if (!slot) slot = made->AddComponent<BagItem>();
    // Needed just for a new slot, since a pooled one keeps its binding to the bag and its icon.
    slot->Init(this);
    return slot;
}

Image* Window_Bag::AddFloating(const ItemInfo& info) {
    Image* image = nullptr;
    // Pooled pictures that no longer exist are dropped on the way; a new one is made when none is
    // left.
    while (!m_Floating.empty() && !image) {
        image = m_Floating.back().Get();
        m_Floating.pop_back();
    }
    if (!image) {
        GameObject* go = GameObject::Create("Floating", GetGameObject());
        image = go->AddComponent<Image>();
        image->SetPreserveAspect(true);
        // The dragged picture stays close to the pointer, so as a raycast target it could catch
        // the drop meant for the scene beneath it.
        image->SetRaycastTarget(false);
        go->Transform().SetSizeDelta({100, 100});
    }
    image->GetGameObject()->SetAsLastSibling();
    image->SetSprite(info.m_Sprite);
    image->SetEnabled(true);
    return image;
}

static void PlaceAtPointer(Image& image) {
    Vector3 world;
    if (RectTransformUtility::ScreenPointToWorldPointInRectangle(image.Transform(),
                                                                 Input::MousePosition(), world))
        image.Transform().SetPosition(world);
}

void Window_Bag::GetItem(const std::string& itemName, bool isFloat) {
    const DataRow& row = GameDataManager::GetData(DataFile::Items, itemName);
    ItemInfo info(row);
    if (!info.IsValid()) {
        // A name the Items table lacks is a data error: an empty slot would be worse.
        Log::Error("Window_Bag: no Items row \"" + itemName + "\"");
        return;
    }
    BagItem* slot = AddBagItem();
    if (!slot) return;
    slot->Refresh(info);
    if (isFloat) {
        Floating(slot);
    } else {
        if (Image* icon = slot->m_Icon.Get()) icon->SetEnabled(true);
        Combination(info.m_ItemName);
    }
}

void Window_Bag::Floating(BagItem* bagItem) {
    if (Image* icon = bagItem->m_Icon.Get()) icon->SetEnabled(false);
    Image* picture = AddFloating(bagItem->m_Info);
    PlaceAtPointer(*picture);
    // The slot has just joined the row, so the layout is rebuilt now; otherwise the target read
    // next could be its place from before the row was arranged.
    if (m_ContentTrans) LayoutRebuilder::ForceRebuildLayoutImmediate(*m_ContentTrans);
    Vector3 target = bagItem->Transform().Position();
    Ref<BagItem> slotRef(bagItem);
    Ref<Image> pictureRef(picture);
    // Remembered for the landing: a first fill counts 1, and clearing and refilling the slot
    // during the 0.5 s flight makes it 3, so the old picture's landing is ignored.
    uint64_t fill = bagItem->m_Fill;
    TweenMove(picture->Transform(), target, 0.5, TweenSpace::World)
        .SetOwner(this)
        .OnComplete([this, slotRef, pictureRef, fill] {
            // The picture returns to the pool before the slot is checked, so it is reused even
            // when the landing is dropped.
            if (Image* p = pictureRef.Get()) {
                p->SetEnabled(false);
                m_Floating.push_back(p);
            }
            // The slot may have been freed or refilled while the picture flew: then the
            // landing belongs to nothing.
            BagItem* slot = slotRef.Get();
            if (!slot || !slot->m_HasInfo || slot->m_Fill != fill) return;
            if (Image* icon = slot->m_Icon.Get()) icon->SetEnabled(true);
            Combination(slot->m_Info.m_ItemName);
        });
}

void Window_Bag::Combination(const std::string& itemName) {
    // The reference taken in Init may be empty, in which case the window is looked up again.
    Window_Game* game =
        m_WidnowGame.Get() ? m_WidnowGame.Get() : GetWindow<Window_Game>(WindowName::Window_Game);
    LevelBase* level = game ? game->m_LevelNow.Get() : nullptr;
    if (!level) return;
    BagRecipes bag(*this);
    Scan().Run(level->m_Combinations, itemName, bag);
}

void Window_Bag::DeleteItem(const std::string& ItemName) {
    auto it = std::find_if(m_BusyItems.begin(), m_BusyItems.end(), [&](const Ref<BagItem>& r) {
        return r && r->m_Info.m_ItemName == ItemName;
    });
    if (it == m_BusyItems.end()) return;
    BagItem* slot = it->Get();
    if (slot == m_SelectedItem.Get()) {
        // A dragged slot is also the selected one. Ending the drag here takes its picture off the
        // screen; DragEnd shows the slot again, and the Clear below hides it for good.
        if (m_IsDragItemNow) DragEnd();
        slot->UnSelect();
        m_SelectedItem = nullptr;
        SetCaption("");
    }
    slot->Clear();
}

bool Window_Bag::HasItem(const std::string& itemName) const {
    return std::any_of(m_BusyItems.begin(), m_BusyItems.end(), [&](const Ref<BagItem>& r) {
        return r && r->m_Info.m_ItemName == itemName;
    });
}

bool Window_Bag::IsSelect(const std::string& ItemName) const {
    BagItem* selected = m_SelectedItem.Get();
    return selected && selected->m_Info.m_ItemName == ItemName;
}

std::vector<std::string> Window_Bag::ItemNames() const {
    std::vector<std::string> names;
    for (const Ref<BagItem>& r : m_BusyItems)
        if (r) names.push_back(r->m_Info.m_ItemName);
    return names;
}

void Window_Bag::SelectItem(BagItem* Item) {
    // A tap on the selected slot releases it, and a tap on another moves the selection there, so
    // the previous slot shrinks back in both cases.
    if (BagItem* selected = m_SelectedItem.Get()) {
        selected->UnSelect();
        if (selected == Item) {
            m_SelectedItem = nullptr;
            SetCaption("");
            return;
        }
    }
    m_SelectedItem = Item;
    Item->Select();
    SetCaption(Lang(Item->m_Info.m_ItemName));
}

void Window_Bag::UnSelectItem() {
    if (BagItem* selected = m_SelectedItem.Get()) selected->UnSelect();
    m_SelectedItem = nullptr;
    SetCaption("");
}

void Window_Bag::DragStart(BagItem* item) {
    m_IsDraged = true;
    // Must run while m_SelectedItem still names the earlier slot, so that DragEnd shows that slot
    // again and not the new one.
    if (m_IsDragItemNow) DragEnd();
    if (BagItem* selected = m_SelectedItem.Get()) selected->UnSelect();
    m_SelectedItem = item;
    // Hidden but not cleared: the slot stays in m_BusyItems, so HasItem still finds the item
    // during the drag.
    item->GetGameObject()->SetActive(false);
    m_DragFloating = AddFloating(item->m_Info);
    m_IsDragItemNow = true;
    SetCaption(Lang(item->m_Info.m_ItemName));
}

void Window_Bag::DragEnd() {
    if (UIRoot* root = UIRoot::Instance()) root->ShowClickEffect();
    if (BagItem* selected = m_SelectedItem.Get()) {
        // A slot that was emptied stays hidden. One that still holds its item reappears enlarged
        // and remains selected after the release.
        if (selected->m_HasInfo) selected->GetGameObject()->SetActive(true);
        selected->Select();
    }
    if (Image* picture = m_DragFloating.Get()) {
        picture->SetEnabled(false);
        m_Floating.push_back(picture);
    }
    m_IsDragItemNow = false;
    m_DragFloating = nullptr;
}

void Window_Bag::Update() {
    // The release is handled even with no drag running: DeleteItem may have ended the drag while
    // the button was down, and m_IsDraged would then block the next one.
    if (Input::GetMouseButtonUp(0)) {
        m_IsDraged = false;
        if (m_IsDragItemNow) DragEnd();
        return;
    }
    if (!m_IsDragItemNow) return;
    if (Image* picture = m_DragFloating.Get()) {
        PlaceAtPointer(*picture);
        Vector2 p = picture->Transform().AnchoredPosition();
        // Moves the picture 30 left and 30 up, so (200, 100) becomes (170, 130). PlaceAtPointer
        // has to come first, as the shift is relative to the place it sets.
        picture->Transform().SetAnchoredPosition({p.x - 30, p.y + 30});
    }
}

}  // namespace tessaly
