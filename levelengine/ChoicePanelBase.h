#pragma once
// The core both choice panels share (the portrait dialogue's and the stand-alone ChoiceBG):
// the buttons of one choice group enter over a dimmed image, a click saves the taken choice,
// empties the floating button's shown choices, and either continues at the choice's goto line
// or hands its operation id to the level ("AfterChoice" up the parents, then afterChoice).

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "levelengine/LevelBase.h"

namespace tessaly {

class ChoicePanelBase : public LevelBase {
    TESSALY_COMPONENT(ChoicePanelBase, LevelBase)

public:
    static void Describe(TypeBuilder<ChoicePanelBase>& t);

    static Color TakenTint() { return {1, 0.9f, 0.5f, 1}; }
    static Color ButtonTint() { return {0.8f, 0.9f, 1, 1}; }
    static constexpr float kDimAlpha = 123.0f / 255.0f;

    // The key the floating button's choice hint is bought under while a group is shown.
    std::string ChoiceHintKey() const {
        return m_LevelName + "Choice" + std::to_string(choiceNumber / 10);
    }

    void ButtonsAppear(int n);
    void TranslationAppear(int index, int i, float y);
    void ClickButton(int gotoID, const std::string& choiceOperationID, const std::string& choiceID);

    Event<std::string> afterChoice;  // raised with "" after a choice with an operation id
    std::vector<Ref<GameObject>> activebtns;
    std::deque<Ref<RectTransform>> collisionEffects;
    Ref<Image> choiceBG;  // the dim image; its children are the choice buttons

protected:
    // Shows the group chatChoiceID names on the dim image.
    void ShowGroup();

    // Where button i of a group of nine goes, and whether the nine show at once.
    virtual Vector2 NinePlace(int i) const = 0;
    virtual bool NineShowAtOnce() const = 0;
    virtual void PrepareNineButton(RectTransform& button) const {}
    virtual bool ArmsChoiceHint() const = 0;
    // The panel's own steps of a click: before anything else, at the tap reset, and after a
    // choice without operation id (1 s after the click).
    virtual void OnClickStart() {}
    virtual void OnClickReset() = 0;
    virtual void OnPlainChoice() = 0;

private:
    RectTransform* TakeCollisionEffect();
    void SetClickable(GameObject& button, bool on);

    std::vector<Sequence> m_Entrances;  // of the buttons in use; killed by the click
};

}  // namespace tessaly
