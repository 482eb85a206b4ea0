/*
 * Runs a hand-holding mini game on nine places. Init lays out the places and waits for the
 * dormitory opening, whose signal fades to the concert; the start control then opens the game
 * panel and the timer. Presses move two indices, role0HandPosIndex and role4HandPosIndex, and the
 * hands hop to match. needMoveRight remembers whether the move before was to the left, and so
 * whether Dot's hand follows a move right. A press that finishes the game has to claim m_Ending
 * before it reports and animates the result, so two results cannot both play.
 */
#include "levels/Level19.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"
#include "screens/Window_Top.h"
#include "services/GAManager.h"

namespace tessaly {

namespace {

constexpr int kLastSlot = Level19::kSlotCount - 1;
// Nine slots this far apart, starting at -240, reach 240; slot 4 sits at x 0.
constexpr int kSlotStep = 60;
// A hand's hop from slot to slot.
constexpr float kJumpHeight = 50;
// The button delays rest on this time: 0.5 after Pip's hop alone, 1.5 when Dot's hop starts at
// 1.0. With a longer hop the buttons would come back while a hand is still in the air.
constexpr double kJumpTime = 0.5;
// The analytics milestone of winning this, the twentieth level.
constexpr int kPassedLevels = 20;

void PlayClick() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_gameclick);
    MyUtility::Shake();
}

}  // namespace

void Level19::Describe(TypeBuilder<Level19>& t) {
    t.Field("blackMask", &Level19::blackMask)
        .Field("bg1", &Level19::bg1)
        .Field("bg2", &Level19::bg2)
        .Field("hint", &Level19::hint)
        .Field("GameBG", &Level19::GameBG)
        .Field("btn_Left", &Level19::btn_Left)
        .Field("btn_Right", &Level19::btn_Right)
        .Field("btn_Middle", &Level19::btn_Middle)
        .Field("role0", &Level19::role0)
        .Field("role0Expression_Shy", &Level19::role0Expression_Shy)
        .Field("role0Expression_Scare", &Level19::role0Expression_Scare)
        .Field("role0Expression_Disappointment", &Level19::role0Expression_Disappointment)
        .Field("role0Hand", &Level19::role0Hand)
        .Field("angryEffect", &Level19::angryEffect)
        .Field("role4", &Level19::role4)
        .Field("role4Expression_Shy", &Level19::role4Expression_Shy)
        .Field("role4Expression_Angry", &Level19::role4Expression_Angry)
        .Field("role4Angry", &Level19::role4Angry)
        .Field("role4Shy", &Level19::role4Shy)
        .Field("role4Hand", &Level19::role4Hand)
        .Field("effect", &Level19::effect)
        .Field("love", &Level19::love)
        .Field("btn_Enter", &Level19::btn_Enter)
        .Field("dormitoryRoom", &Level19::dormitoryRoom);
    t.Method("Init", &Level19::Init)
        .Method("ChangeBGToConcert", &Level19::ChangeBGToConcert)
        .Method("ClickEnterGame", &Level19::ClickEnterGame)
        .Method("MoveLeft", &Level19::MoveLeft)
        .Method("MoveRight", &Level19::MoveRight)
        .Method("BeatRight", &Level19::BeatRight)
        .Method("ActiveBtns", &Level19::ActiveBtns)
        .Method("InActiveBtns", &Level19::InActiveBtns)
        .Method("ShowHint", &Level19::ShowHint);
}

void Level19::Init() {
    LevelBase::Init();
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
    // The floating button outlives the levels: a hint hook armed by an earlier play and never
    // used must not answer before this play's concert.
    if (SystemButton* button = systemButton.Get()) button->isShow = false;
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level19::ChangeBGToConcert);
    // originalPos advances with the loop and ends at 300, so the layout counts on it starting from
    // -240. Pip's slot 2 comes out at x -120, Dot's slot 6 at x 120.
    for (Vector2& slot : pos) {
        slot = {static_cast<float>(originalPos), 0};
        originalPos += kSlotStep;
    }
}

void Level19::ChangeBGToConcert() {
    // The fade calls these steps later, so they hold the level through a Ref and ask for it again
    // when they run.
    Ref<Level19> self = this;
    auto hideOpening = [self] {
        if (Level19* level = self.Get()) {
            SetShown(level->dormitory, false);
            SetShown(level->dormitoryRoom, false);
        }
    };
    // The start control may be tapped before the fade has cleared. The hook then stays off,
    // because ClickEnterGame acts once and would not be there to switch it off again.
    auto armHint = [self] {
        Level19* level = self.Get();
        if (!level || level->m_Entered) return;
        if (SystemButton* button = level->systemButton.Get()) button->isShow = true;
    };
    Image* mask = blackMask.Get();
    // Without a mask the same two steps run at once, in the same order.
    if (!mask) {
        hideOpening();
        armHint();
        return;
    }
    BlackFade(this, *mask, {.onBlack = hideOpening, .onClear = armHint});
}

