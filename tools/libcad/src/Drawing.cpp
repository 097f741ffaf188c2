#include "cad/Drawing.h"
#include <algorithm>
#include <map>

namespace cad {

namespace {
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}
bool StartsNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

template <class R> R* FindIn(std::vector<R>& v, std::string_view name) {
    for (auto& r : v)
        if (EqualNoCase(r.name, name))
            return &r;
    return nullptr;
}

void MaxHandle(Handle& m, Handle h) {
    m = std::max(m, h);
}
void MaxInTags(Handle& m, const Tags& tags) {
    for (const auto& t : tags)
        if (t.code == 5 || t.code == 105)
            MaxHandle(m, ParseHandle(t.value));
}
void MaxInEntity(Handle& m, const Entity& e) {
    MaxHandle(m, e.handle);
    if (auto* p = e.As<Polyline>()) {
        for (const auto& v : p->vertices)
            MaxHandle(m, v.handle);
        MaxHandle(m, p->seqendHandle);
    }
    if (auto* i = e.As<Insert>()) {
        for (const auto& a : i->attribs)
            MaxInEntity(m, a);
        MaxHandle(m, i->seqendHandle);
    }
}
template <class R> void MaxInTable(Handle& m, const Table<R>& t) {
    MaxHandle(m, t.handle);
    for (const auto& r : t.records)
        MaxHandle(m, r.handle);
}
} // namespace

template <class R> R* Table<R>::Find(std::string_view name) {
    return FindIn(records, name);
}
template <class R> const R* Table<R>::Find(std::string_view name) const {
    return FindIn(const_cast<std::vector<R>&>(records), name);
}
template struct Table<GenericRecord>;
template struct Table<Linetype>;
template struct Table<Layer>;
template struct Table<TextStyle>;
template struct Table<DimStyle>;

bool Block::IsModelSpace() const {
    return EqualNoCase(name, "*Model_Space");
}
bool Block::IsPaperSpace() const {
    return StartsNoCase(name, "*Paper_Space");
}

const HeaderVar* Drawing::FindHeader(std::string_view name) const {
    for (const auto& h : header)
        if (h.name == name)
            return &h;
    return nullptr;
}

void Drawing::SetHeader(std::string_view name, Tags values) {
    for (auto& h : header)
        if (h.name == name) {
            h.values = std::move(values);
            return;
        }
    header.push_back({std::string(name), std::move(values)});
}

Block* Drawing::FindBlock(std::string_view name) {
    return FindIn(blocks, name);
}
const Block* Drawing::FindBlock(std::string_view name) const {
    return FindIn(const_cast<std::vector<Block>&>(blocks), name);
}

Block& Drawing::AddBlock(std::string name) {
    blocks.emplace_back();
    blocks.back().name = std::move(name);
    return blocks.back();
}

Block& Drawing::ModelSpace() {
    if (Block* b = FindBlock("*Model_Space"))
        return *b;
    blocks.insert(blocks.begin(), Block{});
    blocks.front().name = "*Model_Space";
    return blocks.front();
}

Block& Drawing::PaperSpace() {
    if (Block* b = FindBlock("*Paper_Space"))
        return *b;
    auto at = blocks.begin();
    if (!blocks.empty() && blocks.front().IsModelSpace())
        ++at;
    at = blocks.insert(at, Block{});
    at->name = "*Paper_Space";
    return *at;
}

Handle Drawing::NextHandle() const {
    Handle m = 0;
    MaxInTable(m, tables.vports);
    MaxInTable(m, tables.views);
    MaxInTable(m, tables.ucss);
    MaxInTable(m, tables.appids);
    MaxInTable(m, tables.linetypes);
    MaxInTable(m, tables.layers);
    MaxInTable(m, tables.styles);
    MaxInTable(m, tables.dimstyles);
    MaxHandle(m, tables.blockRecordTable);
    for (const auto& b : blocks) {
        MaxHandle(m, b.recordHandle);
        MaxHandle(m, b.beginHandle);
        MaxHandle(m, b.endHandle);
        for (const auto& e : b.entities)
            MaxInEntity(m, e);
    }
    for (const auto& o : objects) {
        MaxHandle(m, o.handle);
        MaxInTags(m, o.tags);
    }
    return m + 1;
}

std::vector<std::pair<std::string, std::size_t>> CountEntities(const Drawing& d) {
    std::map<std::string, std::size_t> n;
    for (const auto& b : d.blocks)
        if (b.IsModelSpace() || (b.IsPaperSpace() && b.name.size() == 12))
            for (const auto& e : b.entities)
                ++n[e.DxfName()];
    return {n.begin(), n.end()};
}

} // namespace cad
