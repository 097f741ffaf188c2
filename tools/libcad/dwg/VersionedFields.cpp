// The walk of the versioned field tables: fields kept by version, a DXF's order rebuilt
// from their marks.
#include "FieldTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "DwgError.h"
#include "KindGroups.h"
#include "ObjectWriter.h"
#include "cad/Color.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

int TrueColorGroup(int group) {
    return group == 62 ? 420 : group + 358;
}

// The colour methods of a stored colour word (high byte).
constexpr uint32_t kByLayer = 0xC0, kByBlock = 0xC1, kTrue = 0xC2, kIndex = 0xC3, kNone = 0xC8;

void ReadColor(Streams& s, Version v, int group, Tags& out) {
    BitReader& r = s.dat;
    const int index = r.BS();
    if (v < Version::R2004) {
        out.push_back(Tag(group, index));
        return;
    }
    const uint32_t word = uint32_t(r.BL());
    if (r.RC() != 0)
        throw DwgError("a named colour in a style object"); // no file shows where it goes
    switch (word >> 24) {
    case kByLayer:
        out.push_back(Tag(group, 256));
        return;
    case kByBlock:
        out.push_back(Tag(group, 0));
        return;
    case kIndex:
        out.push_back(Tag(group, int(word & 0xFF)));
        return;
    case kNone:
        out.push_back(Tag(group, 257));
        return;
    case kTrue: // the index a DXF gives beside it is the nearest one
        out.push_back(Tag(group, NearestAci(int32_t(word & 0xFFFFFF))));
        out.push_back(Tag(TrueColorGroup(group), int(word & 0xFFFFFF)));
        return;
    default:
        throw DwgError("unknown colour method in a style object");
    }
}

// As the writing program stores them: from 2004 the short stays 0, the word says it all.
void WriteColor(ObjectWriter& w, Version v, int index, const Tag* trueColor) {
    BitWriter& d = w.dat();
    if (v < Version::R2004) {
        d.WriteBS(index);
        return;
    }
    uint32_t word = 0;
    if (trueColor) {
        word = kTrue << 24 | (uint32_t(trueColor->AsInt()) & 0xFFFFFF);
    } else if (index == 256) {
        word = kByLayer << 24;
    } else if (index == 0) {
        word = kByBlock << 24;
    } else if (index == 257) {
        word = kNone << 24;
    } else {
        word = kIndex << 24 | uint32_t(index & 0xFF);
    }
    d.WriteBS(0);
    d.WriteBL(int32_t(word));
    d.WriteRC(0);
}

// The last value of each group code a walk has met, for the fields stored only after a 1.
class LastValues {
  public:
    void Set(int code, long long v) {
        for (auto& [c, x] : m_values)
            if (c == code) {
                x = v;
                return;
            }
        m_values.emplace_back(code, v);
    }
    bool IsOne(int code) const {
        for (const auto& [c, x] : m_values)
            if (c == code)
                return x == 1;
        return false;
    }

  private:
    std::vector<std::pair<int, long long>> m_values;
};

// A value as the field's own: texts alike, numbers equal.
bool Same(const Field& f, const Tag& t) {
    return t.value == f.value ||
           (f.bits != Bits::TV && t.AsDouble() == Tag(f.code, f.value).AsDouble());
}

bool IsIdentity(const Tags& m) {
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i].AsDouble() != (i % 5 == 0 ? 1.0 : 0.0))
            return false;
    return true;
}

// The fields in the order a DXF gives them: a late one after those that follow it, up to
// the next Const field; one placed after another right behind that one.
std::vector<size_t> DxfOrder(std::span<const Field> fields) {
    std::vector<size_t> order, late;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].after >= 0)
            continue;
        if (fields[i].bits == Bits::Const) {
            order.insert(order.end(), late.begin(), late.end());
            late.clear();
        }
        (fields[i].late ? late : order).push_back(i);
    }
    order.insert(order.end(), late.begin(), late.end());
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].after >= 0) {
            auto at = std::find(order.begin(), order.end(), size_t(fields[i].after));
            order.insert(at == order.end() ? at : at + 1, i);
        }
    return order;
}

} // namespace

