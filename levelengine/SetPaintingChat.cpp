/*
 * Runs a dialogue with portraits one tap at a time: the line on show is filed in the chat record,
 * chatNumber moves on, the next line is read into the shared line fields, and its bubble, name,
 * portrait and face are shown. Filing has to come before reading, because both use the same
 * fields. Filing also stores the side and speaker that the next line is compared with, which
 * decides between a small pop of the same bubble and a full change of bubble and portrait. A line
 * with an operation or choice swaps the tap area's single listener, and ResetClickTrigger puts the
 * normal one back. Scene changes darken the screen, clear everything in the dark and then re-enter
 * the same path without filing again.
 */
#include "levelengine/SetPaintingChat.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/LanguageManager.h"
#include "framework/MyUtility.h"
#include "framework/SoundManager.h"
#include "levelengine/Timing.h"

namespace tessaly {

Ref<SetPaintingChat> SetPaintingChat::instance;

namespace {

constexpr double kLineTime = 0.1;  // bubbles, portraits and the re-arm of the tap area
// The tightest spacing of two record entries: a line of the same speaker asks for -20, which
// would lay its entry over the lower edge of the one before.
constexpr int kTightestRecordSpacing = 8;

// The top of a record entry with its name header (which stands above the entry), about the
// entry's parent's origin.
float EntryTop(const RectTransform& entry) {
    // GetRect is measured from the entry's own pivot, which AddChatRecord puts at the bottom, so
    // yMax is the entry's height. With height 60, a header at y 70 reaching 15 above its pivot,
    // and the entry at y 200, the result is 200 + max(60, 85) = 285. A hidden header doesn't
    // count.
    float top = entry.GetRect().yMax();
    GameObject* go = entry.GetGameObject();
    if (go->ChildCount() > 0 && go->Child(0)->ActiveSelf()) {
        const RectTransform& header = go->Child(0)->Transform();
        top = std::max(top, header.LocalPosition().y + header.GetRect().yMax());
    }
    return entry.LocalPosition().y + top;
}

Sprite* SpriteOf(const Image* image) {
    return image ? image->GetSprite().get() : nullptr;
}

bool HasPicture(const Image& image, const std::string& name) {
    const Sprite* s = SpriteOf(&image);
    return s && s->Name() == name;
}

// An object without a layout group is left as it is. The order here is left, right, top, bottom.
void SetPadding(GameObject& go, int left, int right, int top, int bottom) {
    if (auto* layout = go.GetComponent<LayoutGroup>())
        layout->SetPadding({left, right, top, bottom});
}

// Fades a portrait by its fade group, or by its picture when it has none.
void FadePortrait(Image& portrait, float alpha, Object* owner) {
    if (auto* group = portrait.GetComponent<CanvasGroup>())
        Owned(TweenFade(*group, alpha, kLineTime), owner);
    else
        Owned(TweenFade(portrait, alpha, kLineTime), owner);
}

}  // namespace

// The quoted names are separate from the C++ identifiers, so renaming a member in code leaves the
// name it is registered under unchanged.
void SetPaintingChat::Describe(TypeBuilder<SetPaintingChat>& t) {
    t.Field("clickTrigger", &SetPaintingChat::clickTrigger)
        .Field("chatContent", &SetPaintingChat::chatContent)
        .Field("roleName", &SetPaintingChat::roleName)
        .Field("chatBG", &SetPaintingChat::chatBG)
        .Field("texts", &SetPaintingChat::texts)
        .Field("rolePos", &SetPaintingChat::rolePos)
        .Field("middleBG", &SetPaintingChat::middleBG)
        .Field("midText", &SetPaintingChat::midText);
    t.Method("Init", &SetPaintingChat::Init)
        .Method("ResetClickTrigger", &SetPaintingChat::ResetClickTrigger)
        .Method("IsChangeRole", &SetPaintingChat::IsChangeRole)
        .Method("AddChatRecord", &SetPaintingChat::AddChatRecord)
        .Method("ClearChatRecord", &SetPaintingChat::ClearChatRecord)
        .Method("ClearRole", &SetPaintingChat::ClearRole)
        .Method("AppearMiddle", &SetPaintingChat::AppearMiddle)
        .Method("Cut", &SetPaintingChat::Cut)
        .Method("ShowChoice", &SetPaintingChat::ShowChoice);
}

// The role pointers let RoleMove pick a side's portraits by posID, 0 left and 1 right. Init sets
// them again, so it doesn't depend on Awake having run first.
void SetPaintingChat::Awake() {
    instance = this;
    role[0] = &leftRoles;
    role[1] = &rightRoles;
    ResetClickTrigger();
    ParkBanner();
}

// Checked each frame because a portrait can be hidden or destroyed without any call to this class.
void SetPaintingChat::Update() {
    DropLoneNames();
}

// A later dialogue may already have taken over instance in its Awake, so the older one clears it
// only while it is still the registered one.
void SetPaintingChat::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

Button* SetPaintingChat::TapButton() const {
    Image* tap = clickTrigger.Get();
    return tap ? tap->GetComponent<Button>() : nullptr;
}

// Replaces the listener instead of adding one, so a tap runs a single action. The actions passed
// in capture a plain this, and the self check keeps them from running once the dialogue is gone.
void SetPaintingChat::SetTapAction(std::function<void()> fn) {
    Button* button = TapButton();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    Ref<SetPaintingChat> self(this);
    button->onClick.AddListener([self, fn = std::move(fn)] {
        if (self) fn();
    });
}

// Only turns input on again; which action the tap then runs is whatever SetTapAction set last. The
// image is held by Ref because it may be destroyed during the wait.
void SetPaintingChat::ArmTapLater(double seconds) {
    Ref<Image> tap = clickTrigger;
    DelayCall(this, seconds, [tap] {
        if (Image* t = tap.Get()) t->SetRaycastTarget(true);
    });
}

void SetPaintingChat::Init() {
    role[0] = &leftRoles;
    role[1] = &rightRoles;
    --chatNumber;
    ClickTrigger(false, nullptr);
}

// Needed after a line with an operation or a choice: ClickTrigger replaces the listener for such a
// line but doesn't restore it on a plain one.
void SetPaintingChat::ResetClickTrigger() {
    SetTapAction([this] { ClickTrigger(true, nullptr); });
}

// isAdd is false when the line before has already been filed or there is none, as in Init, Cut,
// ChangeBG and after the middle banner. The callback runs while the line fields still hold the old
// line.
void SetPaintingChat::ClickTrigger(bool isAdd, std::function<void()> callback) {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick);
    MyUtility::Shake();
    // Off before anything else, so a second quick tap can't advance the dialogue while this line
    // is still coming in.
    if (Image* tap = clickTrigger.Get()) tap->SetRaycastTarget(false);
    if (callback) callback();
    // The old mark has to be put back in its resting place before ShowExpression saves that place
    // again for the new line.
    HideExpressionAndMark(true);
    if (isAdd) AddChatRecord();
    ++chatNumber;
    if (!RefreshChatInfo()) return;  // logged; the dialogue stops at a missing line
    ShowChatAndRole(posID);
    // After ShowChatAndRole, because a speaker's portrait may be created only there.
    if (isChangeRole) ChangeRolePicture(rolePictureID);
    // The action is set while its line is being shown, so it is the next tap that runs it. An
    // operation wins over a choice when a line has both; a line with neither keeps the current
    // listener.
    if (!chatOperationID.empty())
        SetTapAction([this] { afterChat.Invoke(); });
    else if (!chatChoiceID.empty())
        SetTapAction([this] { ShowChoice(); });
    ArmTapLater(kLineTime);
}

