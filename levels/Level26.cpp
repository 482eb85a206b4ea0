/*
 * Runs an escape room whose opening fades into a room of pop-ups, a keypad and a door, and whose
 * three endings play as timed sequences. The pop-ups share popRect and one closing area, so one is
 * handled at a time. The keypad gathers digits until Enter compares them: the trap code starts an
 * ending at once, while a good code only sets isSuccess, which the door reads later to choose
 * between opening and waking the zombie. An ending must claim m_Ending before it plays, and a
 * refused claim stops it there.
 */
#include "levels/Level26.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"
#include "screens/Window_Top.h"

namespace tessaly {

namespace {

constexpr double kPopTime = 0.2;
constexpr double kFrameTime = 0.2;
constexpr float kRedAlpha = 0.3f;
// The blood hangs from the top of the screen (its top edge is its pivot) and drips down to
// just below it, at every screen shape.
constexpr float kBloodRestY = -5;
constexpr double kBloodTime = 3.0;
// A figure walks to where the pose that takes its place stands (by the door, under the hatch:
// on the room's picture, so further out on a wider screen); nowhere when the pose is missing.
Tween WalkToPose(RectTransform& figure, GameObject* pose, double seconds) {
    const Vector3 to = pose ? pose->Transform().LocalPosition() : figure.LocalPosition();
    return TweenMove(figure, to, seconds, TweenSpace::Local);
}

// Every ending of the room shows its result this long after it begins.
constexpr float kEndingDelay = 10;

void PlayKey() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_clickkey);
}

}  // namespace

void Level26::Describe(TypeBuilder<Level26>& t) {
    t.Field("blackMask", &Level26::blackMask)
        .Field("redMask", &Level26::redMask)
        .Field("blood", &Level26::blood)
        .Field("halfOfKey", &Level26::halfOfKey)
        .Field("DoorOpened", &Level26::DoorOpened)
        .Field("kickEffect", &Level26::kickEffect)
        .Field("manUnderground", &Level26::manUnderground)
        .Field("clickComputer", &Level26::clickComputer)
        .Field("noticeBG", &Level26::noticeBG)
        .Field("zhenZiBG", &Level26::zhenZiBG)
        .Field("zhenZi1", &Level26::zhenZi1)
        .Field("zhenZi2", &Level26::zhenZi2)
        .Field("hitEffect", &Level26::hitEffect)
        .Field("role0", &Level26::role0)
        .Field("role0Expression_Normal", &Level26::role0Expression_Normal)
        .Field("role0Expression_Scare", &Level26::role0Expression_Scare)
        .Field("role0Expression_Dizzy", &Level26::role0Expression_Dizzy)
        .Field("role4", &Level26::role4)
        .Field("role4KickTheDoor", &Level26::role4KickTheDoor)
        .Field("role4Punches", &Level26::role4Punches)
        .Field("role4Expression_Normal", &Level26::role4Expression_Normal)
        .Field("role4Expression_Scare", &Level26::role4Expression_Scare)
        .Field("role4Expression_Dizzy", &Level26::role4Expression_Dizzy)
        .Field("role4Expression_Angry", &Level26::role4Expression_Angry)
        .Field("role4Expression_Happy", &Level26::role4Expression_Happy)
        .Field("soul", &Level26::soul)
        .Field("bulb", &Level26::bulb)
        .Field("coffeNote", &Level26::coffeNote)
        .Field("popNote", &Level26::popNote)
        .Field("doorNote", &Level26::doorNote)
        .Field("inputBG", &Level26::inputBG)
        .Field("inputTexts", &Level26::inputTexts)
        .Field("colseTrigger", &Level26::colseTrigger)
        .Field("computerBGs", &Level26::computerBGs)
        .Field("dormitoryRoom", &Level26::dormitoryRoom);
    // Registers the calls made by the room's targets and buttons. The endings are left out, since
    // they start only through Enter and ClickDoorWithKey2, which choose among them.
    t.Method("Init", &Level26::Init)
        .Method("ChangeBG", &Level26::ChangeBG)
        .Method("ClickCoffe", &Level26::ClickCoffe)
        .Method("ClickNote", &Level26::ClickNote)
        .Method("ClickDoor", &Level26::ClickDoor)
        .Method("ClickComputer", &Level26::ClickComputer)
        .Method("PopOpen", &Level26::PopOpen)
        .Method("PopClose", &Level26::PopClose)
        .Method("InputNumber", &Level26::InputNumber)
        .Method("BackSpace", &Level26::BackSpace)
        .Method("Enter", &Level26::Enter)
        .Method("ClickDoorWithKey2", &Level26::ClickDoorWithKey2);
}

void Level26::Init() {
    LevelBase::Init();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level26::ChangeBG);
}

