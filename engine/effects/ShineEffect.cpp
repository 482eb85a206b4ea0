/*
 * Moves a highlight band across the object by tweening one number, the location, from 0 to 1. Play
 * starts the tween, whose steps go through SetLocation; that gets the band from Band, which finds
 * or creates it, then places, clips and shows it. Stop kills the tween and hides the band, and
 * disabling the component does the same.
 */
#include "engine/effects/ShineEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"

namespace tessaly {

void ShineEffect::Describe(TypeBuilder<ShineEffect>& t) {
    t.Field("m_Duration", &ShineEffect::m_Duration)
        .Field("m_Width", &ShineEffect::m_Width)
        .Field("m_Color", &ShineEffect::m_Color)
        .Field("m_Sprite", &ShineEffect::m_Sprite)
        .Field("m_Loop", &ShineEffect::m_Loop)
        .Field("m_LoopDelay", &ShineEffect::m_LoopDelay)
        .Field("m_PlayOnEnable", &ShineEffect::m_PlayOnEnable)
        .Field("m_UnscaledTime", &ShineEffect::m_UnscaledTime);
    t.Method("Play", &ShineEffect::Play).Method("Stop", &ShineEffect::Stop);
}

GameObject* ShineEffect::Band() {
    if (GameObject* band = m_Band.Get()) return band;
    // A copy of an object that shone already brings its band along.
    if (GameObject* copied = GetGameObject()->FindChild("Shine");
        copied && copied->GetComponent<Image>()) {
        m_Band = copied;
        return copied;
    }
    GameObject* band = GameObject::Create("Shine", GetGameObject());
    RectTransform& rect = band->Transform();
    // Anchored to the left edge at full height with its pivot on the left, so SetLocation needs to
    // set only an x offset and a width.
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({0, 0});
    auto* image = band->AddComponent<Image>();
    image->SetRaycastTarget(false);
    band->SetActive(false);
    m_Band = band;
    return band;
}

void ShineEffect::SetLocation(float location) {
    m_Location = location;
    GameObject* band = Band();
    float width = GetGameObject()->Transform().Size().x;
    float bandWidth = std::max(0.0f, m_Width) * width;
    // The band's centre runs from half a band before the left edge to half a band past the
    // right one; what stands outside the rectangle is cut off.
    float centre = -bandWidth / 2 + location * (width + bandWidth);
    float left = std::max(0.0f, centre - bandWidth / 2);
    float right = std::min(width, centre + bandWidth / 2);
    bool visible = right > left && location > 0 && location < 1;
    if (visible) {
        auto* image = band->GetComponent<Image>();
        image->SetColor(m_Color);
        image->SetSprite(m_Sprite);
        band->Transform().SetAnchoredPosition({left, 0});
        band->Transform().SetSizeDelta({right - left, 0});
        band->SetAsLastSibling();
    }
    // Activation comes after placement, so the band never appears at its old position.
    if (band->ActiveSelf() != visible) band->SetActive(visible);
}

void ShineEffect::Play() {
    m_Tween.Kill();
    // The tween starts from m_Location, so a replay must reset it first.
    SetLocation(0);
    Tween sweep =
        TweenValue<float>([this] { return m_Location; }, [this](const float& v) { SetLocation(v); },
                          1.0f, m_Duration, this)
            .SetEase(Ease::Linear);
    if (!m_Loop) {
        m_Tween = sweep.SetRealTime(m_UnscaledTime);
        return;
    }
    Sequence loop = Tweens::NewSequence();
    loop.Append(sweep).AppendInterval(m_LoopDelay);
    // The time mode is set on the outermost tween, here the sequence. With the default 0.6 s sweep
    // and 1 s delay, a new sweep starts every 1.6 s.
    loop.SetOwner(this).SetLoops(-1).SetRealTime(m_UnscaledTime);
    m_Tween = loop;
}

void ShineEffect::Stop() {
    m_Tween.Kill();
    // Reads m_Band directly, since Band() would create a band just to hide it.
    if (GameObject* band = m_Band.Get()) band->SetActive(false);
    m_Location = 0;
}

void ShineEffect::OnEnable() {
    if (m_PlayOnEnable) Play();
}

void ShineEffect::OnDisable() {
    Stop();
}

}  // namespace tessaly
