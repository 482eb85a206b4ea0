#pragma once
// The root of a drawn UI tree. A root canvas (no canvas above it) covers the screen: its rect
// is the screen divided by its scale factor, centred on the screen, scaled by that factor.
// Root canvases draw in order of sorting order, then scene order; later ones on top.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"

namespace tessaly {

class World;

class Canvas : public Component {
    TESSALY_COMPONENT(Canvas, Component)

public:
    static void Describe(TypeBuilder<Canvas>& t);

    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    // Without a CanvasScaler this is the scale; with one the scaler decides.
    float ScaleFactor() const;
    void SetScaleFactor(float s) { ChangeField(m_ScaleFactor, s > 0 ? s : 1); }

    bool IsRootCanvas() const;
    // Sizes, places and scales this canvas's rect over the screen (root canvases only).
    void FitToScreen();

    // Active, enabled root canvases of the world, in drawing order.
    static std::vector<Canvas*> RootCanvases(World& world);

    // The change count (GameObject::ChangeCount) this canvas was last laid out at.
    std::optional<uint64_t> LaidOutAt() const { return m_LaidOutAt; }
    void SetLaidOutAt(uint64_t changes) { m_LaidOutAt = changes; }

protected:
    void OnEnable() override { FitToScreen(); }
    bool WantsUpdate() const override { return false; }

    int m_SortingOrder = 0;
    float m_ScaleFactor = 1;

private:
    std::optional<uint64_t> m_LaidOutAt;
};

}  // namespace tessaly
