#include "KindFields.h"

#include <algorithm>
#include <map>
#include <vector>

#include "EntityWriter.h"
#include "KindGroups.h"
#include "ObjectReader.h"

namespace cad::dwg {
namespace {

bool Stored(const Field& f, Version v) {
    return v >= f.since;
}

Point3 Default(const Field& f) {
    if (f.bits == Bits::Normal)
        return {0, 0, 1};
    if (f.bits == Bits::Scale)
        return {1, 1, 1};
    return {f.def, f.def, f.def};
}

int Step(const Field& f) {
    return f.bits == Bits::Scale ? 1 : 10;
}

void PushColor(Tags& t, const Field& f, uint32_t word, Version v) {
    if (v < Version::R2007) {
        t.push_back(Tag(f.code, int(word)));
        return;
    }
    const uint32_t method = word >> 24;
    t.push_back(Tag(63, method == 0xC1 ? 0 : method == 0xC3 ? int(word & 0xFF) : 256));
    if (method == 0xC2)
        t.push_back(Tag(421, int(word & 0xFFFFFF)));
}

} // namespace

void ReadFields(Streams& s, std::span<const Field> fields, uint64_t self, Tags& out) {
    BitReader& r = s.dat;
    const Version v = r.version();
    std::vector<std::pair<int, Tags>> parts;
    for (const Field& f : fields) {
        if (!Stored(f, v))
            continue;
        Tags t;
        switch (f.bits) {
        case Bits::B:
        case Bits::RC:
        case Bits::BS:
        case Bits::BL: {
            const int x = f.bits == Bits::B    ? int(r.B())
                          : f.bits == Bits::RC ? int(r.RC())
                          : f.bits == Bits::BS ? int(r.BS())
                                               : int(r.BL());
            if (!f.optional || x != int(f.def))
                t.push_back(Tag(f.code, x));
            break;
        }
        case Bits::BD:
        case Bits::Angle: {
            const double x = r.BD();
            if (!f.optional || x != f.def)
                t.push_back(Tag(f.code, f.bits == Bits::Angle ? Deg(x) : x));
            break;
        }
        case Bits::Point:
        case Bits::Normal:
        case Bits::Scale: {
            const Point3 p = r.BD3(), d = Default(f);
            if (f.optional && p.x == d.x && p.y == d.y && p.z == d.z)
                break;
            const int step = Step(f);
            t.push_back(Tag(f.code, p.x));
            t.push_back(Tag(f.code + step, p.y));
            t.push_back(Tag(f.code + 2 * step, p.z));
            break;
        }
        case Bits::Text:
            t.push_back(Tag(f.code, s.TV()));
            break;
        case Bits::Handle:
            PushHandle(t, f.code, s.Hd().Resolve(self), !f.optional);
            break;
        case Bits::Color:
            PushColor(t, f, uint32_t(RawColor(s)), v);
            break;
        }
        parts.emplace_back(f.rank, std::move(t));
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [rank, t] : parts)
        out.insert(out.end(), t.begin(), t.end());
}

void WriteFields(EntityJob& j, std::span<const Field> fields, const GroupValues& g) {
    BitWriter& d = j.d();
    std::map<int, int> seen; // fields of each code so far
    for (const Field& f : fields) {
        const int nth = seen[f.code]++;
        if (!Stored(f, j.v()))
            continue;
        switch (f.bits) {
        case Bits::B:
            d.WriteB(g.Int(f.code, (long long)f.def, nth) != 0);
            break;
        case Bits::RC:
            d.WriteRC(uint8_t(g.Int(f.code, (long long)f.def, nth)));
            break;
        case Bits::BS:
            d.WriteBS(int(g.Int(f.code, (long long)f.def, nth)));
            break;
        case Bits::BL:
            d.WriteBL(int32_t(g.Int(f.code, (long long)f.def, nth)));
            break;
        case Bits::BD:
            d.WriteBD(g.Real(f.code, f.def, nth));
            break;
        case Bits::Angle:
            d.WriteBD(Rad(g.Real(f.code, f.def, nth)));
            break;
        case Bits::Point:
        case Bits::Normal:
        case Bits::Scale: {
            const Point3 def = Default(f);
            const int step = Step(f);
            d.WriteBD3({g.Real(f.code, def.x, nth), g.Real(f.code + step, def.y, nth),
                        g.Real(f.code + 2 * step, def.z, nth)});
            break;
        }
        case Bits::Text:
            j.w.TV(g.Str(f.code, {}, nth));
            break;
        case Bits::Handle: {
            const uint64_t h = g.Handle(f.code);
            j.w.Hd(5, j.ctx.Written(h) ? h : 0);
            break;
        }
        case Bits::Color: {
            // Either form, whichever the source's version gave.
            long long word = 0xC0000000LL;
            if (const Tag* w = g.Find(f.code, nth))
                word = uint32_t(w->AsInt());
            else if (const Tag* rgb = g.Find(421))
                word = 0xC2000000LL | (rgb->AsInt() & 0xFFFFFF);
            else if (const Tag* aci = g.Find(63)) {
                const long long i = aci->AsInt();
                word = i == 0 ? 0xC1000000LL : i >= 256 ? 0xC0000000LL : 0xC3000000LL | (i & 0xFF);
            }
            j.w.CMC(ColorOfWord(word));
            break;
        }
        }
    }
}

} // namespace cad::dwg
