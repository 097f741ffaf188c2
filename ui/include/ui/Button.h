#pragma once
// Buttons: state images and colours, "click" on release; a fade button whose
// hot image fades in; an option (check or radio within a group) that can
// select a page of a tab layout.
#include "ui/Label.h"

namespace ui {

class Button : public Label {
public:
    Button();
    std::string_view GetClass() const override { return "ButtonUI"; }
    void* GetInterface(std::string_view name) override;
    bool IsInteractive() const override { return true; }
    bool IsFocusable() const override { return true; }
    // Clicked, a button leaves the focus where it was, so Return never presses
    // again the button that was merely clicked last.
    bool TakesFocusOnClick() const override { return false; }
    bool Activate() override;
    void DoEvent(Event& e) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
    void PaintStatusImage(Renderer& r) override;
    void PaintText(Renderer& r) override;
    void PaintBkColor(Renderer& r) override;
    bool IsHot() const { return m_hot; }
    bool IsPushed() const { return m_pushed; }

protected:
    bool m_hot = false;
    bool m_pushed = false;
    ImageAttr m_normalImage, m_hotImage, m_pushedImage, m_focusedImage, m_disabledImage;
    Color m_hotTextColor = 0, m_pushedTextColor = 0, m_focusedTextColor = 0;
    Color m_hotBkColor = 0, m_pushedBkColor = 0;
};

class FadeButton : public Button {
public:
    std::string_view GetClass() const override { return "FadeButtonUI"; }
    void* GetInterface(std::string_view name) override;
    void DoEvent(Event& e) override;
    void PaintStatusImage(Renderer& r) override;
    int GetFadeAlpha() const { return m_fade; }

private:
    void StartFade(bool in);
    int m_fade = 0;  // 0: normal image only; 255: hot image fully shown
    bool m_fadingIn = false;
};

class Option : public Button {
public:
    ~Option() override;
    std::string_view GetClass() const override { return "OptionUI"; }
    void* GetInterface(std::string_view name) override;
    bool IsSelected() const { return m_selected; }
    // Changes the state; on a change it notifies: "selectchanged" when the
    // option becomes selected (after deselecting the others of its group, which
    // then each notify "unselected"), "unselected" when it becomes unselected;
    // then a bound tab layout shows its page ("tabselect"). No change, no
    // notification. `notify` false changes the state silently.
    void Selected(bool selected, bool notify = true);
    // A click: "click" is sent first (state as before the click), then the
    // state changes: a group option becomes selected, a check box toggles.
    bool Activate() override;
    const std::string& GetGroup() const { return m_group; }
    void SetGroup(std::string group);
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
    void PaintStatusImage(Renderer& r) override;
    void PaintText(Renderer& r) override;
    void PaintBkColor(Renderer& r) override;
    void SetManager(PaintManager* manager, Container* parent, bool init = true) override;

private:
    void SelectBoundTab();
    bool m_selected = false;
    std::string m_group;
    std::string m_bindTabName;
    int m_bindTabIndex = -1;
    ImageAttr m_selectedImage, m_selectedHotImage;
    Color m_selectedTextColor = 0, m_selectedBkColor = 0;
};

}  // namespace ui