// Doesn't change a picture itself: the flag makes the next line shown by ClickTrigger put its own
// rolePictureID on the speaker's existing portrait.
void SetPaintingChat::IsChangeRole() {
    isChangeRole = true;
    ArmTapLater(kLineTime);
}

// Side 1 is the right; any other value reads the left. Null for a speaker number out of range and
// for a portrait that was not made or no longer exists.
Image* SetPaintingChat::PortraitOf(int side, int speaker) const {
    if (speaker < 0 || speaker >= kPortraitsPerSide) return nullptr;
    const Portraits& side_ = side == 1 ? rightRoles : leftRoles;
    return side_[static_cast<size_t>(speaker)].Get();
}

// The portrait object and its place stay, only the picture changes. The flag is cleared even when
// no portrait is found, so one request doesn't carry over to a later line.
void SetPaintingChat::ChangeRolePicture(const std::string& picture) {
    if (Image* portrait = PortraitOf(posID, roleID))
        portrait->SetSprite(Assets::Find<Sprite>(picture));
    isChangeRole = false;
}

// rolePictureID does three jobs: language key for the name here, template name in RoleMove and
// picture name in ChangeRolePicture.
std::string SetPaintingChat::SpeakerName() const {
    return LanguageManager::Instance()->GetLanguage(rolePictureID);
}

// --- showing a line ---

