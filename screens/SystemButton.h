#pragma once
// The floating in-level button: dragged anywhere inside the screen, tapped to unfold a strip
// with help and settings. Help gives the armed choice hint: it tints the shown choices (wrong
// red, others green), or calls the hint of the two levels that arm their own.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/input/EventInterfaces.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/WindowBase.h"

namespace tessaly {

class Window_Game;
class LevelBase;

// The shown choices for the choice hint: each choice button's image and its hint mark ("0"
// wrong, anything else right). Adding an image already held replaces its mark.
class ChoiceMarks {
public:
    void Add(Image* image, std::string mark);
    void Clear() { m_Entries.clear(); }
    bool Empty() const { return m_Entries.empty(); }
    size_t Count() const { return m_Entries.size(); }
    // The mark of an image; nullptr when it is not held.
    const std::string* Find(const Image* image) const;
    const std::vector<std::pair<Ref<Image>, std::string>>& Entries() const { return m_Entries; }

private:
    std::vector<std::pair<Ref<Image>, std::string>> m_Entries;
};

class SystemButton : public WindowBase,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    TESSALY_COMPONENT(SystemButton, WindowBase)

public:
    static void Describe(TypeBuilder<SystemButton>& t);

    static constexpr const char* kWrongMark = "0";
    static Color WrongTint() { return {1, 0.4f, 0.4f, 1}; }
    static Color RightTint() { return {0.7f, 1, 0.7f, 1}; }

    void Init() override;
    void OnOpen() override;
    // The drag limits follow the new screen; the button is kept inside them.
    void Refit(const UIRootFit& before) override;

    void Btn_Help();
    void Btn_Setting();
    // Pays for the choice hint key (after the confirmation, the first time), saves it, gives it.
    void GetHint(const std::string& key);
    // Gives the first armed hint: isChoice, then isSelect, then isShow.
    void RefreshHint();
    // The choice hint key of the open level: its name, "Choice", choiceNumber / 10.
    std::string ChoiceHintKey() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // Armed by Level19: help calls its ShowHint.
    bool isShow = false;
    // Armed by Level6: help calls its SelectHint.
    bool isSelect = false;
    // Armed by the choice panels and the phone chat; cleared when the choice hint is given.
    bool isChoice = false;
    bool isOpen = false;
    Ref<RectTransform> mask;
    Ref<RectTransform> popUp;
    Ref<RectTransform> btn_Help;
    Ref<RectTransform> btn_Setting;
    Ref<RectTransform> circle;
    Vector2 m_MinPos;
    Vector2 m_MaxPos;
    Vector2 rectPostion;
    Ref<RectTransform> rect;
    Tween openTweener;
    Ref<Window_Game> m_WindowGame;
    // Filled by the dialogue widgets while choices are shown; emptied when one is taken.
    ChoiceMarks currentChoices;

protected:
    bool WantsUpdate() const override { return false; }

private:
    // m_MinPos and m_MaxPos: the button stays 55 units inside the full screen's edges.
    void SetDragLimits();
};

}  // namespace tessaly
