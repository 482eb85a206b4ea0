/*
 * Runs repeating fireworks on objects whose first three children are the rocket, the flash and the
 * burst, in that order. SetOff plays one cycle at once and starts an endless loop that calls Cycle
 * again every kCycle seconds. Within a cycle, delayed steps under the same owner pass the show
 * from one image to the next. m_Loops remembers the running objects, so setting off one that is
 * already bursting is refused.
 */
#include "levelengine/FireworkBursts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "framework/SoundManager.h"
#include "levelengine/Timing.h"

namespace tessaly {

namespace {

// Seconds within one cycle: the rocket climbs from 0 to 0.5, the flash brightens from 0.5 to 1.0,
// the burst grows from 1.0 to 1.5, then swells and fades until 2.5.
constexpr double kRise = 0.5;
constexpr double kFlashAt = 0.5;
constexpr double kBurstAt = 1.0;
constexpr double kSwellAt = 1.5;
constexpr double kGoneAt = 2.5;

// Child index of the firework object's image; null when the child or its image is missing.
Image* Part(RectTransform& firework, size_t index) {
    GameObject* go = firework.GetGameObject();
    if (index >= go->ChildCount()) return nullptr;
    return go->Child(index)->GetComponent<Image>();
}

// A channel of the bursts' colours: a whole number from 130 to 254, over 255.
float Channel() {
    return static_cast<float>(Random::Range(130, 255)) / 255.0f;
}

void SetAlpha(Image* image, float alpha) {
    if (!image) return;
    Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
}

}  // namespace

bool FireworkBursts::IsBursting(const RectTransform& firework) const {
    // An entry counts only while its object exists and its loop is alive, so a firework whose loop
    // was killed can be set off again.
    return std::any_of(m_Loops.begin(), m_Loops.end(), [&](const auto& loop) {
        return loop.first.Get() == &firework && loop.second.IsAlive();
    });
}

bool FireworkBursts::SetOff(RectTransform& firework) {
    Object* owner = m_Owner.Get();
    if (!owner || IsBursting(firework)) return false;
    firework.GetGameObject()->SetActive(true);
    Image* rocket = Part(firework, 0);
    // The rest height must be read before the first cycle, which drops the rocket to
    // kRocketStartY; each cycle gets this same value, so the climb ends at the same height.
    const float restY = rocket ? rocket->Transform().LocalPosition().y : 0;
    Ref<RectTransform> ref = &firework;
    // The first cycle starts now, the loop begins each later one.
    Cycle(firework, restY);
    Sequence loop = OwnedSequence(owner);
    loop.SetLoops(-1, LoopType::Restart);
    loop.AppendInterval(kCycle);
    // The callback uses this object, which must therefore live as long as the loop.
    loop.AppendCallback([this, ref, restY] {
        if (RectTransform* f = ref.Get()) Cycle(*f, restY);
    });
    m_Loops.emplace_back(ref, loop);
    return true;
}

void FireworkBursts::Cycle(RectTransform& firework, float rocketRestY) {
    Object* owner = m_Owner.Get();
    GameObject* go = firework.GetGameObject();
    // Every image gets a new colour and starts transparent; rocket and burst are made opaque again
    // just below, while the flash stays unseen until its fade begins.
    for (size_t i = 0; i < go->ChildCount(); ++i)
        if (auto* image = go->Child(i)->GetComponent<Image>())
            image->SetColor({Channel(), Channel(), Channel(), 0});
    Image* rocket = Part(firework, 0);
    Image* flash = Part(firework, 1);
    Image* burst = Part(firework, 2);
    SetAlpha(rocket, 1);
    SetAlpha(burst, 1);
    Ref<Image> rocketRef = rocket;
    Ref<Image> flashRef = flash;
    Ref<Image> burstRef = burst;
    if (rocket) {
        RectTransform& r = rocket->Transform();
        Vector3 p = r.LocalPosition();
        r.SetLocalPosition({p.x, kRocketStartY, p.z});
        Owned(TweenMoveY(r, rocketRestY, kRise, TweenSpace::Local), owner);
    }
    DelayCall(owner, kFlashAt, [owner, rocketRef, flashRef] {
        if (Image* r = rocketRef.Get()) Owned(TweenFade(*r, 0, 0.2), owner);
        if (Image* f = flashRef.Get()) Owned(TweenFade(*f, 1, 0.5), owner);
    });
    // The flag is copied, so a cycle keeps the setting it began with.
    const bool withSound = m_WithSound;
    DelayCall(owner, kBurstAt, [owner, flashRef, burstRef, withSound] {
        // The flash's fade ends in this same moment: it must not outlast the alpha set here.
        if (Image* f = flashRef.Get()) {
            Tweens::Kill(f);
            SetAlpha(f, 0);
        }
        if (Image* b = burstRef.Get()) {
            b->GetGameObject()->SetActive(true);
            Owned(TweenScale(b->Transform(), 1.0f, 0.5).SetEase(Ease::Linear), owner);
        }
        if (withSound) SoundManager::Instance()->PlayEffect(SoundName::effect_fireworksexplosion);
    });
    // The growth to full size has ended by now, so the swell to 1.5 starts from 1.
    DelayCall(owner, kSwellAt, [owner, burstRef] {
        if (Image* b = burstRef.Get()) {
            Owned(TweenFade(*b, 0, 1.0), owner);
            Owned(TweenScale(b->Transform(), 1.5f, 1.0), owner);
        }
    });
    DelayCall(owner, kGoneAt, [owner, burstRef] {
        if (Image* b = burstRef.Get()) {
            Tweens::Kill(b->GetGameObject());  // the swell ends in this same moment
            // The burst is hidden before its alpha returns to 1, or it would flash up once more.
            // Still unseen, it then shrinks to a quarter, the size from which the next cycle's
            // burst grows.
            b->GetGameObject()->SetActive(false);
            SetAlpha(b, 1);
            Owned(TweenScale(b->Transform(), 0.25f, 1.0), owner);
        }
    });
}

}  // namespace tessaly