void SetPaintingChat::StyleBubble(RectTransform& bubble) {
    auto* image = bubble.GetComponent<Image>();
    // A bubble whose picture is "ChatBG" keeps its own look and padding; the others are restyled
    // on each line, so a spoken line after a thought gets its spoken look back.
    if (!image || HasPicture(*image, "ChatBG")) return;
    if (isPsychological == 1) {
        image->SetSprite(Assets::Find<Sprite>("ChatBubble3"));
        SetPadding(*bubble.GetGameObject(), 30, 30, -50, 70);
    } else {
        image->SetSprite(Assets::Find<Sprite>("ChatBubble2"));
        SetPadding(*bubble.GetGameObject(), 15, 15, -50, 35);
    }
}

void SetPaintingChat::ShowChatAndRole(int side) {
    if (side < 0 || side > 1 || static_cast<size_t>(side) >= chatBG.size()) {
        Log::Error("chat line side " + std::to_string(side) + " has no bubble", m_LevelName);
        return;
    }
    // currentRoleID and currentPosID describe the line filed last, not the one being shown. After
    // ClearRole both are -1, so the next line counts as a new speaker on a new side.
    const bool newSpeaker = roleID != currentRoleID;
    auto nameLabel = [&] {
        if (static_cast<size_t>(side) < roleName.size())
            if (Text* label = roleName[static_cast<size_t>(side)].Get()) {
                label->SetText(SpeakerName());
                label->SetColor(HexaToColor(roleID));
            }
    };
    // Same side: the open bubble pops from 0 back to its present scale. If speaker 2 goes on
    // talking, the name and portrait stay and the record spacing is -20; if speaker 3 takes over
    // on that side, both change and the spacing is 40.
    if (side == currentPosID) {
        if (RectTransform* bubble = chatNow.Get())
            Owned(TweenScale(*bubble, 0.0f, kLineTime).From(), this);
        chatRecordInterval = -20;
        if (newSpeaker) {
            nameLabel();
            RoleMove();
            chatRecordInterval = 40;
        }
    } else {
        nameLabel();
        chatLast = chatNow;
        chatNow = chatBG[static_cast<size_t>(side)];
        // The running tween is stopped first, otherwise a bubble still growing would scale itself
        // up again after being set to 0. After ClearRole the same side may speak again; then last
        // and new bubble are one and it is left to grow.
        if (RectTransform* last = chatLast.Get(); last && last != chatNow.Get()) {
            Tweens::Kill(last);
            last->SetLocalScale({0, 0, 0});
        }
        if (RectTransform* bubble = chatNow.Get())
            Owned(TweenScale(*bubble, 1.0f, kLineTime), this);
        RoleMove();
        chatRecordInterval = 40;
    }
    if (RectTransform* bubble = chatNow.Get()) {
        StyleBubble(*bubble);
        if (newSpeaker)
            if (auto* image = bubble->GetComponent<Image>()) image->SetColor(HexaToColor(roleID));
    }
    // After RoleMove, since the face and mark are children of the portrait it may just have
    // created.
    ShowExpression();
    if (static_cast<size_t>(side) < texts.size())
        if (Text* text = texts[static_cast<size_t>(side)].Get()) text->SetText(chatTxt);
}

