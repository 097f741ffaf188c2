#pragma once
// A list: an optional header and a scrolling body of rows. GetCount, GetItemAt,
// Add and Remove address the rows; rows are ListContainerElements (holding
// controls) or ListLabelElements (text).
#include "ui/Container.h"
#include "ui/Label.h"
#include "ui/ListItem.h"

namespace ui {

class ListHeaderItem : public Label {
public:
    std::string_view GetClass() const override { return "ListHeaderItemUI"; }
    void* GetInterface(std::string_view name) override;
};

class ListHeader : public HorizontalLayout {
public:
    std::string_view GetClass() const override { return "ListHeaderUI"; }
    void* GetInterface(std::string_view name) override;
    // Space kept free at the right of the columns (over the body's scroll
    // bar), so that the columns end where the rows do; the list sets it
    // while it lays out.
    int GetReservedRight() const { return m_reservedRight; }
    void SetReservedRight(int cx);

protected:
    int LayoutItems(const Rect& client) override;

private:
    int m_reservedRight = 0;
};

class ListContainerElement : public HorizontalLayout, public ListItem {
public:
    std::string_view GetClass() const override { return "ListContainerElementUI"; }
    void* GetInterface(std::string_view name) override;
    bool IsInteractive() const override { return true; }
    void DoEvent(Event& e) override;
    void PaintBkColor(Renderer& r) override;
    void PaintBorder(Renderer& r) override;
    void SetSelectedState(bool s) override;

protected:
    // Under a shown header, cell i takes the x-range of header item i.
    const Container* ColumnSource() const override;
    std::pair<int, int> ItemsInView(const Rect& r) const override;
};

class ListLabelElement : public Label, public ListItem {
public:
    std::string_view GetClass() const override { return "ListLabelElementUI"; }
    void* GetInterface(std::string_view name) override;
    bool IsInteractive() const override { return true; }
    void DoEvent(Event& e) override;
    void PaintBkColor(Renderer& r) override;
    void PaintText(Renderer& r) override;
    void SetSelectedState(bool s) override;
    // "selected" marks the item its combo or list starts with.
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;
};

class List : public VerticalLayout, public ListOwner {
public:
    List();
    std::string_view GetClass() const override { return "ListUI"; }
    void* GetInterface(std::string_view name) override;
    bool IsFocusable() const override { return true; }

    ListHeader* GetHeader() const { return m_header; }
    VerticalLayout* GetBody() const { return m_body; }

    // Rows (a ListHeader given to Add becomes the header).
    int GetCount() const override;
    Control* GetItemAt(int index) const override;
    Control* Add(std::unique_ptr<Control> c) override;
    Control* AddAt(std::unique_ptr<Control> c, int index) override;
    bool Remove(Control* c) override;
    bool RemoveAt(int index) override;
    void RemoveAll() override;
    std::unique_ptr<Control> Detach(Control* c) override;

    const ListItemStyle& GetItemStyle() const override { return m_style; }
    int GetCurSel() const override { return m_curSel; }
    bool SelectItem(int index, bool notify = true) override;
    // The header while it is shown and has columns.
    const Container* GetColumnHeader() const override;
    // Scrolls row `index` into view.
    void EnsureVisible(int index);
    // Scrolling of the body.
    Size GetScrollPos() const;
    void SetScrollPos(Size pos) override;
    Size GetScrollRange() const;

    void DoEvent(Event& e) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;

protected:
    int LayoutItems(const Rect& client) override;

private:
    void Renumber(int from);
    ListHeader* m_header = nullptr;
    VerticalLayout* m_body = nullptr;
    ListItemStyle m_style;
    int m_curSel = -1;
    bool m_headerHidden = false;  // header="hidden", also for a header added later
};

class Combo : public Container, public ListOwner {
public:
    Combo();
    ~Combo() override;
    std::string_view GetClass() const override { return "ComboUI"; }
    void* GetInterface(std::string_view name) override;
    bool IsInteractive() const override { return true; }
    bool IsFocusable() const override { return true; }

    Control* Add(std::unique_ptr<Control> c) override;
    Control* AddAt(std::unique_ptr<Control> c, int index) override;
    bool Remove(Control* c) override;
    void RemoveAll() override;

    const ListItemStyle& GetItemStyle() const override { return m_style; }
    int GetCurSel() const override { return m_curSel; }
    bool SelectItem(int index, bool notify = true) override;
    // The text of the selected item ("" when none).
    std::string GetText() const override;

    // Opens the drop-down list window below the combo; a click on an entry
    // selects it ("itemselect") and closes the list.
    bool ShowDropDown();
    void CloseDropDown();
    bool IsDroppedDown() const;
    Size GetDropBoxSize() const { return m_dropBoxSize; }

    bool Activate() override;
    void DoEvent(Event& e) override;
    Control* FindControlAt(Point pt) override;
    void DoPaint(Renderer& r, const Rect& dirty) override;
    void PaintStatusImage(Renderer& r) override;
    void PaintText(Renderer& r) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    std::string GetAttribute(std::string_view name) const override;

protected:
    int LayoutItems(const Rect& client) override { return 0; }

private:
    void Renumber();
    ListItemStyle m_style;
    int m_curSel = -1;
    Size m_dropBoxSize{0, 150};
    Rect m_textPaddingCombo{4, 1, 20, 1};
    Rect m_itemTextPadding{6, 0, 6, 0};
    ImageAttr m_normalImage, m_hotImage, m_pushedImage, m_disabledImage;
    bool m_hot = false;
    class ComboWnd* m_dropWnd = nullptr;
    friend class ComboWnd;
};

}  // namespace ui
