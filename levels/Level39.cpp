/*
 * Runs two things side by side: endless background loops that start in Init, and a dialogue whose
 * operation lines steer the scene. Init hooks the opening's changBG to ChangeBG, which leads into
 * the portrait dialogue with AfterChat as its handler. AfterChat reads chatOperationID and starts
 * a narration, a scene change, the fireworks or a portrait effect; the narrations report back to
 * AfterChat as well, so one dispatcher serves them and the dialogue. The lantern queues are shared
 * state: BGEffect fills them and the launch loops take lanterns out and put them back. Callbacks
 * that run later hold Refs and look their objects up again before use.
 */
#include "levels/Level39.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/AssetBundleManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/LevelLoops.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

// Lanterns 0 to 2 fly in lane 0, 3 to 5 in lane 1, 6 to 8 in lane 2, the rest in lane 3.
constexpr size_t kLanternsPerLane = 3;
// Each lane launches every 12 to 14 s (drawn once per lane); a flight covers a distance drawn
// from 36 to 48 at the lane's speed, (lane + 1) x 0.5 + 1.
constexpr float kIntervalMin = 12;
constexpr float kIntervalMax = 14;
constexpr float kDistanceMin = 36;
constexpr float kDistanceMax = 48;
// Ned's keel-over, and the narration that follows it 3 s after it starts.
constexpr double kRole1DownNarrationAt = 3.0;
// Seconds the portrait takes to fade before it is switched off and the dialogue goes on.
constexpr double kRole9FadeTime = 2.0;

// Gives 1, 1.5, 2 and 2.5 for lanes 0 to 3. A flight in lane 0 therefore lasts 36 to 48 s, and one
// in lane 3 lasts 14.4 to 19.2 s.
float LaneSpeed(int lane) {
    return static_cast<float>(lane + 1) * 0.5f + 1;
}

// An endless back-and-forth of two tweens made by `leg` (false: the first, true: the second).
void Swing(Object* owner, const std::function<Tween(bool back)>& leg) {
    // `leg` is called twice here, while the sequence is built, and is not kept. Restart jumps back
    // to the starting value, so the second leg has to end where the first began or the loop shows
    // a jerk.
    Sequence seq = OwnedSequence(owner);
    seq.SetLoops(-1, LoopType::Restart);
    seq.Append(leg(false));
    seq.Append(leg(true));
}

// A cloud crossing the sky for ever: to x `to` in `seconds`, a rest of 2 s, back to `from`.
void Drift(Object* owner, RectTransform& cloud, float to, double seconds, Vector2 from) {
    // The callback runs once per cycle for as long as the owner lives, so it holds a Ref and skips
    // the reset when the cloud is gone.
    Ref<RectTransform> ref = &cloud;
    Sequence seq = OwnedSequence(owner);
    seq.SetLoops(-1, LoopType::Restart);
    seq.Append(TweenMoveX(cloud, to, seconds).SetEase(Ease::Linear));
    seq.AppendInterval(2.0);
    seq.AppendCallback([ref, from] {
        if (RectTransform* c = ref.Get()) c->SetAnchoredPosition(from);
    });
}

}  // namespace

void Level39::Describe(TypeBuilder<Level39>& t) {
    t.Field("blackMask", &Level39::blackMask)
        .Field("bg1", &Level39::bg1)
        .Field("bg2", &Level39::bg2)
        .Field("bg3", &Level39::bg3)
        .Field("fireworks", &Level39::fireworks)
        .Field("smoke", &Level39::smoke)
        .Field("cloud1", &Level39::cloud1)
        .Field("cloud2", &Level39::cloud2)
        .Field("light1", &Level39::light1)
        .Field("light2", &Level39::light2)
        .Field("lanterns", &Level39::lanterns);
    t.Method("Init", &Level39::Init)
        .Method("ChangeBG", &Level39::ChangeBG)
        .Method("AfterChat", &Level39::AfterChat);
}

