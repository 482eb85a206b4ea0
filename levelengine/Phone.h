#pragma once
// The phone chat: a messaging app that slides up over the level, with a contact list and a
// chat screen. The other party's lines arrive on the left after a typing delay; the player's
// next line waits as a tappable message and is sent as a right bubble when tapped; choices
// are several tappable messages at once.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/LevelBase.h"

namespace tessaly {

class Phone : public LevelBase {
    TESSALY_COMPONENT(Phone, LevelBase)

public:
    static void Describe(TypeBuilder<Phone>& t);

    static constexpr float kHiddenY = -1500;

    // The typing delay of a bubble of the given size, in seconds.
    static double TypingDelay(float width, float height) {
        return static_cast<double>(height) * width / 60000.0;
    }

    Event<> afterChat;
    Event<std::string> afterChoice;  // declared for phone choices; never raised
    bool isShowMessage = false;
    Ref<RectTransform> chatDesk;
    std::vector<Ref<GameObject>> RoleList;
    Ref<RectTransform> chatScreen;
    Ref<Text> roleName;
    Ref<Image> chatRecord;
    Ref<Image> closeMessage;
    Ref<RectTransform> chatContent;
    std::vector<Ref<RectTransform>> phoneChats;
    Ref<RectTransform> inputField;
    Ref<Image> showMessage;
    Ref<GameObject> waitingBG;
    Ref<RectTransform> sendMessageField;
    Ref<RectTransform> message;
    std::deque<Ref<RectTransform>> activeBtn;
    std::deque<Ref<RectTransform>> inActiveBtn;
    std::vector<Ref<Button>> btnList;
    std::map<int, std::deque<Ref<RectTransform>>*> allActiveChatRecord;
    std::deque<Ref<RectTransform>> leftActiveChatRecord;
    std::deque<Ref<RectTransform>> rightActiveChatRecord;
    std::map<int, std::deque<Ref<RectTransform>>*> allInActiveChatRecord;
    std::deque<Ref<RectTransform>> leftInActiveChatRecord;
    std::deque<Ref<RectTransform>> rightInActiveChatRecord;
    int intervalTime = 1;

    void Init() override;
    void Close();
    void InitRoleList(const std::vector<int>& activeID, bool isChoices);
    void SelectTarget(const std::string& nameID, const std::string& choiceID);
    void ClickEnterChatScreen(const std::string& nameID, const std::string& choiceID);
    // An empty text stands for the current line's text.
    void RefreshMessage(const std::string& text, int gotoID, const std::string& choiceID);
    void AddChat(const std::string& text, int gotoID, const std::string& choiceID);
    void AutoReply();
    void ShowChoice();
    void ShowMessage();
    void CloseMessage();
    void ClearRecord();
    void PhoneNote(const std::string& chatID);
    void AddLeaveNote();

protected:
    void Awake() override { FillSideMaps(); }

private:
    void FillSideMaps();
    SystemButton* FloatingButton();
    RectTransform* TakeBubble(int side);
    // How far (in the record's units) the send panel reaches up over the record's bottom.
    float MessagesOverRecord();
    // The conversation to its bottom (above the messages that reach over the record), in 0.1 s.
    void ScrollToBottom();
    float ContentHeight() const;
    void SetContentHeight(float height);

    bool m_HasRestPosition = false;
    Vector2 m_RestPosition;
    std::vector<Ref<GameObject>> m_Notes;
};

}  // namespace tessaly
