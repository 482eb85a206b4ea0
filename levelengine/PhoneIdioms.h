#pragma once
// What level scripts do with the phone chat (Levels 5, 6, 7, 10, 11, 15, 18, 20, 23, 25, 29,
// 34, 37, 38): open it on its chat screen with a contact's title, go back to the contact list,
// drop it out of view and bring it back, and press a contact (its image cross-fades to its
// button's pressed colour and back). Nothing here touches a phone or contact that is absent.

#include <string>

#include "engine/tween/Tween.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Phone.h"

namespace tessaly {

// Which step opens the conversation.
enum class PhoneFirstStep {
    Message,  // the player's line waits in the send field (RefreshMessage)
    Reply,    // the other party speaks first (AutoReply)
    None,     // the level goes on itself
};

struct PhoneChatOpening {
    std::string title = {};  // the language id of the contact's name ("Role5", "Role8_1")
    PhoneFirstStep first = PhoneFirstStep::Message;
    float deskY = 0.5f;  // the contact list's anchored y (Levels 5, 10, 11, 15: 0)
};

// Places the desk at (-667, deskY) and the chat screen at (0, 0.5) at once.
void ShowPhoneChatScreen(Phone& phone, float deskY);
// The chat title: the language text of titleKey.
void SetPhoneTitle(Phone& phone, const std::string& titleKey);

// Opens the phone on its chat screen: made once from "Phone" (made before: its Init runs again
// and it slides in once more), handler (the level's AfterChat) subscribed once to its
// afterChat, the first step, the title, the chat screen shown at once.
template <class L>
Phone* OpenPhoneChat(L& level, Ref<Phone>& phone, const PhoneChatOpening& opening,
                     void (L::*handler)() = nullptr) {
    const bool made = phone.Get() == nullptr;
    Phone* p = level.LoadPrefab(phone, "Phone");
    if (!p) return nullptr;
    if (made) p->Init();  // LoadPrefab ran it already for a phone made before
    if (handler) SubscribeOnce(p->afterChat, &level, handler);
    SetPhoneTitle(*p, opening.title);
    if (opening.first == PhoneFirstStep::Message)
        p->RefreshMessage("", 0, "");
    else if (opening.first == PhoneFirstStep::Reply)
        p->AutoReply();
    ShowPhoneChatScreen(*p, opening.deskY);
    return p;
}

// Back on the contact list: the desk to anchored x 0 and the chat screen to x 667, in
// `seconds` (0: at once). Owned by the phone.
void ShowPhoneDesk(Phone& phone, double seconds);
// The phone out of view (anchored y -1500) and back to y 0 (OutBack), in `seconds`.
Tween DropPhone(Phone& phone, double seconds = 0.2, Ease ease = Ease::InBack);
Tween ReturnPhone(Phone& phone, double seconds = 0.2);
// A button pressed by the story: its image cross-fades to the button's pressed colour in 0.5 s
// (colour only) and back to its normal colour `backAfter` seconds later. Owned by the level.
void PressButtonImage(LevelBase& level, GameObject* button, double backAfter = 0.5);
// The same for contact number `contact` of the phone's contact list.
void PressContact(LevelBase& level, Phone& phone, size_t contact, double backAfter = 0.5);

}  // namespace tessaly
