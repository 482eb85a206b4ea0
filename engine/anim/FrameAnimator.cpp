/*
 * Plays keyframed clips on a tree of UI objects, driven by a small state machine with boolean
 * parameters. Build turns the described fields into a Runtime of decoded, time-sorted keys and
 * events, with one clip slot for each state. Each Update tests the transitions first, then Advance
 * moves the clip time, fires the events passed on the way and lets Sample write the values to the
 * target objects. An event handler may switch the state in the middle of this, so code that fires
 * events compares m_State with the state it began in before it goes on.
 */
#include "engine/anim/FrameAnimator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace tessaly {

void AnimKey::Describe(TypeBuilder<AnimKey>& b) {
    // The value stays raw JSON here because its meaning depends on the property of the track that
    // owns the key; ReadKey decodes it during Build.
    b.Field("t", &AnimKey::t).Field("v", &AnimKey::v);
}

void AnimTrack::Describe(TypeBuilder<AnimTrack>& b) {
    b.Field("path", &AnimTrack::path)
        .Field("property", &AnimTrack::property)
        .Field("keys", &AnimTrack::keys);
}

void AnimEvent::Describe(TypeBuilder<AnimEvent>& b) {
    b.Field("t", &AnimEvent::t).Field("method", &AnimEvent::method).Field("arg", &AnimEvent::arg);
}

void AnimClip::Describe(TypeBuilder<AnimClip>& b) {
    b.Field("name", &AnimClip::name)
        .Field("length", &AnimClip::length)
        .Field("loop", &AnimClip::loop)
        .Field("tracks", &AnimClip::tracks)
        .Field("events", &AnimClip::events);
}

void AnimState::Describe(TypeBuilder<AnimState>& b) {
    b.Field("name", &AnimState::name)
        .Field("clip", &AnimState::clip)
        .Field("speed", &AnimState::speed);
}

void AnimCondition::Describe(TypeBuilder<AnimCondition>& b) {
    b.Field("parameter", &AnimCondition::parameter).Field("value", &AnimCondition::value);
}

void AnimTransition::Describe(TypeBuilder<AnimTransition>& b) {
    // An empty "from" or "*" matches every state, and an empty condition list always holds.
    b.Field("from", &AnimTransition::from)
        .Field("to", &AnimTransition::to)
        .Field("conditions", &AnimTransition::conditions)
        .Field("atEnd", &AnimTransition::atEnd);
}

void AnimParameter::Describe(TypeBuilder<AnimParameter>& b) {
    b.Field("name", &AnimParameter::name).Field("value", &AnimParameter::value);
}

void FrameAnimator::Describe(TypeBuilder<FrameAnimator>& t) {
    t.Field("m_Parameters", &FrameAnimator::m_Parameters)
        .Field("m_Clips", &FrameAnimator::m_Clips)
        .Field("m_States", &FrameAnimator::m_States)
        .Field("m_Transitions", &FrameAnimator::m_Transitions)
        .Field("m_DefaultState", &FrameAnimator::m_DefaultState)
        .Field("m_Speed", &FrameAnimator::m_Speed)
        .Field("m_UnscaledTime", &FrameAnimator::m_UnscaledTime);
    t.Method("Play", &FrameAnimator::Play)
        .Method("StartPlayback", &FrameAnimator::StartPlayback)
        .Method("StopPlayback", &FrameAnimator::StopPlayback);
}

// --- the clips as the animator plays them ---------------------------------------------------

namespace {

// One decoded key. Only the member that fits the track's property is filled; the others keep their
// defaults and aren't read.
struct Key {
    float t = 0;
    Vector3 vec;
    Color color;
    std::shared_ptr<Sprite> sprite;
    bool flag = false;
};

// The target is looked up by path on first use and cached. While the lookup fails it is tried
// again at every sample, but missingLogged lets the error through only once.
struct Track {
    AnimProperty property = AnimProperty::Sprite;
    std::string path;
    Ref<GameObject> target;
    bool missingLogged = false;
    std::vector<Key> keys;  // by time
};

struct Clip {
    float length = 0;
    bool loop = true;
    std::vector<Track> tracks;
    std::vector<AnimEvent> events;  // by time
};

// Reads a number or an array of two or three numbers. For a scale, where single is 1, the number 2
// gives (2, 2, 2) and [2, 3] gives (2, 3, 1). For a rotation a lone number is the angle about z.
// Anything else logs an error and gives single in all three components, so a bad scale key leaves
// the object at its normal size instead of collapsing it to zero.
Vector3 ReadVector(const Json& v, float single, bool singleIsZ, const std::string& where) {
    if (v.is_number()) {
        float f = v.get<float>();
        return singleIsZ ? Vector3(0, 0, f) : Vector3(f, f, f);
    }
    if (v.is_array() && v.size() >= 2 && v.size() <= 3) {
        bool numbers = std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); });
        if (numbers)
            return {v[0].get<float>(), v[1].get<float>(),
                    v.size() == 3 ? v[2].get<float>() : single};
    }
    Log::Error("Animator key of " + where + " is not a vector: " + v.dump());
    return {single, single, single};
}

