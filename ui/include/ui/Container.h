#pragma once
// Containers own their items and lay them out: a plain container stacks every
// item over its whole client area; the layouts line them up.
#include <memory>
#include <vector>

#include "ui/Control.h"

namespace ui {

class Container : public Control {
public:
    Container();
    ~Container() override;
    std::string_view GetClass() const override { return "ContainerUI"; }
    void* GetInterface(std::string_view name) override;

    // --- items
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    Control* GetItemAt(int index) const override;
    int GetItemIndex(const Control* c) const;
    // Takes ownership; returns the added control (nullptr when `c` was null).
    virtual Control* Add(std::unique_ptr<Control> c);
    virtual Control* AddAt(std::unique_ptr<Control> c, int index);
    // Destroys the item (after the current event when called from a handler).
    virtual bool Remove(Control* c);
    virtual bool RemoveAt(int index);
    virtual void RemoveAll();
    // Takes the item out without destroying it.
    virtual std::unique_ptr<Control> Detach(Control* c);

    // --- layout attributes
    const Rect& GetInset() const { return m_inset; }
    void SetInset(const Rect& r);
    int GetChildPadding() const { return m_childPadding; }
    void SetChildPadding(int p);
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;

    // --- scrolling (vertical; horizontal for horizontal layouts)
    bool HasVScrollBar() const { return m_vscroll; }
    void EnableScrollBar(bool vertical, bool horizontal = false);
    Size GetScrollPos() const { return m_scrollPos; }
    Size GetScrollRange() const { return m_scrollRange; }
    virtual void SetScrollPos(Size pos);
    int GetScrollStepSize() const { return m_scrollStep; }
    void SetScrollStepSize(int s) { m_scrollStep = s; }
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    // Scrolls so that `r` (client coordinates, as laid out now) is in view.
    void EnsureVisible(const Rect& r);

    // --- tree, events, painting
    bool Visit(const std::function<bool(Control*)>& f) override;
    Control* FindControlAt(Point pt) override;
    void SetPos(const Rect& r, bool repaint = true) override;
    void Move(int dx, int dy, bool repaint = true) override;
    void DoEvent(Event& e) override;
    void PointerMovedIntoChild() override;
    void DoPaint(Renderer& r, const Rect& dirty) override;
    void SetManager(PaintManager* manager, Container* parent, bool init = true) override;
    void SetVisible(bool visible = true) override;

    // The client area of the items: position minus inset and scroll bar.
    Rect GetClientRect() const;
    // Items of a scrolling container that lie out of view are placed without
    // laying out their insides; this lays them out when they are needed.
    void EnsureLayout();
    bool IsLayoutDeferred() const { return m_deferred; }
    // Places the container, laying out its items later (EnsureLayout).
    void SetPosDeferred(const Rect& r);
    Rect GetVScrollBarRect() const;
    // The thumb inside the bar, for the scroll position now.
    Rect GetVScrollThumbRect() const;
    // "scrollbarwidth" when set, else the skin's VScrollBar width, else 8.
    int GetScrollBarWidth() const;

protected:
    // Lays the items out inside `client`; returns the content extent
    // (height for vertical stacking, width for horizontal) for scrolling.
    virtual int LayoutItems(const Rect& client);
    void LayoutFloat(Control* c, const Rect& client);
    // The items whose positions overlap `r`, in order; layouts that stack
    // items search instead of walking all of them.
    virtual std::pair<int, int> ItemsInView(const Rect& r) const;
    void PaintScrollBar(Renderer& r);
    void UpdateScrollRange(int contentExtent, const Rect& client);
    bool ScrollThumbAt(Point p) const;

    std::vector<std::unique_ptr<Control>> m_items;
    Rect m_inset;
    int m_childPadding = 0;
    int m_childAlign = kAlignLeft;
    int m_childVAlign = kAlignTop;
    bool m_vscroll = false;
    bool m_hscroll = false;
    bool m_hasFloat = false;
    Size m_scrollPos;
    Size m_scrollRange;
    int m_scrollStep = 30;
    int m_scrollBarWidth = -1;  // not set
    Color m_scrollTrackColor = 0;
    Color m_scrollThumbColor = 0xFFC8C8C8;
    bool m_draggingThumb = false;
    bool m_thumbHot = false;
    bool m_deferred = false;
    int m_dragStartY = 0;
    int m_dragStartPos = 0;
};

class VerticalLayout : public Container {
public:
    std::string_view GetClass() const override { return "VerticalLayoutUI"; }
    void* GetInterface(std::string_view name) override;

protected:
    int LayoutItems(const Rect& client) override;
    std::pair<int, int> ItemsInView(const Rect& r) const override;
};

class HorizontalLayout : public Container {
public:
    std::string_view GetClass() const override { return "HorizontalLayoutUI"; }
    void* GetInterface(std::string_view name) override;

protected:
    int LayoutItems(const Rect& client) override;
    // A container whose items' x-ranges item i must take (by index), or null.
    virtual const Container* ColumnSource() const { return nullptr; }
    std::pair<int, int> ItemsInView(const Rect& r) const override;
};

// Shows one item (page) at a time.
class TabLayout : public Container {
public:
    std::string_view GetClass() const override { return "TabLayoutUI"; }
    void* GetInterface(std::string_view name) override;
    int GetCurSel() const { return m_curSel; }
    // Shows page `index` and notifies "tabselect" (wParam new, lParam old);
    // false and no notification when it is shown already or out of range.
    virtual bool SelectItem(int index);
    bool SelectItem(Control* page);
    Control* Add(std::unique_ptr<Control> c) override;
    Control* AddAt(std::unique_ptr<Control> c, int index) override;
    bool Remove(Control* c) override;
    void RemoveAll() override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;

protected:
    int LayoutItems(const Rect& client) override;

private:
    int m_curSel = -1;
    int m_initialSel = 0;
};

}  // namespace ui
