// The shared level idioms where they can fail: panels subscribed once however often they open,
// absent portraits skipped, loops and banners dying with their level, an unknown operation id
// giving the tap back, timelines killed together, a late ending refused, and choice rows edited
// for the choice hint.

#include <gtest/gtest.h>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "levelengine/ChoiceRows.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/LevelLoops.h"
#include "levelengine/NoticeBanner.h"
#include "levelengine/PortraitIdioms.h"
#include "levelengine/PortraitSteps.h"
#include "levelengine/SceneChat.h"
#include "levelengine/SetPaintingChat.h"
#include "levelengine/Timing.h"
#include "tests/levelengine/LevelEngineFixture.h"

namespace tessaly::testing {
namespace {

// The base constructor has built the shell and set the template provider by the time this class's
// constructor runs, so each test body starts with L50 open as the current level.
class LevelIdiomsTest : public LevelEngineTest {
protected:
    LevelIdiomsTest() { level = OpenLevel("L50", 50); }

    // chatNumber is static and Init reads it, so it must be set before Init; the line at that
    // number shows, not the one after it. The wait lets the line come in, after which the dialogue
    // takes taps.
    SetPaintingChat* StartChat(int first) {
        SetPaintingChat* chat = level->LoadPrefab(setPainting, "SetPaintingChat");
        LevelBase::chatNumber = first;
        chat->Init();
        Wait(0.2);
        return chat;
    }
    // An object with an image that catches input and a button, under parent.
    GameObject* TapArea(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name, parent);
        go->Transform().SetSize({750, 1334});
        // The flag starts off, so a test that later reads it as true knows the code under test
        // switched it on.
        go->AddComponent<Image>()->SetRaycastTarget(false);
        go->AddComponent<Button>();
        return go;
    }