void ReadVersioned(std::span<const Field> fields, Streams& s, uint64_t self, Version v, Tags& out) {
    BitReader& r = s.dat;
    LastValues last;
    std::vector<Tags> read(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (!f.In(v) || (f.onlyIf && !last.IsOne(f.onlyIf)))
            continue;
        Tags& got = read[i];
        switch (f.bits) {
        case Bits::B:
            got.push_back(Tag(f.code, int(r.B())));
            break;
        case Bits::BS:
            got.push_back(Tag(f.code, int(r.BS()) + f.shift));
            break;
        case Bits::BL:
            got.push_back(Tag(f.code, int(r.BL())));
            break;
        case Bits::BLReal:
            got.push_back(Tag(f.code, double(int32_t(r.BL()))));
            break;
        case Bits::BD:
            got.push_back(Tag(f.code, r.BD()));
            break;
        case Bits::RC:
            got.push_back(Tag(f.code, int(r.RC())));
            break;
        case Bits::TV:
            got.push_back(Tag(f.code, s.TV()));
            break;
        case Bits::CMC:
            ReadColor(s, v, f.code, got);
            break;
        case Bits::Matrix:
            for (int i = 0; i < 16; ++i)
                got.push_back(Tag(f.code, r.BD()));
            if (f.omitted && IsIdentity(got))
                got.clear();
            break;
        case Bits::Reals12:
            for (int i = 0; i < 12; ++i)
                got.push_back(Tag(f.code, r.BD()));
            break;
        case Bits::BD3:
            PushPoint(got, f.code, r.BD3());
            break;
        case Bits::RD2List: {
            const uint32_t n = Count(r, uint32_t(uint16_t(r.BS())), 128);
            got.push_back(Tag(f.code, int(n)));
            for (uint32_t k = 0; k < n; ++k) {
                const Point2 p = r.RD2();
                got.push_back(Tag(10, p.x));
                got.push_back(Tag(20, p.y));
            }
            break;
        }
        case Bits::BDList: {
            const uint32_t n = Count(r, uint32_t(r.BL()), 2);
            got.push_back(Tag(f.code, int(n)));
            for (uint32_t k = 0; k < n; ++k)
                got.push_back(Tag(40, r.BD()));
            break;
        }
        case Bits::Const:
            got.push_back(Tag(f.code, f.value));
            break;
        case Bits::H:
            PushHandle(got, f.code, s.Hd().Resolve(self), true);
            break;
        default: // the structured fields are the other walks'
            throw DwgError("a field a versioned table does not hold");
        }
        if (got.size() == 1) {
            last.Set(f.code, got.front().AsInt());
            if (f.refuse >= 0 && got.front().AsInt() == f.refuse)
                throw DwgError("a form of " + std::to_string(f.code) + " " + got.front().value +
                               " that is not decoded");
            if (f.omitted && Same(f, got.front()))
                got.clear();
        }
    }
    for (size_t i : DxfOrder(fields))
        out.insert(out.end(), read[i].begin(), read[i].end());
}

bool FieldsFit(std::span<const Field> fields, Version v, const Tags& groups) {
    for (const Field& f : fields) {
        if (!f.In(v) || f.refuse < 0)
            continue;
        for (const Tag& t : groups)
            if (t.code == f.code && t.AsInt() == f.refuse)
                return false;
    }
    return true;
}

std::vector<int> GroupsNotStored(std::span<const Field> fields, Version v, const Tags& groups) {
    std::vector<int> out;
    // A list of reals takes as many 40 groups as it holds.
    const bool list = std::any_of(fields.begin(), fields.end(), [&](const Field& f) {
        return f.In(v) && f.bits == Bits::BDList;
    });
    for (const Tag& t : groups) {
        if ((t.code >= 420 && t.code <= 425) || (list && t.code == 40) ||
            std::find(out.begin(), out.end(), t.code) != out.end())
            continue;
        // More groups of the code than fields of it (a matrix takes 16).
        const auto held = std::count_if(groups.begin(), groups.end(),
                                        [&](const Tag& g) { return g.code == t.code; });
        long stored = 0;
        for (const Field& f : fields)
            if (f.In(v) && f.code == t.code)
                stored += f.bits == Bits::Matrix ? 16 : f.bits == Bits::Reals12 ? 12 : 1;
        if (held > stored)
            out.push_back(t.code);
    }
    return out;
}

