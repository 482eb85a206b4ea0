/*
 * Slides the phone's two panels, sets its title and plays the look of a button press for level
 * scripts. The contact list and the chat screen lie side by side, one screen width apart, so
 * showing one moves the other off to its side. Timed moves belong to the phone, the press effect
 * to the level.
 */
#include "levelengine/PhoneIdioms.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "framework/LanguageManager.h"
#include "levelengine/Timing.h"

namespace tessaly {

namespace {

constexpr float kScreenWidth = 667;
constexpr float kPressTime = 0.5f;

}  // namespace

void ShowPhoneChatScreen(Phone& phone, float deskY) {
    if (RectTransform* desk = phone.chatDesk.Get())
        desk->SetAnchoredPosition({-kScreenWidth, deskY});
    if (RectTransform* screen = phone.chatScreen.Get()) screen->SetAnchoredPosition({0, 0.5f});
}

void SetPhoneTitle(Phone& phone, const std::string& titleKey) {
    if (Text* title = phone.roleName.Get())
        title->SetText(LanguageManager::Instance()->GetLanguage(titleKey));
}

void ShowPhoneDesk(Phone& phone, double seconds) {
    RectTransform* desk = phone.chatDesk.Get();
    RectTransform* screen = phone.chatScreen.Get();
    // Zero or less places both panels within this call. Either way only x changes, so the deskY
    // given at opening survives.
    if (seconds <= 0) {
        if (desk) desk->SetAnchoredPosition({0, desk->AnchoredPosition().y});
        if (screen) screen->SetAnchoredPosition({kScreenWidth, screen->AnchoredPosition().y});
        return;
    }
    if (desk) Owned(TweenMoveX(*desk, 0, seconds), &phone);
    if (screen) Owned(TweenMoveX(*screen, kScreenWidth, seconds), &phone);
}

Tween DropPhone(Phone& phone, double seconds, Ease ease) {
    return Owned(TweenMoveY(phone.Transform(), Phone::kHiddenY, seconds).SetEase(ease), &phone);
}

Tween ReturnPhone(Phone& phone, double seconds) {
    return Owned(TweenMoveY(phone.Transform(), 0, seconds).SetEase(Ease::OutBack), &phone);
}

void PressButtonImage(LevelBase& level, GameObject* button, double backAfter) {
    Button* b = button ? button->GetComponent<Button>() : nullptr;
    auto* image = button ? button->GetComponent<Image>() : nullptr;
    if (!b || !image) return;
    const ColorBlock colors = b->Colors();
    image->CrossFadeColor(colors.pressedColor, kPressTime, false, false);
    // The normal colour is copied now, but the image is looked up again after the wait, as it may
    // be gone by then. A backAfter below 0.5 starts the return mid-fade.
    Ref<Image> imageRef = image;
    DelayCall(&level, backAfter, [imageRef, normal = colors.normalColor] {
        if (Image* i = imageRef.Get()) i->CrossFadeColor(normal, kPressTime, false, false);
    });
}

void PressContact(LevelBase& level, Phone& phone, size_t contact, double backAfter) {
    // Counts from 0; a number past the list presses nothing.
    if (contact < phone.RoleList.size())
        PressButtonImage(level, phone.RoleList[contact].Get(), backAfter);
}

}  // namespace tessaly
