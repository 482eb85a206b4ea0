#pragma once
// Level 33, the library: after the dormitory opening Pip needs the book on the top shelf, with
// the bag, the top bar and the timer. The rickety stool breaks under Pip (Dot, disturbed, kicks
// him out: ending 2) or under Dot (she lands on Pip: ending 1); the bare dictionary brings the
// librarian in (a failure). The blank page cut from Dot's book wraps the dictionary, and on
// that Pip reaches the book (ending 0).

#include <array>

#include "engine/anim/FrameAnimator.h"
#include "engine/ui/Image.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"

namespace tessaly {

class Level33 : public LevelBase {
    TESSALY_COMPONENT(Level33, LevelBase)

public:
    static void Describe(TypeBuilder<Level33>& t);

    // --- scene fields ---
    Ref<Image> blackMask;
    Ref<GameObject> targetBook;
    Ref<GameObject> role0Stand;
    Ref<GameObject> role0Down;
    Ref<GameObject> role0Down2;
    Ref<GameObject> stoolWithRole0;
    Ref<GameObject> ReferenceBookWithRole0;
    Ref<GameObject> BookWithPaperWithRole0;
    Ref<RectTransform> role0Take;
    Ref<GameObject> bookInHand;
    Ref<GameObject> role0Shy;
    Ref<RectTransform> role0Fly;
    Ref<GameObject> role4Take;
    Ref<GameObject> role4Happy;
    Ref<GameObject> role4Angry;
    Ref<GameObject> role4Kick;
    Ref<GameObject> role4StandOnRole0;
    Ref<GameObject> stoolWithRole4;
    Ref<GameObject> brokenStool;
    Ref<GameObject> brokenStool2;
    Ref<Image> smoke;
    Ref<FrameAnimator> role4Book;
    Ref<GameObject> haveWord;
    Ref<GameObject> noWord;
    Ref<Image> clickBook;
    Ref<Image> clickBookWithScissors;
    bool isWord = true;
    bool willHaveWord = false;
    std::array<bool, 2> b{true, false};
    Ref<GameObject> bookBeCutted;
    Ref<RectTransform> manager;
    Ref<RectTransform> boomChat;
    // The room of the opening, hidden with it.
    Ref<GameObject> dormitoryRoom;

    // --- state ---
    Ref<DormitoryChat> dormitory;

    void Init() override;
    // The end of the opening: the black fade into the library, then the timer.
    void ChangeBG();
    // The scene's targets.
    void SetL33Stool1();
    void SetL33Stool2();
    void SetL33ReferenceBook();
    void SetL33BookWithPaper();
    void ClickBook();

private:
    void StoolBreaks();

    EndingClaim m_Ending;
};

}  // namespace tessaly
