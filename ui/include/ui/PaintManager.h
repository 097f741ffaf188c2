#pragma once
// One per window: the control tree's root, name and class lookup, fonts and
// per-class defaults from the skin, the image cache, hover / press / capture /
// focus, event dispatch, notifications to the window, timers, invalidation
// and layout.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/Control.h"
#include "ui/Event.h"
#include "ui/Host.h"

namespace ui {

class Option;
class Window;

// What a skin's <Window> root says about its window.
struct WindowSkinInfo {
    Size initSize;     // "size"; 0,0 when the skin gives none
    Size minSize;      // "mininfo"
    Size maxSize;      // "maxinfo"
    Rect caption;      // "caption": l, t, r (offset from the right edge), b (height from the top)
    Rect sizeBox;      // "sizebox"
    Size roundCorner;  // "roundcorner"
    bool showShadow = false;
    std::string shadowImage;
    Color bkColor = 0;  // painted under the root control
    Color borderColor = 0;
    int borderSize = 0;
};

// The skin's <Default name="VScrollBar">: the look of every vertical scroll
// bar of the window (pictures of the thumb per state and of the track).
struct ScrollBarSkin {
    int width = 0;  // 0: the container's own width
    ImageSpec thumbNormal, thumbHot, thumbPushed, track;
};

class PaintManager {
public:
    PaintManager();
    ~PaintManager();
    PaintManager(const PaintManager&) = delete;
    PaintManager& operator=(const PaintManager&) = delete;

    // --- the tree
    void AttachRoot(std::unique_ptr<Control> root);
    Control* GetRoot() const { return m_root.get(); }
    // Window-wide lookup by name: depth-first, pre-order, the first match.
    Control* FindControl(std::string_view name) const;
    // The deepest visible, enabled, mouse-enabled control at `pt`.
    Control* FindControl(Point pt);
    // Inside `parent` (the root when null).
    Control* FindSubControlByName(Control* parent, std::string_view name) const;
    Control* FindSubControlByClass(Control* parent, std::string_view cls, int index = 0) const;
    std::vector<Control*> FindSubControlsByClass(Control* parent, std::string_view cls) const;

    // --- skin resources
    void AddFont(int id, const FontSpec& font, bool isDefault);
    FontSpec GetFont(int id) const;  // the default font for unknown ids
    const FontSpec& GetDefaultFont() const { return m_defaultFont; }
    void AddDefaultAttributeList(std::string className, std::string attributes);
    // The <Default> attribute list of an element name ("Button"), or nullptr.
    const std::string* GetDefaultAttributeList(std::string_view className) const;
    // The same, parsed into name/value pairs (the builder applies these).
    using AttributeList = std::vector<std::pair<std::string, std::string>>;
    const AttributeList* GetDefaultAttributes(std::string_view className) const;
    // The "VScrollBar" default, parsed; nullptr when the skin gives none.
    const ScrollBarSkin* GetVScrollBarSkin() const { return m_vscrollSkin ? &*m_vscrollSkin : nullptr; }
    // Decoded through the host from the skin archive, once for the program
    // (SkinImages); nullptr when missing.
    std::shared_ptr<Image> GetImage(const std::string& file);
    WindowSkinInfo& SkinInfo() { return m_skinInfo; }
    const WindowSkinInfo& SkinInfo() const { return m_skinInfo; }

    // --- host side
    void SetNativeWindow(NativeWindow* w) { m_native = w; }
    NativeWindow* GetNativeWindow() const { return m_native; }
    void SetWindow(Window* w) { m_window = w; }
    Window* GetWindow() const { return m_window; }
    Size GetClientSize() const { return m_clientSize; }
    void SetClientSize(Size s);

    // --- invalidation and layout
    void Invalidate(const Rect& r);
    void Invalidate();  // everything
    void NeedLayout();
    bool IsLayoutNeeded() const { return m_needLayout; }
    // Returns whether a layout ran.
    bool LayoutIfNeeded(bool invalidate = true);
    // Lays out, including the insides of `c`'s ancestors whose layout was
    // deferred (list rows out of view), so that c->GetPos() is current.
    void EnsureLayoutOf(Control* c);
    // Lays out when needed, then paints what intersects `dirty`.
    void Paint(Renderer& r, const Rect& dirty);

