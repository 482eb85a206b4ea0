/*
 * Shows one group of choices and carries out the one tapped. ShowGroup walks the Choice table row
 * by row, fills the panel's child buttons in order and binds each to its row's goto number,
 * operation id and key. ButtonsAppear then brings them in, nine as a grid, other counts as cards
 * that slide alternately to the left and right edge. ClickButton stops those entrances, resets the
 * buttons for the next group and leaves chatNumber where the dialogue goes on. chatChoiceID and
 * m_LevelName must be set before a showing.
 */
#include "levelengine/ChoicePanelBase.h"

#include <utility>

#include "engine/anim/FrameAnimator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/AppConst.h"
#include "framework/Extension.h"
#include "framework/GameDataManager.h"
#include "framework/LanguageManager.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "framework/WindowManager.h"
#include "levelengine/Timing.h"
#include "screens/SystemButton.h"

namespace tessaly {

void ChoicePanelBase::Describe(TypeBuilder<ChoicePanelBase>& t) {
    t.Field("choiceBG", &ChoicePanelBase::choiceBG);
}

void ChoicePanelBase::SetClickable(GameObject& button, bool on) {
    if (auto* b = button.GetComponent<Button>()) b->SetInteractable(on);
}

void ChoicePanelBase::ShowGroup() {
    Image* dim = choiceBG.Get();
    if (!dim) {
        Log::Error("a choice panel without its dim image", m_LevelName);
        return;
    }
    // The dim image takes taps from the start of its fade, so the scene behind it is already
    // blocked while the buttons are still coming in.
    dim->SetRaycastTarget(true);
    Owned(TweenFade(*dim, kDimAlpha, 1.0).SetEase(Ease::Linear), this);

    // The id gives only the first row's number. With 12 after the 'C', the loop reads this level's
    // rows C12, C13 and so on until a key has no row, so a gap in the numbering ends the group.
    choiceNumber = NumberAfter(chatChoiceID, 'C');
    systemButton = WindowManager::Instance()->GetWindow<SystemButton>(WindowName::SystemButton);
    GameObject* panel = dim->GetGameObject();
    int n = 0;
    while (true) {
        const DataRow& row = GameDataManager::GetData(
            DataFile::Choice, m_LevelName + "C" + std::to_string(choiceNumber));
        if (row.empty()) break;
        if (static_cast<size_t>(n) >= panel->ChildCount()) {
            Log::Error("choice group " + chatChoiceID + " has more rows than the panel buttons",
                       m_LevelName);
            break;
        }
        GameObject* button = panel->Child(static_cast<size_t>(n));
        // A row may be shorter than four cells; a missing cell reads as an empty string, which for
        // cell 3 means a choice without operation id.
        auto cell = [&](size_t i) { return i < row.size() ? row[i] : std::string(); };
        const std::string choiceID = cell(0);
        auto* image = button->GetComponent<Image>();
        // ClickButton saves "True" under the choice's key, so a choice taken in an earlier showing
        // is tinted here.
        if (image && Extension::ToBool(
                         GameDataManager::GetSerializeData(AppConst::GameInfoFile, choiceID, "")))
            image->SetColor(TakenTint());
        if (button->ChildCount() > 0)
            if (auto* label = button->Child(0)->GetComponent<Text>())
                label->SetText(LanguageManager::Instance()->GetLanguage(choiceID));
        const int gotoID = NumberAfter(cell(2), 'W');
        const std::string operationID = cell(3);
        if (auto* b = button->GetComponent<Button>()) {
            // A group shown again must not leave the listeners of its last showing behind.
            b->onClick.RemoveAllListeners();
            Ref<ChoicePanelBase> self(this);
            b->onClick.AddListener([self, gotoID, operationID, choiceID] {
                if (ChoicePanelBase* panelNow = self.Get())
                    panelNow->ClickButton(gotoID, operationID, choiceID);
            });
        }
        if (SystemButton* sb = systemButton.Get()) sb->currentChoices.Add(image, cell(1));
        // After the loop the number stands one past the last row, and ChoiceHintKey divides that
        // end value by ten: rows 11 to 13 leave 14, which gives 1.
        ++choiceNumber;
        ++n;
    }
    // Only the first n children belong to this group; the entrances and the reset after a click
    // work on this list, not on all children of the panel.
    activebtns.clear();
    for (int i = 0; i < n; ++i) activebtns.push_back(panel->Child(static_cast<size_t>(i)));
    ButtonsAppear(n);
    DelayCall(this, 1.0, [this] {
        if (!ArmsChoiceHint()) return;
        if (SystemButton* sb = systemButton.Get()) sb->isChoice = true;
    });
}

void ChoicePanelBase::ButtonsAppear(int n) {
    DelayCall(this, 0.3, [] {
        SoundManager::Instance()->PlayEffect(SoundName::effect_choice);
        MyUtility::Shake();
    });
    m_Entrances.clear();
    // Nine is the one count laid out as a grid, with places chosen by the derived panel; every
    // other count takes the sliding cards below.
    if (n == 9) {
        for (int i = 0; i < 9; ++i) {
            GameObject* button = activebtns[static_cast<size_t>(i)].Get();
            if (!button) continue;
            PrepareNineButton(button->Transform());
            Vector2 place = NinePlace(i);
            Owned(TweenMove(button->Transform(), Vector3(place.x, place.y, 0), 0.2,
                            TweenSpace::Local),
                  this);
        }
        auto showAll = [this] {
            for (auto& ref : activebtns) {
                if (GameObject* button = ref.Get()) {
                    button->SetActive(true);
                    SetClickable(*button, true);
                }
            }
        };
        // Shown at once, the buttons are seen flying to their places. Otherwise they appear after
        // 0.5 s, when the 0.2 s moves are over, and that delay is kept in m_Entrances so that a
        // click can cancel it.
        if (NineShowAtOnce())
            showAll();
        else
            m_Entrances.push_back(DelayCall(this, 0.5, showAll));
        return;
    }
    // The first card's side is drawn at random and the sides alternate from there.
    int d = Random::Range(0, 2) == 0 ? 1 : -1;
    for (int i = 0; i < n; ++i) {
        // Cards stand 200 apart, centred on zero: three give 200, 0 and -200, two give 100 and
        // -100.
        float y = 100.0f * static_cast<float>(activebtns.size()) - 100.0f - 200.0f * i;
        TranslationAppear(d, i, y);
        d = -d;
    }
}

RectTransform* ChoicePanelBase::TakeCollisionEffect() {
    // Effects destroyed since they were put back are dropped on the way; a new one is made only
    // when the pool holds no living effect.
    while (!collisionEffects.empty()) {
        RectTransform* pooled = collisionEffects.front().Get();
        collisionEffects.pop_front();
        if (pooled) return pooled;
    }
    Image* dim = choiceBG.Get();
    GameObject* effect = Templates::InstantiateNamed("CollisionEffect",
                                                     dim ? dim->GetGameObject() : GetGameObject());
    if (!effect) return nullptr;
    effect->Transform().SetLocalScale({1, 1, 1});
    return &effect->Transform();
}

void ChoicePanelBase::TranslationAppear(int index, int i, float y) {
    if (i < 0 || static_cast<size_t>(i) >= activebtns.size()) return;
    GameObject* button = activebtns[static_cast<size_t>(i)].Get();
    if (!button) return;
    const float d = static_cast<float>(index);
    Ref<RectTransform> effect = TakeCollisionEffect();
    Ref<GameObject> buttonRef = button;
    RectTransform& rt = button->Transform();
    auto play = [effect](bool on) {
        if (RectTransform* e = effect.Get())
            if (auto* animator = e->GetComponent<FrameAnimator>()) animator->SetBool("IsPlay", on);
    };

    Sequence seq = OwnedSequence(this);
    // With d = 1 the card is anchored and pivoted at the left edge and starts 750 inside it; with
    // d = -1 the same is mirrored at the right edge. Position 0 is therefore the moment of impact
    // on either side.
    seq.AppendCallback([buttonRef, effect, d, y] {
        GameObject* b = buttonRef.Get();
        if (!b) return;
        RectTransform& r = b->Transform();
        Vector2 corner = d < 0 ? Vector2(1, 0.5f) : Vector2(0, 0.5f);
        r.SetAnchors(corner, corner);
        r.SetPivot(corner);
        r.SetAnchoredPosition({750 * d, y});
        b->SetActive(true);
        if (RectTransform* e = effect.Get()) {
            // It bursts where the card strikes the screen's edge, on any screen shape.
            e->SetAnchors(corner, corner);
            e->SetLocalEulerAngles({0, d < 0 ? 0.0f : 180.0f, 0});
            e->SetAnchoredPosition({0, y});
        }
    });
    seq.Append(TweenMoveX(rt, 0, 0.3).SetEase(Ease::InCubic));
    seq.AppendCallback([play] { play(true); });
    // The rebound: the card turns by 20 degrees while it moves 180 back from the edge. The Join
    // makes both run together, and the button takes taps only after they end.
    seq.Append(TweenRotate(rt, {0, 0, 20 * d}, 0.5).SetEase(Ease::OutCubic));
    seq.Join(TweenMoveX(rt, 180 * d, 0.5).SetEase(Ease::OutCubic));
    seq.AppendCallback([this, buttonRef, play] {
        if (GameObject* b = buttonRef.Get()) SetClickable(*b, true);
        play(false);
    });
    // The effect rests for a second after its animation is switched off before another card may
    // take it from the pool.
    seq.AppendInterval(1.0);
    seq.AppendCallback([this, effect] {
        if (effect) collisionEffects.push_back(effect);
    });
    m_Entrances.push_back(seq);
}

void ChoicePanelBase::ClickButton(int gotoID, const std::string& choiceOperationID,
                                  const std::string& choiceID) {
    OnClickStart();
    GameDataManager::SetSerializeData(AppConst::GameInfoFile, choiceID, "True");
    if (!systemButton)
        systemButton = WindowManager::Instance()->GetWindow<SystemButton>(WindowName::SystemButton);
    if (SystemButton* sb = systemButton.Get()) sb->currentChoices.Clear();
    OnClickReset();
    // The number is left one short of the goto line: a goto of 40 gives 39. An operation id raises
    // it to 40 below, while a plain choice reaches OnPlainChoice with 39.
    chatNumber = gotoID - 1;

    // Entrances still running would make a hidden button clickable again.
    for (Sequence& s : m_Entrances) s.Kill();
    m_Entrances.clear();
    for (auto& ref : activebtns) {
        GameObject* button = ref.Get();
        if (!button) continue;
        // The grid's moves are not kept in m_Entrances, so they are killed here, before the
        // position is reset; a move still running would carry the button away again.
        Tweens::Kill(&button->Transform());
        button->SetActive(false);
        // The same children serve the next group, so place, angle and tint go back to neutral.
        // Without the tint's reset a taken choice would colour whichever choice uses the button
        // next.
        button->Transform().SetLocalPosition({0, 0, 0});
        button->Transform().SetLocalEulerAngles({0, 0, 0});
        if (auto* image = button->GetComponent<Image>()) image->SetColor(ButtonTint());
        if (auto* b = button->GetComponent<Button>()) {
            b->onClick.RemoveAllListeners();
            b->SetInteractable(false);
        }
    }
    activebtns.clear();
    if (Image* dim = choiceBG.Get()) {
        Ref<Image> dimRef = dim;
        // The dim image goes on catching taps until its fade is over, so a quick second tap does
        // not reach the scene.
        Owned(TweenFade(*dim, 0, 1.0).SetEase(Ease::Linear), this).OnComplete([dimRef] {
            if (Image* d = dimRef.Get()) d->SetRaycastTarget(false);
        });
    }
    // The message goes up to the parents before the event is raised. A plain choice instead waits
    // 1 s, as long as the dim image's fade.
    if (!choiceOperationID.empty()) {
        ++chatNumber;
        GetGameObject()->SendMessageUpwards("AfterChoice", MethodArg(choiceOperationID));
        if (!afterChoice.Empty()) afterChoice.Invoke("");
    } else {
        DelayCall(this, 1.0, [this] { OnPlainChoice(); });
    }
}

}  // namespace tessaly
