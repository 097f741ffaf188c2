#pragma once
// What list rows and combo items share: an owner that styles and selects them.
#include "ui/Geometry.h"

namespace ui {

class Container;

struct ListItemStyle {
    Color hotBkColor = 0;
    Color selectedBkColor = 0;
    Color lineColor = 0;
    bool showRowLine = false;
    Color textColor = 0;
    Color hotTextColor = 0;
    Color selectedTextColor = 0;
    int font = -1;
};

class ListOwner {
public:
    virtual ~ListOwner() = default;
    virtual const ListItemStyle& GetItemStyle() const = 0;
    virtual int GetCurSel() const = 0;
    // Selects row `index` (-1: none); notifies "itemselect" when it changed
    // and `notify`. False for an index out of range.
    virtual bool SelectItem(int index, bool notify = true) = 0;
    // The laid-out header whose items give the rows' cells their x-ranges,
    // or null when rows keep their own layout.
    virtual const Container* GetColumnHeader() const { return nullptr; }
};

// Mixed into row controls (GetInterface("ListItem") answers it).
class ListItem {
public:
    virtual ~ListItem() = default;
    ListOwner* GetOwner() const { return m_owner; }
    void SetOwner(ListOwner* o) { m_owner = o; }
    int GetIndex() const { return m_index; }
    void SetIndex(int i) { m_index = i; }
    bool IsSelected() const { return m_selected; }
    bool IsHot() const { return m_hot; }
    virtual void SetSelectedState(bool s) = 0;  // repaints; no notification

protected:
    ListOwner* m_owner = nullptr;
    int m_index = -1;
    bool m_selected = false;
    bool m_hot = false;
};

}  // namespace ui
