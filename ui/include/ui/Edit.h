#pragma once
// A single-line text input with a caret and a selection (in characters):
// arrows, Home and End move the caret (with Shift they select), Backspace and
// Delete remove, a click places the caret (Shift-click and dragging select,
// a double click selects everything); typing replaces the selection.
#include <utility>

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
    // The caret and the selection, as character indexes; the selection runs
    // from the anchor to the caret (first <= second in GetSel).
    int GetCaret() const { return static_cast<int>(m_caret); }
    std::pair<int, int> GetSel() const;
    // Selects [start, end) (end -1: to the end) with the caret at `end`.
    void SetSel(int start, int end);
    // Replaces the selection (or inserts at the caret) as the user does;
    // what maxchar leaves no room for is dropped.
    void ReplaceSel(std::string_view text);
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool r) { m_readOnly = r; }
    int GetMaxChar() const { return m_maxChar; }
    void DoEvent(Event& e) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
    void PaintText(Renderer& r) override;
    void PaintStatusImage(Renderer& r) override;

private:
    std::string ShownText() const;
    // Window x of the first character, for the scroll offset of the last paint.
    int TextOriginX(const std::string& shown) const;
    int CharAtX(int x) const;
    void MoveCaret(size_t to, bool extend);
    void EraseOr(bool forward);

    size_t m_caret = 0;   // characters
    size_t m_anchor = 0;  // the other end of the selection
    int m_scrollX = 0;    // pixels the text is shifted left to keep the caret in view
    int m_maxChar = 255;
    bool m_readOnly = false;
    bool m_password = false;
    ImageAttr m_normalImage, m_hotImage, m_focusedImage, m_disabledImage;
    bool m_hot = false;
};

}  // namespace ui
