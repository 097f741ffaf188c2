#pragma once
// Popup menus built from a menu layout: a <Window> whose root is a <Menu>
// holding <MenuElement name="..." text="..."/> items.
#include <functional>
#include <string>

#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/Window.h"

namespace ui {

class MenuLayout : public VerticalLayout {
public:
    std::string_view GetClass() const override { return "MenuUI"; }
    void* GetInterface(std::string_view name) override;
};

class MenuElement : public Button {
public:
    std::string_view GetClass() const override { return "MenuElementUI"; }
    void* GetInterface(std::string_view name) override;
};

class MenuWnd : public Window {
public:
    using ChosenHandler = std::function<void(const std::string& itemName)>;

    // Opens the menu at `clientPt` of `owner` (its top-left corner there).
    // A click on a named element closes the menu and then calls `onChosen`
    // with the element's name (a copy). Esc, a click outside or losing the
    // focus closes it without a choice. The window deletes itself.
    static MenuWnd* Show(Window* owner, const std::string& skinFile, Point clientPt, ChosenHandler onChosen);

    std::string GetWindowClassName() const override { return "QuillonMenuWnd"; }
    std::string GetSkinFile() override { return m_skinFile; }
    void Notify(Notification& msg) override;
    void OnFinalMessage() override;

protected:
    bool ResponseDefaultKeyEvent(Key k, unsigned modifiers) override;
    void OnDeactivate() override;
    void AdjustNativeParams(NativeWindowParams& p) override;

private:
    MenuWnd(std::string skinFile, ChosenHandler onChosen)
        : m_skinFile(std::move(skinFile)), m_onChosen(std::move(onChosen)) {}
    std::string m_skinFile;
    ChosenHandler m_onChosen;
    std::string m_chosen;
};

}  // namespace ui
