#include "TableFields.h"

#include <cstdlib>
#include <map>

#include "KindGroups.h"
#include "TextCodec.h"
#include "cad/Color.h"
#include "cad/Handle.h"

namespace cad::dwg::tablefields {
namespace {

bool Stored(const Field& f, Version v) {
    return v >= f.since && v <= f.until;
}

bool Opens(Op op) {
    return op == Op::Repeat || op == Op::If || op == Op::Unless;
}

// The fields of a Repeat, If or Unless: up to its End.
FieldRun Body(FieldRun run, size_t at, size_t& next) {
    int depth = 0;
    for (size_t i = at + 1; i < run.size(); ++i) {
        const Op op = run[i].op;
        if (Opens(op))
            ++depth;
        else if (op == Op::End && depth-- == 0) {
            next = i + 1;
            return run.subspan(at + 1, i - at - 1);
        }
    }
    next = run.size();
    return run.subspan(at + 1);
}

bool Holds(long long value, int mask) {
    return mask ? (value & mask) != 0 : value != 0;
}

// Whether the body of an If or Unless runs.
bool Runs(const Field& f, long long value) {
    return Holds(value, f.arg) == (f.op == Op::If);
}

// The value a field has when the version does not store it or the source lacks it.
long long Default(const Field& f) {
    return f.text ? std::atoll(f.text) : 0;
}

// The colour word of a DXF index (0 ByBlock, 256 ByLayer, 257 none) and the true colour
// group beside it.
uint32_t WordOf(long long index, const Tag* trueColor) {
    if (trueColor)
        return 0xC2000000u | (uint32_t(trueColor->AsInt()) & 0xFFFFFF);
    if (index == 0)
        return 0xC1000000u;
    if (index == 256)
        return 0xC0000000u;
    if (index == 257)
        return 0xC8000000u;
    return 0xC3000000u | uint32_t(index & 0xFF);
}

int IndexOf(uint32_t word) {
    switch (word >> 24) {
    case 0xC1:
        return 0;
    case 0xC2:
        return NearestAci(int32_t(word & 0xFFFFFF));
    case 0xC3:
        return int(word & 0xFF);
    case 0xC8:
        return 257;
    default:
        return 256;
    }
}

struct Decoder {
    Streams& s;
    uint64_t self;
    Tags& out;
    std::map<int, long long> last;

    void Walk(FieldRun run, int shift) {
        BitReader& r = s.dat;
        const Version v = r.version();
        for (size_t i = 0; i < run.size();) {
            const Field& f = run[i];
            const int code = f.code + shift;
            size_t next = i + 1;
            if (Opens(f.op)) {
                FieldRun body = Body(run, i, next);
                if (Stored(f, v)) {
                    if (f.op != Op::Repeat) {
                        if (Runs(f, last[code]))
                            Walk(body, shift);
                    } else {
                        const long long n = f.arg ? f.arg : last[code];
                        const uint32_t count = Count(r, uint32_t(n < 0 ? 0 : n), 1);
                        for (uint32_t k = 0; k < count; ++k)
                            Walk(body, shift + int(k) * f.step);
                    }
                }
                i = next;
                continue;
            }
            i = next;
            if (!Stored(f, v)) {
                last[code] = Default(f);
                continue;
            }
            switch (f.op) {
            case Op::B:
                Put(code, r.B());
                break;
            case Op::BS:
                Put(code, r.BS());
                break;
            case Op::BL:
                Put(code, r.BL());
                break;
            case Op::RC:
                Put(code, r.RC());
                break;
            case Op::RS:
                Put(code, r.RS());
                break;
            case Op::BD:
                out.push_back(Tag(code, r.BD()));
                break;
            case Op::TV:
                out.push_back(Tag(code, s.TV()));
                break;
            case Op::BD3:
                PushPoint(out, code, r.BD3());
                break;
            case Op::Utf16: {
                const uint32_t n = Count(r, uint32_t(r.BL()), 8);
                std::vector<uint8_t> bytes(n);
                r.Bytes(bytes.data(), n);
                size_t units = n / 2;
                while (units > 0 && bytes[2 * units - 2] == 0 && bytes[2 * units - 1] == 0)
                    --units;
                out.push_back(Tag(code, Utf16ToUtf8(bytes.data(), units)));
                break;
            }
            case Op::Color: {
                r.BS(); // 0: the word holds the colour
                const uint32_t word = uint32_t(r.BL());
                const uint8_t names = r.RC();
                if (names & 1)
                    s.TV();
                if (names & 2)
                    s.TV();
                Put(code, IndexOf(word));
                if ((word >> 24) == 0xC2 && f.arg)
                    out.push_back(Tag(f.arg + shift, int(word & 0xFFFFFF)));
                break;
            }
            case Op::Handle:
            case Op::StyleName:
                out.push_back(Tag(code, FormatHandle(s.Hd().Resolve(self))));
                break;
            case Op::Mark:
                out.push_back(Tag(code, f.text));
                break;
            case Op::Run: {
                const auto outer = last;
                Walk(f.run, shift);
                last = outer;
                break;
            }
            case Op::Unsupported:
                throw FieldsNotDecoded(f.text ? f.text : "a form not described");
            case Op::NoBytes:
                if (r.BL() != 0)
                    throw FieldsNotDecoded(f.text ? f.text : "bytes of a form not described");
                break;
            default:
                break;
            }
        }
    }
    void Put(int code, long long value) {
        last[code] = value;
        out.push_back(Tag(code, value));
    }
};

struct Encoder {
    const Tag* p;
    const Tag* end;
    ObjectWriter& w;
    std::map<int, long long> last;
    std::string failure;

