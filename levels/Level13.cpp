/*
 * Runs the park puzzle as timed sequences: once the opening has faded, a loop of five 5.1 s cycles
 * parts the couple at each shout and turns passers-by angry. childChatNumber counts the crowd's
 * changes and steers the loop: the couple draws together only while it is 0 or 1, and the paper
 * targets open when a separation ends with it at 2. canClick gates the two failing endings,
 * m_Ending lets a single ending start, and each ending stops the loop before playing its own
 * sequence. The callbacks capture this, so the sequences are kept in m_Timelines, which OnClose
 * kills before the base closes.
 */
#include "levels/Level13.h"

#include <utility>

#include "engine/anim/FrameAnimator.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/LanguageManager.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "screens/SystemButton.h"
#include "screens/Window_Bag.h"

namespace tessaly {

namespace {

// Distances from the middle: Pip stands at minus the value and Dot at plus it, so the gap is 300
// apart and 200 together.
constexpr float kApart = 150;
constexpr float kTogether = 100;
// Many steps below follow a bubble's shrinking by exactly this 0.1 s (1.0 then 1.1, 3.1 then 3.2),
// so the pose changes once the bubble is gone. kCycle ends 0.1 s after the shrink at 5.0 in the
// same way.
constexpr double kBubble = 0.1;

// Also shrinks: a target of 0 closes a bubble or a mark. The owner is handed to Owned along with
// the tween, and a missing rect is skipped.
void Grow(Object* owner, RectTransform* rect, float to, double seconds) {
    if (rect) Owned(TweenScale(*rect, to, seconds), owner);
}

// A bubble pops: grown to 1 from nothing, or from nothing back to the size it has.
void Pop(Object* owner, RectTransform* rect) {
    if (!rect) return;
    const Vector3 s = rect->LocalScale();
    // After a cycle's shrink the bubble stands at 0, and a From tween would then run from 0 to 0
    // and show nothing. Only a bubble that still has a size can grow back to its own scale.
    if (s.x == 0 && s.y == 0)
        Owned(TweenScale(*rect, 1.0f, kBubble), owner);
    else
        Owned(TweenScale(*rect, 0.0f, kBubble).From(), owner);
}

// A shake in scale of an anger mark: strength 0.1, vibrato 10, randomness 90, fading, Linear.
void ShakeScale(Object* owner, RectTransform* rect, double seconds) {
    if (!rect) return;
    SetShown(rect->GetGameObject(), true);
    Owned(TweenShakeScale(*rect, seconds, 0.1f, 10, 90, true).SetEase(Ease::Linear), owner);
}

// Only the alpha goes to 0; the object stays active, so a pose faded this way still counts as
// shown.
void FadeOut(Object* owner, Graphic* graphic, double seconds) {
    if (graphic) Owned(TweenFade(*graphic, 0, seconds), owner);
}

void PlayEffect(SoundName name) {
    SoundManager::Instance()->PlayEffect(name);
}

std::string LanguageText(const std::string& id) {
    return LanguageManager::Instance()->GetLanguage(id);
}

}  // namespace

void Level13::Describe(TypeBuilder<Level13>& t) {
    t.Field("role0Effect", &Level13::role0Effect)
        .Field("role4Effect", &Level13::role4Effect)
        .Field("blackMask", &Level13::blackMask)
        .Field("role0Fly", &Level13::role0Fly)
        .Field("role4Fly", &Level13::role4Fly)
        .Field("bg1", &Level13::bg1)
        .Field("passerBysAngry", &Level13::passerBysAngry)
        .Field("daMa", &Level13::daMa)
        .Field("setL13TestPaper2", &Level13::setL13TestPaper2)
        .Field("daMaAngryEffect", &Level13::daMaAngryEffect)
        .Field("daMaAngry", &Level13::daMaAngry)
        .Field("daMaCurse", &Level13::daMaCurse)
        .Field("daMaChatBG", &Level13::daMaChatBG)
        .Field("daMaText", &Level13::daMaText)
        .Field("child", &Level13::child)
        .Field("childCry", &Level13::childCry)
        .Field("tears", &Level13::tears)
        .Field("childShout", &Level13::childShout)
        .Field("childChatBG", &Level13::childChatBG)
        .Field("childText", &Level13::childText)
        .Field("shoutEffect", &Level13::shoutEffect)
        .Field("role0", &Level13::role0)
        .Field("role0ChatBG", &Level13::role0ChatBG)
        .Field("role0Text", &Level13::role0Text)
        .Field("role0Accused", &Level13::role0Accused)
        .Field("role0Expression_Angry", &Level13::role0Expression_Angry)
        .Field("role0Expression_Shy", &Level13::role0Expression_Shy)
        .Field("role4AngryEffect", &Level13::role4AngryEffect)
        .Field("role4", &Level13::role4)
        .Field("setL13TestPaper", &Level13::setL13TestPaper)
        .Field("role4Tear1", &Level13::role4Tear1)
        .Field("role4Tear2", &Level13::role4Tear2)
        .Field("role4Expression_Angry", &Level13::role4Expression_Angry)
        .Field("role4Expression_Shy", &Level13::role4Expression_Shy)
        .Field("dysphoriaEffect", &Level13::dysphoriaEffect)
        .Field("tearEffect", &Level13::tearEffect);
    // The scene reaches the tap and paper handlers by these strings, so a renamed handler has to
    // keep its string or the scene must change with it.
    t.Method("Init", &Level13::Init)
        .Method("ChangeBG", &Level13::ChangeBG)
        .Method("ClickDaMaOrChild", &Level13::ClickDaMaOrChild)
        .Method("SetL13TestPaper", &Level13::SetL13TestPaper)
        .Method("SetL13TestPaper2", &Level13::SetL13TestPaper2)
        .Method("RoleAngry", &Level13::RoleAngry);
}

void Level13::Init() {
    LevelBase::Init();
    // PasserBysAngry uses this list up, so it is built afresh from 0 to size - 1. The full run of
    // 1 + 2 + 4 picks needs seven passers-by.
    index.clear();
    for (size_t i = 0; i < passerBysAngry.size(); ++i) index.push_back(static_cast<int>(i));
    if (DormitoryChat* opening = LoadPrefab(dormitory, "DormitoryChat"))
        opening->changBG.Add(this, &Level13::ChangeBG);
    systemButton = WindowManager::Instance()->OpenWindow<SystemButton>(WindowName::SystemButton);
}

void Level13::OnClose() {
    m_Timelines.KillAll();
    LevelBase::OnClose();
}

void Level13::ChangeBG() {
    Image* mask = blackMask.Get();
    // Without the mask nothing below runs, so the goal is not shown and the shout loop never
    // starts.
    if (!mask) return;
    DormitoryChat* opening = dormitory.Get();
    PuzzleStartSteps steps{.waitBefore = 1, .holdBlack = 2, .openOnBlack = false};
    // The loop starts from onStart, not from here, so its first cycle counts from the start of the
    // puzzle and not from the end of the opening.
    steps.onStart = [this] {
        ShowGoalInBag(*this, m_WindowBag.Get());
        StartShoutLoop();
    };
    mainSeq = m_Timelines.Add(
        PuzzleStart(*this, *mask, opening ? opening->GetGameObject() : nullptr, std::move(steps)));
}

// Lays all five cycles out in advance, starting at 0, 5.1, 10.2, 15.3 and 20.4 s. The callbacks
// read childChatNumber when they fire, so the same five steps behave differently as the count
// rises: the first two cycles bring the couple together, the third only adds the last passers-by,
// and the last two just shout.
void Level13::StartShoutLoop() {
    childSeq = m_Timelines.Add(OwnedSequence(this));
    for (int cycle = 0; cycle < kShouts; ++cycle) {
        const double at = cycle * kCycle;
        childSeq.InsertCallback(at, [this] {
            // The lines start flat so that the growth at 1.5 s is seen; Grow does not reset the
            // scale itself.
            if (RectTransform* lines = shoutEffect.Get()) lines->SetLocalScale({0, 0, 1});
            if (childChatNumber <= 1) {
                Faces(false);
                BeClosed();
            }
        });
        childSeq.InsertCallback(at + 1.5, [this] {
            // Each shout moves on to the next dialogue row. If that row cannot be read, the bubble
            // opens with the text it had.
            ++chatNumber;
            if (RefreshChatInfo())
                if (Text* label = childText.Get()) label->SetText(chatTxt);
            ShowBoy(childShout.Get());
            Pop(this, childChatBG.Get());
            Grow(this, shoutEffect.Get(), 1, kBubble);
            BeSeparated();
        });
        childSeq.InsertCallback(at + 2.0, [this] {
            // The count is read before PasserBysAngry raises it. In the third cycle, at 12.2 s, it
            // is still 2, so the dysphoria mark grows and four more are picked; from the fourth
            // cycle on it is 3 and nothing is added.
            if (childChatNumber > 2) return;
            if (childChatNumber == 2) Grow(this, dysphoriaEffect.Get(), 1, 1.0);
            PasserBysAngry();
        });
        // An ending that stops the loop before this point also stops this shrink, which is why
        // each ending closes the boy's bubble and the shout lines itself.
        childSeq.InsertCallback(at + 5.0, [this] {
            Grow(this, childChatBG.Get(), 0, kBubble);
            Grow(this, shoutEffect.Get(), 0, kBubble);
        });
        childSeq.InsertCallback(at + kCycle, [this] { ShowBoy(child.Get()); });
    }
}

void Level13::PasserBysAngry() {
    // Doubling picks run out with the list: a scene with fewer passers-by just has fewer.
    const int picks = 1 << childChatNumber;
    for (int k = 0; k < picks && !index.empty(); ++k) {
        // r must stay below index.size(), so this relies on Range leaving out its upper end.
        // Erasing the pick keeps anyone from being chosen twice: with {0, 1, 2, 3} and r = 1,
        // passer-by 1 turns angry and {0, 2, 3} remains.
        const auto r = static_cast<size_t>(Random::Range(0, static_cast<int>(index.size())));
        const auto at = static_cast<size_t>(index[r]);
        index.erase(index.begin() + static_cast<long>(r));
        if (at < passerBysAngry.size()) SetShown(passerBysAngry[at].Get(), true);
    }
    // Raised even when the list has run out, because the loop, the paper targets and RoleAngry go
    // by this count and not by how many turned angry.
    ++childChatNumber;
}

void Level13::Faces(bool angry) {
    SetShown(role0Expression_Angry.Get(), angry);
    SetShown(role0Expression_Shy.Get(), !angry);
    SetShown(role4Expression_Angry.Get(), angry);
    SetShown(role4Expression_Shy.Get(), !angry);
}

// Shows the pose that matches and hides the others, so a null pose hides every one the scene has.
// The crying pose is held as an Image, hence the comparison through its object.
void Level13::ShowBoy(GameObject* pose) {
    SetShown(child.Get(), child.Get() == pose);
    SetShown(childShout.Get(), childShout.Get() == pose);
    GameObject* crying = childCry.Get() ? childCry->GetGameObject() : nullptr;
    SetShown(crying, crying == pose);
}

void Level13::ShowAuntie(GameObject* pose) {
    SetShown(daMa.Get(), daMa.Get() == pose);
    SetShown(daMaAngry.Get(), daMaAngry.Get() == pose);
    SetShown(daMaCurse.Get(), daMaCurse.Get() == pose);
}

// Taps are refused from here until a separation has ended. The move takes 1.5 s, exactly the time
// from the start of a cycle to its shout.
void Level13::BeClosed() {
    isCloseing = true;
    canClick = false;
    if (RectTransform* pip = role0.Get())
        Owned(TweenMoveX(*pip, -kTogether, 1.5), this).OnComplete([this] { isCloseing = false; });
    if (RectTransform* dot = role4.Get()) Owned(TweenMoveX(*dot, kTogether, 1.5), this);
}

// The faces turn at once, but the move starts 0.5 s later and takes another 0.5 s. In the loop it
// ends 2.5 s into the cycle, after the crowd step at 2.0 s, so the second separation already finds
// childChatNumber at 2.
void Level13::BeSeparated() {
    Faces(true);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(0.5, [this] {
        if (RectTransform* pip = role0.Get()) Owned(TweenMoveX(*pip, -kApart, 0.5), this);
        if (RectTransform* dot = role4.Get())
            m_Timelines.Add(Owned(TweenMoveX(*dot, kApart, 0.5), this)).OnComplete([this] {
                // This hangs on Dot's move, not Pip's: if Dot is missing, taps are never allowed
                // and the paper targets never open.
                canClick = true;
                if (isClick) Role0Accused();
                // True at the end of the second separation only, as the third ends with the count
                // at 3. The targets then stay open until an ending closes them; the Begun check
                // keeps them shut if one has already started.
                if (childChatNumber == 2 && !m_Ending.Begun()) OpenPaperTargets(true);
            });
    });
}

// Dot's target is a whole object that comes and goes, while the auntie's image stays as it is and
// only starts or stops taking touches.
void Level13::OpenPaperTargets(bool open) {
    SetShown(setL13TestPaper.Get(), open);
    if (Image* target = setL13TestPaper2.Get()) target->SetRaycastTarget(open);
}

void Level13::Role0Accused() {
    // Once: a tap while the couple was already apart may meet a separation still under way.
    if (m_Accused) return;
    // Example: a tap at 11.8 s, during the third separation, finds Pip already at -150 and accuses
    // at once; that separation ends at 12.7 s, sees isClick and calls here again.
    m_Accused = true;
    SetShown(role0.Get(), false);
    SetShown(role0Accused.Get(), true);
    if (Text* label = role0Text.Get()) label->SetText(LanguageText("L13C100"));
    Grow(this, role0ChatBG.Get(), 1, kBubble);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1.0, [this] {
        Grow(this, shoutEffect.Get(), 0, kBubble);
        Grow(this, childChatBG.Get(), 0, kBubble);
    });
    seq.InsertCallback(1.1, [this] {
        PlayEffect(SoundName::effect_childcry);
        ShowBoy(childCry.Get() ? childCry->GetGameObject() : nullptr);
    });
    seq.InsertCallback(3.1, [this] { Grow(this, role0ChatBG.Get(), 0, kBubble); });
    seq.InsertCallback(3.2, [this] {
        SetShown(role0.Get(), true);
        SetShown(role0Accused.Get(), false);
        ShowAuntie(daMaCurse.Get());
        if (Text* label = daMaText.Get()) label->SetText(LanguageText("L13C101"));
        Grow(this, daMaChatBG.Get(), 1, kBubble);
    });
    seq.InsertCallback(6.2, [this] { Grow(this, daMaChatBG.Get(), 0, kBubble); });
    seq.InsertCallback(6.3, [this] { ShowAuntie(daMaAngry.Get()); });
}

