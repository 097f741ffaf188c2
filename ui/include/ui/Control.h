#pragma once
// The base of every windowless control: identity, geometry, state, text,
// colours, images and the attribute interface the skin and the code share.
// Controls belong to their parent (std::unique_ptr) and live on the UI thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Attributes.h"
#include "ui/Event.h"
#include "ui/Geometry.h"
#include "ui/Render.h"

namespace ui {

class Container;
class PaintManager;

// A weak handle to a control. Copy and pass it anywhere (also to other
// threads); Get() only on the UI thread: nullptr once the control has left
// its tree or was destroyed, so late updates are dropped instead of crashing.
class ControlRef {
public:
    ControlRef() = default;
    Control* Get() const { return m_life.expired() ? nullptr : m_control; }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return m_life.expired(); }

private:
    friend class Control;
    ControlRef(std::weak_ptr<void> life, Control* c) : m_life(std::move(life)), m_control(c) {}
    std::weak_ptr<void> m_life;
    Control* m_control = nullptr;
};

// Control::GetInterface names (the class text without "UI").
namespace iface {
inline constexpr const char* kControl = "Control";
inline constexpr const char* kContainer = "Container";
inline constexpr const char* kVerticalLayout = "VerticalLayout";
inline constexpr const char* kHorizontalLayout = "HorizontalLayout";
inline constexpr const char* kTabLayout = "TabLayout";
inline constexpr const char* kLabel = "Label";
inline constexpr const char* kText = "Text";
inline constexpr const char* kButton = "Button";
inline constexpr const char* kFadeButton = "FadeButton";
inline constexpr const char* kOption = "Option";
inline constexpr const char* kProgress = "Progress";
inline constexpr const char* kEdit = "Edit";
inline constexpr const char* kCombo = "Combo";
inline constexpr const char* kList = "List";
inline constexpr const char* kListHeader = "ListHeader";
inline constexpr const char* kListHeaderItem = "ListHeaderItem";
inline constexpr const char* kListContainerElement = "ListContainerElement";
inline constexpr const char* kListLabelElement = "ListLabelElement";
inline constexpr const char* kListItem = "ListItem";  // any list row
inline constexpr const char* kGifAnim = "GifAnim";
}  // namespace iface

// Whether a GetInterface name asks for `mine` (ASCII case does not matter), for
// controls made outside the layer as much as for its own.
bool InterfaceIs(std::string_view asked, std::string_view mine);

class Control {
public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // --- identity
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    virtual std::string_view GetClass() const { return "ControlUI"; }
    // `this` as the named interface (case-insensitive: "Option", "Container"...),
    // or nullptr.
    virtual void* GetInterface(std::string_view name);
    Container* GetParent() const { return m_parent; }
    PaintManager* GetManager() const { return m_manager; }
    ControlRef GetRef() const { return ControlRef(m_life, const_cast<Control*>(this)); }

    // --- geometry (window client coordinates)
    const Rect& GetPos() const { return m_pos; }
    // Places the control; containers lay out their children inside.
    virtual void SetPos(const Rect& r, bool repaint = true);
    // Moves the control and its sub-tree by (dx, dy) without a new layout.
    virtual void Move(int dx, int dy, bool repaint = true);
    int GetFixedWidth() const { return m_fixed.cx; }
    int GetFixedHeight() const { return m_fixed.cy; }
    void SetFixedWidth(int cx);
    void SetFixedHeight(int cy);
    Size GetMinSize() const { return m_min; }
    Size GetMaxSize() const { return m_max; }
    const Rect& GetPadding() const { return m_padding; }
    void SetPadding(const Rect& r);
    bool IsFloat() const { return m_float; }
    void SetFloat(bool f);
    const Rect& GetFloatPos() const { return m_floatPos; }
    // The size a layout should give this control within `available`;
    // 0 in a dimension means "take what is left".
    virtual Size EstimateSize(Size available);

    // --- state
    // Visible only when this control and every ancestor are visible.
    bool IsVisible() const;
    bool IsOwnVisible() const { return m_visible; }
    virtual void SetVisible(bool visible = true);
    bool IsEnabled() const { return m_enabled; }
    // Enabled here and in every ancestor: what input sees.
    bool IsEffectivelyEnabled() const;
    virtual void SetEnabled(bool enabled = true);
    bool IsMouseEnabled() const { return m_mouseEnabled; }
    void SetMouseEnabled(bool e) { m_mouseEnabled = e; }
    bool IsFocused() const { return m_focused; }
    virtual bool IsFocusable() const { return false; }
    // A click gives it the keyboard focus (edits, lists); buttons are reached by Tab.
    virtual bool TakesFocusOnClick() const { return IsFocusable(); }
    // Takes part in input: the caption area does not drag over it.
    virtual bool IsInteractive() const { return false; }
    void SetFocus();

    // --- text and data
    virtual std::string GetText() const { return m_text; }
    virtual void SetText(std::string text);
    const std::string& GetToolTip() const { return m_tooltip; }
    // What hovering shows: the tooltip, else the whole text of a single line cut with
    // an ellipsis because it does not fit.
    std::string HoverTip() const;
    // Shown by the window while the pointer rests over the control (or a
    // child without a tooltip of its own).
    void SetToolTip(std::string t);
    // What resting the pointer here shows: the own tooltip, else the nearest ancestor's.
    std::string ShownToolTip() const;
    const std::string& GetUserData() const { return m_userData; }
    void SetUserData(std::string d) { m_userData = std::move(d); }
    // An integer tag for code, not skins.
    std::uintptr_t GetTag() const { return m_tag; }
    void SetTag(std::uintptr_t t) { m_tag = t; }

