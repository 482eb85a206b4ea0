#pragma once
// Level 42, a hidden chat level: Pip and Dot wait in the dark for Ned's birthday. The portrait
// dialogue with two knocks on the bottom narration, then "ChangeBG" fades to the party, where
// the lines go on in the scene's own bubbles; the tap after the "Success" line wins.

#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levelengine/Asides.h"
#include "levelengine/LevelBase.h"
#include "levelengine/SceneChat.h"
#include "levelengine/SetPaintingChat.h"

namespace tessaly {

class Level42 : public LevelBase {
    TESSALY_COMPONENT(Level42, LevelBase)

public:
    static void Describe(TypeBuilder<Level42>& t);

    Ref<Image> blackMask;
    Ref<Image> finalBG;
    Ref<Image> clickTrigger;  // the party's tap area, an image with a button
    std::vector<Ref<RectTransform>> chatBG;
    std::vector<Ref<Text>> chatText;

    Ref<SetPaintingChat> setPainting;
    Ref<BottomAside> bottomAside;

    void Init() override;
    // The portrait dialogue's lines with an id; at the party, the tap after a line with one.
    void AfterChat();
    // One tap of the party's bubble chat.
    void ClickTrigger();

    const SceneChat& Chat() const { return m_Chat; }
    bool AtTheParty() const { return m_AtTheParty; }

private:
    void ChangeBG();

    SceneChat m_Chat{*this};
    bool m_AtTheParty = false;
};

}  // namespace tessaly
