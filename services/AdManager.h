#pragma once
// Advertisements from the two networks and the pause they impose. For now a manager that
// starts and answers without any network: no banner, no rewarded video.

#include <functional>

#include "engine/core/Component.h"

namespace tessaly {

class AdManager : public Component {
    TESSALY_COMPONENT(AdManager, Component)

public:
    // The manager, added to the start-up object on first use.
    static AdManager* Instance();

    // Once, at start-up.
    void Init();
    // Runs callback once when a rewarded video pays out.
    void ShowRewardAd(std::function<void()> callback);
    // Whether a banner is shown.
    bool ShowBannerMed();
    void HideBannerMed();

    bool m_Inited = false;

protected:
    bool WantsUpdate() const override { return false; }

private:
    static Ref<AdManager> m_Instance;
};

}  // namespace tessaly
