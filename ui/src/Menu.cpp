#include "ui/Menu.h"

#include "Internal.h"

namespace ui {

void* MenuLayout::GetInterface(std::string_view name) {
    if (InterfaceIs(name, "Menu")) return this;
    return VerticalLayout::GetInterface(name);
}

void* MenuElement::GetInterface(std::string_view name) {
    if (InterfaceIs(name, "MenuElement")) return this;
    return Button::GetInterface(name);
}

MenuWnd* MenuWnd::Show(Window* owner, const std::string& skinFile, Point clientPt, ChosenHandler onChosen) {
    Rect origin = owner && owner->GetNative() ? owner->GetNative()->GetGeometry() : Rect{};
    int x = origin.left + clientPt.x, y = origin.top + clientPt.y;
    auto* menu = new MenuWnd(skinFile, std::move(onChosen));
    // Without a size in the layout the menu takes a modest default.
    if (!menu->Create(owner, "", kStylePopup, kExStyleToolWindow, x, y, 160, 120)) {
        delete menu;
        return nullptr;
    }
    menu->ShowWindow(true);
    return menu;
}

void MenuWnd::AdjustNativeParams(NativeWindowParams& p) {
    p.toolWindow = true;
    p.acceptDrops = false;
}

void MenuWnd::Notify(Notification& msg) {
    if (msg.type != notify::kClick || !msg.sender || msg.sender->GetName().empty()) return;
    m_chosen = msg.sender->GetName();
    Close(kIdOk);
}

bool MenuWnd::ResponseDefaultKeyEvent(Key k, unsigned modifiers) {
    if (k == Key::Escape) {
        Close(kIdCancel);
        return true;
    }
    // Up and Down walk the items; Enter activates the focused one.
    if (k == Key::Down || k == Key::Up) {
        m_pm.MoveFocus(k == Key::Down);
        return true;
    }
    return Window::ResponseDefaultKeyEvent(k, modifiers);
}

void MenuWnd::OnDeactivate() { Close(kIdCancel); }

void MenuWnd::OnFinalMessage() {
    // The handler runs after the menu has gone, with its own copy of the name.
    ChosenHandler handler = std::move(m_onChosen);
    std::string chosen = std::move(m_chosen);
    delete this;
    if (handler && !chosen.empty()) handler(chosen);
}

}  // namespace ui
