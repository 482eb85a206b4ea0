/*
 * Runs small animations in three ways. The sprite animation is a routine that keeps its own due
 * times and finishes through End; the blink and the spin are endless tweens owned by their
 * component; the pinned position and the following alpha are rewritten by a Draw-stage hook that
 * OnEnable adds and OnDisable removes. The hooks reach their component through a Ref and check
 * that it is active, so one that is gone or disabled is left alone.
 */
#include "levelengine/SceneAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "framework/SoundManager.h"

namespace tessaly {

// --- frame animation ---

void PlayFrameBySprites::Describe(TypeBuilder<PlayFrameBySprites>& t) {
    t.Field("m_SpriteList", &PlayFrameBySprites::m_SpriteList)
        .Field("m_PlayType", &PlayFrameBySprites::m_PlayType)
        .Field("m_EndType", &PlayFrameBySprites::m_EndType)
        .Field("m_PlaySpd", &PlayFrameBySprites::m_PlaySpd)
        .Field("m_PlayOnEnable", &PlayFrameBySprites::m_PlayOnEnable)
        .Field("m_StartDelay", &PlayFrameBySprites::m_StartDelay)
        .Field("m_LoopDelay", &PlayFrameBySprites::m_LoopDelay)
        .Field("m_RepeatTime", &PlayFrameBySprites::m_RepeatTime)
        .Field("m_RealTime", &PlayFrameBySprites::m_RealTime)
        .Field("m_Timer", &PlayFrameBySprites::m_Timer);
    t.Method("Play", &PlayFrameBySprites::Play)
        .Method("Stop", &PlayFrameBySprites::Stop)
        .Method("End", &PlayFrameBySprites::End);
}

void PlayFrameBySprites::Awake() {
    m_MyImage = GetComponent<Image>();
}

void PlayFrameBySprites::OnEnable() {
    if (m_PlayOnEnable) Play();
}

// Stops the running routine first, so that one at a time writes the image; on an inactive object
// the call therefore only stops.
void PlayFrameBySprites::Play() {
    Stop();
    if (!IsActiveAndEnabled()) return;
    m_Routine = StartRoutine(AnimStart(m_RealTime));
}

void PlayFrameBySprites::Stop() {
    if (m_Routine) StopRoutine(m_Routine);
    m_Routine = 0;
}

void PlayFrameBySprites::End() {
    switch (m_EndType) {
        case PlayFrameEndType::Destroy:
            GameObject::Destroy(GetGameObject());
            break;
        case PlayFrameEndType::Disable:
            GetGameObject()->SetActive(false);
            break;
        case PlayFrameEndType::None:
            break;
    }
}

// The index is checked against the list as it is now because AnimStart reads the size once: a list
// shortened during play skips pictures instead of reading past its end.
void PlayFrameBySprites::ShowFrame(size_t index) {
    if (Image* image = m_MyImage.Get(); image && index < m_SpriteList.size())
        image->SetSprite(m_SpriteList[index]);
}

// Waits run against one running schedule, so frame rounding never adds up over the passes.
Routine PlayFrameBySprites::AnimStart(bool realTime) {
    auto now = [realTime] { return realTime ? Time::RealTime() : Time::GameTime(); };
    double due = now() + m_StartDelay;
    // With 0.1 s a picture and a frame that comes at 0.13, the next picture is still due at 0.2.
    // The 1e-9 accepts a clock that misses due only by rounding.
    auto waitUntilDue = [&] { return Until([&due, now] { return now() + 1e-9 >= due; }); };
    // Without a start delay the first picture shows at once; every later wait gives the frame
    // back, so zero frame times with endless repeats show one picture a frame, never hang.
    if (m_StartDelay > 0) co_await waitUntilDue();
    const size_t n = m_SpriteList.size();
    // Nothing to play still counts as finished: the end type is applied after the start delay,
    // with no picture shown. A negative repeat count passes this test and plays endlessly, since
    // the checks below count down only above 0.
    if (m_RepeatTime == 0 || n == 0 ||
        (m_PlayType != PlayFrameType::Forward && m_PlayType != PlayFrameType::PingPong)) {
        End();
        co_return;
    }
    int remaining = m_RepeatTime;
    if (m_PlayType == PlayFrameType::Forward) {
        while (true) {
            for (size_t i = 0; i < n; ++i) {
                ShowFrame(i);
                due += m_PlaySpd;
                co_await waitUntilDue();
            }
            // The loop delay also runs after the last pass, before End: 3 pictures at 0.1 s, a
            // loop delay of 0.5 and 2 passes take 0.3 + 0.5 + 0.3 + 0.5 = 1.6 s.
            if (m_LoopDelay > 0) {
                due += m_LoopDelay;
                co_await waitUntilDue();
            }
            if (remaining > 0 && --remaining == 0) {
                End();
                co_return;
            }
        }
    }
    size_t index = 0;
    int direction = 1;
    bool first = true;
    while (true) {
        ShowFrame(index);
        // Each end of the list is one turn: 3 pictures with a repeat count of 2 show 0, 1, 2
        // (first turn), 1, 0 (second turn), then End. The opening picture 0 is no turn, hence
        // first. The loop delay is added only back at picture 0. A single picture is an upper turn
        // every time, so it counts down without the loop delay.
        const bool upperTurn = index == n - 1;
        const bool lowerTurn = !first && index == 0 && !upperTurn;
        due += m_PlaySpd + (lowerTurn ? m_LoopDelay : 0);
        co_await waitUntilDue();
        if (upperTurn || lowerTurn) {
            if (remaining > 0 && --remaining == 0) {
                End();
                co_return;
            }
            direction = upperTurn ? -1 : 1;
        }
        if (n > 1) index = static_cast<size_t>(static_cast<int>(index) + direction);
        first = false;
    }
}

// --- blink ---

void RoleEyes::Describe(TypeBuilder<RoleEyes>& t) {
    t.Field("eyes", &RoleEyes::eyes);
}

void RoleEyes::Start() {
    if (!eyes) eyes = GetComponent<FrameAnimator>();
    Ref<FrameAnimator> animator = eyes;
    auto set = [animator](bool on) {
        if (FrameAnimator* a = animator.Get()) a->SetBool("IsPlay", on);
    };
    seq = Tweens::NewSequence();
    seq.SetOwner(this);
    seq.AppendCallback([set] { set(true); });
    seq.AppendInterval(0.5);
    seq.AppendCallback([set] { set(false); });
    seq.AppendInterval(5.0);
    seq.SetLoops(-1);
}

// --- pinned position ---

void WorldPosStay::Describe(TypeBuilder<WorldPosStay>& t) {
    t.Field("m_RegionPos", &WorldPosStay::m_RegionPos);
}

void WorldPosStay::Start() {
    m_Trans = &Transform();
    Vector3 p = Transform().Position();
    m_RegionPos = {p.x, p.y};
    m_Started = true;
}

void WorldPosStay::Pin() {
    // The hook is added in OnEnable and may run before Start has taken the position; pinning then
    // would move the object to a place it never had.
    if (!m_Started) return;
    if (RectTransform* t = m_Trans.Get()) t->SetPosition({m_RegionPos.x, m_RegionPos.y, 0});
}

void WorldPosStay::OnEnable() {
    if (m_Hook) return;
    m_HookWorld = &GetGameObject()->GetWorld();
    Ref<WorldPosStay> self(this);
    // Before drawing, after this frame's tweens moved the parents.
    m_Hook = m_HookWorld->AddHook(
        FrameStage::Draw,
        [self] {
            if (WorldPosStay* w = self.Get(); w && w->IsActiveAndEnabled()) w->Pin();
        },
        -1000);
}

void WorldPosStay::OnDisable() {
    // The hook is removed from the world it was added to. Clearing the id makes the second call
    // from OnDestroy do nothing and lets OnEnable add a new hook.
    if (m_Hook && m_HookWorld) m_HookWorld->RemoveHook(m_Hook);
    m_Hook = 0;
    m_HookWorld = nullptr;
}

// --- fade with a leader ---

void FadeWith::Describe(TypeBuilder<FadeWith>& t) {
    t.Field("m_Leader", &FadeWith::m_Leader).Field("m_MaxAlpha", &FadeWith::m_MaxAlpha);
}

void FadeWith::Follow() {
    const Graphic* leader = m_Leader.Get();
    auto* own = GetComponent<Graphic>();
    if (!leader || !own) return;
    Color c = own->GetColor();
    // Only alpha follows, the graphic's own colour stays: a leader at 0.5 with m_MaxAlpha 0.8
    // gives 0.4.
    c.a = leader->GetColor().a * m_MaxAlpha;
    own->SetColor(c);
}

void FadeWith::OnEnable() {
    if (m_Hook) return;
    m_HookWorld = &GetGameObject()->GetWorld();
    Ref<FadeWith> self(this);
    // As the pinned objects: after this frame's tweens, before drawing.
    m_Hook = m_HookWorld->AddHook(
        FrameStage::Draw,
        [self] {
            if (FadeWith* f = self.Get(); f && f->IsActiveAndEnabled()) f->Follow();
        },
        -1000);
}

void FadeWith::OnDisable() {
    if (m_Hook && m_HookWorld) m_HookWorld->RemoveHook(m_Hook);
    m_Hook = 0;
    m_HookWorld = nullptr;
}

// --- spin ---

void CutAnimation::Describe(TypeBuilder<CutAnimation>& t) {
    t.Field("image", &CutAnimation::image);
    t.Method("Init", &CutAnimation::Init);
}

void CutAnimation::Init() {
    RectTransform* parent = image.Get();
    if (!parent) return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        RectTransform* child = parent->GetChild(i);
        // Incremental loops start each turn where the last one ended, and the linear curve keeps
        // the speed even across the joint, so the spin neither jumps nor slows.
        TweenRotate(*child, {0, 0, 360}, 1.0, RotateMode::By)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental)
            .SetOwner(this);
    }
}

// --- sounds by name ---

void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& t) {
    t.Method("PlayEffect_Sword", &AnimationEvent::PlayEffect_Sword);
}

void AnimationEvent::PlayEffect_Sword() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_sword);
}

}  // namespace tessaly
