#pragma once
// The start-up component: brings the game from nothing to the first screen. On creation it asks
// for 60 frames a second and for every resource pack; WaitForLoadAllAssetBundles then waits
// frame by frame until no pack request is pending and runs Init, which starts the managers in a
// fixed order, each step relying on the ones before.
//
// The online services live in a layer above this one; the program hands their start-up steps
// in through SetServiceSteps before the start-up object is made.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace tessaly {

class GameManager : public Component {
    TESSALY_COMPONENT(GameManager, Component)

public:
    // The start-up component; set as the very first act of its creation.
    static GameManager* Instance();

    struct ServiceSteps {
        std::function<void()> adsAndAnalytics;  // step 5: AdManager, then GAManager
        std::function<void()> networkTime;      // step 9: TimeManager
    };
    static void SetServiceSteps(ServiceSteps steps);

    // The start-up steps, once all pack requests have finished. With a pack that could not be
    // opened it shows the errors on screen instead and goes no further.
    void Init();
    // Checks once per frame whether a pack request is pending; calls Init once none is.
    Routine WaitForLoadAllAssetBundles();

    // Whether Init ran its steps to the end (false while waiting or after a pack error).
    bool Started() const { return m_Started; }
    // The object that shows the pack errors, or nullptr.
    GameObject* ErrorScreen() const { return m_ErrorScreen.Get(); }

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void ShowStartupErrors(const std::vector<std::string>& errors);

    static Ref<GameManager> m_Instance;
    static ServiceSteps s_ServiceSteps;
    bool m_InitDone = false;
    bool m_Started = false;
    Ref<GameObject> m_ErrorScreen;
};

}  // namespace tessaly
