#pragma once
// Small components that scenes, portraits and templates carry to animate themselves: a
// frame-by-frame picture animation, a portrait's endless blink, an object pinned to its first
// place on screen, the spinning pieces of the closing animation, and a sound fired by name
// from a frame animation, and a graphic that fades with another.

#include <memory>
#include <vector>

#include "engine/anim/FrameAnimator.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace tessaly {

enum class PlayFrameType { Forward = 0, PingPong = 1 };
enum class PlayFrameEndType { None = 0, Disable = 1, Destroy = 2 };

class PlayFrameBySprites : public Component {
    TESSALY_COMPONENT(PlayFrameBySprites, Component)

public:
    static void Describe(TypeBuilder<PlayFrameBySprites>& t);

    Ref<Image> m_MyImage;
    std::vector<std::shared_ptr<Sprite>> m_SpriteList;
    PlayFrameType m_PlayType = PlayFrameType::Forward;
    PlayFrameEndType m_EndType = PlayFrameEndType::None;
    float m_PlaySpd = 0.1f;
    bool m_PlayOnEnable = true;
    float m_StartDelay = 0;
    float m_LoopDelay = 0;
    int m_RepeatTime = -1;  // passes (forward) or turns (ping-pong); -1 endless
    bool m_RealTime = false;
    float m_Timer = 0;  // not used by the animation

    // Starts from the start delay (game or real time by m_RealTime).
    void Play();
    // Stops where it is.
    void Stop();
    // Applies m_EndType.
    void End();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    bool WantsUpdate() const override { return false; }

private:
    Routine AnimStart(bool realTime);
    void ShowFrame(size_t index);
    RoutineId m_Routine = 0;
};

// An endless blink: "IsPlay" on for 0.5 s, then off for 5 s.
class RoleEyes : public Component {
    TESSALY_COMPONENT(RoleEyes, Component)

public:
    static void Describe(TypeBuilder<RoleEyes>& t);

    Ref<FrameAnimator> eyes;
    Sequence seq;

protected:
    void Start() override;
    bool WantsUpdate() const override { return true; }  // for Start
};

// Keeps its object at the world x and y it started at, whatever its parents do; corrected
// every frame after the tweens and before drawing.
class WorldPosStay : public Component {
    TESSALY_COMPONENT(WorldPosStay, Component)

public:
    static void Describe(TypeBuilder<WorldPosStay>& t);

    Vector2 m_RegionPos;
    Ref<RectTransform> m_Trans;

    void Pin();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    bool WantsUpdate() const override { return true; }  // for Start

private:
    bool m_Started = false;
    World::HookId m_Hook = 0;
    World* m_HookWorld = nullptr;
};

// Every child of image turns endlessly, 360 degrees a second.
class CutAnimation : public Component {
    TESSALY_COMPONENT(CutAnimation, Component)

public:
    static void Describe(TypeBuilder<CutAnimation>& t);

    Ref<RectTransform> image;

    void Init();

protected:
    void Start() override { Init(); }
    bool WantsUpdate() const override { return true; }  // for Start
};

// Keeps its object's graphic at the leader's alpha times m_MaxAlpha, every frame after the
// tweens and before drawing: a plate under a text that a level fades in and out is shown
// exactly while the text is. Without a leader (or once it is gone) the graphic is left as is.
class FadeWith : public Component {
    TESSALY_COMPONENT(FadeWith, Component)

public:
    static void Describe(TypeBuilder<FadeWith>& t);

    Ref<Graphic> m_Leader;
    float m_MaxAlpha = 1;

    void Follow();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    bool WantsUpdate() const override { return false; }

private:
    World::HookId m_Hook = 0;
    World* m_HookWorld = nullptr;
};

// Sounds that frame animations call by name.
class AnimationEvent : public Component {
    TESSALY_COMPONENT(AnimationEvent, Component)

public:
    static void Describe(TypeBuilder<AnimationEvent>& t);

    void PlayEffect_Sword();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace tessaly