// Brings the speaker forward and sends others back. Each speaker has one slot per side, filled on
// first use and reused later. Both sides use the same x values within their own holder: -450
// speaking, -250 dimmed, 0 gone.
void SetPaintingChat::RoleMove() {
    if (posID < 0 || posID > 1 || roleID < 0 || roleID >= kPortraitsPerSide) {
        Log::Error("speaker " + std::to_string(roleID) + " on side " + std::to_string(posID) +
                       " has no portrait place",
                   m_LevelName);
        return;
    }
    Portraits& portraits = *role[posID];
    Image* portrait = portraits[static_cast<size_t>(roleID)].Get();
    if (!portrait) {
        // Also when an earlier portrait was destroyed: its entry reads null and is made again.
        RectTransform* parent = static_cast<size_t>(posID) < rolePos.size()
                                    ? rolePos[static_cast<size_t>(posID)].Get()
                                    : nullptr;
        GameObject* go = Templates::InstantiateNamed(
            rolePictureID, parent ? parent->GetGameObject() : GetGameObject());
        if (!go) return;
        portrait = go->GetComponent<Image>();
        if (!portrait) {
            Log::Error("portrait " + rolePictureID + " has no picture", m_LevelName);
            GameObject::Destroy(go);
            return;
        }
        go->Transform().SetLocalScale({1, 1, 1});
        // Later moves in this class change only x, so -1000 stays the portrait's height.
        go->Transform().SetAnchoredPosition({0, -1000});
        go->Transform().SetLocalEulerAngles({0, 0, 0});
        portraits[static_cast<size_t>(roleID)] = portrait;
    }
    // The last speaker, on either side, becomes the dimmed one. Say A speaks on the left, then B
    // on the right: A goes to half alpha at -250 and B comes to -450. If C then speaks on the
    // left, B is dimmed and A, still standing on the left, leaves.
    if (Image* shown = visiableRole.Get(); shown && shown != portrait) inVisiableRole = shown;
    if (Image* before = inVisiableRole.Get(); before && before != portrait) {
        FadePortrait(*before, 0.5f, this);
        Owned(TweenMoveX(before->Transform(), -250, kLineTime), this);
    }
    Image* standing = rolesInScene[static_cast<size_t>(posID)].Get();
    if (standing && standing != portrait) {
        // When the last speaker stood on this same side, the move to -250 was started just above;
        // it is stopped so that only the move to 0 runs.
        Tweens::Kill(&standing->Transform());
        FadePortrait(*standing, 0, this);
        Owned(TweenMoveX(standing->Transform(), 0, kLineTime), this);
    }
    FadePortrait(*portrait, 1, this);
    Owned(TweenMoveX(portrait->Transform(), -450, kLineTime), this);
    BringToFront(posID, *portrait);
    // Stored last, because the steps above compare against the previous occupant and the previous
    // speaker.
    rolesInScene[static_cast<size_t>(posID)] = portrait;
    visiableRole = portrait;
}

void SetPaintingChat::BringToFront(int side, Image& portrait) {
    // The speaker is drawn over every portrait it dims: its side over the other side, and
    // over the portrait leaving its own side. The bubbles, later siblings, stay over both.
    portrait.Transform().SetAsLastSibling();
    if (rolePos.size() < 2) return;
    RectTransform* mine = rolePos[static_cast<size_t>(side)].Get();
    RectTransform* other = rolePos[static_cast<size_t>(1 - side)].Get();
    // Sibling numbers compare only under one parent. With left at 2, right at 3 and a bubble at 4,
    // a left speaker takes 3, the right slides to 2 and the bubble keeps 4.
    if (mine && other && mine->Parent() == other->Parent() &&
        mine->SiblingIndex() < other->SiblingIndex())
        mine->SetSiblingIndex(other->SiblingIndex());
}

void SetPaintingChat::DropLoneNames() {
    for (size_t side = 0; side < roleName.size() && side < rolesInScene.size(); ++side) {
        Text* label = roleName[side].Get();
        if (!label || label->GetText().empty()) continue;
        const Image* standing = rolesInScene[side].Get();
        // An object whose destruction has been requested can still be reached through its Ref, so
        // the mark is tested as well.
        const bool portraitShown = standing && standing->GetGameObject()->ActiveInHierarchy() &&
                                   !standing->GetGameObject()->IsMarkedForDestroy();
        // Keeps the name of a speaker who has a bubble but no portrait, for example when its
        // template could not be made.
        const bool speaking =
            side < chatBG.size() && chatBG[side].Get() && chatBG[side].Get() == chatNow.Get();
        if (!portraitShown && !speaking) label->SetText("");
    }
}

