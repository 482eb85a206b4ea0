#pragma once
// Level 41, the hidden puzzle: festival night, and a crowd stands between Pip and Dot and the
// fireworks crate. Pip's money buys a megaphone and firecrackers; Pip's shout sends the crowd
// away, Dot's calls the stewards; firecrackers at the crowd come back bigger. The fireworks in
// Dot's hands win, and a tap in the final scene shows the result. No dialogue, no floating
// button; silent fireworks burst overhead from the start.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "levelengine/FireworkBursts.h"
#include "levelengine/LevelBase.h"

namespace tessaly {

class Level41 : public LevelBase {
    TESSALY_COMPONENT(Level41, LevelBase)

public:
    static void Describe(TypeBuilder<Level41>& t);

    // The top bar's ending backgrounds this level hides: a hidden level has ending 0 only.
    static constexpr int kHiddenEndingBackgrounds[] = {1, 2};

    bool isFailed = true;  // the crowd is still there
    Ref<Image> blackMask;
    Ref<Image> getL41Fireworks;
    std::vector<Ref<RectTransform>> crowds;
    std::vector<int> direction{-1, 1};
    Vector2 endPoint{0, 205};
    Ref<GameObject> passerby_PokerFace;
    Ref<GameObject> passerby_Scare;
    std::vector<Ref<GameObject>> passerbyHand;
    Ref<RectTransform> bigFirecrackers;
    Ref<Image> smoke1;
    Ref<GameObject> blackRole0;
    Ref<GameObject> blackRole4;
    Ref<GameObject> role0Stand;
    Ref<GameObject> role0UseHorn;
    Ref<RectTransform> role0ChatBG;
    Ref<GameObject> role0SetOffFirecrackers;
    Ref<RectTransform> firecrackers;
    Ref<Image> smoke2;
    Ref<GameObject> role4Stand;
    Ref<GameObject> role4SetOffFireworks;
    Ref<GameObject> role4UseHorn;
    Ref<RectTransform> role4ChatBG;
    Ref<RectTransform> men;
    Ref<GameObject> finalBG;
    std::vector<Ref<RectTransform>> fireworks;

    void Init() override;
    // Gives the top bar back the ending backgrounds this level hid, so later puzzle levels of
    // the run show all three.
    void OnClose() override;

    // One firework's burst loop, without sound.
    void Fireworks(RectTransform& firework);
    // One passer-by walks off down the street, shrinking, then turns into a side street.
    void TheCrowdLeave(RectTransform& passerby);

    // Called by the scene's targets.
    void SetL41Horn1();
    void SetL41Firecrackers();
    void SetL41Horn2();
    void SetL41Fireworks();
    // The tap in the final scene.
    using LevelBase::Success;
    void Success();

    bool FinalSceneBegun() const { return m_FinalScene; }

private:
    // Whether a scene call may still act: not once the final scene or a result is under way.
    bool MayAct() const;
    void Shout(GameObject* useHorn, GameObject* stand, RectTransform* bubble, float scale);

    FireworkBursts m_Bursts{*this, false};
    std::vector<Ref<Image>> m_HiddenBackgrounds;
    bool m_FinalScene = false;
};

}  // namespace tessaly