    // --- input (window client coordinates); returns whether it was used
    void OnMouseMove(Point p, unsigned modifiers);
    void OnMouseDown(Point p, MouseButton b, unsigned modifiers, bool doubleClick);
    void OnMouseUp(Point p, MouseButton b, unsigned modifiers);
    void OnMouseLeave();
    void OnWheel(Point p, int delta, unsigned modifiers);
    bool OnKey(Key k, bool down, unsigned modifiers);
    void OnText(const std::string& utf8);
    void OnFocus(bool focused);
    Control* GetHot() const { return m_hot; }
    // `c`'s tooltip or cursor changed: the window shows the new one at once
    // when the pointer is over c.
    void PointerHintsChanged(Control* c);
    Control* GetPushed() const { return m_pushed; }
    Control* GetFocus() const { return m_focus; }
    void SetFocus(Control* c);
    // Tab order: visible, enabled, focusable controls in tree order.
    void MoveFocus(bool forward);
    // A wheel event also scrolls the nearest scrolling container.
    Point GetMousePos() const { return m_mousePos; }

    // --- notifications
    void AddNotifier(INotify* n);
    void RemoveNotifier(INotify* n);
    // Delivered at once to every notifier, in registration order.
    void SendNotify(Control* sender, std::string_view type, std::int64_t wParam = 0, std::int64_t lParam = 0);

    // --- timers (delivered as EventType::Timer to the control)
    bool SetTimer(Control* c, int id, int intervalMs);
    void KillTimer(Control* c, int id);
    void KillTimers(Control* c);
    void KillAllTimers();

    // --- option groups (window-wide, by group name)
    void AddOptionGroup(const std::string& group, Option* o);
    void RemoveOptionGroup(const std::string& group, Option* o);
    const std::vector<Option*>* GetOptionGroup(const std::string& group) const;

    // --- lifetime of controls leaving the tree
    // Forgets every pointer into `c`'s sub-tree (hover, focus, capture, timers).
    void ReapObjects(Control* c);
    // Forgets hover, press and focus inside `c` (it was hidden: the controls
    // the pointer was over hear MouseLeave when `notify`); timers stay.
    void ForgetInput(Control* c, bool notify = true);
    // Destroys `c` once the current event has been dispatched.
    void DeferDelete(std::unique_ptr<Control> c);
    bool IsDispatching() const { return m_dispatchDepth > 0; }

private:
    void SetHot(Control* c, Point p, unsigned modifiers);
    void UpdatePointerHints();
    void Dispatch(Control* c, Event& e);
    void FlushDeferred();

    std::unique_ptr<Control> m_root;
    NativeWindow* m_native = nullptr;
    Window* m_window = nullptr;
    Size m_clientSize;
    bool m_needLayout = true;
    Control* m_hot = nullptr;
    Control* m_pushed = nullptr;
    Control* m_focus = nullptr;
    Control* m_capture = nullptr;
    Point m_mousePos{-1, -1};
    int m_dispatchDepth = 0;
    std::vector<std::unique_ptr<Control>> m_deferred;
    std::vector<INotify*> m_notifiers;
    std::map<int, FontSpec> m_fonts;
    FontSpec m_defaultFont{"微软雅黑", 12};
    struct DefaultAttributes {
        std::string text;
        AttributeList parsed;
    };
    std::unordered_map<std::string, DefaultAttributes> m_defaults;
    std::optional<ScrollBarSkin> m_vscrollSkin;
    // The window's first frame decodes the pictures it shows side by side: a paint
    // that draws nothing collects their names here first.
    void PrepareImages(const Rect& dirty);
    bool m_imagesPrepared = false;
    std::vector<std::string>* m_imageRequests = nullptr;
    WindowSkinInfo m_skinInfo;
    struct TimerKey {
        Control* control;
        int id;
        bool operator<(const TimerKey& o) const { return control != o.control ? control < o.control : id < o.id; }
    };
    std::map<TimerKey, int> m_timers;  // -> host timer id
    std::unordered_map<std::string, std::vector<Option*>> m_groups;
    std::shared_ptr<char> m_life;  // timer callbacks check it
};

}  // namespace ui
