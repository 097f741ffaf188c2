#include "ScenarioDump.h"

#include <cstdio>

#include "ui/Container.h"
#include "ui/List.h"
#include "ui/Progress.h"
#include "ui/Button.h"
#include "ui/Window.h"

namespace ui {

std::string JsonQuote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

namespace {

std::string RectJson(const Rect& r) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "[%d, %d, %d, %d]", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::optional<bool> SelectedOf(Control* c) {
    if (auto* o = static_cast<Option*>(c->GetInterface(iface::kOption))) return o->IsSelected();
    if (auto* item = static_cast<ListItem*>(c->GetInterface(iface::kListItem))) return item->IsSelected();
    return std::nullopt;
}

std::optional<int> CurSelOf(Control* c) {
    if (auto* t = static_cast<TabLayout*>(c->GetInterface(iface::kTabLayout))) return t->GetCurSel();
    if (auto* l = static_cast<List*>(c->GetInterface(iface::kList))) return l->GetCurSel();
    if (auto* cb = static_cast<Combo*>(c->GetInterface(iface::kCombo))) return cb->GetCurSel();
    return std::nullopt;
}

void DumpControl(Control* c, std::string& out, int depth) {
    if (auto* box = dynamic_cast<Container*>(c)) box->EnsureLayout();
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    out += pad + "{\"name\": " + JsonQuote(c->GetName()) + ", \"class\": " + JsonQuote(std::string(c->GetClass())) +
           ", \"pos\": " + RectJson(c->GetPos()) + ", \"visible\": " + (c->IsVisible() ? "true" : "false") +
           ", \"enabled\": " + (c->IsEnabled() ? "true" : "false") + ", \"text\": " + JsonQuote(c->GetText());
    if (auto s = SelectedOf(c)) out += std::string(", \"selected\": ") + (*s ? "true" : "false");
    if (auto* p = static_cast<Progress*>(c->GetInterface(iface::kProgress)))
        out += ", \"value\": " + std::to_string(p->GetValue());
    if (auto s = CurSelOf(c)) out += ", \"cursel\": " + std::to_string(*s);
    out += ", \"userdata\": " + JsonQuote(c->GetUserData());
    out += ", \"attributes\": {";
    bool first = true;
    for (auto& n : c->GetAttributeNames()) {
        out += (first ? "" : ", ") + JsonQuote(n) + ": " + JsonQuote(c->GetAttribute(n));
        first = false;
    }
    out += "}";
    int n = 0;
    // Every child, whatever the container keeps (header, body, rows).
    auto* container = dynamic_cast<Container*>(c);
    if (container && container->Container::GetCount() > 0) {
        out += ", \"children\": [\n";
        for (int i = 0; i < container->Container::GetCount(); ++i) {
            if (n++) out += ",\n";
            DumpControl(container->Container::GetItemAt(i), out, depth + 1);
        }
        out += "\n" + pad + "]";
    }
    out += "}";
}

}  // namespace

std::string DumpWindowsJson() {
    std::string out = "{\"windows\": [\n";
    bool first = true;
    for (Window* w : Window::OpenWindows()) {
        if (!first) out += ",\n";
        first = false;
        w->GetPaintManager().LayoutIfNeeded();
        NativeWindow* nw = w->GetNative();
        out += "{\"class\": " + JsonQuote(w->GetWindowClassName()) + ", \"title\": " + JsonQuote(w->GetTitle()) +
               ", \"visible\": " + (nw && nw->IsVisible() ? "true" : "false") +
               ", \"pos\": " + RectJson(w->GetWindowRect()) + ", \"root\":\n";
        if (Control* root = w->GetPaintManager().GetRoot()) DumpControl(root, out, 1);
        else out += "null";
        out += "}";
    }
    return out + "\n]}\n";
}

std::optional<std::string> ReadProperty(Control* c, const std::string& property) {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    if (property == "text") return c->GetText();
    if (property == "visible") return b(c->IsVisible());
    if (property == "enabled") return b(c->IsEnabled());
    if (property == "userdata") return c->GetUserData();
    if (property == "tooltip") return c->ShownToolTip();
    if (property == "count") return std::to_string(c->GetCount());
    if (property == "pos") {
        if (auto* pm = c->GetManager()) pm->EnsureLayoutOf(c);
        const Rect& r = c->GetPos();
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    if (property == "selected") {
        if (auto s = SelectedOf(c)) return b(*s);
        return std::nullopt;
    }
    if (property == "value") {
        if (auto* p = static_cast<Progress*>(c->GetInterface(iface::kProgress))) return std::to_string(p->GetValue());
        return std::nullopt;
    }
    if (property == "cursel") {
        if (auto s = CurSelOf(c)) return std::to_string(*s);
        return std::nullopt;
    }
    if (property.rfind("attr:", 0) == 0) return c->GetAttribute(property.substr(5));
    return std::nullopt;
}

}  // namespace ui
