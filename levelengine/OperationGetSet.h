#pragma once
// The scene target: a scene object that reacts to a tap, or to a bag item dropped on it, by
// applying its configured scene changes, giving and taking bag items, calling a level method
// by name and marking a step. An event it does not accept goes on to the next target under
// the pointer.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace tessaly {

class OperationGetSet : public Component, public IPointerClickHandler, public IDropHandler {
    TESSALY_COMPONENT(OperationGetSet, Component)

public:
    static void Describe(TypeBuilder<OperationGetSet>& t);

    std::string m_OperationName;
    int m_SetpNow = -1;
    std::string m_SelectItemName;
    std::string m_Parameters;
    std::vector<std::string> m_GetItemNames;
    std::vector<std::string> m_DeleteItemNames;
    std::vector<Ref<Graphic>> m_InVisiable;
    std::vector<Ref<Graphic>> m_Visiable;
    std::vector<Ref<Graphic>> m_Raycast;
    std::vector<Ref<Graphic>> m_InRaycast;
    std::vector<Ref<GameObject>> m_Active;
    std::vector<Ref<GameObject>> m_InActive;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDrop(PointerEventData& eventData) override;

    // Acts when the event is accepted; returns whether it acted.
    bool Handle(PointerEventData& eventData, bool isDrag);
    // Offers the event to the scene targets below the topmost hit, in order, until one acts.
    void PassEvent(PointerEventData& eventData, bool isDrag);

    // "m_OperationName_m_Parameters", the message the open level receives.
    std::string OperationString() const { return m_OperationName + "_" + m_Parameters; }

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace tessaly