void Level13::ClickDaMaOrChild() {
    // Checked before Begin, so a tap made too early does not use up the ending.
    if (!canClick) return;
    if (!m_Ending.Begin(*this, 1)) return;
    childSeq.Pause();
    OpenPaperTargets(false);
    m_Ending.Award(*this, 1);
    Failed(0, 0, 6);
    isClick = true;
    RectTransform* pip = role0.Get();
    // The comparison is exact: Pip counts as apart only when standing on -150 itself, not on the
    // way there.
    if (pip && pip->AnchoredPosition().x == -kApart)
        Role0Accused();
    else if (isCloseing)
        BeSeparated();  // its end accuses Pip
}

// Ending 2. Dot's figure is swapped through two tearing poses and back by 1.5 s, then the boy
// cries and both anger marks shake. The auntie's shake (2.6 + 5.5) and Dot's (3.1 + 5.0) both stop
// at 8.1 s, when the jumps begun at 7.1 s land and the dust starts to fade.
void Level13::SetL13TestPaper() {
    if (!canClick) return;
    if (!m_Ending.Begin(*this, 2)) return;
    // Dot takes the paper: the hand it went to goes with the other target.
    OpenPaperTargets(false);
    if (Window_Bag* bag = m_WindowBag.Get()) bag->DeleteItem("L13TestPaper");
    childSeq.Kill();
    m_Ending.Award(*this, 2);
    Failed(0, 0, 11);
    SetShown(role4Tear1.Get(), true);
    SetShown(role4.Get(), false);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(0.5, [this] {
        PlayEffect(SoundName::effect_tearpaper);
        // The flash has a sequence of its own, running from 0.5 to 1.7 s, past the pose change at
        // 1.5 s.
        if (Image* flash = tearEffect.Get()) {
            Sequence rip = m_Timelines.Add(OwnedSequence(this));
            rip.Append(TweenFill(*flash, 1, 0.2));
            rip.Append(TweenFade(*flash, 0, 1.0));
        }
        SetShown(role4Tear2.Get(), true);
        SetShown(role4Tear1.Get(), false);
    });
    seq.InsertCallback(1.5, [this] {
        SetShown(role4.Get(), true);
        SetShown(role4Tear2.Get(), false);
        Grow(this, childChatBG.Get(), 0, kBubble);
        Grow(this, shoutEffect.Get(), 0, kBubble);
    });
    seq.InsertCallback(1.6, [this] {
        PlayEffect(SoundName::effect_childcry);
        ShowBoy(childCry.Get() ? childCry->GetGameObject() : nullptr);
    });
    seq.InsertCallback(2.6, [this] {
        ShowAuntie(daMaAngry.Get());
        ShakeScale(this, daMaAngryEffect.Get(), 5.5);
    });
    seq.InsertCallback(3.1, [this] { ShakeScale(this, role4AngryEffect.Get(), 5.0); });
    seq.InsertCallback(5.1, [this] {
        if (RectTransform* park = bg1.Get()) ClosingAnimation(*this, *park, {375, 0}, -1050);
    });
    seq.InsertCallback(7.1, [this] {
        if (RectTransform* pip = role0Fly.Get())
            Owned(TweenJump(*pip, {125, -40, 0}, 200, 1, 1.0).SetEase(Ease::Linear), this);
        if (RectTransform* dot = role4Fly.Get())
            Owned(TweenJump(*dot, {-45, -115, 0}, 200, 1, 1.0).SetEase(Ease::Linear), this);
    });
    seq.InsertCallback(8.1, [this] {
        for (Image* dust : {role0Effect.Get(), role4Effect.Get()}) {
            if (!dust) continue;
            FadeOut(this, dust, 1.0);
            Owned(TweenScale(dust->Transform(), 0.5f, 1.0), this);
        }
    });
    seq.InsertCallback(8.6, [this] {
        // The animator sits on the figure's first child, so the child count is checked before
        // GetChild(0); a figure without one is left still.
        auto play = [](RectTransform* fly, const char* parameter) {
            if (!fly || fly->ChildCount() == 0) return;
            if (auto* animator = fly->GetChild(0)->GetComponent<FrameAnimator>())
                animator->SetBool(parameter, true);
        };
        play(role0Fly.Get(), "IsPlay1");
        play(role4Fly.Get(), "IsPlay2");
    });
}

