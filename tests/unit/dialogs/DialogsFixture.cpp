#include "DialogsFixture.h"

#include <fstream>
#include <map>
#include <sstream>

#include "ui/SkinArchive.h"

namespace dialogs_test {

namespace {

std::vector<std::uint8_t> ReadLayout(const std::string& name) {
    std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/skin/layouts/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

void DialogsFixture::SetUp() {
    auto host = std::make_unique<ui::HeadlessHost>(m_clock);
    m_host = host.get();
    ui::Host::Install(std::move(host));
    const auto zip = ui::SkinArchive::Pack({
        {"about.xml", ReadLayout("about.xml")},
        {"PreView.xml", ReadLayout("PreView.xml")},
        {"owner.xml", Bytes(R"(<?xml version="1.0" encoding="UTF-8"?><Window size="1000,700"><VerticalLayout/></Window>)")},
    });
    ASSERT_TRUE(ui::SkinArchive::SetResourceZip(zip.data(), zip.size()));
    ASSERT_FALSE(ReadLayout("about.xml").empty());
    m_owner = new OwnerWindow();
    ASSERT_TRUE(m_owner->Create(nullptr, "owner", ui::kStyleVisible, 0, 0, 0, 1000, 700));
}

void DialogsFixture::TearDown() {
    delete m_owner;
    ui::Host::Install(nullptr);
}

ui::Window* DialogsFixture::TopDialog() const {
    for (ui::Window* w : ui::Window::OpenWindows())
        if (w != m_owner) return w;
    return nullptr;
}

void DialogsFixture::ClickControl(ui::Window* w, const std::string& name) {
    w->GetPaintManager().LayoutIfNeeded();
    ui::Control* c = w->FindControl(name);
    ASSERT_NE(c, nullptr) << name;
    const ui::Rect& r = c->GetPos();
    const ui::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    w->OnNativeMouseMove(p, 0);
    w->OnNativeMouseDown(p, ui::MouseButton::Left, 0, false);
    w->OnNativeMouseUp(p, ui::MouseButton::Left, 0);
}

}  // namespace dialogs_test