void Level19::ClickEnterGame() {
    // The start control acts once: a second tap would start a second turn of the clock.
    if (m_Entered) return;
    // Set first, so that ShowHint and a late armHint both find the game started.
    m_Entered = true;
    SetShown(btn_Enter, false);
    SetShown(hint, false);
    if (SystemButton* button = systemButton.Get()) {
        button->isShow = false;
        button->OnClose();
    }
    SetShown(GameBG, true);
    m_windowTop = WindowManager::Instance()->OpenWindow<Window_Top>(WindowName::Window_Top);
    if (Window_Top* top = m_windowTop.Get()) StartLevelTimer(*this, *top);
}

void Level19::ShowHint() {
    if (!m_Entered) SetShown(hint, true);
}

// Refuses the press without a sound once an ending is under way, whether this game claimed it or
// the level base reports it. The move methods ask here before they touch any state.
bool Level19::Press() {
    if (m_Ending.Begun() || IsEndingUnderway()) return false;
    PlayClick();
    return true;
}

bool Level19::BeginEnding(int index) {
    return m_Ending.Begin(*this, index);
}

// The slot is not checked: callers must keep it within 0 and kLastSlot, as it indexes pos
// directly.
void Level19::JumpHand(const Ref<RectTransform>& hand, int slot) {
    if (RectTransform* rect = hand.Get()) {
        const Vector2 to = pos[static_cast<size_t>(slot)];
        Owned(TweenJump(*rect, {to.x, to.y, 0}, kJumpHeight, 1, kJumpTime), this);
    }
}

void Level19::ActiveBtns() {
    SetShown(btn_Left, true);
    SetShown(btn_Right, true);
    // Touching means neighbouring slots, such as 2 and 3, not the same slot.
    SetShown(btn_Middle, role0HandPosIndex + 1 == role4HandPosIndex);
}

void Level19::InActiveBtns() {
    SetShown(btn_Left, false);
    SetShown(btn_Right, false);
    if (GameObject* middle = btn_Middle.Get(); middle && middle->ActiveSelf())
        middle->SetActive(false);
}

// The win does not come through here: it shows bg2 itself and leaves both shy faces on.
void Level19::ShowEndScene(bool pipScared, bool dotAngry) {
    SetShown(bg2, true);
    ShowInstead(role0Expression_Shy,
                pipScared ? role0Expression_Scare : role0Expression_Disappointment);
    if (dotAngry) {
        SetShown(angryEffect, true);
        ShowInstead(role4Expression_Shy, role4Expression_Angry);
    }
}

void Level19::FadeOutGame(double seconds) {
    if (CanvasGroup* game = GameBG.Get()) Owned(TweenFade(*game, 0, seconds), this);
}

void Level19::MoveLeft() {
    if (!Press()) return;
    // Counts moves left in a row; MoveRight sets it back to 0. From slot 2, three lefts fail on
    // the count. Left, left, right, left, left fails on the edge instead: the last press finds Pip
    // at slot 0 with the count at 2.
    ++leftNumber;
    if (leftNumber == 3 || role0HandPosIndex - 1 < 0) {
        // Too far left: Pip's hand lands in the neighbour's popcorn. No achievement.
        if (!BeginEnding(EndingClaim::kNoAchievement)) return;
        Failed(0, 0, 3);
        if (RectTransform* hand = role0Hand.Get())
            Owned(TweenMove(*hand, {-450, 200, 0}, 0.5), this);
        DelayCall(this, 1.0, [this] {
            ShowEndScene(true, true);
            FadeOutGame(1.0);
        });
        return;
    }
    // Lets the next move right bring Pip one place closer, as Dot's hand will stay where it is.
    needMoveRight = false;
    MoveBoth(-1);
}

// Both indices change at once although Dot's hand hops later, so the buttons stay hidden until the
// picture has caught up at 1.5 seconds. Callers check the edges beforehand.
void Level19::MoveBoth(int step) {
    role0HandPosIndex += step;
    role4HandPosIndex += step;
    InActiveBtns();
    JumpHand(role0Hand, role0HandPosIndex);
    Sequence seq = OwnedSequence(this);
    seq.InsertCallback(1.0, [this] {
        PlayClick();
        JumpHand(role4Hand, role4HandPosIndex);
    });
    seq.InsertCallback(1.5, [this] { ActiveBtns(); });
}

