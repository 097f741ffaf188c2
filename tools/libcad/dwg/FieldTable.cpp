#include "FieldTable.h"

#include <algorithm>
#include <map>
#include <vector>

#include "DwgError.h"
#include "EntityWriter.h"
#include "KindGroups.h"
#include "ObjectReader.h"
#include "ObjectWriter.h"
#include "TextCodec.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

// The value kind of an expression without a value.
constexpr int kNoValue = -9999;

Point3 DefaultPoint(const Field& f) {
    if (f.bits == Bits::Normal)
        return {0, 0, 1};
    if (f.bits == Bits::Scale)
        return {1, 1, 1};
    return {f.def, f.def, f.def};
}

// How far apart the codes of a point's coordinates are.
int Step(const Field& f) {
    return f.bits == Bits::Scale ? 1 : 10;
}

void PushColor(Tags& t, int code, uint32_t word, Version v) {
    if (v < Version::R2007) {
        t.push_back(Tag(code, int(word)));
        return;
    }
    const uint32_t method = word >> 24;
    t.push_back(Tag(63, method == 0xC1 ? 0 : method == 0xC3 ? int(word & 0xFF) : 256));
    if (method == 0xC2)
        t.push_back(Tag(421, int(word & 0xFFFFFF)));
}

// An integer field's group, left out at its default when a DXF leaves it out.
void PushInt(Tags& out, const Field& f, int x) {
    if (!f.omitted || x != int(f.def))
        out.push_back(Tag(f.code, x));
}

// The class version of the part being read or written: the group after its marker.
long long ClassVersion(const Tag* begin, const Tag* end) {
    for (const Tag* t = end; t != begin; --t)
        if (t[-1].code == 100)
            return t != end ? t->AsInt() : 0;
    return 0;
}

void DecodeRange(std::span<const Field> t, Streams& s, uint64_t self, Tags& out) {
    BitReader& r = s.dat;
    for (size_t i = 0; i < t.size(); i += Width(t, i)) {
        const Field& f = t[i];
        if (r.version() < f.since)
            continue;
        const auto reps = t.subspan(i + 1, Width(t, i) - 1);
        switch (f.bits) {
        case Bits::BL:
            PushInt(out, f, int(r.BL()));
            break;
        case Bits::BS:
            PushInt(out, f, int(r.BS()));
            break;
        case Bits::B:
            PushInt(out, f, int(r.B()));
            break;
        case Bits::RC:
            PushInt(out, f, int(r.RC()));
            break;
        case Bits::BD:
        case Bits::Angle: {
            const double x = r.BD();
            if (!f.omitted || x != f.def)
                out.push_back(Tag(f.code, f.bits == Bits::Angle ? Deg(x) : x));
            break;
        }
        case Bits::BD3:
        case Bits::Normal:
        case Bits::Scale: {
            const Point3 p = r.BD3(), d = DefaultPoint(f);
            if (f.omitted && p.x == d.x && p.y == d.y && p.z == d.z)
                break;
            const int step = Step(f);
            out.push_back(Tag(f.code, p.x));
            out.push_back(Tag(f.code + step, p.y));
            out.push_back(Tag(f.code + 2 * step, p.z));
            break;
        }
        case Bits::TV:
            out.push_back(Tag(f.code, s.TV()));
            break;
        case Bits::H:
            if (const uint64_t h = s.Hd().Resolve(self); f.code)
                PushHandle(out, f.code, h, !f.omitted);
            break;
        case Bits::Color:
            PushColor(out, f.code, uint32_t(RawColor(s)), r.version());
            break;
        case Bits::Marker:
            out.push_back(Tag(100, f.marker));
            break;
        case Bits::Owned: {
            const bool owned = r.B();
            PushHandle(out, owned ? 360 : 330, s.Hd().Resolve(self), true);
            break;
        }
        case Bits::Empty:
            if ((f.ref == int(Bits::B) ? r.B() : r.BL()) != 0)
                throw DwgError("a part of a form not described");
            out.push_back(Tag(f.code, 0));
            break;
        case Bits::Part:
            DecodeRange(std::span(f.part, size_t(f.span)), s, self, out);
            break;
        case Bits::From:
            if (ClassVersion(out.data(), out.data() + out.size()) >= f.ref)
                DecodeRange(reps, s, self, out);
            break;
        case Bits::Expr: {
            const int32_t parent = r.BL(), major = r.BL(), minor = r.BL();
            const int kind = r.BS();
            if (parent != -1 || (kind != kNoValue && kind != 40))
                throw DwgError("an expression of a form not described");
            const double value = kind == 40 ? r.BD() : 0;
            out.push_back(Tag(90, int(r.BL())));
            out.push_back(Tag(98, int(major)));
            out.push_back(Tag(99, int(minor)));
            if (kind == 40)
                out.insert(out.end(), {Tag(1, ""), Tag(70, 40), Tag(140, value)});
            break;
        }
        case Bits::Name: {
            if (r.version() < Version::R2013) {
                out.push_back(Tag(f.code, s.TV()));
                break;
            }
            const bool byText = r.B();
            const int32_t n = r.BL();
            if (byText || n < 0 || n >= f.span || !f.names[n][0])
                throw DwgError("a class of a number not described");
            out.push_back(Tag(f.code, f.names[n]));
            break;
        }
        case Bits::Count: {
            // Each repetition takes a bit of the data or the handles at least.
            const uint32_t n = uint32_t(r.BL());
            if (n > r.bitsLeft() + s.hdl().bitsLeft())
                throw DwgError("count larger than the object");
            if (f.code)
                out.push_back(Tag(f.code, int(n)));
            for (uint32_t k = 0; k < n; ++k)
                DecodeRange(reps, s, self, out);
            break;
        }
        case Bits::Rest:
            while (r.bitsLeft() > size_t(f.ref)) {
                const size_t before = r.bitsLeft();
                DecodeRange(reps, s, self, out);
                if (r.bitsLeft() >= before)
                    throw DwgError("repeated fields take no bits");
            }
            break;
        default: // the versioned tables' own (ReadVersioned)
            throw DwgError("a field only a versioned table holds");
        }
    }
}