void Level26::ChangeBG() {
    Image* mask = blackMask.Get();
    // Without the mask the change stops here: the goal is not put in the bag and the computer's
    // screen does not start.
    if (!mask) return;
    // The steps run in the level's own fade, so they never outlive it.
    PuzzleStartSteps steps;
    steps.onBlack = [this] {
        SetShown(dormitoryRoom, false);
        ShowGoalInBag(*this, m_WindowBag.Get());
        StartScreenLoop();
    };
    steps.onStart = [this] {
        if (RectTransform* drips = blood.Get())
            Owned(TweenMoveY(*drips, kBloodRestY, kBloodTime).SetEase(Ease::Linear), this);
    };
    PuzzleStart(*this, *mask, dormitory.Get() ? dormitory->GetGameObject() : nullptr,
                std::move(steps));
}

// Rotates the frames through a queue while computerBG holds the one on show. With A, B, C: A is
// taken from the front and shown, leaving B, C; when its time is up it is hidden and goes to the
// back, giving B, C, A. The list computerBGs itself stays untouched.
void Level26::StartScreenLoop() {
    computerBGQue.assign(computerBGs.begin(), computerBGs.end());
    // The screen shows each frame 0.2 s, in order, for as long as the level lives.
    computerBGSeq = OwnedSequence(this);
    computerBGSeq.SetLoops(-1, LoopType::Restart);
    // Frames that no longer exist are dropped from the queue for good; when none is left the loop
    // goes on with nothing to show.
    computerBGSeq.AppendCallback([this] {
        while (!computerBGQue.empty() && !computerBGQue.front().Get()) computerBGQue.pop_front();
        if (computerBGQue.empty()) return;
        computerBG = computerBGQue.front();
        computerBGQue.pop_front();
        SetShown(computerBG, true);
    });
    computerBGSeq.AppendInterval(kFrameTime);
    // No wait follows the hiding, so the restarted loop brings the next frame straight away.
    computerBGSeq.AppendCallback([this] {
        if (!computerBG.Get()) return;
        SetShown(computerBG, false);
        computerBGQue.push_back(computerBG);
        computerBG = nullptr;
    });
}

void Level26::Open(const Ref<RectTransform>& popUp) {
    // PopOpen and PopClose both act on popRect, so it must name the new pop-up before the opening
    // starts.
    popRect = popUp;
    PopOpen();
}

void Level26::ClickCoffe() {
    Open(coffeNote);
}
void Level26::ClickNote() {
    Open(popNote);
}
void Level26::ClickDoor() {
    Open(doorNote);
}
void Level26::ClickComputer() {
    Open(inputBG);
}

// Grows the pop-up to full scale. The closing area catches taps from the start, but its button is
// enabled only when the growth is done, so a tap cannot start the closing tween against the
// opening one.
void Level26::PopOpen() {
    Image* area = colseTrigger.Get();
    if (area) area->SetRaycastTarget(true);
    RectTransform* rect = popRect.Get();
    if (!rect) return;
    Ref<Image> areaRef = area;
    Owned(TweenScale(*rect, 1.0f, kPopTime).SetEase(Ease::OutBack), this).OnComplete([areaRef] {
        if (Image* a = areaRef.Get())
            if (auto* b = a->GetGameObject()->GetComponent<Button>()) b->SetEnabled(true);
    });
}

// Undoes PopOpen in reverse order: the button goes off first, so a second tap cannot close again,
// and the area keeps catching taps until the pop-up has shrunk to nothing.
void Level26::PopClose() {
    Image* area = colseTrigger.Get();
    if (area)
        if (auto* b = area->GetGameObject()->GetComponent<Button>()) b->SetEnabled(false);
    Ref<Image> areaRef = area;
    auto release = [areaRef] {
        if (Image* a = areaRef.Get()) a->SetRaycastTarget(false);
    };
    RectTransform* rect = popRect.Get();
    // With no pop-up to shrink, no tween would ever release the area, so it is released at once.
    if (!rect) {
        release();
        return;
    }
    Owned(TweenScale(*rect, 0.0f, kPopTime).SetEase(Ease::InBack), this).OnComplete(release);
}

// The stack's size is also the index of the next free label: with two digits entered, the third
// goes into inputTexts[2]. The number must be a single digit, because a larger one would put
// several characters into one label.
void Level26::InputNumber(int number) {
    PlayKey();
    // Stops at four digits, or sooner when there are fewer labels; the index below stays in range
    // because of it.
    if (inputStack.size() >= kCodeLength || inputStack.size() >= inputTexts.size()) return;
    const Ref<Text>& label = inputTexts[inputStack.size()];
    if (Text* t = label.Get()) t->SetText(t->GetText() + std::to_string(number));
    // Pushed even when the label's text is gone, so the size still counts the key presses
    // accepted.
    inputStack.push(label);
}

