#pragma once
// Control events (what the paint manager hands to Control::DoEvent) and
// notifications (what windows receive in Notify).
#include <cstdint>
#include <string>

#include "ui/Geometry.h"
#include "ui/Host.h"

namespace ui {

class Control;

// MouseLeave and MouseEnter keep the numbers 10 and 11 that window code compares.
enum class EventType {
    MouseMove = 1,
    ButtonDown = 2,
    ButtonUp = 3,
    DblClick = 4,
    RightButtonDown = 5,
    RightButtonUp = 6,
    ContextMenu = 7,
    ScrollWheel = 8,
    MouseHover = 9,
    MouseLeave = 10,
    MouseEnter = 11,
    KeyDown = 12,
    KeyUp = 13,
    Char = 14,
    SetFocus = 15,
    KillFocus = 16,
    Timer = 17,
};

struct Event {
    Event() = default;
    Event(EventType t, Control* s, Point p, unsigned mods = 0) : type(t), sender(s), pt(p), modifiers(mods) {}
    EventType type = EventType::MouseMove;
    Control* sender = nullptr;  // the control the event is about
    Point pt;                   // window client coordinates
    unsigned modifiers = 0;
    Key key = Key::Other;
    int wheelDelta = 0;  // 120 per notch, positive away from the user
    int timerId = 0;
    std::string text;  // Char: the typed UTF-8 text
    bool handled = false;  // keys: set by the control that used it
};

// Notification types the controls send (exact texts).
namespace notify {
inline constexpr const char* kClick = "click";
inline constexpr const char* kSelectChanged = "selectchanged";
inline constexpr const char* kUnselected = "unselected";
inline constexpr const char* kTabSelect = "tabselect";
inline constexpr const char* kItemSelect = "itemselect";
inline constexpr const char* kItemClick = "itemclick";
inline constexpr const char* kItemActivate = "itemactivate";
inline constexpr const char* kTextChanged = "textchanged";
inline constexpr const char* kReturn = "return";
inline constexpr const char* kSetFocus = "setfocus";
inline constexpr const char* kKillFocus = "killfocus";
inline constexpr const char* kDropDown = "dropdown";
inline constexpr const char* kMenu = "menu";
inline constexpr const char* kScroll = "scroll";
inline constexpr const char* kWindowInit = "windowinit";
}  // namespace notify

struct Notification {
    std::string type;
    Control* sender = nullptr;
    Point pt;
    std::int64_t wParam = 0;  // tabselect: new page; itemselect: new index
    std::int64_t lParam = 0;  // tabselect: old page; itemselect: old index
};

class INotify {
public:
    virtual ~INotify() = default;
    virtual void Notify(Notification& msg) = 0;
};

}  // namespace ui