    FixtureLevel* level = nullptr;
    Ref<SetPaintingChat> setPainting;
};

// Opening the panel subscribes the level to afterChat, and the panel object outlives its first
// showing. A subscription made on each opening would make the one tap on 1901 call AfterChat
// twice.
TEST_F(LevelIdiomsTest, ANarrationOpenedTwiceHandsEachOperationLineToTheLevelOnce) {
    Ref<CenterAside> centre;
    LevelBase::chatNumber = 1899;
    // With the last argument left out the number advances before the line shows, 1899 to 1900. The
    // second opening passes false and so stays on 1901.
    CenterAside* panel = OpenCenterAside(*level, centre, false, &FixtureLevel::AfterChat);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(LevelBase::chatNumber, 1900);
    // The panel has to become a raycast target before a tap can reach it. The extra 0.05 s is
    // three frames at 60 a second, a margin past the whole second.
    Wait(3.05);
    Tap(panel->centerAside->GetGameObject());  // to 1901, whose id "Ping" is no ending
    Wait(1.6);
    // Opened again on the line it stands on, as a choice's "Aside1" does.
    EXPECT_EQ(OpenCenterAside(*level, centre, false, &FixtureLevel::AfterChat, false), panel);
    EXPECT_EQ(LevelBase::chatNumber, 1901);
    Wait(3.05);
    Tap(panel->centerAside->GetGameObject());
    EXPECT_EQ(level->afterChatCalls, 1);
    EXPECT_EQ(panel->afterChat.Count(), 1u);
}

// The Ref keeps the dialogue between openings, so the second call must return the same object,
// show it again if it was hidden, and leave one handler on each of its two events.
TEST_F(LevelIdiomsTest, APortraitDialogueOpenedAgainShowsItsLineAndKeepsOneSubscription) {
    LevelBase::chatNumber = 1000;
    SetPaintingChat* chat = OpenPortraitDialogue(*level, setPainting, &FixtureLevel::AfterChat,
                                                 &FixtureLevel::AfterChoice);
    ASSERT_NE(chat, nullptr);
    Wait(0.2);
    EXPECT_EQ(LevelBase::chatNumber, 1000) << "the line at the chat number shows";
    // The expected words are looked up under the level's prefix plus the chat number, so 1000
    // becomes the key L50W1000.
    EXPECT_EQ(chat->texts[0]->GetText(), LanguageManager::Instance()->GetLanguage("L50W1000"));

    // Hidden by a scene change, then opened again on a later line.
    SetShown(chat, false);
    LevelBase::chatNumber = 1002;
    EXPECT_EQ(OpenPortraitDialogue(*level, setPainting, &FixtureLevel::AfterChat,
                                   &FixtureLevel::AfterChoice),
              chat);
    Wait(0.2);
    EXPECT_TRUE(chat->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(LevelBase::chatNumber, 1002);
    EXPECT_EQ(chat->texts[1]->GetText(), LanguageManager::Instance()->GetLanguage("L50W1002"));
    EXPECT_EQ(chat->afterChat.Count(), 1u);
    EXPECT_EQ(chat->afterChoice.Count(), 1u);
}

// The mask takes 1 s to black, holds for the 0.5 s passed in and takes 1 s to clear, 2.5 s in all.
// The checks stand at 1.05 s (opening hidden), 2.35 s (not started yet) and 2.65 s (started once),
// so a changed fade length means changing the waits too.
TEST_F(LevelIdiomsTest, LeavingTheOpeningHidesItAtBlackAndGoesOnOnceClear) {
    GameObject* opening = TapArea(level->GetGameObject(), "Opening");
    GameObject* maskObject = TapArea(level->GetGameObject(), "Mask");
    Image* mask = maskObject->GetComponent<Image>();
    mask->SetColor({0, 0, 0, 0});
    int started = 0;
    LeaveOpening(*level, mask, opening->GetComponent<Image>(), [&] { ++started; }, 0.5);
    Wait(1.05);
    EXPECT_FALSE(opening->ActiveSelf()) << "hidden at black";
    EXPECT_FALSE(mask->RaycastTarget()) << "a plain fade holds no input";
    Wait(1.3);
    EXPECT_EQ(started, 0) << "held black 0.5 s, then 1 s to clear";
    Wait(0.3);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(mask->GetColor().a, 0, 1e-3);

    // Without a mask, and with the opening gone: at once.
    GameObject* second = TapArea(level->GetGameObject(), "Second");
    // No frame is stepped between this call and its checks: without a mask the hiding and the
    // callback must both happen inside the call.
    LeaveOpening(*level, nullptr, second->GetComponent<Image>(), [&] { ++started; });
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(started, 2);
    // The handle is taken while the image lives and reads null once the destroy has gone through.
    // The next call therefore gets a live mask and a null opening, and must still run the callback
    // exactly once.
    Ref<Image> gone = second->GetComponent<Image>();
    GameObject::Destroy(second);
    Wait(0.1);
    LeaveOpening(*level, mask, gone.Get(), [&] { ++started; });
    Wait(2.1);
    EXPECT_EQ(started, 3);
}

// A lookup for a portrait that is not in the dialogue gives null, and that null may be passed
// straight to the leaving and falling steps. They then skip the movement but still run then, which
// is what carries the dialogue on.
TEST_F(LevelIdiomsTest, AbsentPortraitsAreSkippedAndTheDialogueGoesOn) {
    SetPaintingChat* chat = StartChat(1000);  // Role0 on the left
    Image* pip = FindPortrait(chat, PortraitSide::kLeft, "Role0(Clone)");
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip, PortraitImage(chat, PortraitSide::kLeft, 0));
    EXPECT_EQ(FindPortrait(chat, PortraitSide::kRight, "Role0(Clone)"), nullptr);
    EXPECT_EQ(FindPortrait(nullptr, 0, "Role0(Clone)"), nullptr);
    EXPECT_EQ(PortraitImage(chat, PortraitSide::kRight, 12), nullptr);

    int goneOn = 0;
    PortraitLeave(*level, FindPortrait(chat, 1, "Role12(Clone)"), {.then = [&] { ++goneOn; }});
    KeelOver(*level, PortraitImage(chat, 1, 12), {.then = [&] { ++goneOn; }});
    EXPECT_FALSE(DestroyPortrait(chat, PortraitSide::kRight, "Role12(Clone)"));
    EXPECT_FALSE(DestroyPortrait(chat, PortraitSide::kRight, 12));
    // The callbacks need not run inside the calls; two frames are the longest the dialogue may be
    // kept waiting for an absent portrait.
    Frames(2);
    EXPECT_EQ(goneOn, 2) << "the dialogue never waits on a portrait that is not there";

    // The present one leaves: out to x 0, hidden, then the dialogue goes on.
    PortraitLeave(*level, pip, {.then = [&] { ++goneOn; }});
    // The leave takes about half a second: at 0.45 s the portrait is still active, at 0.55 s it is
    // hidden at x 0 and the third callback has run.
    Wait(0.45);
    EXPECT_TRUE(pip->GetGameObject()->ActiveSelf());
    Wait(0.1);
    EXPECT_FALSE(pip->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(pip->Transform().AnchoredPosition().x, 0);
    EXPECT_EQ(goneOn, 3);
    EXPECT_TRUE(DestroyPortrait(chat, PortraitSide::kLeft, 0));
    // Destruction takes effect at the end of a frame, so the lookup is asked again only after one
    // frame has passed.
    Frames(1);
    EXPECT_EQ(PortraitImage(chat, PortraitSide::kLeft, 0), nullptr);
}

TEST_F(LevelIdiomsTest, APortraitLevelHoldsTheTapAndGivesItBackOnAnUnknownId) {
    // The null calls here mostly have no result to check. They pass by returning, since a level
    // may act on a line while no dialogue is open.
    EXPECT_EQ(HoldPortraitTap(nullptr), nullptr);
    ShowNextLine(nullptr);
    UnknownPortraitOperation(*level, nullptr, "Dance");  // no dialogue: nothing to give back
    SetPaintingChat* chat = StartChat(1003);
    Image* tap = chat->clickTrigger.Get();
    ASSERT_TRUE(tap->RaycastTarget());
    // Holding switches the tap image off and returns the dialogue it was given. From here on
    // something must switch the image back on, or the player is stuck on this line.
    EXPECT_EQ(HoldPortraitTap(chat), chat);
    EXPECT_FALSE(tap->RaycastTarget()) << "held while the level acts on the line";
    UnknownPortraitOperation(*level, chat, "Dance");
    // The tap returns after a short delay rather than at once: still off at 0.05 s, on again by
    // 0.15 s.
    Wait(0.05);
    EXPECT_FALSE(tap->RaycastTarget());
    Wait(0.1);
    ASSERT_TRUE(tap->RaycastTarget()) << "the player is not left without a tap";
    Tap(tap->GetGameObject());
    EXPECT_EQ(LevelBase::chatNumber, 1004) << "the tap shows the next line";
    Wait(0.2);
    ShowNextLine(chat, false);
    EXPECT_EQ(LevelBase::chatNumber, 1005);
}

// The callback must wait for the whole movement, which ends between 1.05 s and 2.05 s. The turn is
// then kept, not undone.
TEST_F(LevelIdiomsTest, AKeelOverShakesThenStaysTurned) {
    SetPaintingChat* chat = StartChat(1000);
    Image* pip = PortraitImage(chat, 0, 0);
    ASSERT_NE(pip, nullptr);
    bool done = false;
    KeelOver(*level, pip, {.angle = -60, .addTurn = true, .then = [&] { done = true; }});
    Wait(1.05);
    EXPECT_FALSE(done);
    Wait(1.0);
    EXPECT_TRUE(done);
    // The angle is compared in the range 0 to 360, so a turn of -60 from upright reads as -60 +
    // 360 = 300.
    EXPECT_NEAR(WrapDegrees360(pip->Transform().LocalEulerAngles().z), 300, 0.5);
}

// The tap moves chatNumber to the goto line at once, and the cut shows that same number after the
// dark. Stepping as an ordinary tap does would land on 1032 and skip the line the choice leads to.
TEST_F(LevelIdiomsTest, AChoiceCutShowsTheGotoLineAndLetsTapsThroughAgain) {
    SetPaintingChat* chat = StartChat(1000);
    LevelBase::chatChoiceID = "L50C10";
    chat->ShowChoice();
    // The buttons need about a second to come in before one can be tapped.
    Wait(1.2);
    ASSERT_EQ(chat->activebtns.size(), 3u);
    Tap(chat->activebtns[1].Get());  // "Success", goto 1031: the level cuts its scene
    ASSERT_EQ(LevelBase::chatNumber, 1031);
    ChoiceCut(*level, *chat);
    Wait(1.05);
    EXPECT_FLOAT_EQ(chat->choiceBG->GetColor().a, 1.0f) << "dark over the cut";
    EXPECT_TRUE(chat->activeChatRecord.empty()) << "recorded, then cleared";
    Wait(2.0);
    EXPECT_EQ(LevelBase::chatNumber, 1031) << "the goto line shows";
    EXPECT_EQ(chat->texts[1]->GetText(), LanguageManager::Instance()->GetLanguage("L50W1031"));
    EXPECT_FLOAT_EQ(chat->choiceBG->GetColor().a, 0.0f);
    EXPECT_FALSE(chat->choiceBG->RaycastTarget()) << "the dim layer lets taps through again";
}

// Loops and banner are owned by the level, while what they move is not. After the level is gone
// the objects must stay exactly as they were, with no callback tidying them up.
TEST_F(LevelIdiomsTest, LoopsAndBannersStopWithTheirLevel) {
    // Hearts and mask live outside the level, so what the loops would do stays visible.
    GameObject* outside = GameObject::Create("Outside");
    HeartQueue hearts;
    for (int i = 0; i < 3; ++i) {
        auto* heart =
            GameObject::Create("Heart" + std::to_string(i), outside)->AddComponent<Image>();
        heart->GetGameObject()->SetActive(false);
        hearts.push_back(heart);
    }
    // One heart leaves at once and another at 0.5 s, so at 0.75 s the queue holds 3 - 2 = 1. A
    // heart in flight is out of the queue until its flight ends.
    LoveLoop(level, hearts, 1.0f, 0.5f);
    auto* mask = GameObject::Create("Mask", outside)->AddComponent<Image>();
    mask->SetRaycastTarget(false);
    GameObject* strip = GameObject::Create("Notice", outside);
    strip->Transform().SetAnchoredPosition({750, 550});
    NoticeBanner banner(*level);
    banner.notice = &strip->Transform();
    banner.blackMask = mask;
    banner.Show("L50A0");
    Wait(0.75);
    EXPECT_EQ(hearts.size(), 1u) << "two hearts in flight";
    EXPECT_TRUE(mask->RaycastTarget());
    const float stripX = strip->Transform().AnchoredPosition().x;

    GameObject::Destroy(level->GetGameObject());
    Frames(1);  // the level goes at the end of the frame
    // The destroy is carried out at the end of the frame, so the strip may still drift during that
    // frame. The resting place is therefore read after it, and the later comparison uses this
    // value rather than stripX.
    const float stripAtClose = strip->Transform().AnchoredPosition().x;
    Wait(4);
    EXPECT_EQ(hearts.size(), 1u) << "no heart comes back and none leaves";
    EXPECT_TRUE(mask->RaycastTarget()) << "the banner's end never ran";
    EXPECT_LT(stripAtClose, stripX + 1) << "it was drifting";
    EXPECT_FLOAT_EQ(strip->Transform().AnchoredPosition().x, stripAtClose);
}

// Handles of ended timelines may be dropped from the set, but a running one must stay in it. If
// pruning lost the sequence or the walk, KillAll would miss it: late would become 1, or the walker
// would go on towards 500.
TEST_F(LevelIdiomsTest, TimelinesKilledTogetherActNoMoreEvenAfterManyHaveEnded) {
    Timelines timelines;
    GameObject* walker = GameObject::Create("Walker");
    RectTransform& rect = walker->Transform();
    // Many short ones end first, so the kept set is pruned while the long ones still run.
    int ended = 0;
    for (int i = 0; i < 80; ++i) timelines.Add(DelayCall(level, 0.05, [&] { ++ended; }));
    Wait(0.2);
    ASSERT_EQ(ended, 80);
    int late = 0;
    Sequence seq = timelines.Add(OwnedSequence(level));
    seq.InsertCallback(1.0, [&] { ++late; });
    timelines.Add(Owned(TweenMoveX(rect, 500, 2.0), level));
    // These fire at 0.05 s, well before the kill, so they bring ended to 80 + 80 = 160. They also
    // put the set through many more additions while the two long ones run.
    for (int i = 0; i < 80; ++i) timelines.Add(DelayCall(level, 0.05, [&] { ++ended; }));
    Wait(0.5);
    const float x = rect.AnchoredPosition().x;
    EXPECT_GT(x, 0) << "the walk was under way";
    // At this point 0.5 s have passed: the callback at 1.0 s is still to come and the 2 s walk is
    // a quarter of its time in.
    timelines.KillAll();
    Wait(2);
    EXPECT_EQ(late, 0);
    EXPECT_FALSE(seq.IsAlive());
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, x);
    EXPECT_EQ(ended, 160);
}

// The strip must end exactly where it stood before the banner was made, because the next showing
// slides in from there. The mask has to be released each time as well, or it would go on catching
// the player's taps.
TEST_F(LevelIdiomsTest, ATimedNoticeComesBackToRestAndFreesTheMaskForTheNext) {
    auto* mask = GameObject::Create("Mask", level->GetGameObject())->AddComponent<Image>();
    mask->SetRaycastTarget(false);
    GameObject* strip = GameObject::Create("Notice", level->GetGameObject());
    auto* label = GameObject::Create("Text", strip)->AddComponent<Text>();
    strip->Transform().SetAnchoredPosition({750, 550});
    NoticeBanner banner(*level);
    banner.notice = &strip->Transform();
    banner.notice_Text = label;
    banner.blackMask = mask;
    // Its last slide ends in the frame its end falls due: it still ends at rest.
    banner.Show("L50A0");
    Wait(2.8);
    EXPECT_FLOAT_EQ(strip->Transform().AnchoredPosition().x, 750);
    EXPECT_FLOAT_EQ(strip->Transform().AnchoredPosition().y, 550);
    EXPECT_FALSE(mask->RaycastTarget());
    banner.Show("L50W1031");
    EXPECT_EQ(label->GetText(), LanguageManager::Instance()->GetLanguage("L50W1031"));
    Wait(1);
    EXPECT_LT(strip->Transform().AnchoredPosition().x, 1) << "the second one slides in";
    // Asked for while it is out: the one out is done with at once, and the mask freed.
    banner.Show("L50A0");
    // A call made while a notice is out just ends that one: the strip is at rest, the mask is free
    // and the label still carries the second text. The text asked for is not taken over.
    EXPECT_TRUE(banner.AtRest());
    EXPECT_FALSE(mask->RaycastTarget());
    EXPECT_EQ(label->GetText(), LanguageManager::Instance()->GetLanguage("L50W1031"));
}

// The queue's entry reads null once its object is destroyed. At 0.2 s a turn, one second covers
// several turns: an early one discards the dead entry, and those after it find the queue empty.
TEST_F(LevelIdiomsTest, AQueueLoopSkipsAnEmptyQueueAndGoneObjects) {
    HeartQueue hearts;
    GameObject* heart = GameObject::Create("Heart");
    hearts.push_back(heart->AddComponent<Image>());
    GameObject::Destroy(heart);
    Frames(1);
    int launched = 0;
    QueueLaunchLoop<Image>(level, hearts, 0.2, [&](Image&, std::function<void()>) { ++launched; });
    Wait(1);
    EXPECT_EQ(launched, 0);
    EXPECT_TRUE(hearts.empty());
}

// The chat is wired by hand: a tap calls onStep, Step advances the number, and a line carrying an
// operation id goes to onOperation. With AtOnce this happens within the tap that reached the line,
// so UnknownOperation has to undo the hold that tap left behind.
TEST_F(LevelIdiomsTest, AnUnknownOperationRunAtOnceGivesTheTapBack) {
    GameObject* scene = level->GetGameObject();
    SceneChat chat(*level);
    GameObject* area = TapArea(scene, "ClickTrigger");
    chat.clickTrigger = area->GetComponent<Image>();
    for (int i = 0; i < 2; ++i) {
        GameObject* bubble = GameObject::Create("Bubble" + std::to_string(i), scene);
        bubble->Transform().SetLocalScale({0, 0, 0});
        chat.chatBG[0].push_back(&bubble->Transform());
        auto* text = bubble->AddComponent<Text>();
        // The bubbles are made after the tap area and so lie over it. A text that caught raycasts
        // could take the tap meant for the area.
        text->SetRaycastTarget(false);
        chat.chatText[0].push_back(text);
    }
    chat.operationTap = OperationTap::AtOnce;
    int known = 0;
    chat.onStep = [&] { chat.Step(); };
    chat.onOperation = [&] {
        // The operation id is read from the line at the current chat number, so it must be
        // refreshed before it is compared.
        level->RefreshChatInfo();
        if (level->chatOperationID == "Known")
            ++known;
        else
            chat.UnknownOperation(level->chatOperationID);
    };
    chat.GiveTapBack();
    // Step advances before it shows, so the number starts one below the first line wanted.
    LevelBase::chatNumber = 1909;
    ASSERT_TRUE(chat.Step());  // 1910, plain
    Wait(0.25);
    ASSERT_TRUE(chat.clickTrigger->RaycastTarget());
    Tap(area);  // 1911 carries "Dance", which the level does not know
    EXPECT_EQ(LevelBase::chatNumber, 1911);
    EXPECT_FALSE(chat.clickTrigger->RaycastTarget());
    Wait(0.25);
    ASSERT_TRUE(chat.clickTrigger->RaycastTarget()) << "the player is not left without a tap";
    Tap(area);
    EXPECT_EQ(LevelBase::chatNumber, 1912);
    EXPECT_EQ(chat.chatText[0][0]->GetText(), level->chatTxt);
    EXPECT_EQ(known, 0);
}

TEST_F(LevelIdiomsTest, AnOperationOnTheNextTapRunsOnceThenTheTapComesBack) {
    GameObject* scene = level->GetGameObject();
    SceneChat chat(*level);
    GameObject* area = TapArea(scene, "ClickTrigger");
    chat.clickTrigger = area->GetComponent<Image>();
    int operations = 0;
    chat.onStep = [&] { chat.Step(); };
    chat.onOperation = [&] {
        chat.AfterChatHead();
        level->RefreshChatInfo();
        ++operations;
        // Arming with a delay of 0 is why the second tap below needs no wait in front of it.
        chat.Arm(0);
    };
    chat.GiveTapBack();
    LevelBase::chatNumber = 1910;
    ASSERT_TRUE(chat.Step());  // 1911 carries an id: the next tap is the level's
    EXPECT_FALSE(chat.isClickTrigger);
    Wait(0.25);
    Tap(area);
    EXPECT_EQ(operations, 1);
    EXPECT_EQ(LevelBase::chatNumber, 1911) << "the operation's tap shows no line";
    Tap(area);
    EXPECT_EQ(operations, 1);
    EXPECT_EQ(LevelBase::chatNumber, 1912);
}

// The first ending to begin owns the claim, and another ending's award is refused without writing
// its key. The saved key is the level's prefix, A and the ending: ending 0 of L50 is L50A0.
TEST_F(LevelIdiomsTest, ALateEndingIsRefusedWithItsAward) {
    EndingClaim claim;
    ASSERT_TRUE(claim.Begin(*level, 0));
    level->Success(1, 1, 3);
    EXPECT_TRUE(claim.Award(*level, 0));
    EXPECT_EQ(Saved(AppConst::GameInfoFile, "L50A0"), "True");
    // A fall that was on its way when the level was won.
    EXPECT_FALSE(claim.Begin(*level, 1));
    EXPECT_FALSE(claim.Award(*level, 1));
    // Saved gives an empty string for a key that was not written, so this shows the refused award
    // left no trace.
    EXPECT_EQ(Saved(AppConst::GameInfoFile, "L50A1"), "");
    EXPECT_EQ(claim.Owner(), 0);

    // The timer ran out first: no ending may begin after it.
    FixtureLevel* other = OpenLevel("L51", 51);
    // A fresh claim is used, so the refusal comes from the level's finished state and not from an
    // earlier owner.
    EndingClaim late;
    other->TimeFinish();
    EXPECT_FALSE(late.Begin(*other, 2));
    EXPECT_FALSE(late.Begun());
}

// The choice group and the hint read the same rows, so an edit must be made before the panel is
// shown. Setting a mark on a missing row or adding a row that exists returns false and changes
// nothing.
TEST_F(LevelIdiomsTest, EditedChoiceRowsReachTheChoiceHintAndThePanel) {
    ASSERT_EQ(ChoiceRows::HintMark("L50C10"), "1");
    EXPECT_TRUE(ChoiceRows::SetHintMark("L50C10", "0"));
    EXPECT_FALSE(ChoiceRows::SetHintMark("L50C19", "0")) << "no row is made";
    EXPECT_TRUE(ChoiceRows::Remove("L50C12"));
    Ref<ChoiceBG> panel;
    LevelBase::chatChoiceID = "L50C10";
    ChoiceBG* shown =
        ShowChoicePanel<FixtureLevel>(*level, panel, &FixtureLevel::AfterChoice, nullptr, nullptr);
    ASSERT_NE(shown, nullptr);
    Frames(1);
    ASSERT_EQ(shown->activebtns.size(), 2u) << "the removed row is not offered";
    auto* first = shown->activebtns[0]->GetComponent<Image>();
    // The hint keys its marks by the image of the button, so the button's own Image is the key to
    // look up.
    ASSERT_NE(systemButton->currentChoices.Find(first), nullptr);
    EXPECT_EQ(*systemButton->currentChoices.Find(first), "0") << "the hint sees the new mark";

    // Added back, the row joins its group again; added twice, it is there once.
    EXPECT_TRUE(ChoiceRows::AddIfAbsent("L50C12", "0", "L50W1030", "Failed1"));
    EXPECT_FALSE(ChoiceRows::AddIfAbsent("L50C12", "1", "L50W1031", ""));
    EXPECT_EQ(ChoiceRows::HintMark("L50C12"), "0");
    Wait(1.2);
    Tap(shown->activebtns[1].Get());  // "Success": the message, then the event once
    Wait(1.2);
    EXPECT_EQ(
        ShowChoicePanel<FixtureLevel>(*level, panel, &FixtureLevel::AfterChoice, nullptr, nullptr),
        shown);
    Frames(1);
    EXPECT_EQ(shown->activebtns.size(), 3u);
    Wait(1.2);
    Tap(shown->activebtns[1].Get());
    // One tap adds two entries, the id and then an empty string. Two showings give four; a second
    // subscription would add a fifth.
    EXPECT_EQ(level->afterChoiceCalls, (std::vector<std::string>{"Success", "", "Success", ""}))
        << "the panel's event reaches the level once however often it is shown";
}

}  // namespace
}  // namespace tessaly::testing
