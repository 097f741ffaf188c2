#include "ControlOptionSource.h"

#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/List.h"
#include "ui/Window.h"

namespace mainwnd {

ui::Control* FindOnModePage(ui::TabLayout* modeTab, std::string_view name) {
    if (!modeTab || modeTab->GetCurSel() < 0) return nullptr;
    ui::Control* page = modeTab->GetItemAt(modeTab->GetCurSel());
    return page ? page->FindSubControl(name) : nullptr;
}

int ControlOptionSource::CurrentPage() const { return m_modeTab ? m_modeTab->GetCurSel() : -1; }

bool ControlOptionSource::CurrentPageExists() const {
    return m_modeTab && m_modeTab->GetCurSel() >= 0 && m_modeTab->GetItemAt(m_modeTab->GetCurSel());
}

ui::Control* ControlOptionSource::PageControl(std::string_view name) const {
    return FindOnModePage(m_modeTab, name);
}

std::optional<bool> ControlOptionSource::PageOptionSelected(std::string_view name) const {
    if (auto* o = ui::As<ui::Option>(PageControl(name))) return o->IsSelected();
    return std::nullopt;
}

std::optional<std::string> ControlOptionSource::PageControlText(std::string_view name) const {
    if (ui::Control* c = PageControl(name)) return c->GetText();
    return std::nullopt;
}

std::optional<int> ControlOptionSource::PageComboIndex(std::string_view name) const {
    if (auto* combo = ui::As<ui::Combo>(PageControl(name))) return combo->GetCurSel();
    return std::nullopt;
}

std::optional<bool> ControlOptionSource::OldDirSelected() const {
    if (auto* o = ui::As<ui::Option>(m_window.FindControl("opt_OldDir"))) return o->IsSelected();
    return std::nullopt;
}

std::string ControlOptionSource::OutPathText() const { return m_outPath ? m_outPath->GetText() : std::string(); }

}  // namespace mainwnd
