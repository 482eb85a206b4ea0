#pragma once
// The base of every level script and every dialogue widget: the dialogue cursor that a level
// and its widgets move together, the reading of the current chat line, the steps of a level,
// level methods called by name, achievements, the success and failure endings, the default
// end of the level timer, and the creation of widgets from templates.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "framework/GameBase.h"
#include "screens/ItemInfo.h"

namespace tessaly {

class SystemButton;
class Window_Bag;
class Window_Game;
class Window_Top;

class LevelBase : public GameBase {
    TESSALY_COMPONENT(LevelBase, GameBase)

public:
    static void Describe(TypeBuilder<LevelBase>& t);

    LevelBase();

    static constexpr int kRoleColorCount = 25;

    // The step property: reads the first step not reached (the last index when all are, -1
    // without steps); writing n marks step n and saves its step key.
    class StepNowProperty {
    public:
        explicit StepNowProperty(LevelBase& owner) : m_Owner(owner) {}
        StepNowProperty(const StepNowProperty&) = delete;
        StepNowProperty& operator=(const StepNowProperty&) = delete;
        operator int() const;  // NOLINT: reads like the plain int it stands for
        StepNowProperty& operator=(int step);

    private:
        LevelBase& m_Owner;
    };

    // --- fields, in the order the templates and the scripts know them ---
    std::vector<std::string> chatBGColor;  // the role colour table, by speaker number
    std::string m_LevelName;
    int m_Time = 45;
    int m_StepMax = 0;
    std::vector<CombinationInfo> m_Combinations;
    Ref<RectTransform> m_Trans;
    std::map<std::string, bool> m_OperationDic;
    std::vector<bool> m_Steps;
    Ref<Window_Game> m_WindowGame;
    Ref<Window_Bag> m_WindowBag;
    Ref<Window_Top> m_windowTop;
    Ref<SystemButton> systemButton;

    // The shared dialogue state: one copy for the whole game.
    static int chatNumber;
    static int choiceNumber;

    // The current chat line as this object last read it.
    std::string chatID;
    std::string chatTxt;
    int roleID = 0;
    std::string rolePictureID;
    std::string expressionID;
    int isPsychological = 0;
    static std::string chatChoiceID;
    int posID = 0;
    std::string chatOperationID;

    StepNowProperty m_StepNow{*this};

    // --- operations ---
    void Init() override;
    void OnClose() override;

    // Colour of role colour table entry index, alpha 0.8; white for an index outside it.
    Color HexaToColor(int index) const;

    // Reads the line chatNumber names into the line fields. False, with a logged error and
    // the fields left as they were, when the table has no such row.
    virtual bool RefreshChatInfo();
    virtual void TimeFinish();
    virtual void Success(int animType, int textType, float delayTime,
                         std::function<void()> callback = nullptr);
    virtual void Failed(int animType, int textType, float delayTime,
                        std::function<void()> callback = nullptr);

    // "Method_Argument": calls the level method Method with Argument (none without one).
    void Operation(const std::string& parameter);
    // Awards ending index; action (may be empty) is the follow-up of a chat level.
    void GetAchieve(int index, std::function<void()> action = nullptr);

    // Creates the widget from its template once, under this level, second-to-last among its
    // children; an existing widget runs its Init again and moves back to that place.
    template <class T>
    T* LoadPrefab(Ref<T>& prefab, const std::string& prefabName) {
        if (T* existing = prefab.Get()) {
            existing->Init();
            PlaceWidget(*existing);
            return existing;
        }
        T* made = static_cast<T*>(CreateWidget(prefabName, TypeOf<T>()));
        prefab = made;
        if (made) PlaceWidget(*made);
        return made;
    }
    // As LoadPrefab, but an existing widget only moves back to its place (its base Init
    // would reset the chat number).
    template <class T>
    T* LoadAside(Ref<T>& aside, const std::string& prefabName) {
        if (T* existing = aside.Get()) {
            PlaceWidget(*existing);
            return existing;
        }
        return LoadPrefab(aside, prefabName);
    }

    // --- helpers shared by the level scripts and the widgets ---
    // The digit at place 4 of the level icon text: the level type (0 puzzle); -1 when absent.
    int LevelTypeDigit() const;
    // Whether an ending's follow-up or a result is pending for this level.
    bool IsAchieveUnderway() const { return m_AchieveUnderway; }
    bool IsEndingUnderway() const { return m_EndingUnderway; }

    // The number after the marker letter in a key ("L3C12" with 'C' gives 12); 0 when none.
    static int NumberAfter(const std::string& key, char marker);
    // The input block of the UI root (its loading mask catching input).
    static void SetInputBlock(bool on);

protected:
    void KillLevelTimer();

private:
    LevelBase* CreateWidget(const std::string& prefabName, const TypeInfo* type);
    void PlaceWidget(LevelBase& widget);
    void ShowNewAchievement(const std::string& key);
    void EndLevel(bool success, int animType, int textType, float delayTime,
                  std::function<void()> callback);

    bool m_AchieveUnderway = false;
    bool m_EndingUnderway = false;
};

}  // namespace tessaly
