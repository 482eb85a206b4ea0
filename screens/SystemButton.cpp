/*
 * Runs a floating button that can be dragged around the screen and folds out to offer settings and
 * a hint for the open level. isOpen and the Button's enabled state decide which input counts:
 * drags work only while folded, and clicks are dropped during a fold or a drag. A hint request
 * goes from Btn_Help, perhaps through a dialog, to GetHint, which charges battery and saves the
 * hint as bought, and then to RefreshHint, which shows it.
 */
#include "screens/SystemButton.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/RectTransformUtility.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/UIRoot.h"
#include "levelengine/LevelBase.h"
#include "screens/ScreenCommon.h"
#include "screens/Window_CW.h"
#include "screens/Window_Game.h"

namespace tessaly {

using namespace screens;

void ChoiceMarks::Add(Image* image, std::string mark) {
    for (auto& [ref, text] : m_Entries)
        if (ref.Get() == image) {
            // An image holds one mark: adding it again replaces the text instead of making a
            // second entry.
            text = std::move(mark);
            return;
        }
    m_Entries.emplace_back(image, std::move(mark));
}

// The result points into the stored entry, so use it before the entries change; null means the
// image has no mark.
const std::string* ChoiceMarks::Find(const Image* image) const {
    for (const auto& [ref, text] : m_Entries)
        if (ref.Get() == image) return &text;
    return nullptr;
}

void SystemButton::Describe(TypeBuilder<SystemButton>& t) {
    t.Field("mask", &SystemButton::mask);
    t.Field("popUp", &SystemButton::popUp);
    t.Field("btn_Help", &SystemButton::btn_Help);
    t.Field("btn_Setting", &SystemButton::btn_Setting);
    t.Field("circle", &SystemButton::circle);
    t.Method("Btn_Help", &SystemButton::Btn_Help);
    t.Method("Btn_Setting", &SystemButton::Btn_Setting);
}

namespace {

void SetGroupAlpha(GameObject* go, float alpha) {
    if (auto* g = go->GetComponent<CanvasGroup>()) g->SetAlpha(alpha);
}

void SetButtonEnabled(GameObject* go, bool on) {
    if (auto* b = go->GetComponent<Button>()) b->SetEnabled(on);
}

}  // namespace

void SystemButton::SetDragLimits() {
    Vector2 full = UIRoot::Instance() ? UIRoot::Instance()->m_FullScreenSize : Vector2{750, 1334};
    // Keeps the button's centre 55 units inside each edge: a 750 x 1334 screen gives limits of 320
    // and 612 either way from the middle.
    m_MaxPos = {full.x / 2 - 55, full.y / 2 - 55};
    m_MinPos = {-m_MaxPos.x, -m_MaxPos.y};
}

void SystemButton::Init() {
    SetDragLimits();
    rect = &Transform();
    rect->SetAnchoredPosition({-305, 597});
    // Read before the opening tween is built and written back after it, so that building a tween
    // from 0 leaves the button at its own size.
    Vector3 scale = rect->LocalScale();
    openTweener = TweenScale(*rect, 0.0f, 0.2).SetEase(Ease::OutBack).From();
    // Kept alive after it finishes, because OnOpen restarts this same tween at each opening.
    openTweener.SetAutoKill(false).SetOwner(this).Pause();
    rect->SetLocalScale(scale);
    m_WindowGame = GetWindow<Window_Game>(WindowName::Window_Game);
}

void SystemButton::Refit(const UIRootFit& before) {
    WindowBase::Refit(before);
    if (!rect) return;  // before Init
    SetDragLimits();
    Vector2 p = rect->AnchoredPosition();
    // A button parked near an edge of the old screen is pulled inside the new limits; one already
    // within them stays put.
    rect->SetAnchoredPosition(
        {std::clamp(p.x, m_MinPos.x, m_MaxPos.x), std::clamp(p.y, m_MinPos.y, m_MaxPos.y)});
}

void SystemButton::OnOpen() {
    isOpen = false;
    SetGroupAlpha(GetGameObject(), 0.5f);
    if (mask) mask->GetGameObject()->SetActive(false);
    openTweener.Restart();
    WindowBase::OnOpen();
}

void SystemButton::OnPointerClick(PointerEventData&) {
    if (auto* b = GetComponent<Button>(); b && !b->Enabled()) return;
    PlayClick();
    // Disabled until the sequence's last callback, so a second click cannot start an opposite fold
    // halfway.
    SetButtonEnabled(GetGameObject(), false);
    Ref<SystemButton> self(this);
    Sequence s = Tweens::NewSequence();
    s.SetOwner(this);
    if (!isOpen) {
        SetGroupAlpha(GetGameObject(), 1);
        isOpen = true;
        // The strip unfolds towards the middle of the screen. From the left half popUp starts at
        // -277.5 and slides to -27.5; from the right half the signs are swapped.
        bool left = rect && rect->AnchoredPosition().x <= 0;
        if (mask) mask->SetAnchoredPosition({left ? 152.5f : -152.5f, 0});
        if (popUp) popUp->SetAnchoredPosition({left ? -277.5f : 277.5f, 0});
        if (btn_Help) btn_Help->SetAnchoredPosition({left ? 100.0f : 20.0f, 0});
        if (btn_Setting) btn_Setting->SetAnchoredPosition({left ? -20.0f : -100.0f, 0});
        if (mask) mask->GetGameObject()->SetActive(true);
        if (circle)
            s.Append(TweenRotate(*circle, {0, 0, left ? -180.0f : 180.0f}, 0.2, RotateMode::By));
        if (popUp) s.Join(TweenMoveX(*popUp, left ? -27.5f : 27.5f, 0.2).SetEase(Ease::Linear));
        s.AppendInterval(0.2).AppendCallback([self] {
            if (SystemButton* b = self.Get()) SetButtonEnabled(b->GetGameObject(), true);
        });
    } else {
        // The side is read back from where opening put the mask: a positive x means the button was
        // in the left half, so the circle and strip now move the opposite way.
        bool right = mask && mask->AnchoredPosition().x > 0;
        if (circle)
            s.Append(TweenRotate(*circle, {0, 0, right ? 180.0f : -180.0f}, 0.2, RotateMode::By));
        // Ends at 250, not at the 277.5 it opened from; the next opening sets the start position
        // afresh.
        if (popUp) s.Join(TweenMoveX(*popUp, right ? -250.0f : 250.0f, 0.2).SetEase(Ease::Linear));
        s.AppendInterval(0.2).AppendCallback([self] {
            SystemButton* b = self.Get();
            if (!b) return;
            // isOpen stays true until the fold has ended, which keeps drags refused while the
            // strip is still moving.
            b->isOpen = false;
            if (b->mask) b->mask->GetGameObject()->SetActive(false);
            SetButtonEnabled(b->GetGameObject(), true);
            SetGroupAlpha(b->GetGameObject(), 0.5f);
        });
    }
}

void SystemButton::OnBeginDrag(PointerEventData&) {
    if (isOpen) return;
    // With the Button off, OnPointerClick ignores a click that arrives during the drag; OnEndDrag
    // turns it on again.
    SetButtonEnabled(GetGameObject(), false);
    SetGroupAlpha(GetGameObject(), 1);
}

void SystemButton::OnDrag(PointerEventData& e) {
    if (isOpen || !rect) return;
    RectTransform* parent = rect->Parent();
    Vector2 local;
    if (!parent ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, e.position, local))
        return;
    // Clamped after conversion to the parent's space, the same space the limits and the anchored
    // position use.
    local.x = std::clamp(local.x, m_MinPos.x, m_MaxPos.x);
    local.y = std::clamp(local.y, m_MinPos.y, m_MaxPos.y);
    rectPostion = local;
    rect->SetAnchoredPosition(local);
}