// The groups being written, front to back.
struct Cursor {
    const Tag* begin;
    const Tag* at;
    const Tag* end;
    bool Next(int code) const { return at != end && at->code == code; }
};

// The code a repetition starts with, which says whether another one follows.
int FirstCode(std::span<const Field> reps) {
    for (const Field& f : reps)
        if (f.bits != Bits::Count || f.code)
            return f.code;
    return 0;
}

// What a field a source does not give is written as.
void WriteZero(Bits b, ObjectWriter& w) {
    BitWriter& d = w.dat();
    switch (b) {
    case Bits::BL:
        d.WriteBL(0);
        break;
    case Bits::BS:
        d.WriteBS(0);
        break;
    case Bits::BD:
        d.WriteBD(0);
        break;
    case Bits::B:
        d.WriteB(false);
        break;
    case Bits::RC:
        d.WriteRC(0);
        break;
    case Bits::BD3:
        d.WriteBD3({});
        break;
    case Bits::TV:
        w.TV("");
        break;
    default:
        break;
    }
}

bool EncodeRange(std::span<const Field> t, Cursor& c, const EncodeContext& ctx, ObjectWriter* w) {
    const Version v = ctx.version;
    for (size_t i = 0; i < t.size(); i += Width(t, i)) {
        const Field& f = t[i];
        // A field of later files: a source of another version may give it or not.
        if (f.since > Version::R13 && (v < f.since || !c.Next(f.code))) {
            if (v < f.since) {
                c.at += c.Next(f.code) ? (f.bits == Bits::BD3 ? 3 : 1) : 0;
                if (c.at > c.end)
                    return false;
            } else if (w) {
                WriteZero(f.bits, *w);
            }
            continue;
        }
        const auto reps = t.subspan(i + 1, Width(t, i) - 1);
        if (f.bits == Bits::Count || f.bits == Bits::Rest) {
            long long n = 0;
            if (f.code) {
                if (!c.Next(f.code))
                    return false;
                n = (c.at++)->AsInt();
            } else {
                // As many as follow: each must be whole.
                const int first = FirstCode(reps);
                for (Cursor dry = c; dry.Next(first) && EncodeRange(reps, dry, ctx, nullptr);)
                    ++n;
            }
            if (n < 0 || n > c.end - c.at)
                return false;
            if (w && f.bits == Bits::Count)
                w->dat().WriteBL(int32_t(n));
            for (long long k = 0; k < n; ++k)
                if (!EncodeRange(reps, c, ctx, w))
                    return false;
            continue;
        }
        if (f.bits == Bits::Expr) {
            if (c.end - c.at < 3 || !c.Next(90) || c.at[1].code != 98 || c.at[2].code != 99)
                return false;
            const Tag* g = c.at;
            c.at += 3;
            const Tag* value = nullptr;
            if (c.Next(1) || c.Next(70)) {
                c.at += c.Next(1);
                if (c.end - c.at < 2 || !c.Next(70) || c.at->AsInt() != 40 || c.at[1].code != 140)
                    return false;
                value = c.at + 1;
                c.at += 2;
            }
            if (w) {
                BitWriter& d = w->dat();
                d.WriteBL(-1); // no parent
                d.WriteBL(int32_t(g[1].AsInt()));
                d.WriteBL(int32_t(g[2].AsInt()));
                d.WriteBS(value ? 40 : kNoValue);
                if (value)
                    d.WriteBD(value->AsDouble());
                d.WriteBL(int32_t(g[0].AsInt()));
            }
            continue;
        }
        if (f.bits == Bits::Part) {
            if (!EncodeRange(std::span(f.part, size_t(f.span)), c, ctx, w))
                return false;
            continue;
        }
        if (f.bits == Bits::From) {
            if (ClassVersion(c.begin, c.at) >= f.ref && !EncodeRange(reps, c, ctx, w))
                return false;
            continue;
        }
        if (f.bits == Bits::Marker) {
            if (!c.Next(100) || c.at->value != f.marker)
                return false;
            ++c.at;
            continue;
        }
        if (f.bits == Bits::H && !f.code) {
            if (w)
                w->Hd(uint8_t(f.ref), 0);
            continue;
        }
        int number = 0;
        if (f.bits == Bits::Name && v >= Version::R2013) {
            while (number < f.span &&
                   (!c.Next(f.code) || c.at->value != f.names[number] || !f.names[number][0]))
                ++number;
            if (number == f.span)
                return false;
        }
        const int groups = f.bits == Bits::BD3 ? 3 : 1;
        if (f.bits == Bits::Owned && !c.Next(360) && !c.Next(330))
            return false;
        for (int k = 0; k < groups && f.bits != Bits::Owned; ++k)
            if (c.end - c.at <= k || c.at[k].code != f.code + 10 * k)
                return false;
        if (f.bits == Bits::Empty && c.at->AsInt() != 0)
            return false;
        const Tag& g = *c.at;
        c.at += groups;
        if (!w)
            continue;
        BitWriter& d = w->dat();
        switch (f.bits) {
        case Bits::BL:
            d.WriteBL(int32_t(g.AsInt()));
            break;
        case Bits::BS:
            d.WriteBS(int(g.AsInt()));
            break;
        case Bits::BD:
            d.WriteBD(g.AsDouble());
            break;
        case Bits::B:
            d.WriteB(g.AsInt() != 0);
            break;
        case Bits::RC:
            d.WriteRC(uint8_t(g.AsInt()));
            break;
        case Bits::BD3:
            d.WriteBD3(Point3{g.AsDouble(), (&g)[1].AsDouble(), (&g)[2].AsDouble()});
            break;
        case Bits::TV:
            w->TV(g.value);
            break;
        case Bits::Name:
            if (v >= Version::R2013) {
                d.WriteB(false);
                d.WriteBL(number);
            } else if (v >= Version::R2007) {
                // Stored without the terminating zero other texts have.
                const std::u16string units = Utf8ToUtf16(g.value);
                w->str().WriteBS(int(units.size()));
                for (char16_t u : units)
                    w->str().WriteRS(int(u));
            } else {
                w->TV(g.value);
            }
            break;
        case Bits::H:
        case Bits::Owned: {
            const uint64_t h = ParseHandle(g.value);
            const bool owned = g.code == 360;
            if (f.bits == Bits::Owned)
                d.WriteB(owned);
            w->Hd(uint8_t(f.bits == Bits::H ? f.ref : owned ? 3 : 4), ctx.Written(h) ? h : 0);
            break;
        }
        case Bits::Empty:
            if (f.ref == int(Bits::B))
                d.WriteB(false);
            else
                d.WriteBL(0);
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

void ReadFields(std::span<const Field> table, Streams& s, uint64_t self, Tags& out) {
    std::vector<std::pair<int, Tags>> parts;
    for (size_t i = 0; i < table.size(); i += Width(table, i)) {
        Tags t;
        DecodeRange(table.subspan(i, Width(table, i)), s, self, t);
        parts.emplace_back(table[i].rank, std::move(t));
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [rank, t] : parts)
        out.insert(out.end(), t.begin(), t.end());
}

void WriteFields(std::span<const Field> table, const GroupValues& g, const EncodeContext& ctx,
                 ObjectWriter& w) {
    BitWriter& d = w.dat();
    std::map<int, int> seen; // fields of each code so far
    for (const Field& f : table) {
        const int nth = seen[f.code]++;
        if (ctx.version < f.since)
            continue;
        const auto integer = [&] { return g.Int(f.code, (long long)f.def, nth); };
        switch (f.bits) {
        case Bits::B:
            d.WriteB(integer() != 0);
            break;
        case Bits::RC:
            d.WriteRC(uint8_t(integer()));
            break;
        case Bits::BS:
            d.WriteBS(int(integer()));
            break;
        case Bits::BL:
            d.WriteBL(int32_t(integer()));
            break;
        case Bits::BD:
            d.WriteBD(g.Real(f.code, f.def, nth));
            break;
        case Bits::Angle:
            d.WriteBD(Rad(g.Real(f.code, f.def, nth)));
            break;
        case Bits::BD3:
        case Bits::Normal:
        case Bits::Scale: {
            const Point3 def = DefaultPoint(f);
            const int step = Step(f);
            d.WriteBD3({g.Real(f.code, def.x, nth), g.Real(f.code + step, def.y, nth),
                        g.Real(f.code + 2 * step, def.z, nth)});
            break;
        }
        case Bits::TV:
            w.TV(g.Str(f.code, {}, nth));
            break;
        case Bits::H: {
            const uint64_t h = g.Handle(f.code);
            w.Hd(uint8_t(f.ref), ctx.Written(h) ? h : 0);
            break;
        }
        case Bits::Color: {
            // Either form, whichever the source's version gave.
            long long word = 0xC0000000LL;
            if (const Tag* t = g.Find(f.code, nth))
                word = uint32_t(t->AsInt());
            else if (const Tag* rgb = g.Find(421))
                word = 0xC2000000LL | (rgb->AsInt() & 0xFFFFFF);
            else if (const Tag* aci = g.Find(63)) {
                const long long i = aci->AsInt();
                word = i == 0 ? 0xC1000000LL : i >= 256 ? 0xC0000000LL : 0xC3000000LL | (i & 0xFF);
            }
            w.CMC(ColorOfWord(word));
            break;
        }
        default: // the structured fields are the strict walk's (EncodeFields)
            break;
        }
    }
}

void DecodeFields(std::span<const Field> table, Streams& s, uint64_t self, Tags& out) {
    DecodeRange(table, s, self, out);
    if (s.dat.bitsLeft() != 0)
        throw DwgError("data left after the fields");
}

bool EncodeFields(std::span<const Field> table, const Tags& tags, const EncodeContext& ctx,
                  ObjectWriter* w) {
    Cursor c{tags.data(), tags.data(), tags.data() + tags.size()};
    while (c.at != c.end && c.at->code != 100)
        ++c.at;
    const Tag* end = c.at;
    while (end != c.end && end->code != 1001)
        ++end;
    c.end = end;
    return EncodeRange(table, c, ctx, w) && c.at == c.end;
}

} // namespace cad::dwg
