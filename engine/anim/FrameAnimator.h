#pragma once
// A frame animator: clips of keyframes on objects below it, played by a small graph of states
// switched by named boolean parameters.
//
// In a template:
//
//     {"type": "FrameAnimator", "m_DefaultState": "Idle",
//      "m_Parameters": [{"name": "IsPlay", "value": false}],
//      "m_Clips": [{"name": "Blink", "length": 0.3, "loop": false,
//                   "tracks": [{"path": "Eyes", "property": "Sprite",
//                               "keys": [{"t": 0, "v": "EyeShut"}, {"t": 0.2, "v": "EyeOpen"}]}],
//                   "events": [{"t": 0.1, "method": "PlayEffect_Sword"}]}],
//      "m_States": [{"name": "Idle"}, {"name": "Blink", "clip": "Blink"}],
//      "m_Transitions": [{"from": "Idle", "to": "Blink",
//                         "conditions": [{"parameter": "IsPlay", "value": true}]},
//                        {"from": "Blink", "to": "Idle", "atEnd": true}]}
//
// Track paths are relative to the animator's object ("" is the object itself). Key values:
// Sprite a picture name (null for none), Active a boolean, Position the anchored position
// [x, y], Rotation Euler degrees [x, y, z] (or z alone), Scale [x, y, z] (or one number),
// Color "#RRGGBBAA" or [r, g, b, a]. Sprite and Active keys hold until the next key; the others
// are interpolated linearly. Events call a method by name on the animator's object, like
// SendMessage, with the optional "arg" (a text or a number).
//
// Each frame (while enabled and not in playback mode): transitions are tested, then the state's
// clip advances by the frame time times the animator's speed and the state's speed, its
// events passed fire, and its keys are shown. Each enabling starts again in the default state.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace tessaly {

enum class AnimProperty { Sprite, Active, Position, Rotation, Scale, Color };

struct AnimKey {
    float t = 0;
    Json v;
    static void Describe(TypeBuilder<AnimKey>& b);
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Sprite;
    std::vector<AnimKey> keys;
    static void Describe(TypeBuilder<AnimTrack>& b);
};

struct AnimEvent {
    float t = 0;
    std::string method;
    Json arg;
    static void Describe(TypeBuilder<AnimEvent>& b);
};

struct AnimClip {
    std::string name;
    float length = 0;  // 0: the time of the last key or event
    bool loop = true;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
    static void Describe(TypeBuilder<AnimClip>& b);
};

struct AnimState {
    std::string name;
    std::string clip;  // empty: a state that shows nothing
    float speed = 1;
    static void Describe(TypeBuilder<AnimState>& b);
};

struct AnimCondition {
    std::string parameter;
    bool value = true;
    static void Describe(TypeBuilder<AnimCondition>& b);
};

struct AnimTransition {
    std::string from;  // empty or "*": from any other state
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold
    bool atEnd = false;                     // only once the state's clip has played through
    static void Describe(TypeBuilder<AnimTransition>& b);
};

struct AnimParameter {
    std::string name;
    bool value = false;
    static void Describe(TypeBuilder<AnimParameter>& b);
};

class FrameAnimator : public Component {
    TESSALY_COMPONENT(FrameAnimator, Component)

public:
    static void Describe(TypeBuilder<FrameAnimator>& t);

    FrameAnimator();
    ~FrameAnimator() override;

    // A parameter not declared is added on first set; reading an unknown one gives false.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // Scales the animation's time: 0 holds the current frame.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed < 0 ? 0 : speed; }
    bool UsesUnscaledTime() const { return m_UnscaledTime; }
    void SetUnscaledTime(bool on) { m_UnscaledTime = on; }

    // Playback mode: the normal update stops; SetPlaybackTime shows the state at a time.
    void StartPlayback() { m_Playback = true; }
    void StopPlayback() { m_Playback = false; }
    bool InPlayback() const { return m_Playback; }
    void SetPlaybackTime(float seconds);

    // Enters a state from its start now.
    void Play(const std::string& state);
    const std::string& CurrentState() const;
    float StateTime() const { return m_Time; }

    // The definition, for code that builds an animator without a template.
    std::vector<AnimParameter> m_Parameters;
    std::vector<AnimClip> m_Clips;
    std::vector<AnimState> m_States;
    std::vector<AnimTransition> m_Transitions;
    std::string m_DefaultState;
    float m_Speed = 1;
    bool m_UnscaledTime = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Runtime;

    void Build();
    void Enter(int state);
    void TestTransitions();
    void Advance(float dt);
    void FireEvents(float from, float to, bool includeFrom);
    void Sample(float time);
    float ClipLength(int state) const;

    std::unique_ptr<Runtime> m_Runtime;
    int m_State = -1;
    float m_Time = 0;
    bool m_PlayedThrough = false;
    bool m_Playback = false;
};

}  // namespace tessaly
