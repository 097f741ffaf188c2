#include "mainwnd/RowUpdatePoster.h"

#include "ui/Host.h"
#include "ui/Progress.h"

namespace mainwnd {

RowUpdatePoster::RowUpdatePoster() : m_table(std::make_shared<Table>()) {}
RowUpdatePoster::~RowUpdatePoster() = default;

conversion::ControlRef RowUpdatePoster::Register(ui::Control* control) {
    if (!control) return {};
    const std::uint64_t id = m_table->nextId++;
    m_table->controls.emplace(id, control->GetRef());
    return {id};
}

void RowUpdatePoster::Prune() {
    std::erase_if(m_table->controls, [](const auto& kv) { return kv.second.Expired(); });
}

template <class F>
void RowUpdatePoster::Post(conversion::ControlRef ref, F apply) {
    if (!ref) return;
    std::weak_ptr<Table> table = m_table;
    ui::Host::Current().Post([table, id = ref.id, apply = std::move(apply)] {
        auto t = table.lock();
        if (!t) return;
        auto it = t->controls.find(id);
        if (it == t->controls.end()) return;
        if (ui::Control* c = it->second.Get()) apply(*c);
    });
}

void RowUpdatePoster::SetValue(conversion::ControlRef progress, int value) {
    Post(progress, [value](ui::Control& c) {
        if (auto* p = ui::As<ui::Progress>(&c)) p->SetValue(value);
    });
}

void RowUpdatePoster::SetText(conversion::ControlRef label, const std::string& text) {
    Post(label, [text](ui::Control& c) { c.SetText(text); });
}

void RowUpdatePoster::SetAttribute(conversion::ControlRef control, const std::string& name,
                                   const std::string& value) {
    Post(control, [name, value](ui::Control& c) { c.SetAttribute(name, value); });
}

}  // namespace mainwnd