// The cell is a face and an optional mark split at the first comma: "3,QuestionMark" shows face 3
// and the mark, "3" the face alone, "0,AngryMask" the mark alone. An empty cell changes nothing.
// The portrait's children are taken by position: 0 the face, 1 the mark, 2 the eyes.
void SetPaintingChat::ShowExpression() {
    if (expressionID.empty()) return;
    std::string face = expressionID;
    std::string markName = "0";
    if (size_t comma = expressionID.find(','); comma != std::string::npos) {
        face = expressionID.substr(0, comma);
        markName = expressionID.substr(comma + 1);
    }
    Image* portrait = PortraitOf(posID, roleID);
    if (!portrait) return;
    GameObject* go = portrait->GetGameObject();
    if (face != "0" && go->ChildCount() > 0) {
        if (auto* image = go->Child(0)->GetComponent<Image>()) {
            expression = image;
            // The picture name is speaker number and face joined: speaker 2 with face "3" loads
            // "23".
            image->SetSprite(Assets::Find<Sprite>(std::to_string(roleID) + face));
            image->SetNativeSize();
            image->GetGameObject()->SetActive(true);
        }
        if (go->ChildCount() > 2) {
            eyes = go->Child(2);
            eyes->SetActive(false);
        }
    }
    if (markName == "0" || go->ChildCount() < 2) return;
    auto* image = go->Child(1)->GetComponent<Image>();
    if (!image) return;
    mark = image;
    RectTransform& rt = image->Transform();
    // Saved before the animation moves the mark to x 0, so HideExpressionAndMark can put it back.
    maskAnchorPos = rt.AnchoredPosition();
    image->SetSprite(Assets::Find<Sprite>(markName));

    Ref<SetPaintingChat> self(this);
    auto hideAtEnd = [self] {
        if (SetPaintingChat* s = self.Get()) {
            // HideExpressionAndMark kills m_MarkSequence, and this callback runs inside that very
            // sequence, so the handle is dropped first. The face stays for the rest of the line.
            s->m_MarkSequence = Sequence();  // ending now; nothing left to kill
            s->HideExpressionAndMark(false);
        }
    };
    // The native size is taken after the picture was set above, as it depends on it. A bottom
    // pivot makes the mark turn and grow from its foot; a filled picture keeps the pivot it has.
    auto show = [&](ImageType type, bool pivotBottom) {
        image->SetType(type);
        image->SetNativeSize();
        if (type != ImageType::Filled)
            rt.SetPivot(pivotBottom ? Vector2(0.5f, 0) : Vector2(0.5f, 0.5f));
        image->GetGameObject()->SetActive(true);
    };
    m_MarkSequence.Kill();
    if (markName == "ExclamationMark") {
        show(ImageType::Simple, true);
        m_MarkSequence = OwnedSequence(this);
        m_MarkSequence.Append(TweenMoveX(rt, 0, 0.1));
        m_MarkSequence.Append(TweenShakeRotation(rt, 1.0, 15, 50, 90, true));
        m_MarkSequence.AppendInterval(1.0);
        m_MarkSequence.AppendCallback(hideAtEnd);
    } else if (markName == "QuestionMark") {
        show(ImageType::Simple, true);
        // Gives -180 degrees on the left (posID 0) and 0 on the right (posID 1), so the mark is
        // mirrored on the left side.
        rt.SetLocalEulerAngles({0, 180.0f * static_cast<float>(posID) - 180.0f, 0});
        m_MarkSequence = OwnedSequence(this);
        m_MarkSequence.Append(TweenMoveX(rt, 0, 0.1));
        m_MarkSequence.Append(TweenScale(rt, 0.0f, 0.5).From());
        m_MarkSequence.Append(
            TweenRotate(rt, {0, 0, 45}, 0.3, RotateMode::By).SetEase(Ease::OutBounce));
        m_MarkSequence.AppendInterval(1.0);
        m_MarkSequence.AppendCallback(hideAtEnd);
    } else if (markName == "SurpriseMark") {
        image->SetFillMethod(FillMethod::Horizontal);
        image->SetFillOrigin(static_cast<int>(OriginHorizontal::Right));
        show(ImageType::Filled, false);
        // Emptied before the sequence starts, then wiped in from the right edge. The mark stands
        // for 0.1 + 0.2 + 1.0 = 1.3 s before it hides.
        image->SetFillAmount(0);
        m_MarkSequence = OwnedSequence(this);
        m_MarkSequence.Append(TweenMoveX(rt, 0, 0.1));
        m_MarkSequence.Append(TweenFill(*image, 1, 0.2));
        m_MarkSequence.AppendInterval(1.0);
        m_MarkSequence.AppendCallback(hideAtEnd);
    } else if (markName == "AngryMask") {
        show(ImageType::Simple, false);
        m_MarkSequence = OwnedSequence(this);
        m_MarkSequence.Append(TweenMoveX(rt, 0, 0.1));
        m_MarkSequence.Append(TweenScale(rt, 0.0f, 0.2).From().SetEase(Ease::OutBack));
        m_MarkSequence.Append(TweenShakeRotation(rt, 0.8, 20, 50, 90, true));
        m_MarkSequence.AppendCallback(hideAtEnd);
    }
}

// With false only the mark goes. Both Refs are reset once handled, so calling it again with
// nothing on show does nothing.
void SetPaintingChat::HideExpressionAndMark(bool isHideExpression) {
    if (Image* shown = expression.Get(); shown && isHideExpression) {
        shown->GetGameObject()->SetActive(false);
        if (GameObject* e = eyes.Get()) {
            // Back to child 0 alone, whatever eye state was on when the face covered them.
            for (size_t i = 0; i < e->ChildCount(); ++i) e->Child(i)->SetActive(i == 0);
            e->SetActive(true);
        }
        expression.Reset();
    }
    if (Image* shown = mark.Get()) {
        m_MarkSequence.Kill();
        // Moves, turns and scaling run on the transform and the fill on the image, so both are
        // stopped. The mark may be caught halfway, which is why position, angles and scale are all
        // set back below.
        Tweens::Kill(&shown->Transform());
        Tweens::Kill(shown);
        shown->GetGameObject()->SetActive(false);
        shown->Transform().SetAnchoredPosition(maskAnchorPos);
        shown->Transform().SetLocalEulerAngles({0, 0, 0});
        shown->Transform().SetLocalScale({1, 1, 1});
        mark.Reset();
    }
}