    const Tag* Take(int code) { return p != end && p->code == code ? p++ : nullptr; }
    long long Int(int code, const char* def) {
        const Tag* t = Take(code);
        const long long v = t ? t->AsInt() : def ? std::atoll(def) : 0;
        last[code] = v;
        return v;
    }

    // From 2007 these kinds store texts without the terminating zero other objects count.
    void Text(std::string_view utf8, bool zeroWhenEmpty) {
        if (w.version() < Version::R2007) {
            if (zeroWhenEmpty && utf8.empty()) {
                w.dat().WriteBS(1);
                w.dat().WriteRC(0);
            } else {
                w.TV(utf8);
            }
            return;
        }
        const std::u16string units = Utf8ToUtf16(utf8);
        w.str().WriteBS(int(units.size()));
        for (char16_t u : units)
            w.str().WriteRS(int(u));
    }

    void Walk(FieldRun run, int shift) {
        BitWriter& d = w.dat();
        const Version v = w.version();
        for (size_t i = 0; i < run.size() && failure.empty();) {
            const Field& f = run[i];
            const int code = f.code + shift;
            size_t next = i + 1;
            if (Opens(f.op)) {
                FieldRun body = Body(run, i, next);
                if (!Stored(f, v)) {
                } else if (f.op != Op::Repeat) {
                    if (Runs(f, last[code]))
                        Walk(body, shift);
                } else {
                    const long long n = f.arg ? f.arg : last[code];
                    for (long long k = 0; k < n && failure.empty(); ++k)
                        Walk(body, shift + int(k) * f.step);
                }
                i = next;
                continue;
            }
            i = next;
            if (!Stored(f, v)) {
                last[code] = Default(f);
                // A group of a version the file does not hold goes unwritten.
                if (f.op == Op::BD3)
                    for (int k = 0; k < 3; ++k)
                        Take(code + 10 * k);
                else if (f.op == Op::Color) {
                    Take(code);
                    if (f.arg)
                        Take(f.arg + shift);
                } else if (f.op != Op::Run)
                    Take(code);
                continue;
            }
            switch (f.op) {
            case Op::B:
                d.WriteB(Int(code, f.text) != 0);
                break;
            case Op::BS:
                d.WriteBS(int(Int(code, f.text)));
                break;
            case Op::BL:
                d.WriteBL(int32_t(Int(code, f.text)));
                break;
            case Op::RC:
                d.WriteRC(uint8_t(Int(code, f.text)));
                break;
            case Op::RS:
                d.WriteRS(int(Int(code, f.text)));
                break;
            case Op::BD: {
                const Tag* t = Take(code);
                d.WriteBD(t ? t->AsDouble() : f.text ? std::atof(f.text) : 0);
                break;
            }
            case Op::TV: {
                const Tag* t = Take(code);
                Text(t ? std::string_view(t->value) : f.text ? f.text : "", f.arg != 0);
                break;
            }
            case Op::Utf16: {
                const Tag* t = Take(code);
                std::u16string units = Utf8ToUtf16(t ? std::string_view(t->value) : "");
                units.push_back(0);
                d.WriteBL(int32_t(units.size() * 2));
                for (char16_t u : units)
                    d.WriteRS(int(u));
                break;
            }
            case Op::BD3: {
                double xyz[3];
                for (int k = 0; k < 3; ++k) {
                    const Tag* t = Take(code + 10 * k);
                    xyz[k] = t ? t->AsDouble() : 0;
                }
                d.WriteBD3(Point3{xyz[0], xyz[1], xyz[2]});
                break;
            }
            case Op::Color: {
                const long long index = Int(code, "256");
                const Tag* rgb = f.arg ? Take(f.arg + shift) : nullptr;
                const uint32_t word = WordOf(index, rgb);
                d.WriteBS(0);
                d.WriteBL(int32_t(word));
                d.WriteRC(0);
                break;
            }
            case Op::Handle: {
                const Tag* t = Take(code);
                const uint64_t h = t ? ParseHandle(t->value) : 0;
                w.Hd(uint8_t(f.arg), w.context().Written(h) ? h : 0);
                break;
            }
            case Op::StyleName: {
                const Tag* t = Take(code);
                w.Hd(uint8_t(f.arg),
                     t ? w.context().FindOrStandard(RecordKind::TextStyle, t->value) : 0);
                break;
            }
            case Op::Mark:
                Take(code);
                break;
            case Op::Run: {
                const auto outer = last;
                Walk(f.run, shift);
                last = outer;
                break;
            }
            case Op::Unsupported:
                failure = f.text ? f.text : "a form not described";
                break;
            case Op::NoBytes:
                d.WriteBL(0);
                break;
            default:
                break;
            }
        }
    }
};

} // namespace

void DecodeFields(FieldRun run, Streams& s, uint64_t self, Tags& out) {
    Decoder{s, self, out, {}}.Walk(run, 0);
}

std::string EncodeFields(FieldRun run, std::span<const Tag> groups, ObjectWriter& w) {
    Encoder e{groups.data(), groups.data() + groups.size(), w, {}, {}};
    e.Walk(run, 0);
    if (e.failure.empty() && e.p != e.end)
        e.failure = "group " + std::to_string(e.p->code) + " out of order";
    return e.failure;
}

} // namespace cad::dwg::tablefields
