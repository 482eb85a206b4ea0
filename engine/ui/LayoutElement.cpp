/*
 * Registers the layout element's ignore flag, sizes and priority with the type builder under their
 * member names; the accessors that read and change those fields are inline in the class.
 */
#include "engine/ui/LayoutElement.h"

namespace tessaly {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& t) {
    t.Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout)
        .Field("m_MinWidth", &LayoutElement::m_MinWidth)
        .Field("m_MinHeight", &LayoutElement::m_MinHeight)
        .Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth)
        .Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight)
        .Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth)
        .Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight)
        .Field("m_LayoutPriority", &LayoutElement::m_LayoutPriority);
}

}  // namespace tessaly
