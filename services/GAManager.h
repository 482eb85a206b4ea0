#pragma once
// Analytics events. For now a client that starts and sends nothing.

#include <memory>

namespace tessaly {

class GAManager {
public:
    // The manager, made on first use.
    static GAManager* Instance();

    // Once, at start-up.
    void Init();
    // The milestone "Level<n>" of n levels passed.
    void PassLevel(int n);
    // The event of a shown rewarded video.
    void ShowReward();

    static bool CN;  // the system language is simplified Chinese

private:
    bool m_Inited = false;
    static std::unique_ptr<GAManager> m_Instance;
};

}  // namespace tessaly
