#pragma once
// Level 13, a date in the park spoiled by a boy who shouts his test score at everyone: each of
// his five shouts drives Pip and Dot apart and turns passers-by angry. His dropped test paper,
// shown to his auntie once the couple has parted twice, wins; tapping the auntie or the boy
// (ending 1) or giving the paper to an annoyed Dot (ending 2) fail.

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/LevelConventions.h"
#include "levelengine/Timing.h"

namespace tessaly {

class Level13 : public LevelBase {
    TESSALY_COMPONENT(Level13, LevelBase)

public:
    static void Describe(TypeBuilder<Level13>& t);

    static constexpr int kShouts = 5;
    static constexpr double kCycle = 5.1;

    Ref<Image> role0Effect;
    Ref<Image> role4Effect;
    Ref<Image> blackMask;
    Ref<RectTransform> role0Fly;
    Ref<RectTransform> role4Fly;
    Ref<RectTransform> bg1;
    std::vector<Ref<GameObject>> passerBysAngry;
    Ref<GameObject> daMa;
    Ref<Image> setL13TestPaper2;
    Ref<RectTransform> daMaAngryEffect;
    Ref<GameObject> daMaAngry;
    Ref<GameObject> daMaCurse;
    Ref<RectTransform> daMaChatBG;
    Ref<Text> daMaText;
    Ref<GameObject> child;
    Ref<Image> childCry;
    std::vector<Ref<Image>> tears;
    Ref<GameObject> childShout;
    Ref<RectTransform> childChatBG;
    Ref<Text> childText;
    Ref<RectTransform> shoutEffect;
    Ref<RectTransform> role0;
    Ref<RectTransform> role0ChatBG;
    Ref<Text> role0Text;
    Ref<GameObject> role0Accused;
    Ref<GameObject> role0Expression_Angry;
    Ref<GameObject> role0Expression_Shy;
    Ref<RectTransform> role4AngryEffect;
    Ref<RectTransform> role4;
    Ref<GameObject> setL13TestPaper;
    Ref<GameObject> role4Tear1;
    Ref<GameObject> role4Tear2;
    Ref<GameObject> role4Expression_Angry;
    Ref<GameObject> role4Expression_Shy;
    Ref<RectTransform> dysphoriaEffect;
    Ref<Image> tearEffect;

    Ref<DormitoryChat> dormitory;
    Sequence childSeq;
    // Positions in passerBysAngry not yet angry; made from the scene's own list.
    std::vector<int> index;
    int childChatNumber = 0;
    Sequence mainSeq;
    bool canClick = false;
    bool isClick = false;
    bool isCloseing = false;

    void Init() override;
    // Stops the shout loop and every timeline of the level, then the base close.
    void OnClose() override;

    // The end of the opening: the black fade, the puzzle and the shout loop.
    void ChangeBG();
    // Scene-bound: the auntie or the boy tapped; the test paper given to Dot or to the auntie.
    void ClickDaMaOrChild();
    void SetL13TestPaper();
    void SetL13TestPaper2();
    void RoleAngry();

    // The next passers-by turn angry: 1, 2, then 4 of them.
    void PasserBysAngry();
    // The couple moves together (shy) and apart (angry).
    void BeClosed();
    void BeSeparated();
    // Pip asks the boy to be quiet; the boy cries and his auntie curses Pip.
    void Role0Accused();

private:
    void StartShoutLoop();
    void Faces(bool angry);
    // The boy and the auntie each stand in one pose at a time (their pictures differ in the
    // arms, which would show through one another).
    void ShowBoy(GameObject* pose);
    void ShowAuntie(GameObject* pose);
    // Both test-paper targets shown once the couple has parted twice; gone once an ending began.
    void OpenPaperTargets(bool open);

    bool m_Accused = false;
    EndingClaim m_Ending;
    Timelines m_Timelines;
};

}  // namespace tessaly
