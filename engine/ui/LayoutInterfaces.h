#pragma once
// The two halves of layout. Elements report sizes (computed children first); controllers set
// sizes and places (parents first). Horizontal goes before vertical, so a wrapped text knows
// its width before it reports its height. A size of -1 means "no opinion".

namespace tessaly {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // The element with the highest priority on an object wins; equals take the larger value.
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers that size their own rectangle run before those that place children.
    virtual bool ControlsSelf() const { return false; }
};

// An object a layout group leaves alone when this says so.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace tessaly
