#include "ui/Builder.h"

#include <pugixml.hpp>

#include <unordered_map>

#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/GifAnim.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/Menu.h"
#include "ui/PaintManager.h"
#include "ui/Progress.h"
#include "ui/SkinArchive.h"

namespace ui {

std::unique_ptr<Control> CreateBuiltinControl(std::string_view n) {
    if (n == "Control") return std::make_unique<Control>();
    if (n == "Container") return std::make_unique<Container>();
    if (n == "VerticalLayout") return std::make_unique<VerticalLayout>();
    if (n == "HorizontalLayout") return std::make_unique<HorizontalLayout>();
    if (n == "TabLayout") return std::make_unique<TabLayout>();
    if (n == "Label") return std::make_unique<Label>();
    if (n == "Text") return std::make_unique<Text>();
    if (n == "Button") return std::make_unique<Button>();
    if (n == "FadeButton") return std::make_unique<FadeButton>();
    if (n == "Option") return std::make_unique<Option>();
    if (n == "Progress") return std::make_unique<Progress>();
    if (n == "Edit") return std::make_unique<Edit>();
    if (n == "Combo") return std::make_unique<Combo>();
    if (n == "List") return std::make_unique<List>();
    if (n == "ListHeader") return std::make_unique<ListHeader>();
    if (n == "ListHeaderItem") return std::make_unique<ListHeaderItem>();
    if (n == "ListContainerElement") return std::make_unique<ListContainerElement>();
    if (n == "ListLabelElement") return std::make_unique<ListLabelElement>();
    if (n == "GifAnim") return std::make_unique<GifAnim>();
    if (n == "Menu") return std::make_unique<MenuLayout>();
    if (n == "MenuElement") return std::make_unique<MenuElement>();
    return nullptr;
}

namespace {

bool IsResourceElement(std::string_view n) { return n == "Font" || n == "Default" || n == "Image"; }

void ApplyFont(const pugi::xml_node& node, PaintManager& pm) {
    FontSpec f;
    f.face = node.attribute("name").as_string("");
    f.size = node.attribute("size").as_int(12);
    f.bold = ParseBool(node.attribute("bold").as_string(""));
    f.italic = ParseBool(node.attribute("italic").as_string(""));
    f.underline = ParseBool(node.attribute("underline").as_string(""));
    int id = node.attribute("id").as_int(-1);
    pm.AddFont(id, f, ParseBool(node.attribute("default").as_string("")));
}

void ApplyResources(const pugi::xml_node& parent, PaintManager& pm) {
    for (auto child : parent.children()) {
        std::string_view n = child.name();
        if (n == "Font") ApplyFont(child, pm);
        else if (n == "Default")
            pm.AddDefaultAttributeList(child.attribute("name").as_string(""), child.attribute("value").as_string(""));
        else if (n == "Image") pm.GetImage(child.attribute("name").as_string(""));
    }
}

void ApplyWindowAttributes(const pugi::xml_node& w, PaintManager& pm) {
    WindowSkinInfo& info = pm.SkinInfo();
    for (auto a : w.attributes()) {
        std::string_view n = a.name();
        std::string_view v = a.value();
        if (n == "size") info.initSize = ParseSize(v).value_or(Size{});
        else if (n == "mininfo") info.minSize = ParseSize(v).value_or(Size{});
        else if (n == "maxinfo") info.maxSize = ParseSize(v).value_or(Size{});
        else if (n == "caption") info.caption = ParseRect(v).value_or(Rect{});
        else if (n == "sizebox") info.sizeBox = ParseRect(v).value_or(Rect{});
        else if (n == "roundcorner") info.roundCorner = ParseSize(v).value_or(Size{});
        else if (n == "showshadow") info.showShadow = ParseBool(v);
        else if (n == "shadowimage") info.shadowImage = v;
        else if (n == "bkcolor") info.bkColor = ParseColor(v).value_or(0);
        else if (n == "bordercolor") info.borderColor = ParseColor(v).value_or(0);
        else if (n == "bordersize") info.borderSize = ParseInt(v).value_or(0);
    }
}

class TreeBuilder {
public:
    TreeBuilder(PaintManager& pm, const ControlFactory& factory) : m_pm(pm), m_factory(factory) {}

