#pragma once
// Level 39, the lantern festival: Pip and Ned go with Grandpa Hob. The dormitory opening, then
// the portrait dialogue over the festival street, the dumpling restaurant and the riverside,
// with the bottom narration (the dumpling queue, the fireworks) and the centre narration (after
// Ned keels over from a dragon dumpling). At the fireworks Grandpa needs a seat: the choice
// gives the three named endings and a plain failure (Grandpa floats off on a sky lantern).
// Behind it all the festival runs from the level's creation: four lanes of drifting lanterns,
// two cross-fading lights, a swaying smoke plume and two clouds, each loop owned by the level.

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "levelengine/Asides.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/FireworkBursts.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level39 : public LevelBase {
    TESSALY_COMPONENT(Level39, LevelBase)

public:
    static void Describe(TypeBuilder<Level39>& t);

    // Where a lantern waits and where it flies to, in anchored x.
    static constexpr float kLanternStartX = -500;
    static constexpr float kLanternEndX = 500;
    static constexpr int kLanes = 4;
    // The milestone a success sends: the level the player goes on to.
    static constexpr int kMilestone = 40;

    using LanternQueue = std::deque<Ref<RectTransform>>;

    Ref<Image> blackMask;
    Ref<GameObject> bg1;
    Ref<GameObject> bg2;
    Ref<GameObject> bg3;
    std::array<std::shared_ptr<Sprite>, 2> sprites;  // "Lanter1" and "Lanter2", from Init
    std::vector<Ref<RectTransform>> fireworks;
    Ref<RectTransform> smoke;
    Ref<RectTransform> cloud1;
    Ref<RectTransform> cloud2;
    Ref<Image> light1;
    Ref<Image> light2;
    std::vector<Ref<RectTransform>> lanterns;
    LanternQueue lanterns1;
    LanternQueue lanterns2;
    LanternQueue lanterns3;
    LanternQueue lanterns4;
    std::map<int, LanternQueue*> lanternDic;

    Ref<DormitoryChat> dormitory;
    Ref<SetPaintingChat> setPainting;
    Ref<BottomAside> bottomAside;
    Ref<CenterAside> centerAside;

    void Init() override;
    // The festival behind the scene, from Init to the level's end; runs once.
    void BGEffect();
    // The launch loop of lane i: a lantern every intervalTime seconds, flying at speed.
    void LantersMove(int i, float intervalTime, float speed);
    // Shows one firework and starts its burst loop (once per firework).
    void Fireworks(RectTransform& firework);
    // The end of the opening: the plain fade into the portrait dialogue.
    void ChangeBG();
    // The portrait dialogue's and both narrations' lines with an id.
    void AfterChat();

private:
    void ChangeScene(const Ref<GameObject>& show);
    void Role1Down();
    void Role9Fade();

    FireworkBursts m_Bursts{*this, true};
    bool m_FestivalStarted = false;
};

}  // namespace tessaly
