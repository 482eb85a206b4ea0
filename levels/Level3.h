#pragma once
// Level 3: Pip reads a kung-fu book out loud at bedtime and falls into it. The portrait
// dialogue in the dormitory until "ChangeToBG2", then the book's own scene: bubbles over the
// characters on the level's tap area (an operation on the tap after its line), a narration
// scroll at the top (the mid aside), a notice banner, the stand-alone choice panel, and five
// backgrounds: the village square, the bamboo road, the temple's door maze, the tea house of
// the Men in Black and the hot spring.

#include <string>
#include <vector>

#include "engine/anim/FrameAnimator.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/ChoiceBG.h"
#include "levelengine/LevelBase.h"
#include "levelengine/NoticeBanner.h"
#include "levelengine/SceneChat.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level3 : public LevelBase {
    TESSALY_COMPONENT(Level3, LevelBase)

public:
    static void Describe(TypeBuilder<Level3>& t);

    Level3();

    // The choice row the pistol adds to the fight: a right choice to line 1126, "UsePistol".
    static constexpr const char* kPistolRow = "L3C32";
    // The middle door's row, wrong for the choice hint once it has looped twice.
    static constexpr const char* kMiddleDoorRow = "L3C51";

    // --- state ---
    bool isGetPistol = false;

    // --- scene fields, in the order the template knows them ---
    Ref<Image> blackMask;
    Ref<Text> deadText;
    Ref<Text> asideText;
    Ref<Image> knifeLight1;
    Ref<Image> knifeLight2;
    Ref<Image> knifeLight3;
    Ref<Image> clickTrigger;
    Ref<Text> topText1;
    Ref<Image> midAside;
    Ref<Text> topText2;
    Ref<GameObject> bg1;
    Ref<GameObject> bg2;
    Ref<GameObject> bg3;
    Ref<RectTransform> bubble;
    Ref<RectTransform> bg4;
    int enterMidNumber = 0;
    Ref<RectTransform> stone;
    Ref<RectTransform> lanternMonster;
    std::vector<Ref<GameObject>> door;
    Ref<Image> closedBox;
    Ref<Image> openedBox;
    Ref<GameObject> bg5;
    std::vector<Ref<RectTransform>> menInBlacks;
    std::vector<Ref<Image>> knifeLights;
    Ref<RectTransform> menInBlack;
    std::vector<Ref<Image>> bulletEffect;
    Ref<RectTransform> menInBlackLeave;
    Ref<Image> MMStand;
    Ref<Image> MMExpresion;
    Ref<Image> MM;
    Ref<Image> MMDown;
    Ref<RectTransform> soul;
    Ref<RectTransform> boomChat;
    Ref<Text> boomText;
    Ref<RectTransform> bg6;
    Ref<Image> blurredBG6;
    Ref<Image> blurredRole;
    Ref<GameObject> roleWithoutCloth;
    Ref<RectTransform> role;
    std::vector<Ref<GameObject>> fireEffect;
    Ref<GameObject> roleUsePistol;
    Ref<FrameAnimator> body;
    Ref<RectTransform> notice;
    Ref<Text> notice_Text;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;

    // --- widgets ---
    Ref<SetPaintingChat> setPainting;
    Ref<ChoiceBG> choiceBG;

    // --- operations ---
    void Init() override;
    // Puts back what the level changed beyond itself: the music and the scene camera.
    void OnClose() override;
    // A resized window: what waits beside the screen waits beside the new one.
    void Refit(const UIRootFit& before) override;
    void AfterChat();
    void AfterChoice(std::string choiceOperationID);
    // One step of the bubble chat.
    void ClickTrigger();
    // ClickTrigger becomes the tap area's only listener again.
    void AddListener();
    void ActiveMidAside();
    void ClickChangeMidAside();
    // The timed notice banner with the language text of LanguageID.
    void NoticeAppear(std::string LanguageID);
    // The tap on the mask that takes a staying notice away.
    void RemoveNotice();
    void ShowChoice();
    // One background for another under the black mask; the callers switch the tap area off.
    void ChangeBG(GameObject* from, GameObject* to);

    // The chat's bubble state (the current and the last bubble and their speaker).
    const SceneChat& Chat() const { return m_Chat; }

private:
    void ParkBesideTheScreen();
    // Whether the level knows the operation id of a chat line (and runs it).
    bool Operate(const std::string& id);
    void Choose(const std::string& id);
    // "Bubble line": chat number + 1, read, the speaker's bubble shows the text and grows.
    RectTransform* BubbleLine();
    void Disarm();
    // The bubble on screen shrinks away in `seconds` (0: at once).
    void HideBubble(double seconds);
    void StaysNotice(const std::string& textID);
    void ShakeCamera();
    void RestoreCamera();

    // The timelines of the operation ids, each one sequence owned by the level.
    void EnterTheBook();
    void ToTeaHouse();
    void ToBamboo();
    void ToDoors();
    void ToHotSpring();
    void MenLeave();
    void ManBack();
    void MeiStands();
    void Surround();
    void Assassinate();
    void Shout();
    void Strike();
    void Shoot();
    void LanternAppears();
    void KillLantern();
    void LanternHit(Sequence& seq, double at);
    void StoneFalls();
    void DoorRoom(int room, float walkTo, int sibling);
    void MiddleDoor();
    void OpenBox(bool open);
    void LeaveRoom();
    void BackToSquare();
    void ChangePadding();
    void Dead();
    void Steam();

    SceneChat m_Chat{*this};
    MidAside m_Aside{*this};
    NoticeBanner m_Notice{*this};
    bool m_InBook = false;     // past "ChangeToBG2": the portrait dialogue is put away
    bool m_FromAside = false;  // the operation comes from the mid aside
    bool m_MusicChanged = false;
    Tween m_CameraShake;
    Vector3 m_CameraRest;
    bool m_CameraMoved = false;
};

}  // namespace tessaly