Key ReadKey(const AnimKey& source, AnimProperty property, const std::string& where) {
    Key k;
    // Clips start at 0, so a key with a negative time is moved there.
    k.t = std::max(0.0f, source.t);
    const Json& v = source.v;
    switch (property) {
        case AnimProperty::Sprite:
            // A null value is accepted silently as a key without a picture. An unknown name or a
            // wrong type also leaves the picture null, but logs an error.
            if (v.is_string()) {
                k.sprite = Assets::Find<Sprite>(v.get<std::string>());
                if (!k.sprite)
                    Log::Error("Animator key of " + where + ": no picture named '" +
                               v.get<std::string>() + "'");
            } else if (!v.is_null()) {
                Log::Error("Animator key of " + where + ": a picture must be given by name");
            }
            break;
        case AnimProperty::Active:
            if (v.is_boolean())
                k.flag = v.get<bool>();
            else
                Log::Error("Animator key of " + where + " is not a boolean: " + v.dump());
            break;
        case AnimProperty::Position:
            k.vec = ReadVector(v, 0, false, where);
            break;
        case AnimProperty::Rotation:
            k.vec = ReadVector(v, 0, true, where);
            break;
        case AnimProperty::Scale:
            k.vec = ReadVector(v, 1, false, where);
            break;
        case AnimProperty::Color: {
            LoadContext ctx;
            ctx.templateName = "animator";
            ctx.objectPath = where;
            FieldCodec<Color>::Read(v, k.color, ctx);
            break;
        }
    }
    return k;
}

MethodArg ArgOf(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    // Integers are tested first because is_number is true for them too, and they would otherwise
    // reach the handler as floats. Values of other kinds become a default argument.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    return {};
}

}  // namespace

// What Build makes of the described fields. An index into m_States is also an index into clips,
// which is why a state without a clip still gets an empty entry.
struct FrameAnimator::Runtime {
    std::vector<Clip> clips;    // one per state, in state order
    std::vector<bool> hasClip;  // per state
    std::unordered_map<std::string, int> stateIndex;
    std::unordered_map<std::string, bool> params;
};

// Both are defined here because Runtime is a complete type only from this point on, and destroying
// an owned one needs that.
FrameAnimator::FrameAnimator() = default;
FrameAnimator::~FrameAnimator() = default;

void FrameAnimator::Awake() {
    Build();
}

// Decodes the clips into a new Runtime and swaps it in at the end. It runs in Awake, or earlier if
// SetBool or Play is called first.
void FrameAnimator::Build() {
    auto rt = std::make_unique<Runtime>();
    for (const AnimParameter& p : m_Parameters) rt->params[p.name] = p.value;
    // This matters when SetBool came before Awake: the value set then wins over the default that
    // Awake's build reads again.
    if (m_Runtime)  // a rebuild keeps the values set so far
        for (auto& [name, value] : m_Runtime->params) rt->params[name] = value;

    std::unordered_map<std::string, const AnimClip*> clipsByName;
    for (const AnimClip& c : m_Clips) clipsByName[c.name] = &c;
    const std::string owner = GetGameObject() ? GetGameObject()->Path() : std::string();
    for (size_t i = 0; i < m_States.size(); ++i) {
        const AnimState& s = m_States[i];
        // emplace keeps the first entry, so of two states with the same name only the earlier can
        // be reached by name.
        rt->stateIndex.emplace(s.name, static_cast<int>(i));
        Clip clip;
        auto found = clipsByName.find(s.clip);
        rt->hasClip.push_back(found != clipsByName.end());
        if (found == clipsByName.end()) {
            if (!s.clip.empty())
                Log::Error("Animator state '" + s.name + "' names no clip '" + s.clip + "'", owner);
            rt->clips.push_back(std::move(clip));
            continue;
        }
        const AnimClip& src = *found->second;
        clip.loop = src.loop;
        float last = 0;
        for (const AnimTrack& t : src.tracks) {
            Track track;
            track.property = t.property;
            track.path = t.path;
            std::string where = owner + " clip " + src.name + " track '" + t.path + "'";
            for (const AnimKey& k : t.keys) track.keys.push_back(ReadKey(k, t.property, where));
            // The sort is stable, so keys with equal times keep their written order and Sample
            // lets the last of them win.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const Key& a, const Key& b) { return a.t < b.t; });
            if (!track.keys.empty()) last = std::max(last, track.keys.back().t);
            clip.tracks.push_back(std::move(track));
        }
        clip.events = src.events;
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.t < b.t; });
        if (!clip.events.empty()) last = std::max(last, clip.events.back().t);
        // Without a positive length of its own, a clip ends at its latest key or event. Keys up to
        // 1.5 and an event at 2 give a length of 2.
        clip.length = src.length > 0 ? src.length : last;
        rt->clips.push_back(std::move(clip));
    }
    m_Runtime = std::move(rt);
}