    std::unique_ptr<Control> Build(const pugi::xml_node& node) {
        std::string_view cls = node.name();
        std::unique_ptr<Control> c = CreateBuiltinControl(cls);
        if (!c && m_factory) c = m_factory(cls);
        if (!c) return nullptr;  // unknown element: skipped with its sub-tree
        // Class defaults first, then the element's own attributes.
        if (auto* defaults = m_pm.GetDefaultAttributes(cls))
            for (auto& [n, v] : *defaults) c->SetAttribute(n, v);
        for (auto a : node.attributes()) c->SetAttribute(a.name(), a.value());
        if (auto* container = dynamic_cast<Container*>(c.get())) {
            for (auto child : node.children()) {
                if (child.type() != pugi::node_element || IsResourceElement(child.name())) continue;
                if (auto built = Build(child)) container->Add(std::move(built));
            }
        }
        return c;
    }

private:
    PaintManager& m_pm;
    const ControlFactory& m_factory;
};

}  // namespace

namespace {
// Parsed layouts of the current archive: a list row is built thousands of
// times from the same file. UI thread only.
struct ParsedLayouts {
    unsigned generation = 0;
    std::unordered_map<std::string, std::shared_ptr<pugi::xml_document>> docs;
};
ParsedLayouts& Cache() {
    static ParsedLayouts cache;
    return cache;
}
}  // namespace

std::unique_ptr<Control> DialogBuilder::Create(const std::string& file, PaintManager& pm,
                                               const ControlFactory& factory, bool applyWindow) {
    m_error.clear();
    ParsedLayouts& cache = Cache();
    if (cache.generation != SkinArchive::Global().Generation()) {
        cache.docs.clear();
        cache.generation = SkinArchive::Global().Generation();
    }
    auto it = cache.docs.find(file);
    if (it == cache.docs.end()) {
        auto bytes = SkinArchive::Global().Read(file);
        if (!bytes) {
            m_error = "missing in the skin archive: " + file;
            return nullptr;
        }
        auto doc = std::make_shared<pugi::xml_document>();
        auto result = doc->load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            m_error = std::string("not well-formed XML: ") + result.description();
            return nullptr;
        }
        it = cache.docs.emplace(file, std::move(doc)).first;
    }
    auto doc = it->second;  // kept while building, whatever the factory does
    return BuildDocument(*doc, pm, factory, applyWindow);
}

std::unique_ptr<Control> DialogBuilder::CreateFromString(std::string_view xml, PaintManager& pm,
                                                         const ControlFactory& factory, bool applyWindow) {
    m_error.clear();
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        m_error = std::string("not well-formed XML: ") + result.description();
        return nullptr;
    }
    return BuildDocument(doc, pm, factory, applyWindow);
}

std::unique_ptr<Control> DialogBuilder::BuildDocument(const pugi::xml_document& doc, PaintManager& pm,
                                                      const ControlFactory& factory, bool applyWindow) {
    pugi::xml_node root = doc.document_element();
    TreeBuilder builder(pm, factory);
    if (std::string_view(root.name()) == "Window") {
        if (applyWindow) ApplyWindowAttributes(root, pm);
        ApplyResources(root, pm);
        for (auto child : root.children()) {
            if (child.type() != pugi::node_element || IsResourceElement(child.name())) continue;
            if (auto built = builder.Build(child)) return built;
        }
        m_error = "the window layout has no control";
        return nullptr;
    }
    auto built = builder.Build(root);
    if (!built) m_error = std::string("unknown root element: ") + root.name();
    return built;
}

}  // namespace ui