void OrderAs(Tags& t, std::span<const int> codes) {
    // A code not listed (a true colour) stays with the group before it.
    std::vector<std::pair<size_t, Tag>> ranked;
    size_t rank = 0;
    for (Tag& g : t) {
        const auto at = std::find(codes.begin(), codes.end(), g.code);
        if (at != codes.end())
            rank = size_t(at - codes.begin());
        ranked.emplace_back(rank, std::move(g));
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = std::move(ranked[i].second);
}

void WriteVersioned(std::span<const Field> fields, const Tags& groups, const EncodeContext& ctx,
                    ObjectWriter& w, std::span<const int> order) {
    const Version v = ctx.version;
    BitWriter& d = w.dat();
    // The fields of the version in the order a DXF gives them.
    std::vector<size_t> sequence;
    for (size_t i : DxfOrder(fields))
        if (fields[i].In(v))
            sequence.push_back(i);
    auto rank = [&](size_t i) {
        return size_t(std::find(order.begin(), order.end(), fields[i].code) - order.begin());
    };
    if (!order.empty())
        std::stable_sort(sequence.begin(), sequence.end(),
                         [&](size_t a, size_t b) { return rank(a) < rank(b); });
    // The groups read front to back: a field whose group is not next takes none when a DXF
    // may leave it out (its default, or stored only after a 1), else the next of its code.
    size_t at = 0;
    auto take = [&](const Field& f, int code) -> const Tag* {
        if (at < groups.size() && groups[at].code == code)
            return &groups[at++];
        if (f.omitted || f.onlyIf)
            return nullptr;
        for (size_t k = at; k < groups.size(); ++k)
            if (groups[k].code == code) {
                at = k + 1;
                return &groups[k];
            }
        return nullptr;
    };
    std::vector<std::vector<const Tag*>> taken(fields.size());
    for (size_t i : sequence) {
        const Field& f = fields[i];
        if (f.bits == Bits::BD3) {
            for (int k = 0; k < 3; ++k)
                taken[i].push_back(take(f, f.code + 10 * k));
            continue;
        }
        const int values = f.bits == Bits::Matrix ? 16 : f.bits == Bits::Reals12 ? 12 : 1;
        for (int k = 0; k < values; ++k)
            taken[i].push_back(take(f, f.code));
        if (f.bits == Bits::RD2List && taken[i].front())
            for (long long k = taken[i].front()->AsInt(); k > 0; --k) {
                taken[i].push_back(take(f, 10));
                taken[i].push_back(take(f, 20));
            }
        if (f.bits == Bits::CMC && at < groups.size() &&
            groups[at].code == TrueColorGroup(f.code) && taken[i].front())
            ++at;
        if (f.bits == Bits::BDList && taken[i].front())
            for (long long k = taken[i].front()->AsInt(); k > 0; --k)
                taken[i].push_back(take(f, 40));
    }
    LastValues last;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (!f.In(v) || (f.onlyIf && !last.IsOne(f.onlyIf)))
            continue;
        if (f.bits == Bits::Matrix) {
            const bool all = std::all_of(taken[i].begin(), taken[i].end(),
                                         [](const Tag* t) { return t != nullptr; });
            for (int k = 0; k < 16; ++k)
                d.WriteBD(all ? taken[i][size_t(k)]->AsDouble() : k % 5 == 0 ? 1.0 : 0.0);
            continue;
        }
        auto real = [&](size_t k, double def) {
            return k < taken[i].size() && taken[i][k] ? taken[i][k]->AsDouble() : def;
        };
        if (f.bits == Bits::Reals12) { // by default a 4 x 3 identity, column by column
            for (size_t k = 0; k < 12; ++k)
                d.WriteBD(real(k, k < 9 && k % 4 == 0 ? 1.0 : 0.0));
            continue;
        }
        if (f.bits == Bits::BD3) {
            d.WriteBD3(Point3{real(0, 0), real(1, 0), real(2, 0)});
            continue;
        }
        if (f.bits == Bits::RD2List) {
            const size_t n = taken[i].size() / 2;
            d.WriteBS(int(n));
            for (size_t k = 0; k < n; ++k)
                d.WriteRD2(Point2{real(1 + 2 * k, 0), real(2 + 2 * k, 0)});
            continue;
        }
        if (f.bits == Bits::BDList) {
            std::vector<double> values;
            for (size_t k = 1; k < taken[i].size() && taken[i][k]; ++k)
                values.push_back(taken[i][k]->AsDouble());
            d.WriteBL(int32_t(values.size()));
            for (double x : values)
                d.WriteBD(x);
            continue;
        }
        const Tag* t = taken[i].front();
        const Tag fallback(f.code, f.value);
        const Tag& g = t ? *t : fallback;
        last.Set(f.code, g.AsInt());
        switch (f.bits) {
        case Bits::B:
            d.WriteB(g.AsInt() != 0);
            break;
        case Bits::BS:
            d.WriteBS(int(g.AsInt()) - f.shift);
            break;
        case Bits::BL:
            d.WriteBL(int32_t(g.AsInt()));
            break;
        case Bits::BLReal:
            d.WriteBL(int32_t(std::lround(g.AsDouble())));
            break;
        case Bits::BD:
            d.WriteBD(g.AsDouble());
            break;
        case Bits::RC:
            d.WriteRC(uint8_t(g.AsInt()));
            break;
        case Bits::TV:
            w.TV(g.value);
            break;
        case Bits::CMC: {
            const Tag* tc =
                t && t + 1 != groups.data() + groups.size() && t[1].code == TrueColorGroup(f.code)
                    ? t + 1
                    : nullptr;
            WriteColor(w, v, int(g.AsInt()), tc);
            break;
        }
        default: // Const is not stored; the lists are written above
            break;
        case Bits::H: {
            const uint64_t h = t ? ParseHandle(t->value) : 0;
            w.Hd(5, ctx.Written(h) ? h : 0);
            break;
        }
        }
    }
}

} // namespace cad::dwg