// Does not look at canClick; the raycast switch in OpenPaperTargets decides when this target can
// be touched. Unlike the failing endings, it awards at 4.1 s, once the boy and the auntie have
// faded, and not at the start.
void Level13::SetL13TestPaper2() {
    if (!m_Ending.Begin(*this, 0)) return;
    childSeq.Kill();
    OpenPaperTargets(false);
    Success(1, 1, 6);
    Sequence seq = m_Timelines.Add(OwnedSequence(this));
    seq.InsertCallback(1.0, [this] {
        ShowAuntie(daMaAngry.Get());
        ShakeScale(this, daMaAngryEffect.Get(), 5.0);
        Grow(this, childChatBG.Get(), 0, kBubble);
        Grow(this, shoutEffect.Get(), 0, kBubble);
    });
    seq.InsertCallback(1.1, [this] {
        ShowBoy(childCry.Get() ? childCry->GetGameObject() : nullptr);
        PlayEffect(SoundName::effect_childcry);
    });
    seq.InsertCallback(3.1, [this] {
        // The auntie takes the crying boy away.
        if (GameObject* angry = daMaAngry.Get()) FadeOut(this, angry->GetComponent<Image>(), 1.0);
        if (RectTransform* mark = daMaAngryEffect.Get())
            FadeOut(this, mark->GetGameObject()->GetComponent<Image>(), 1.0);
        FadeOut(this, childCry.Get(), 1.0);
        for (const Ref<Image>& tear : tears) FadeOut(this, tear.Get(), 1.0);
    });
    seq.InsertCallback(4.1, [this] {
        // The fades begun at 3.1 s end now, so the crying started at 1.1 s is cut off as the boy
        // disappears.
        SoundManager::Instance()->StopEffect();
        m_Ending.Award(*this, 0);
        Grow(this, dysphoriaEffect.Get(), 0, kBubble);
        Faces(false);
        BeClosed();
    });
}

// Acts only while the count is 2, which in an uninterrupted loop is from 7.1 to 12.2 s.
void Level13::RoleAngry() {
    if (childChatNumber == 2) Grow(this, dysphoriaEffect.Get(), 1, 1.0);
}

}  // namespace tessaly