// Enabling starts over at time 0 of the default state, or of the first state if that name is
// unknown. Parameters keep their values. It relies on the Runtime that Awake built.
void FrameAnimator::OnEnable() {
    auto it = m_Runtime->stateIndex.find(m_DefaultState);
    if (it != m_Runtime->stateIndex.end())
        Enter(it->second);
    else if (!m_States.empty())
        Enter(0);
}

void FrameAnimator::SetBool(const std::string& name, bool value) {
    if (!m_Runtime) Build();
    m_Runtime->params[name] = value;
}

bool FrameAnimator::GetBool(const std::string& name) const {
    // A const method can't build the Runtime, so before that the described defaults answer. An
    // unknown parameter reads as false.
    if (!m_Runtime) {
        for (const AnimParameter& p : m_Parameters)
            if (p.name == name) return p.value;
        return false;
    }
    auto it = m_Runtime->params.find(name);
    return it != m_Runtime->params.end() && it->second;
}

void FrameAnimator::Play(const std::string& state) {
    if (!m_Runtime) Build();
    auto it = m_Runtime->stateIndex.find(state);
    if (it == m_Runtime->stateIndex.end()) {
        Log::Warning("Animator has no state '" + state + "'", GetGameObject()->Path());
        return;
    }
    Enter(it->second);
}

const std::string& FrameAnimator::CurrentState() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return m_State >= 0 && m_State < static_cast<int>(m_States.size()) ? m_States[m_State].name
                                                                       : none;
}

// Shows the pose at a given time of the current clip. No events fire and m_PlayedThrough stays as
// it was.
void FrameAnimator::SetPlaybackTime(float seconds) {
    if (m_State < 0) return;
    float length = ClipLength(m_State);
    m_Time = std::clamp(seconds, 0.0f, length > 0 ? length : 0.0f);
    Sample(m_Time);
}

float FrameAnimator::ClipLength(int state) const {
    return m_Runtime->clips[state].length;
}

// Starts a state from the beginning, even if it is already the current one. Events at exactly time
// 0 fire here, because Advance leaves out the start of its interval. If one of them switches the
// state, the nested Enter has sampled the new clip already, so this one must not.
void FrameAnimator::Enter(int state) {
    m_State = state;
    m_Time = 0;
    m_PlayedThrough = false;
    FireEvents(0, 0, true);
    if (m_State == state) Sample(0);
}

void FrameAnimator::Update() {
    // During playback the clock and the transitions both stand still, and the pose is left to
    // SetPlaybackTime.
    if (m_Playback || m_State < 0 || !m_Runtime) return;
    TestTransitions();
    World& world = GetGameObject()->GetWorld();
    float dt = m_UnscaledTime ? world.UnscaledDeltaTime() : world.DeltaTime();
    // Read after TestTransitions, so a state entered this frame advances at its own speed. A
    // negative state speed counts as 0 and holds the pose.
    float speed = m_Speed * std::max(0.0f, m_States[m_State].speed);
    if (dt * speed > 0) Advance(dt * speed);
}

// The list order is the priority: the first transition that fits is taken.
void FrameAnimator::TestTransitions() {
    for (const AnimTransition& t : m_Transitions) {
        bool anyState = t.from.empty() || t.from == "*";
        if (!anyState && t.from != m_States[m_State].name) continue;
        auto to = m_Runtime->stateIndex.find(t.to);
        if (to == m_Runtime->stateIndex.end()) continue;
        // Without this, a transition from any state would restart its own target on every frame
        // its conditions hold. With atEnd set, returning to the same state is a wanted replay.
        if (to->second == m_State && !t.atEnd) continue;  // staying is no transition
        if (t.atEnd && !m_PlayedThrough) continue;
        bool holds =
            std::all_of(t.conditions.begin(), t.conditions.end(),
                        [this](const AnimCondition& c) { return GetBool(c.parameter) == c.value; });
        if (!holds) continue;
        Enter(to->second);
        return;  // one transition per frame
    }
}

