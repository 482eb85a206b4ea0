#pragma once
// The stand-alone choice panel of the levels with an in-scene bubble chat: nine buttons on its
// own dim image, a 3 by 3 grid for a full group, and three events for the level.

#include "engine/core/Event.h"
#include "levelengine/ChoicePanelBase.h"

namespace tessaly {

class ChoiceBG : public ChoicePanelBase {
    TESSALY_COMPONENT(ChoiceBG, ChoicePanelBase)

public:
    static void Describe(TypeBuilder<ChoiceBG>& t);

    bool isChoice = true;  // arm the choice hint 1 s after showing
    Event<> addListener;   // first, at any click
    Event<> clickTrigger;  // 1 s after a choice without operation id

    // Shows the group chatChoiceID names; runs at the first start and at each LoadPrefab.
    void Init() override;

protected:
    void Start() override { Init(); }
    // Start runs in the world's per-frame pass, which skips components that opt out of it.
    bool WantsUpdate() const override { return true; }

    Vector2 NinePlace(int i) const override {
        static constexpr float kX[3] = {-250, 0, 250};
        static constexpr float kY[3] = {200, 0, -200};
        return {kX[i % 3], kY[i / 3]};
    }
    bool NineShowAtOnce() const override { return true; }
    bool ArmsChoiceHint() const override { return isChoice; }
    void OnClickStart() override;
    void OnClickReset() override {
        if (!addListener.Empty()) addListener.Invoke();
    }
    void OnPlainChoice() override {
        if (!clickTrigger.Empty()) clickTrigger.Invoke();
    }
};

}  // namespace tessaly