// --- the chat record ---

void SetPaintingChat::AddChatRecord() {
    // Without a speaker there is nothing to file, and the stored side and speaker stay as they
    // were.
    if (roleID == -1) return;
    RectTransform* content = chatContent.Get();
    if (!content) return;
    Image* entry = nullptr;
    // Reuses entries put aside by ClearChatRecord. One that was destroyed meanwhile reads null and
    // is dropped, and the search goes on to the next.
    while (!entry && !inActivechatRecord.empty()) {
        entry = inActivechatRecord.front().Get();
        inActivechatRecord.pop_front();
    }
    if (entry) {
        entry->GetGameObject()->SetActive(true);
    } else {
        GameObject* go = Templates::InstantiateNamed("ChatPrefab", content->GetGameObject());
        entry = go ? go->GetComponent<Image>() : nullptr;
        if (!entry) {
            Log::Error("the template ChatPrefab has no picture", m_LevelName);
            if (go) GameObject::Destroy(go);
            return;
        }
    }
    // Kept in the order filed, so the newest is at the back; HideCutEntries relies on that.
    activeChatRecord.push_back(entry);
    const std::string picture = isPsychological == 1 ? "HexagonBorder" : "ChatBG";
    if (!HasPicture(*entry, picture)) entry->SetSprite(Assets::Find<Sprite>(picture));
    entry->SetColor(HexaToColor(roleID));

    GameObject* go = entry->GetGameObject();
    GameObject* header = go->ChildCount() > 0 ? go->Child(0) : nullptr;
    auto* layout = go->GetComponent<LayoutGroup>();
    const float side = posID == 1 ? 1.0f : 0.0f;
    // A speaker who goes on talking gets no second name header; a new one gets the header, with
    // name and text in place for its side.
    if (roleID == currentRoleID) {
        if (header) header->SetActive(false);
        if (layout) layout->SetPadding({15, 15, 15, 15});
    } else {
        if (layout) {
            layout->SetChildAlignment(posID == 1 ? TextAnchor::UpperRight : TextAnchor::UpperLeft);
            layout->SetPadding({15, 15, -54, 15});
        }
        if (header) {
            header->SetActive(true);
            if (header->ChildCount() > 0)
                if (auto* name = header->Child(0)->GetComponent<Text>()) {
                    name->SetText(SpeakerName());
                    name->SetColor(HexaToColor(roleID));
                }
        }
    }
    if (go->ChildCount() > 1)
        if (auto* line = go->Child(1)->GetComponent<Text>()) line->SetText(chatTxt);

    RectTransform& rt = go->Transform();
    if (rt.Parent() != content) rt.SetParent(content, false);
    // Anchored to the content's top edge, an entry keeps its distance from that edge as the
    // content grows, which carries the older entries along.
    rt.SetAnchors({side, 1}, {side, 1});
    rt.SetPivot({side, 0});
    // The entry's height is read just below and would still be that of the old text without a
    // rebuild now.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    // Content 300 high and an entry of 60 give 368 for the same speaker (-20 is raised to 8) and
    // 400 for a new one (40).
    const int spacing = std::max(chatRecordInterval, kTightestRecordSpacing);
    const float height = content->Size().y + rt.Size().y + static_cast<float>(spacing);
    content->SetSizeWithCurrentAnchors(Axis::Horizontal, 750);
    content->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    // Placed after the content has grown; placed before, the new entry would be carried along with
    // the older ones.
    rt.SetLocalPosition({posID == 1 ? 355.0f : -355.0f, 0, 0});
    rt.SetLocalScale({1, 1, 1});
    // A record the player has scrolled goes back to its resting place, so the new entry is in
    // view.
    if (content->LocalPosition().y != 0)
        Owned(TweenMoveY(*content, 0, 0.1, TweenSpace::Local), this);
    HideCutEntries();
    // Updated last, since the header choice above still needs the previous speaker.
    // ShowChatAndRole compares the next line with these two.
    currentPosID = posID;
    currentRoleID = roleID;
}