void SystemButton::OnEndDrag(PointerEventData&) {
    if (isOpen) return;
    SetButtonEnabled(GetGameObject(), true);
    SetGroupAlpha(GetGameObject(), 0.5f);
}

void SystemButton::Btn_Setting() {
    PlayClick();
    OpenWindow<WindowBase>(WindowName::Window_Setting);
}

static LevelBase* OpenLevelOf(const Ref<Window_Game>& game) {
    // Falls back to a fresh lookup when the stored window reference is empty; the result is null
    // when there is no game window or no open level.
    Window_Game* g = game.Get() ? game.Get() : GetWindow<Window_Game>(WindowName::Window_Game);
    return g ? g->m_LevelNow.Get() : nullptr;
}

std::string SystemButton::ChoiceHintKey() const {
    LevelBase* level = OpenLevelOf(m_WindowGame);
    if (!level) return "";
    // Whole-number division groups choices by tens: choiceNumber 23 gives the suffix "Choice2", so
    // 20 to 29 share one key and one purchase.
    return level->m_LevelName + "Choice" + std::to_string(LevelBase::choiceNumber / 10);
}

// The two levels that arm their own hint; the flags outlive them, so the open level is checked.
static bool LevelIs(LevelBase* level, const char* typeName) {
    return level && level->GetType()->name == typeName;
}

