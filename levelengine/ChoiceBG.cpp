/*
 * Binds the shared choice panel to the image on its own object before showing the group, and gives
 * a click its sound and shake.
 */
#include "levelengine/ChoiceBG.h"

#include "framework/MyUtility.h"
#include "framework/SoundManager.h"

namespace tessaly {

void ChoiceBG::Describe(TypeBuilder<ChoiceBG>& t) {
    t.Field("isChoice", &ChoiceBG::isChoice);
    t.Method("Init", &ChoiceBG::Init);
}

void ChoiceBG::Init() {
    choiceBG = GetComponent<Image>();
    ShowGroup();
}

void ChoiceBG::OnClickStart() {
    SoundManager::Instance()->PlayEffect(SoundName::effect_uiclick);
    MyUtility::Shake();
}

}  // namespace tessaly