// Hides entries that the view's top edge would cut through or that lie above it. They stay in
// activeChatRecord, so ClearChatRecord can still put them aside for reuse.
void SetPaintingChat::HideCutEntries() {
    RectTransform* content = chatContent.Get();
    RectTransform* view = content ? content->Parent() : nullptr;
    if (!view || activeChatRecord.empty()) return;
    // Where the content comes to rest: at local y 0 of the view.
    const float top = view->GetRect().yMax() + 0.5f;
    // Stops before the last entry, so the newest line stays visible even when it is taller than
    // the view.
    for (size_t i = 0; i + 1 < activeChatRecord.size(); ++i) {
        Image* entry = activeChatRecord[i].Get();
        if (entry && entry->GetGameObject()->ActiveSelf() && EntryTop(entry->Transform()) > top)
            entry->GetGameObject()->SetActive(false);
    }
}

void SetPaintingChat::ClearChatRecord() {
    for (auto& bubble : chatBG)
        if (RectTransform* b = bubble.Get()) {
            // In a scene change this also stops the shrink that ClearRole has just begun, and the
            // bubble is gone at once.
            Tweens::Kill(b);
            b->SetLocalScale({0, 0, 0});
        }
    for (auto& ref : activeChatRecord) {
        if (Image* entry = ref.Get()) {
            entry->GetGameObject()->SetActive(false);
            inActivechatRecord.push_back(ref);
        }
    }
    activeChatRecord.clear();
    if (RectTransform* content = chatContent.Get()) {
        content->SetSizeWithCurrentAnchors(Axis::Horizontal, 750);
        content->SetSizeWithCurrentAnchors(Axis::Vertical, 0);
    }
}

// Portraits slide out to x 0 but stay in their slots, so the same speaker comes back without a new
// object. With side and speaker at -1, the next line opens its bubble and brings in its portrait
// afresh.
void SetPaintingChat::ClearRole() {
    visiableRole.Reset();
    inVisiableRole.Reset();
    currentPosID = -1;
    currentRoleID = -1;
    if (RectTransform* bubble = chatNow.Get()) Owned(TweenScale(*bubble, 0.0f, kLineTime), this);
    for (auto& standing : rolesInScene) {
        if (Image* portrait = standing.Get())
            Owned(TweenMoveX(portrait->Transform(), 0, kLineTime), this);
        standing.Reset();
    }
    // The names go with their speakers; the next line names its own.
    for (const Ref<Text>& name : roleName)
        if (Text* label = name.Get()) label->SetText("");
}

// --- scene transitions ---

void SetPaintingChat::AppearMiddle() {
    if (RectTransform* bubble = chatNow.Get()) Owned(TweenScale(*bubble, 0.0f, kLineTime), this);
    AddChatRecord();
    ++chatNumber;
    if (!RefreshChatInfo()) return;
    if (Text* text = midText.Get()) text->SetText(chatTxt);
    RectTransform* banner = middleBG.Get();
    if (!banner) return;
    // It comes in from just past the right edge, wherever that is on this screen.
    Tweens::Kill(banner);
    // The pass before left the banner flat at y scale 0. The scale is set first also because
    // BannerParkX counts the width by it.
    banner->SetLocalScale({1, 1, 1});
    banner->SetAnchoredPosition({BannerParkX(), 0});
    banner->GetGameObject()->SetActive(true);
    Sequence seq = OwnedSequence(this);
    seq.Append(TweenMoveX(*banner, 0, 0.5).SetEase(Ease::Linear));
    seq.AppendInterval(1.0);
    seq.Append(TweenScaleY(*banner, 0, 0.2).SetEase(Ease::Linear));
    seq.AppendCallback([this] {
        ParkBanner();
        ClickTrigger(false, nullptr);
    });
}

// The anchored x at which the banner's left edge clears the screen. With the screen edge at 960,
// the anchor at 0 and a centred banner 800 wide, it is 960 + 400 = 1360; with the edge at 300 the
// sum is 700 and the 750 minimum applies.
float SetPaintingChat::BannerParkX() const {
    constexpr float kReferenceParkX = 750;  // one reference width right of the centre
    const RectTransform* banner = middleBG.Get();
    const RectTransform* parent = banner ? banner->Parent() : nullptr;
    const Canvas* canvas = nullptr;  // the topmost: the one fitted to the screen
    // Doesn't stop at the first match, so the highest enabled canvas above the dialogue remains.
    for (const GameObject* g = GetGameObject(); g; g = g->Parent())
        if (const auto* c = g->GetComponent<Canvas>(); c && c->Enabled()) canvas = c;
    if (!parent || !canvas) return kReferenceParkX;
    // The right edge of what the canvas shows, in the banner's parent's space.
    Vector2 corners[4];
    canvas->Transform().GetWorldCorners(corners);
    float right = corners[0].x;
    for (const Vector2& c : corners) right = std::max(right, c.x);
    const float edge = parent->InverseTransformPoint({right, corners[0].y}).x;
    const float leftOfPivot =
        banner->Pivot().x * banner->Size().x * std::abs(banner->LocalScale().x);
    // Local minus anchored position is where the anchor lies in the parent, wherever the banner
    // stands now. Taking it off turns a place in the parent into an anchored one.
    const float anchorX = banner->LocalPosition().x - banner->AnchoredPosition().x;
    return std::max(kReferenceParkX, std::ceil(edge - anchorX + leftOfPivot));
}