// The gap of four closes by one with each left and right pair: from 2 and 6, three pairs lead to 2
// and 3, and one more right wins. The touching case is tested first, so the branches below have at
// least one free slot between the hands.
void Level19::MoveRight() {
    if (!Press()) return;
    leftNumber = 0;
    if (role0HandPosIndex + 1 == role4HandPosIndex) {
        // The hands touch: Pip takes Dot's hand.
        if (!BeginEnding(0)) return;
        if (GAManager* ga = GAManager::Instance()) ga->PassLevel(kPassedLevels);
        m_Ending.Award(*this, 0);
        Success(1, 1, 4);
        if (RectTransform* hand = role0Hand.Get()) {
            // Pip's hand lands one slot width beyond Dot's: with hers on slot 3, at x -60, it
            // comes down at x 0.
            const float x = role4Hand.Get() ? role4Hand->AnchoredPosition().x + kSlotStep : 0;
            Owned(TweenJump(*hand, {x, 0, 0}, kJumpHeight, 1, kJumpTime), this);
        }
        StartHearts();
        DelayCall(this, 1.0, [this] {
            SetShown(bg2, true);
            FadeOutGame(1.0);
        });
        return;
    }
    // Three rights from the start end here: 2 and 6 become 3 and 7, then 4 and 8, and the third
    // finds Dot on the last slot.
    if (needMoveRight && role4HandPosIndex + 1 > kLastSlot) {
        // Dot's hand has nowhere left to go: she tucks it away for good.
        if (!BeginEnding(1)) return;
        m_Ending.Award(*this, 1);
        Failed(0, 0, 4);
        ++role0HandPosIndex;
        InActiveBtns();
        JumpHand(role0Hand, role0HandPosIndex);
        // Dot's hand leaves once Pip's has landed at 0.5. The panel fades from 2.0 to 3.0, and her
        // figure is swapped when it has gone.
        Sequence seq = OwnedSequence(this);
        seq.InsertCallback(0.5, [this] {
            if (RectTransform* hand = role4Hand.Get())
                Owned(TweenMove(*hand, {450, 90, 0}, 0.5), this);
        });
        seq.InsertCallback(2.0, [this] {
            ShowEndScene(false, false);
            FadeOutGame(1.0);
        });
        seq.InsertCallback(3.0, [this] { ShowInstead(role4, role4Shy); });
        return;
    }
    if (needMoveRight) {
        // Dot's hand shies away as Pip's comes closer.
        MoveBoth(1);
        return;
    }
    // Right after a move left she does not notice: only Pip's hand moves.
    needMoveRight = true;
    // Cannot pass Dot's hand, since touching hands were dealt with above.
    ++role0HandPosIndex;
    InActiveBtns();
    JumpHand(role0Hand, role0HandPosIndex);
    DelayCall(this, 0.5, [this] { ActiveBtns(); });
}

void Level19::BeatRight() {
    if (!Press()) return;
    // A high five while the hands touch: it lands as a slap.
    if (!BeginEnding(2)) return;
    m_Ending.Award(*this, 2);
    Failed(0, 0, 7);
    InActiveBtns();
    RectTransform* hand = role0Hand.Get();
    // Read before the tweens start, so the raise and the swing are both measured from where the
    // hand rests.
    const float x = hand ? hand->AnchoredPosition().x : 0;
    Sequence seq = OwnedSequence(this);
    if (hand) {
        seq.Append(TweenMove(*hand, {x - 70, 840, 0}, 1.0));
        seq.AppendInterval(1.0);
        // Sideways travel is even while the drop starts slowly and rushes at the end, which bends
        // the swing into an arc. The swoosh fills on the same curve as the drop.
        seq.Append(TweenMoveX(*hand, x + 180, 0.3).SetEase(Ease::Linear));
        seq.Join(TweenMoveY(*hand, 0, 0.3).SetEase(Ease::InExpo));
        if (Image* swoosh = effect.Get())
            seq.Join(TweenFill(*swoosh, 1, 0.3).SetEase(Ease::InExpo));
    } else {
        // Stands for the raise, the hold and the swing, 1.0 + 1.0 + 0.3, so the slap falls at the
        // same moment without a hand.
        seq.AppendInterval(2.3);
    }
    seq.AppendCallback([this] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_slap);
        ShowEndScene(true, true);
    });
    seq.AppendInterval(0.5);
    seq.AppendCallback([this] { FadeOutGame(0.5); });
    seq.AppendInterval(1.5);
    // Comes 4.3 seconds in, a second after the panel has faded out, and well inside the 7 given to
    // Failed.
    seq.AppendCallback([this] {
        ShowInstead(role4, role4Angry);
        if (RectTransform* pip = role0.Get()) {
            Owned(TweenMove(*pip, {-550, 400, 0}, 0.5).SetEase(Ease::Linear), this);
            Owned(TweenRotate(*pip, {0, 0, 360}, 0.5, RotateMode::By).SetEase(Ease::Linear), this);
        }
    });
}

void Level19::StartHearts() {
    // The hearts start a second after the hands meet, as the game panel fades.
    DelayCall(this, 1.0, [this] {
        // The queues must be filled from love before the loops start on them.
        FillHeartQueues(love, {&loveQue1, &loveQue2, &loveQue3, &loveQue4, &loveQue5});
        StartLoveLoops(this, {&loveQue1, &loveQue2, &loveQue3, &loveQue4, &loveQue5});
    });
}

}  // namespace tessaly
