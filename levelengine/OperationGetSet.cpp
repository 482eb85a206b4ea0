/*
 * Turns a tap or a dropped bag item on a scene object into a set of configured effects. Both
 * events go to Handle, which either refuses without changing the scene or applies the whole set;
 * after a refusal PassEvent offers the event to the objects underneath through their own Handle.
 * The bag tells whether the needed item is selected, and the open level gets the operation as a
 * message.
 */
#include "levelengine/OperationGetSet.h"

#include "engine/input/EventSystem.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelBase.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Game.h"

namespace tessaly {

void OperationGetSet::Describe(TypeBuilder<OperationGetSet>& t) {
    t.Field("m_OperationName", &OperationGetSet::m_OperationName)
        .Field("m_SetpNow", &OperationGetSet::m_SetpNow)
        .Field("m_SelectItemName", &OperationGetSet::m_SelectItemName)
        .Field("m_Parameters", &OperationGetSet::m_Parameters)
        .Field("m_GetItemNames", &OperationGetSet::m_GetItemNames)
        .Field("m_DeleteItemNames", &OperationGetSet::m_DeleteItemNames)
        .Field("m_InVisiable", &OperationGetSet::m_InVisiable)
        .Field("m_Visiable", &OperationGetSet::m_Visiable)
        .Field("m_Raycast", &OperationGetSet::m_Raycast)
        .Field("m_InRaycast", &OperationGetSet::m_InRaycast)
        .Field("m_Active", &OperationGetSet::m_Active)
        .Field("m_InActive", &OperationGetSet::m_InActive);
}

namespace {

Window_Bag* Bag() {
    return WindowManager::Instance()->GetWindow<Window_Bag>(WindowName::Window_Bag);
}

}  // namespace

void OperationGetSet::OnPointerClick(PointerEventData& eventData) {
    if (!Handle(eventData, false)) PassEvent(eventData, false);
}

void OperationGetSet::OnDrop(PointerEventData& eventData) {
    Window_Bag* bag = Bag();
    // With the bag open, a drop counts only while a bag item is being dragged; otherwise it is
    // ignored and not passed on either.
    if (bag && bag->GetGameObject()->ActiveInHierarchy() && !bag->m_IsDragItemNow) return;
    if (!Handle(eventData, true)) PassEvent(eventData, true);
}

bool OperationGetSet::Handle(PointerEventData& eventData, bool isDrag) {
    Window_Bag* bag = Bag();
    // A target that names an item accepts a tap or a drop only while that item is selected in the
    // bag. One without an item accepts taps and refuses drops.
    if (!m_SelectItemName.empty()) {
        if (!bag || !bag->IsSelect(m_SelectItemName)) return false;
    } else if (isDrag) {
        return false;
    }
    for (auto& ref : m_InVisiable)
        if (Graphic* g = ref.Get()) {
            Color c = g->GetColor();
            c.a = 0;
            g->SetColor(c);
        }
    // Runs after m_InVisiable, so a graphic in both lists ends with alpha 1. In the two pairs
    // below, the list that switches off runs last and wins.
    for (auto& ref : m_Visiable)
        if (Graphic* g = ref.Get()) {
            Color c = g->GetColor();
            c.a = 1;
            g->SetColor(c);
        }
    for (auto& ref : m_Raycast)
        if (Graphic* g = ref.Get()) g->SetRaycastTarget(true);
    for (auto& ref : m_InRaycast)
        if (Graphic* g = ref.Get()) g->SetRaycastTarget(false);
    for (auto& ref : m_Active)
        if (GameObject* go = ref.Get()) go->SetActive(true);
    for (auto& ref : m_InActive)
        if (GameObject* go = ref.Get()) go->SetActive(false);
    if (bag) {
        for (const std::string& name : m_GetItemNames) bag->GetItem(name, true);
        for (const std::string& name : m_DeleteItemNames) bag->DeleteItem(name);
    }
    auto* game = WindowManager::Instance()->GetWindow<Window_Game>(WindowName::Window_Game);
    GameBase* levelNow = game ? game->m_LevelNow.Get() : nullptr;
    if (levelNow) levelNow->GetGameObject()->SendMessage("Operation", MethodArg(OperationString()));
    // A value of -1 leaves the level's step alone.
    if (m_SetpNow != -1)
        if (auto* level = dynamic_cast<LevelBase*>(levelNow)) level->m_StepNow = m_SetpNow;
    MyUtility::Shake();
    SoundManager::Instance()->PlayEffect(SoundName::effect_gameclick);
    return true;
}

void OperationGetSet::PassEvent(PointerEventData& eventData, bool isDrag) {
    std::vector<RaycastResult> hits = EventSystem::RaycastAll(eventData.position);
    Ref<OperationGetSet> self(this);
    // Hit 0, the topmost, is skipped. Calling Handle and not OnPointerClick keeps a refusing
    // target from starting a pass of its own; this loop simply moves on to the next hit.
    for (size_t i = 1; i < hits.size(); ++i) {
        GameObject* go = hits[i].gameObject.Get();
        if (!go) continue;
        auto* target = go->GetComponent<OperationGetSet>();
        if (!target || !target->Enabled()) continue;
        if (target->Handle(eventData, isDrag)) return;
    }
}

}  // namespace tessaly
