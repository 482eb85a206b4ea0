#pragma once
// Level 5: midnight in the dormitory. Pip hides under his blanket with his phone, Dot dares him
// to beat level one of a game, and Pip plays it: the town, the Bear Cave, the gem shop and the
// Planner's lair, told by the game's system (a text at the top of the screen) and by bubbles
// over the characters, where an operation id acts on the tap that shows its line. Or he puts
// the phone away and counts sheep on a darkening mask. Quitting the game ends on one line of
// the portrait dialogue: Ned, awake.

#include <string>
#include <vector>

#include "engine/anim/FrameAnimator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/DormitoryChat.h"
#include "levelengine/LevelBase.h"
#include "levelengine/Phone.h"
#include "levelengine/SceneChat.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level5 : public LevelBase {
    TESSALY_COMPONENT(Level5, LevelBase)

public:
    static void Describe(TypeBuilder<Level5>& t);

    Level5();

    // The choice "No", wrong for the choice hint once it was taken.
    static constexpr const char* kNoRow = "L5C81";
    // Where a second "No" leads.
    static constexpr int kSecondNo = 7400;
    // Where running from the bear comes back to, in the system aside.
    static constexpr int kBackInTown = 1035;
    // How far the clouds of the transition travel.
    static constexpr float kCloudTravel = 700;

    // --- scene fields, in the order the template knows them ---
    Ref<Image> clickTrigger;
    Ref<Image> blackMask;
    Ref<Image> dropEffect;
    Ref<RectTransform> collisionEffect;
    Ref<Text> midText;
    Ref<Image> systemAside;
    Ref<Text> systemText;
    Ref<RectTransform> text1;
    Ref<RectTransform> text2;
    Ref<GameObject> bg2;
    Ref<GameObject> bg3;
    Ref<GameObject> bg4;
    Ref<RectTransform> bear;
    Ref<GameObject> bearEyesSurprise;
    Ref<GameObject> bearEyesOpened;
    Ref<Image> trick;
    std::vector<Ref<RectTransform>> eyesLight;
    Ref<GameObject> surpriseMask;
    Ref<Image> pawPrint;
    Ref<RectTransform> closedBox;
    Ref<Image> knifeLight;
    Ref<Image> openedBox;
    Ref<Image> boxLight;
    Ref<GameObject> bg5;
    Ref<RectTransform> bg6;
    Ref<Image> planner;
    Ref<Image> plannerBrand;
    Ref<Image> knifeLight2;
    Ref<RectTransform> cage;
    Ref<RectTransform> jail;
    Ref<Image> jail2;
    Ref<Image> MM;
    Ref<Image> MMStand;
    Ref<Image> MMExpression;
    Ref<RectTransform> role;
    Ref<GameObject> normalExpression;
    Ref<GameObject> angryExpression;
    Ref<GameObject> shoutExpression;
    Ref<FrameAnimator> body;
    Ref<GameObject> roleWithKnife;
    Ref<GameObject> roleDrink;
    Ref<Image> pawPrint2;
    Ref<GameObject> roleDown;
    Ref<Image> soul;
    std::vector<Ref<Text>> choiceText;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;
    Ref<GameObject> cloud;
    std::vector<Ref<RectTransform>> leftCloud;
    std::vector<Ref<RectTransform>> rightCloud;

    // --- widgets and state ---
    Ref<DormitoryChat> dormitory;
    Ref<CenterAside> centerAside;
    Ref<SetPaintingChat> setPainting;
    Ref<Phone> phone;
    Ref<ChoiceBG> choiceBG;
    int number = 0;  // how many times "No" was taken

    // --- operations ---
    void Init() override;
    // The opening's end: the fade to the phone under the blanket.
    void ChangeBG();
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // One step of the bubble chat.
    void ClickTrigger();
    // ClickTrigger becomes the tap area's only listener again.
    void AddListener();
    void ActiveSystemAside();
    void ClickSyetemAside();
    // One step of the narration on the darkening mask.
    void ClickAside();
    // The clouds close over the scene and open again.
    void CloudAppear();
    void ShowChoice();

    const SceneChat& Chat() const { return m_Chat; }

private:
    // Who showed the line whose operation AfterChat runs.
    enum class Channel { Other, Bubble, System, Mask };

    void Operate(const std::string& id, Channel from);
    void Choose(const std::string& id);
    // The line just read, in its speaker's bubble: the bubble shown before shrinks, this one
    // grows (or pops again for the same speaker), in `seconds`; the chat remembers it.
    RectTransform* Say(double seconds = 0.2);
    // The label emptied, shown at full alpha and typed out over `seconds`.
    void TypeOut(Text* label, double seconds, bool white);
    void MoveClouds(float leftBy, float rightBy, double seconds);
    void LoadQuittingLine();
    void CaughtByNed(double at, const std::function<void()>& end);
    void GiveBack(Channel from);
    void BearInTheDark(Sequence& seq, double at);

    // The timelines.
    void AsideFade();
    void EnterGame();
    void BoxAppear();
    void BearLeave();
    void UseSword();
    void Run();
    void MoveToNextBG();
    void BackToCity();
    void QuitGame(bool second);
    void UninstallGame();
    void Win();
    void EnterCave();
    void Teleport();
    void Jimmy();
    void Lurk();
    void SayNo();
    void KillThePlanner();
    void StepIntoTheTrap();
    void AttackBear();

    SceneChat m_Chat{*this};
    MidAside m_Aside{*this};
    Channel m_Channel = Channel::Other;
};

}  // namespace tessaly