void FrameAnimator::Advance(float dt) {
    const Clip& clip = m_Runtime->clips[m_State];
    const int state = m_State;
    float from = m_Time;
    float to = m_Time + dt;
    // A state without length is over at once, so an atEnd transition can leave it at the next
    // Update. Enter has already fired its events at 0 and applied its keys.
    if (clip.length <= 0) {
        m_PlayedThrough = true;
        return;
    }
    if (!clip.loop) {
        // Once the end is reached, later frames pass an empty interval, so an event at the very
        // end fires only once.
        to = std::min(to, clip.length);
        FireEvents(from, to, false);
        if (m_State != state) return;  // an event switched the state
        m_Time = to;
        if (to >= clip.length) m_PlayedThrough = true;
        Sample(m_Time);
        return;
    }
    // Loops: every wrap passes the end and starts again at 0.
    int wraps = 0;
    // With a length of 1, going from 0.9 by 0.3 fires the events in (0.9, 1], then those at 0,
    // then those in (0, 0.2], and stops at 0.2. After 16 wraps in one frame the loop gives up and
    // fmod drops the remaining rounds without firing their events.
    while (to >= clip.length && wraps < 16) {
        FireEvents(from, clip.length, false);
        if (m_State != state) return;
        m_PlayedThrough = true;
        to -= clip.length;
        from = 0;
        FireEvents(0, 0, true);
        if (m_State != state) return;
        ++wraps;
    }
    to = std::fmod(to, clip.length);
    FireEvents(from, to, false);
    // Enter has set m_Time for the new state by now; storing the old clip's time would start that
    // state partway through.
    if (m_State != state) return;
    m_Time = to;
    Sample(m_Time);
}

// Fires the events in (from, to], or in [from, to] with includeFrom. Leaving out the start keeps
// an event on the border between two frames from firing twice.
void FrameAnimator::FireEvents(float from, float to, bool includeFrom) {
    if (m_State < 0 || !GetGameObject()) return;
    const int state = m_State;
    const std::vector<AnimEvent>& events = m_Runtime->clips[state].events;
    for (size_t i = 0; i < events.size(); ++i) {
        const AnimEvent& e = events[i];
        bool passed = includeFrom ? (e.t >= from && e.t <= to) : (e.t > from && e.t <= to);
        if (!passed) continue;
        std::string method = e.method;  // the call may rebuild the animator
        MethodArg arg = ArgOf(e.arg);
        if (!GetGameObject()->SendMessage(method, arg))
            Log::Warning("Animation event '" + method + "' has no receiver",
                         GetGameObject()->Path());
        // The remaining events belong to the state that was just left.
        if (m_State != state) return;
    }
}

// Applies every track at the given time. Pictures and active flags hold the earlier key's value
// until the next key; the other properties are interpolated.
void FrameAnimator::Sample(float time) {
    Clip& clip = m_Runtime->clips[m_State];
    GameObject* self = GetGameObject();
    for (Track& track : clip.tracks) {
        if (track.keys.empty()) continue;
        GameObject* target = track.target.Get();
        if (!target) {
            target = self->Find(track.path);
            track.target = target;
            if (!target) {
                if (!track.missingLogged)
                    Log::Error("Animator track finds no object '" + track.path + "'", self->Path());
                track.missingLogged = true;
                continue;
            }
        }
        // The last key at or before the time, and the next one.
        auto next = std::upper_bound(track.keys.begin(), track.keys.end(), time,
                                     [](float t, const Key& k) { return t < k.t; });
        // Before the first key both ends are that key, and after the last key both are the last
        // one, so the span is 0 and the value is held. Between keys at 1 and 3, time 1.5 gives f =
        // 0.25, a quarter of the way.
        const Key& before = next == track.keys.begin() ? *next : *(next - 1);
        const Key& after = next == track.keys.end() ? before : *next;
        float span = after.t - before.t;
        float f = span > 0 ? std::clamp((time - before.t) / span, 0.0f, 1.0f) : 0.0f;
        RectTransform& rect = target->Transform();
        switch (track.property) {
            case AnimProperty::Sprite:
                if (auto* image = target->GetComponent<Image>();
                    image && image->GetSprite() != before.sprite)
                    image->SetSprite(before.sprite);
                break;
            case AnimProperty::Active:
                // Setting the flag only when it differs avoids repeating the activation on every
                // frame.
                if (target->ActiveSelf() != before.flag) target->SetActive(before.flag);
                break;
            case AnimProperty::Position:
                rect.SetAnchoredPosition(Vector3::Lerp(before.vec, after.vec, f).XY());
                break;
            case AnimProperty::Rotation:
                rect.SetLocalEulerAngles(Vector3::Lerp(before.vec, after.vec, f));
                break;
            case AnimProperty::Scale:
                rect.SetLocalScale(Vector3::Lerp(before.vec, after.vec, f));
                break;
            case AnimProperty::Color:
                if (auto* g = target->GetComponent<Graphic>())
                    g->SetColor(Color::Lerp(before.color, after.color, f));
                break;
        }
        if (m_State < 0) return;
    }
}

}  // namespace tessaly
