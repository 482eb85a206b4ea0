#pragma once
// The dormitory opening: one fixed speech bubble per speaker in a scene, one line per tap,
// ending at the tap after a line whose operation id is "-1" by raising changBG.

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levelengine/LevelBase.h"

namespace tessaly {

class DormitoryChat : public LevelBase {
    TESSALY_COMPONENT(DormitoryChat, LevelBase)

public:
    static void Describe(TypeBuilder<DormitoryChat>& t);

    Event<> changBG;
    Ref<GameObject> role0Mask;
    Ref<Button> btn_Click;
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;
    Ref<RectTransform> lastChat;
    Ref<RectTransform> currentChat;
    int currentRoleID = -1;

    // Shows the line at the current chat number in its speaker's bubble.
    void Init() override;
    // The tap; callback is raised instead of a line after the "-1" line.
    void ClickTrigger(std::function<void()> callback);

protected:
    void Start() override;
    // Start runs in the world's per-frame pass, which skips components that opt out of it.
    bool WantsUpdate() const override { return true; }

private:
    RectTransform* BubbleOf(int speaker) const;
    void StyleBubble(RectTransform& bubble);
};

}  // namespace tessaly