void SetPaintingChat::ParkBanner() {
    RectTransform* banner = middleBG.Get();
    if (!banner) return;
    banner->SetAnchoredPosition({BannerParkX(), 0});
    banner->SetLocalScale({1, 1, 1});
    // Hidden too: a window widened while it waits must not bring it into view.
    banner->GetGameObject()->SetActive(false);
}

void SetPaintingChat::HoldTapsUnderTheDim() {
    // After a choice the panel's own fade-out of the dim is still running, and its end would
    // let taps through under the black: it is stopped here. The tap area stays off too, whoever
    // started the change.
    if (Image* dim = choiceBG.Get()) {
        Tweens::Kill(dim);
        dim->SetRaycastTarget(true);
    }
    if (Image* tap = clickTrigger.Get()) tap->SetRaycastTarget(false);
}

// The line is brought in while the dim still catches taps; the tap area itself comes back
// kLineTime later. Filing was done in the dark, so it isn't asked for again.
void SetPaintingChat::ShowTheLineAfterTheDim() {
    ClickTrigger(false, nullptr);
    if (Image* dim = choiceBG.Get()) dim->SetRaycastTarget(false);
}

// Without a dim picture nothing happens. Otherwise: dark after 1 s, held for 1 s, cleared at 2 s,
// light again at 3 s, and then the next line.
void SetPaintingChat::Cut() {
    Image* dim = choiceBG.Get();
    if (!dim) return;
    Ref<Image> dimRef = dim;
    HoldTapsUnderTheDim();
    Sequence seq = OwnedSequence(this);
    seq.Append(TweenFade(*dim, 1, 1.0).SetEase(Ease::Linear));
    seq.AppendInterval(1.0);
    seq.AppendCallback([this, dimRef] {
        // Filing has to precede ClearRole: it stores the line's side and speaker, and run
        // afterwards it would overwrite the -1 that makes the next line start afresh.
        AddChatRecord();
        ClearRole();
        ClearChatRecord();
        if (Image* d = dimRef.Get()) Owned(TweenFade(*d, 0, 1.0).SetEase(Ease::Linear), this);
    });
    // The fade back is its own tween, not part of this sequence, so its second is waited out here.
    seq.AppendInterval(1.0);
    seq.AppendCallback([this] { ShowTheLineAfterTheDim(); });
}

void SetPaintingChat::ChangeBG(GameObject* bg1, GameObject* bg2, int gotoChatNumber) {
    Image* dim = choiceBG.Get();
    Ref<GameObject> from = bg1;
    Ref<GameObject> to = bg2;
    Ref<Image> dimRef = dim;
    HoldTapsUnderTheDim();
    Sequence seq = OwnedSequence(this);
    if (dim) seq.Append(TweenFade(*dim, 1, 1.0).SetEase(Ease::Linear));
    seq.AppendCallback([this, from, to, dimRef] {
        AddChatRecord();
        ClearRole();
        ClearChatRecord();
        if (GameObject* f = from.Get()) f->SetActive(false);
        if (GameObject* t = to.Get()) t->SetActive(true);
        if (Image* d = dimRef.Get()) Owned(TweenFade(*d, 0, 1.0).SetEase(Ease::Linear), this);
    });
    seq.AppendInterval(1.0);
    seq.AppendCallback([this, gotoChatNumber] {
        if (gotoChatNumber != 0) chatNumber = gotoChatNumber;
        ShowTheLineAfterTheDim();
    });
}

// --- choices ---

void SetPaintingChat::ShowChoice() {
    ShowGroup();
}

// With anchors and pivot all in the middle, a position given to the button counts from its
// parent's centre to its own.
void SetPaintingChat::PrepareNineButton(RectTransform& button) const {
    button.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    button.SetPivot({0.5f, 0.5f});
}

}  // namespace tessaly
