#pragma once
// Level 26, the horror escape room: after the dormitory opening Pip and Dot are locked in with
// the bag, the top bar and the timer. Notes on the coffee cup, the wall and the door open as
// pop-ups; the computer opens a keypad. The door note's room number is the trap code (the
// clown); the cup's order number and the wall note's count are the two good codes, after which
// the half key opens the door. The half key without a good code wakes the zombie.

#include <deque>
#include <stack>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"

namespace tessaly {

class Level26 : public LevelBase {
    TESSALY_COMPONENT(Level26, LevelBase)

public:
    static void Describe(TypeBuilder<Level26>& t);

    static constexpr const char* kTrapCode = "4603";
    static constexpr const char* kCoffeeCode = "8365";
    static constexpr const char* kCountCode = "7294";
    static constexpr size_t kCodeLength = 4;

    // --- scene fields ---
    Ref<Image> blackMask;
    Ref<Image> redMask;
    Ref<RectTransform> blood;
    Ref<RectTransform> halfOfKey;
    Ref<GameObject> DoorOpened;
    Ref<RectTransform> kickEffect;
    Ref<Image> manUnderground;
    Ref<Image> clickComputer;
    Ref<GameObject> noticeBG;
    Ref<GameObject> zhenZiBG;
    Ref<RectTransform> zhenZi1;
    Ref<RectTransform> zhenZi2;
    Ref<RectTransform> hitEffect;
    Ref<RectTransform> role0;
    Ref<GameObject> role0Expression_Normal;
    Ref<GameObject> role0Expression_Scare;
    Ref<GameObject> role0Expression_Dizzy;
    Ref<RectTransform> role4;
    Ref<GameObject> role4KickTheDoor;
    Ref<GameObject> role4Punches;
    Ref<GameObject> role4Expression_Normal;
    Ref<GameObject> role4Expression_Scare;
    Ref<GameObject> role4Expression_Dizzy;
    Ref<GameObject> role4Expression_Angry;
    Ref<GameObject> role4Expression_Happy;
    Ref<Image> soul;
    Ref<RectTransform> bulb;
    Ref<RectTransform> coffeNote;
    Ref<RectTransform> popNote;
    Ref<RectTransform> doorNote;
    Ref<RectTransform> inputBG;
    std::vector<Ref<Text>> inputTexts;
    Ref<Image> colseTrigger;
    std::vector<Ref<GameObject>> computerBGs;
    // The room of the opening, hidden with it.
    Ref<GameObject> dormitoryRoom;

    // --- state ---
    bool isSuccess = false;
    Ref<RectTransform> popRect;
    std::stack<Ref<Text>> inputStack;
    std::deque<Ref<GameObject>> computerBGQue;
    Ref<GameObject> computerBG;
    Sequence computerBGSeq;
    Ref<DormitoryChat> dormitory;

    void Init() override;
    // The end of the opening: the black fade into the room, then the jam drips and the timer.
    void ChangeBG();

    // The pop-ups, the keypad and the door, called by the room's targets and buttons.
    void ClickCoffe();
    void ClickNote();
    void ClickDoor();
    void ClickComputer();
    void PopOpen();
    void PopClose();
    void InputNumber(int number);
    void BackSpace();
    void Enter();
    void ClickDoorWithKey2();

    // The code shown on the keypad's display.
    std::string Code() const;

private:
    void Open(const Ref<RectTransform>& popUp);
    void StartScreenLoop();
    void FlashRed(double half);
    void Trap();
    void GoodCode();
    void KeyInTheDoor();
    void DoorOpens();
    void ZombieWakes();

    EndingClaim m_Ending;
};

}  // namespace tessaly