void Level26::BackSpace() {
    PlayKey();
    if (inputStack.empty()) return;
    // One label holds one entry, so emptying the top label removes exactly the last digit.
    if (Text* t = inputStack.top().Get()) t->SetText("");
    inputStack.pop();
}

// Reads the labels from the first on, since the stack gives access only to its last entry. A
// missing label adds nothing, which leaves the code too short to match.
std::string Level26::Code() const {
    std::string code;
    for (size_t i = 0; i < kCodeLength && i < inputTexts.size(); ++i)
        if (const Text* t = inputTexts[i].Get()) code += t->GetText();
    return code;
}

void Level26::Enter() {
    PlayKey();
    // A code that is not full is ignored. A full but wrong one matches no branch below, and its
    // digits stay until BackSpace removes them.
    if (inputStack.size() != kCodeLength) return;
    const std::string code = Code();
    if (code == kTrapCode)
        Trap();
    else if (code == kCoffeeCode || code == kCountCode)
        GoodCode();
}

// Records the success without claiming an ending, because the half key still has to be used. The
// computer stops taking taps, so the keypad does not open again, and the notice waits one second,
// well after the 0.2 s closing.
void Level26::GoodCode() {
    m_StepNow = 1;
    if (Image* computer = clickComputer.Get()) computer->SetRaycastTarget(false);
    isSuccess = true;
    PopClose();
    DelayCall(this, 1.0, [this] { SetShown(noticeBG, true); });
}

// Flashes twice, where half is the length of a single fade. The four fades follow one another, so
// 0.5 takes 2 s and 0.3 takes 1.2 s.
void Level26::FlashRed(double half) {
    Image* red = redMask.Get();
    if (!red) return;
    Sequence flash = OwnedSequence(this);
    for (int i = 0; i < 2; ++i) {
        flash.Append(TweenFade(*red, kRedAlpha, half).SetEase(Ease::Linear));
        flash.Append(TweenFade(*red, 0, half).SetEase(Ease::Linear));
    }
}

void Level26::Trap() {
    // Room 4603 is the number on the door, not the way out: the clown pops out.
    if (!m_Ending.Begin(*this, 1)) return;
    // The result is ordered at the start with its delay, so the steps below have to fit into ten
    // seconds; the last begins at 8.
    Failed(0, 0, kEndingDelay);
    PopClose();
    Sequence seq = OwnedSequence(this);
    // Times count from the start of the sequence, not from the step before. Tweens started inside
    // a callback run beside it and do not push later steps back.
    seq.InsertCallback(1.0, [this] {
        ShowInstead(role0Expression_Normal, role0Expression_Scare);
        ShowInstead(role4Expression_Normal, role4Expression_Scare);
        SetShown(zhenZiBG, true);
        SoundManager::Instance()->PlayEffect(SoundName::effect_alarm);
        FlashRed(0.5);
    });
    seq.InsertCallback(2.0, [this] {
        if (RectTransform* clown = zhenZi1.Get()) Owned(TweenScale(*clown, 1.0f, 2.0), this);
    });
    seq.InsertCallback(5.0, [this] { ShowInstead(role4Expression_Scare, role4Expression_Angry); });
    // The walk ends at 6.5, before the punching pose replaces the figure at 7; both then stand in
    // the same place and the swap shows no jump.
    seq.InsertCallback(6.0, [this] {
        if (RectTransform* dot = role4.Get())
            Owned(WalkToPose(*dot, role4Punches.Get(), 0.5), this);
    });
    seq.InsertCallback(7.0, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_hit);
        ShowInstead(role4, role4Punches);
        if (RectTransform* star = hitEffect.Get()) {
            SetShown(star->GetGameObject(), true);
            Ref<RectTransform> starRef = star;
            // The star is looked up again when its growth ends, as it may be gone by then.
            Owned(TweenScale(*star, 1.0f, 0.5).SetEase(Ease::OutBack), this).OnComplete([starRef] {
                if (RectTransform* s = starRef.Get()) SetShown(s->GetGameObject(), false);
            });
        }
        ShowInstead(zhenZi1, zhenZi2);
    });
    seq.InsertCallback(8.0, [this] {
        m_Ending.Award(*this, 1);
        ShowInstead(role4Punches, role4);
    });
}

void Level26::ClickDoorWithKey2() {
    // The number must be the same one the ending later passes to Award: 0 for the opened door, 2
    // for the zombie. The clown's ending uses 1.
    const int ending = isSuccess ? 0 : 2;
    if (!m_Ending.Begin(*this, ending)) return;
    // Both endings share the key's movement, which ends at 2.3 s; their own first steps wait until
    // 4.
    KeyInTheDoor();
    if (isSuccess)
        DoorOpens();
    else
        ZombieWakes();
}