void Level39::Init() {
    LevelBase::Init();
    // Without the prefab the subscription is skipped, but the festival below still starts.
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        SubscribeOnce(opening->changBG, this, &Level39::ChangeBG);
    // The lanes' first launches run when the tweens next advance, with the pictures in place.
    BGEffect();
    // Each lantern reads its picture at launch. If the manager or a picture is missing, the slot
    // stays null and the lantern keeps the picture it has.
    if (AssetBundleManager* packs = AssetBundleManager::Instance()) {
        sprites[0] = packs->LoadAsset<Sprite>(AssetBundleNames::textures, "Lanter1");
        sprites[1] = packs->LoadAsset<Sprite>(AssetBundleNames::textures, "Lanter2");
    }
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level39::BGEffect() {
    // A second pass would queue each lantern twice and double the loops.
    if (m_FestivalStarted) return;
    m_FestivalStarted = true;
    // The map holds pointers to the member queues, so a launch loop and the level work on the same
    // deque.
    lanternDic = {{0, &lanterns1}, {1, &lanterns2}, {2, &lanterns3}, {3, &lanterns4}};
    for (size_t k = 0; k < lanterns.size(); ++k) {
        // The clamp keeps extra lanterns in the last lane: k = 8 gives lane 2, k = 9 gives 3, and
        // k = 12 would give 4 but becomes 3. Without it, lanternDic[lane] would insert a null
        // queue pointer for the unknown lane.
        const int lane = static_cast<int>(std::min<size_t>(k / kLanternsPerLane, kLanes - 1));
        lanternDic[lane]->push_back(lanterns[k]);
    }
    for (int lane = 0; lane < kLanes; ++lane)
        LantersMove(lane, Random::Range(kIntervalMin, kIntervalMax), LaneSpeed(lane));

    // The two lights cross-fade, 2 s each way.
    Ref<Image> first = light1;
    Ref<Image> second = light2;
    // One light is enough for the loop; a missing one is left out of both phases.
    if (first.Get() || second.Get()) {
        Sequence lights = OwnedSequence(this);
        lights.SetLoops(-1, LoopType::Restart);
        // Phase one takes light1 to 0 while light2 goes to 1, and phase two reverses it, so a full
        // cycle lasts 4 s.
        for (const float alpha : {0.0f, 1.0f}) {
            std::vector<Tween> phase;
            if (Image* l = first.Get()) phase.push_back(TweenFade(*l, alpha, 2.0));
            if (Image* l = second.Get()) phase.push_back(TweenFade(*l, 1 - alpha, 2.0));
            for (size_t k = 0; k < phase.size(); ++k) {
                phase[k].SetEase(Ease::Linear);
                // The first tween of a phase extends the sequence and the second runs alongside
                // it. Testing k rather than the light keeps this right when light1 is missing.
                if (k == 0)
                    lights.Append(phase[k]);
                else
                    lights.Join(phase[k]);
            }
        }
    }
    // The raw pointer is enough here because Swing uses the lambda before it returns. The plume
    // leans to 5 degrees and back in 10 s.
    if (RectTransform* plume = smoke.Get())
        Swing(this, [plume](bool back) {
            return TweenRotate(*plume, {0, 0, back ? 0.0f : 5.0f}, 5.0).SetEase(Ease::Linear);
        });
    // From their reset points the clouds cover 1000 units in 40 s and 1400 in 50 s, or 25 and 28
    // units a second, so they drift out of step.
    if (RectTransform* c = cloud1.Get()) Drift(this, *c, 500, 40.0, {-500, 545});
    if (RectTransform* c = cloud2.Get()) Drift(this, *c, 700, 50.0, {-700, 640});
}

// Needs lanternDic filled first; a lane that is not in the map starts no loop.
void Level39::LantersMove(int i, float intervalTime, float speed) {
    auto lane = lanternDic.find(i);
    if (lane == lanternDic.end() || !lane->second) return;
    Ref<Level39> self = this;
    // A beat whose lane has no lantern waiting (every one still in the air) launches nothing.
    QueueLaunchLoop<RectTransform>(
        this, *lane->second, intervalTime,
        [self, speed](RectTransform& lantern, std::function<void()> requeue) {
            Level39* level = self.Get();
            if (!level) return;
            // The picture is drawn anew for each flight, so a lantern can change between launches,
            // and its size is then set to suit the new picture.
            if (Image* image = lantern.GetComponent<Image>())
                if (const auto& picture =
                        level->sprites[static_cast<size_t>(Random::Range(0, 2))]) {
                    image->SetSprite(picture);
                    image->SetNativeSize();
                }
            Ref<RectTransform> ref = &lantern;
            // The drawn distance sets the duration alone, since x ends at kLanternEndX whatever
            // was drawn. In lane 2, a distance of 40 at speed 2 gives a flight of 20 s.
            const double flight = Random::Range(kDistanceMin, kDistanceMax) / speed;
            Owned(TweenMoveX(lantern, kLanternEndX, flight).SetEase(Ease::Linear), level)
                .OnComplete([ref, requeue] {
                    // The lantern goes back to the left edge, at its own height, before it is
                    // queued again; otherwise its next flight would start at the right, where it
                    // already is.
                    if (RectTransform* l = ref.Get())
                        l->SetAnchoredPosition({kLanternStartX, l->AnchoredPosition().y});
                    requeue();
                });
        });
}

void Level39::Fireworks(RectTransform& firework) {
    m_Bursts.SetOff(firework);
}

void Level39::ChangeBG() {
    if (!blackMask.Get())
        Log::Error("the festival has no black mask: the dialogue starts without its fade",
                   m_LevelName);
    Ref<Level39> self = this;
    // The dialogue is opened from the callback, which looks the level up again in case it has gone
    // by then.
    LeaveOpening(*this, blackMask.Get(), dormitory.Get(), [self] {
        if (Level39* level = self.Get())
            OpenPortraitDialogue(*level, level->setPainting, &Level39::AfterChat);
    });
}

void Level39::AfterChat() {
    // The tap area is shut before the line is examined, so whichever branch runs starts with the
    // dialogue not taking taps.
    if (SetPaintingChat* chat = setPainting.Get()) {
        if (Image* tap = chat->clickTrigger.Get()) tap->SetRaycastTarget(false);
        chat->ResetClickTrigger();
    }
    // chatOperationID is read after a successful refresh; if the refresh fails, the line is
    // dropped.
    if (!RefreshChatInfo()) return;
    const std::string& id = chatOperationID;
    // The milestone goes with every success, the first or not.
    if (id == OperationIds::kSuccess) GAManager::Instance()->PassLevel(kMilestone);
    // A true result means the line was an ending and is fully handled, which is why the milestone
    // has to be sent above this return.
    if (RunChatEnding(*this, id)) return;
    if (id == OperationIds::kAside2) {
        // Subscribed once however often the narration opens.
        OpenBottomAside(*this, bottomAside, &Level39::AfterChat);
    } else if (id == "Fireworks") {
        // Each firework bursts on one loop however often this line comes.
        for (const Ref<RectTransform>& firework : fireworks)
            if (RectTransform* f = firework.Get()) Fireworks(*f);
        OpenBottomAside(*this, bottomAside, &Level39::AfterChat);
    } else if (id == "Role1Down") {
        Role1Down();
    } else if (id == "ChangeBGToRestaurant") {
        ChangeScene(bg2);
    } else if (id == "ChangeBG") {
        ChangeScene(bg3);
    } else if (id == "Role9Fade") {
        Role9Fade();
    }
}

// The lambda keeps its own copy of `show`, so the swap does not depend on the caller's reference.
// It compares each background with the target, so the scenes can come in any order.
void Level39::ChangeScene(const Ref<GameObject>& show) {
    Image* mask = blackMask.Get();
    SetPaintingChat* chat = setPainting.Get();
    Ref<Level39> self = this;
    // Whatever showed before goes: the street, and at the riverside the restaurant too.
    auto swap = [self, show] {
        Level39* level = self.Get();
        if (!level) return;
        for (const Ref<GameObject>* bg : {&level->bg1, &level->bg2, &level->bg3})
            SetShown(*bg, bg->Get() == show.Get());
    };
    // With no mask the swap happens at once, and the dialogue is moved on here because
    // ChangePortraitScene, which is otherwise handed the chat, is not reached.
    if (!mask) {
        swap();
        if (chat) chat->ClickTrigger(false, nullptr);
        return;
    }
    ChangePortraitScene(*this, chat, *mask, {.onBlack = swap});
}

void Level39::Role1Down() {
    Ref<Level39> self = this;
    // The mask catches taps from here until the narration opens 3 s later, so the dialogue cannot
    // be tapped on during the fall.
    if (Image* mask = blackMask.Get()) mask->SetRaycastTarget(true);
    Image* ned = FindPortrait(setPainting.Get(), PortraitSide::kLeft, "Role1(Clone)");
    KeelOver(*this, ned,
             {.shakeTime = 2, .strength = 3, .vibrato = 15, .linearShake = true, .angle = -90});
    // Timed separately from KeelOver, so the narration and the release of the mask do not hang on
    // the animation's end.
    DelayCall(this, kRole1DownNarrationAt, [self] {
        Level39* level = self.Get();
        if (!level) return;
        if (Image* mask = level->blackMask.Get()) mask->SetRaycastTarget(false);
        // Subscribed once however often Ned goes down.
        OpenCenterAside(*level, level->centerAside, true, &Level39::AfterChat);
    });
}

void Level39::Role9Fade() {
    Image* portrait = PortraitOfLine(setPainting.Get(), *this);
    Ref<Image> ref = portrait;
    Ref<SetPaintingChat> chat = setPainting;
    // Both ways out of this method end here: the portrait is switched off and the dialogue goes
    // on, each skipped if its object is gone.
    auto goOn = [ref, chat] {
        if (Image* p = ref.Get()) p->GetGameObject()->SetActive(false);
        if (SetPaintingChat* c = chat.Get()) c->ClickTrigger(true, nullptr);
    };
    CanvasGroup* group = portrait ? portrait->GetComponent<CanvasGroup>() : nullptr;
    // A portrait that cannot fade, or no portrait at all, must not stall the dialogue, so it goes
    // on without the 2 s wait.
    if (!group) {
        goOn();
        return;
    }
    Owned(TweenFade(*group, 0, kRole9FadeTime).SetEase(Ease::Linear), this).OnComplete(goOn);
}

}  // namespace tessaly