void SystemButton::Btn_Help() {
    PlayClick();
    LevelBase* level = OpenLevelOf(m_WindowGame);
    // Flags armed by a level that is gone never reach a level of another kind.
    if (isSelect && !LevelIs(level, "Level6")) isSelect = false;
    if (isShow && !LevelIs(level, "Level19")) isShow = false;
    // A choice already taken leaves isChoice set with nothing to tint: nothing to sell.
    if (isChoice && currentChoices.Empty()) isChoice = false;
    if ((!isChoice && !isSelect && !isShow) || !level) {
        if (UIRoot* root = UIRoot::Instance()) root->ShowFloat(LanguageID::TxtLackHint);
        return;
    }
    std::string key = ChoiceHintKey();
    // Three ways on: a hint already bought is shown again without charge, a saved KeyTipHint of
    // "True" skips the dialog and goes straight to the charge, and otherwise the dialog must call
    // back first.
    if (InfoTrue(key)) {
        RefreshHint();
    } else if (Global(AppConst::KeyTipHint) == "True") {
        GetHint(key);
    } else if (auto* dialog = OpenWindow<Window_CW>(WindowName::Window_CW)) {
        Ref<SystemButton> self(this);
        // The key is copied into the callback, so the answer still names the choice that was asked
        // about, and the button is checked again in case it is gone by then.
        dialog->ShowWatchHint([self, key] {
            if (SystemButton* b = self.Get()) b->GetHint(key);
        });
    }
}

void SystemButton::GetHint(const std::string& key) {
    Window_Game* game =
        m_WindowGame.Get() ? m_WindowGame.Get() : GetWindow<Window_Game>(WindowName::Window_Game);
    if (!game) return;
    // A retry after an advertisement applies to the level that asked, or to none once it is
    // gone: the key names that level, and the open level must still be it.
    LevelBase* asking = game->m_LevelNow.Get();
    Ref<LevelBase> askingRef(asking);
    Ref<SystemButton> self(this);
    auto retry = [self, key, askingRef] {
        SystemButton* b = self.Get();
        LevelBase* level = askingRef.Get();
        if (!b || !level || OpenLevelOf(b->m_WindowGame) != level) return;
        b->GetHint(key);
    };
    if (!asking) return;
    // False ends the request here with nothing saved or shown; retry carries what is needed to run
    // GetHint again from the start.
    if (!game->AddSubBattery(AppConst::HintBattery, retry)) return;
    // Saved only after the charge went through, and before showing, so that Btn_Help finds the key
    // next time and skips the charge.
    SetInfoTrue(key);
    RefreshHint();
}

// Shows one kind of hint per call, choice marks first, and clears its flag so that the next
// request needs the level to arm it again.
void SystemButton::RefreshHint() {
    LevelBase* level = OpenLevelOf(m_WindowGame);
    if (isChoice) {
        isChoice = false;
        // Images that no longer exist are skipped; any mark other than kWrongMark gets the right
        // tint.
        for (const auto& [image, mark] : currentChoices.Entries())
            if (Image* i = image.Get()) i->SetColor(mark == kWrongMark ? WrongTint() : RightTint());
    } else if (isSelect) {
        isSelect = false;
        // The level is reached by method name, so renaming its SelectHint, or ShowHint below,
        // means changing the text here too.
        if (LevelIs(level, "Level6")) level->GetGameObject()->SendMessage("SelectHint");
    } else if (isShow) {
        isShow = false;
        if (LevelIs(level, "Level19")) level->GetGameObject()->SendMessage("ShowHint");
    }
}

}  // namespace tessaly