    // --- appearance
    Color GetBkColor() const { return m_bkColor; }
    void SetBkColor(Color c);
    Color GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(Color c);
    int GetBorderSize() const { return m_borderSize; }
    int GetFont() const { return m_font; }
    Color GetTextColor() const { return m_textColor; }
    void SetTextColor(Color c);
    const std::string& GetBkImage() const { return m_bkImage.text; }
    void SetBkImage(std::string spec);

    // --- attributes as text (every skin attribute; unknown names are kept as text)
    virtual void SetAttribute(std::string_view name, std::string_view value);
    // The current value as the skin would write it; "" when unset.
    virtual std::string GetAttribute(std::string_view name) const;
    // Names set so far, in first-set order (for dumps).
    std::vector<std::string> GetAttributeNames() const;
    // Applies `a="1" b="2"`.
    void ApplyAttributeList(std::string_view list);

    // --- tree (containers override)
    virtual int GetCount() const { return 0; }
    virtual Control* GetItemAt(int index) const { return nullptr; }
    // Depth-first, pre-order, this control included; the first match.
    Control* FindSubControl(std::string_view name);
    // The `index`-th (0-based, pre-order) control whose class text is `cls`.
    Control* FindSubControlByClass(std::string_view cls, int index = 0);
    // Visits this control and its sub-tree, pre-order; stop by returning false.
    virtual bool Visit(const std::function<bool(Control*)>& f);
    // The deepest visible, mouse-enabled control at `pt`; nullptr when outside.
    virtual Control* FindControlAt(Point pt);
    bool IsAncestorOf(const Control* c) const;

    // --- events and painting
    virtual void DoEvent(Event& e);
    // The pointer went from this control's own area onto one of its children;
    // the control stays hot and hears no MouseLeave (scroll bars repaint).
    virtual void PointerMovedIntoChild() {}
    // Default action (buttons: notify "click").
    virtual bool Activate();
    void Invalidate();
    void NeedUpdate();        // this control must be laid out again
    void NeedParentUpdate();  // its size changed: the parent lays out again
    virtual void DoPaint(Renderer& r, const Rect& dirty);
    virtual void PaintBkColor(Renderer& r);
    virtual void PaintBkImage(Renderer& r);
    virtual void PaintStatusImage(Renderer& r);
    virtual void PaintText(Renderer& r);
    virtual void PaintBorder(Renderer& r);
    // Draws an image attribute into this control; false when the image is missing.
    bool DrawImage(Renderer& r, const std::string& spec, int frame = 0, int alphaScale = 255);

    // Called by containers and the paint manager when the control joins or
    // leaves a window (manager null).
    virtual void SetManager(PaintManager* manager, Container* parent, bool init = true);
    // Detaches from the window: weak references expire; called before removal.
    void Expire();

protected:
    // A parsed image attribute, kept with its text.
    struct ImageAttr {
        std::string text;
        ImageSpec spec;
        void Set(std::string_view t) {
            text.assign(t);
            spec = ParseImageSpec(t);
        }
        bool Empty() const { return spec.file.empty(); }
    };
    bool DrawImage(Renderer& r, const ImageAttr& img, int frame = 0, int alphaScale = 255);
    // The same into `box` (window client coordinates) instead of the control.
    bool DrawImage(Renderer& r, const ImageSpec& spec, const Rect& box, int frame = 0, int alphaScale = 255);
    void RecordAttribute(std::string_view name);
    Color CurrentTextColor() const;
    FontSpec CurrentFont() const;
    Rect TextRect() const;  // m_pos minus textpadding

    std::string m_name;
    Container* m_parent = nullptr;
    PaintManager* m_manager = nullptr;
    Rect m_pos;
    Size m_fixed;
    Size m_min;
    Size m_max{9999999, 9999999};
    Rect m_padding;
    Rect m_floatPos;
    bool m_float = false;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_mouseEnabled = true;
    bool m_focused = false;
    std::string m_text;
    std::string m_tooltip;
    std::string m_userData;
    std::uintptr_t m_tag = 0;
    Color m_bkColor = 0;
    Color m_bkColor2 = 0;
    Color m_borderColor = 0;
    Color m_focusBorderColor = 0;
    int m_borderSize = 0;
    Size m_borderRound;
    ImageAttr m_bkImage;
    int m_font = -1;
    Color m_textColor = 0;
    Color m_disabledTextColor = 0;
    unsigned m_textStyle = kAlignLeft | kAlignVCenter | kSingleLine;
    Rect m_textPadding;
    std::string m_cursor;

private:
    friend class PaintManager;
    std::shared_ptr<char> m_life;
    std::vector<std::uint16_t> m_attrIds;  // names set, interned
    std::vector<std::pair<std::uint16_t, std::string>> m_extraAttrs;  // unknown names
};

// The control as T, or nullptr (dynamic_cast; works for custom classes too).
template <class T>
T* As(Control* c) {
    return dynamic_cast<T*>(c);
}

}  // namespace ui
