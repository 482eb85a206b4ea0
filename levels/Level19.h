#pragma once
// Level 19, the concert: after the dormitory opening Pip sits beside Dot and tries to hold her
// hand. The mini game: nine places on the armrest, Pip's hand on place 2, Dot's on place 6; a
// move right takes her shy hand along unless the move before was left, a move left always
// does. The top bar's timer runs, the bag never opens. The floating button's help shows the
// level's hint card (isShow) while the concert scene waits for the start.

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/LevelLoops.h"

namespace tessaly {

class Level19 : public LevelBase {
    TESSALY_COMPONENT(Level19, LevelBase)

public:
    static void Describe(TypeBuilder<Level19>& t);

    static constexpr int kSlotCount = 9;

    // --- scene fields ---
    Ref<Image> blackMask;
    Ref<GameObject> bg1;
    Ref<GameObject> bg2;
    Ref<GameObject> hint;
    Ref<CanvasGroup> GameBG;
    Ref<GameObject> btn_Left;
    Ref<GameObject> btn_Right;
    Ref<GameObject> btn_Middle;
    Ref<RectTransform> role0;
    Ref<GameObject> role0Expression_Shy;
    Ref<GameObject> role0Expression_Scare;
    Ref<GameObject> role0Expression_Disappointment;
    Ref<RectTransform> role0Hand;
    Ref<GameObject> angryEffect;
    Ref<GameObject> role4;
    Ref<GameObject> role4Expression_Shy;
    Ref<GameObject> role4Expression_Angry;
    Ref<GameObject> role4Angry;
    Ref<GameObject> role4Shy;
    Ref<RectTransform> role4Hand;
    Ref<Image> effect;
    std::vector<Ref<Image>> love;
    // The start control (it hides once tapped) and the room of the opening (hidden with it).
    Ref<GameObject> btn_Enter;
    Ref<GameObject> dormitoryRoom;

    // --- state ---
    int leftNumber = 0;
    bool needMoveRight = true;
    HeartQueue loveQue1;
    HeartQueue loveQue2;
    HeartQueue loveQue3;
    HeartQueue loveQue4;
    HeartQueue loveQue5;
    std::array<Vector2, kSlotCount> pos{};
    int originalPos = -240;
    int role0HandPosIndex = 2;
    int role4HandPosIndex = 6;
    Ref<DormitoryChat> dormitory;

    void Init() override;
    // The end of the dormitory opening: the black fade into the concert, then the hint hook.
    void ChangeBGToConcert();
    // The start control: the mini game opens and the timer starts, once.
    void ClickEnterGame();
    // The three buttons of the mini game.
    void MoveLeft();
    void MoveRight();
    void BeatRight();
    // The buttons for the next move: the middle one only while the hands touch.
    void ActiveBtns();
    void InActiveBtns();
    // The floating button's help, once bought: the hint card.
    void ShowHint();

private:
    // The click sound and a vibration of every press; false once an ending has begun.
    bool Press();
    // A press that ends the mini game: it owns the level, or it does nothing.
    bool BeginEnding(int index);
    void JumpHand(const Ref<RectTransform>& hand, int slot);
    // Both hands one place along (step -1 left, +1 right): Pip's at once, Dot's a second later.
    void MoveBoth(int step);
    // The faces and the background of every end of the mini game.
    void ShowEndScene(bool pipScared, bool dotAngry);
    void FadeOutGame(double seconds);
    void StartHearts();

    bool m_Entered = false;
    EndingClaim m_Ending;
};

}  // namespace tessaly
