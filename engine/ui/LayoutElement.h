/*
 * Answers layout queries from stored fields alone and measures nothing. The setters go through
 * ChangeField, and the getters return the values unaltered, so a negative size reaches the caller
 * as it is.
 */
#pragma once
// Overrides the sizes an object reports to layout (any value below 0 leaves it to the others),
// or takes the object out of its parent's layout.

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiRoles.h"

namespace tessaly {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
    TESSALY_COMPONENT(LayoutElement, Component)

public:
    static void Describe(TypeBuilder<LayoutElement>& t);
    // One role for each layout interface the class implements; the two have to stay in step.
    uint32_t SystemRoles() const override {
        return ui_roles::kLayoutElement | ui_roles::kLayoutIgnorer;
    }

    bool IgnoreLayout() const override { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool on) { ChangeField(m_IgnoreLayout, on); }
    float MinWidth() const override { return m_MinWidth; }
    float MinHeight() const override { return m_MinHeight; }
    float PreferredWidth() const override { return m_PreferredWidth; }
    float PreferredHeight() const override { return m_PreferredHeight; }
    float FlexibleWidth() const override { return m_FlexibleWidth; }
    float FlexibleHeight() const override { return m_FlexibleHeight; }
    int LayoutPriority() const override { return m_LayoutPriority; }
    void SetMinWidth(float v) { ChangeField(m_MinWidth, v); }
    void SetMinHeight(float v) { ChangeField(m_MinHeight, v); }
    void SetPreferredWidth(float v) { ChangeField(m_PreferredWidth, v); }
    void SetPreferredHeight(float v) { ChangeField(m_PreferredHeight, v); }
    void SetFlexibleWidth(float v) { ChangeField(m_FlexibleWidth, v); }
    void SetFlexibleHeight(float v) { ChangeField(m_FlexibleHeight, v); }

protected:
    bool WantsUpdate() const override { return false; }

    bool m_IgnoreLayout = false;
    // Starting at -1 means a newly added element overrides no size until one is set.
    float m_MinWidth = -1, m_MinHeight = -1;
    float m_PreferredWidth = -1, m_PreferredHeight = -1;
    float m_FlexibleWidth = -1, m_FlexibleHeight = -1;
    // There is no setter for this, so it stays 1 unless a derived class or the field registered in
    // Describe changes it.
    int m_LayoutPriority = 1;
};

}  // namespace tessaly
