#pragma once
// A single-line text input.
#include "ui/Label.h"

namespace ui {

class Edit : public Label {
public:
    Edit();
    std::string_view GetClass() const override { return "EditUI"; }
    void* GetInterface(std::string_view name) override;
    bool IsInteractive() const override { return true; }
    bool IsFocusable() const override { return true; }
    // Sets the text as code does (no notification), cut to maxchar characters.
    void SetText(std::string text) override;
    // Replaces the text as the user does: notifies "textchanged" on a change.
    void ReplaceText(std::string text);
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool r) { m_readOnly = r; }
    int GetMaxChar() const { return m_maxChar; }
    void DoEvent(Event& e) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
    void PaintText(Renderer& r) override;
    void PaintStatusImage(Renderer& r) override;

private:
    int m_maxChar = 255;
    bool m_readOnly = false;
    bool m_password = false;
    ImageAttr m_normalImage, m_hotImage, m_focusedImage, m_disabledImage;
    bool m_hot = false;
};

}  // namespace ui
