#include "DialogsFixture.h"

#include "DialogLayouts.h"

namespace dialogs_test {

void DialogsFixture::SetUp() {
    auto host = std::make_unique<ui::HeadlessHost>(m_clock);
    m_host = host.get();
    ui::Host::Install(std::move(host));
    ASSERT_TRUE(InstallDialogLayouts());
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