void Level26::KeyInTheDoor() {
    RectTransform* key = halfOfKey.Get();
    if (!key) return;
    Sequence seq = OwnedSequence(this);
    // Squashed twice: down to 0.8 and back, two times over.
    seq.Insert(0, TweenScaleY(*key, 0.8f, 0.3).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo));
    // The squashing takes 4 x 0.3 = 1.2 s and is over before this begins. The turn lasts until 1.5
    // + 0.8 = 2.3, as does the last jump (1.8 + 0.5), and Pip's face changes at that moment. A
    // full turn leaves the key at the angle it had.
    seq.Insert(1.5, TweenRotate(*key, {0, 0, -360}, 0.8, RotateMode::By).SetEase(Ease::Linear));
    seq.Insert(1.5, TweenJump(*key, {70, -210, 0}, 0, 1, 0.4).SetEase(Ease::OutSine));
    seq.Insert(1.8, TweenJump(*key, {120, -210, 0}, 100, 1, 0.5).SetEase(Ease::Linear));
    seq.InsertCallback(2.3, [this] { ShowInstead(role0Expression_Normal, role0Expression_Scare); });
}

void Level26::DoorOpens() {
    // The half key turns halfway; Dot has a better idea.
    Success(1, 1, kEndingDelay);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(4.0, [this] {
        ShowInstead(role4Expression_Normal, role4Expression_Happy);
        if (RectTransform* idea = bulb.Get())
            Owned(TweenScale(*idea, 0.8f, 0.2).SetEase(Ease::OutBack), this);
        SoundManager::Instance()->PlayEffect(SoundName::effect_idea);
    });
    seq.InsertCallback(5.0, [this] {
        SetShown(bulb, false);
        if (RectTransform* dot = role4.Get()) {
            // Turned about its upright axis, the figure faces the other way for the walk, which
            // ends at 6, a second before the kick.
            dot->SetLocalEulerAngles({0, 180, 0});
            Owned(WalkToPose(*dot, role4KickTheDoor.Get(), 1.0).SetEase(Ease::Linear), this);
        }
    });
    seq.InsertCallback(7.0, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_closedoor);
        ShowInstead(role4, role4KickTheDoor);
        if (RectTransform* star = kickEffect.Get()) {
            SetShown(star->GetGameObject(), true);
            // This star starts at the size the scene gives it and shrinks away, unlike the punch's
            // star, which grows and is then hidden.
            Owned(TweenScale(*star, 0.0f, 0.3).SetEase(Ease::InBack), this);
        }
        SetShown(DoorOpened, true);
    });
    seq.InsertCallback(7.5, [this] {
        ShowInstead(role4KickTheDoor, role4);
        // Takes back the scared face that KeyInTheDoor put on at 2.3.
        ShowInstead(role0Expression_Scare, role0Expression_Normal);
        if (RectTransform* pip = role0.Get())
            Owned(TweenMove(*pip, {-80, 65, 0}, 1.0).SetEase(Ease::Linear), this);
    });
    // Both walk off until 9 s, a second before the result appears.
    seq.InsertCallback(8.0, [this] {
        if (RectTransform* pip = role0.Get())
            Owned(TweenMoveX(*pip, FittedX(-550), 1.0).SetEase(Ease::Linear), this);
        if (RectTransform* dot = role4.Get())
            Owned(TweenMoveX(*dot, FittedX(-725), 1.0).SetEase(Ease::Linear), this);
        m_Ending.Award(*this, 0);
    });
}

void Level26::ZombieWakes() {
    // Half a key and no code: the lock rings the alarm and the floor opens.
    Failed(0, 0, kEndingDelay);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(4.0, [this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_alarm);
        // These flashes end at 4 + 1.2 = 5.2 s, just before the figure starts to fade in at 5.5.
        FlashRed(0.3);
    });
    seq.InsertCallback(5.5, [this] {
        if (Image* zombie = manUnderground.Get()) Owned(TweenFade(*zombie, 1, 1.0), this);
    });
    seq.InsertCallback(6.5, [this] {
        m_Ending.Award(*this, 2);
        // Pip changes from the scared face, since KeyInTheDoor has already swapped his; Dot still
        // wears the normal one here. A change to either earlier step has to be followed in these
        // pairs.
        ShowInstead(role0Expression_Scare, role0Expression_Dizzy);
        ShowInstead(role4Expression_Normal, role4Expression_Dizzy);
        if (Image* souls = soul.Get()) {
            // Growth and fade run together for 2 s and end at 8.5, within the ending's delay.
            Owned(TweenScale(souls->Transform(), 1.0f, 2.0), this);
            Owned(TweenFade(*souls, 1, 2.0), this);
        }
    });
}

}  // namespace tessaly
