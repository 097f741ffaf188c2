#include "cad/DxfReader.h"
#include "acis/AcdsData.h"
#include "DamagedValues.h"
#include "DxfEntityReader.h"
#include "DxfTagReader.h"
#include "TextCodec.h"
#include <fstream>
#include <new>

namespace cad {

namespace {

// Refuse absurd inputs before allocating for them.
constexpr std::size_t kMaxFileSize = std::size_t(1) << 31;

bool Is(const Tag& t, int code, std::string_view v) {
    return t.code == code && t.value == v;
}

std::size_t RecordEnd(const Tags& tags, std::size_t pos, std::size_t end) {
    std::size_t i = pos + 1;
    while (i < end && tags[i].code != 0)
        ++i;
    return i;
}

// VERTEX, ATTRIB and SEQEND belong to the POLYLINE or INSERT before them;
// alone (damaged or hand-made files) they carry nothing a reader could place.
bool IsStrayFollower(const Entity& e) {
    const auto* u = e.As<UnknownEntity>();
    return u && (u->dxfName == "VERTEX" || u->dxfName == "SEQEND");
}

class DxfParser {
  public:
    DxfParser(const Tags& tags, Drawing& d, RefusedEntities& refused)
        : m_t(tags), m_d(d), m_refused(refused) {}

    void Section(const std::string& name, std::size_t b, std::size_t e) {
        if (name == "HEADER")
            Header(b, e);
        else if (name == "CLASSES")
            Records(b, e, [&](std::size_t rb, std::size_t re) {
                m_d.classes.push_back({Tags(m_t.begin() + rb + 1, m_t.begin() + re)});
            });
        else if (name == "TABLES")
            TablesSection(b, e);
        else if (name == "BLOCKS")
            Blocks(b, e);
        else if (name == "ENTITIES")
            Entities(b, e);
        else if (name == "OBJECTS")
            Records(b, e, [&](std::size_t rb, std::size_t re) {
                Object o;
                o.dxfName = m_t[rb].value;
                o.tags.assign(m_t.begin() + rb + 1, m_t.begin() + re);
                RecordParts p = SplitRecord(m_t, rb + 1, re);
                o.handle = p.handle;
                o.owner = p.owner;
                m_d.objects.push_back(std::move(o));
            });
        else
            m_d.otherSections.push_back({name, Tags(m_t.begin() + b, m_t.begin() + e)});
    }

    void Entities(std::size_t b, std::size_t e) {
        m_d.ModelSpace();
        m_d.PaperSpace();
        std::size_t msIndex = std::size_t(m_d.FindBlock("*Model_Space") - m_d.blocks.data());
        std::size_t psIndex = std::size_t(m_d.FindBlock("*Paper_Space") - m_d.blocks.data());
        std::size_t i = b;
        while (i < e) {
            if (m_t[i].code != 0) {
                ++i;
                continue;
            }
            Entity ent;
            std::size_t next = ReadEntity(m_t, i, e, ent);
            std::size_t target = ent.paperSpace ? psIndex : msIndex;
            if (!IsStrayFollower(ent) && Sound(i, next))
                m_d.blocks[target].entities.push_back(std::move(ent));
            i = next > i ? next : i + 1;
        }
    }

  private:
    template <class F> void Records(std::size_t b, std::size_t e, F f) {
        std::size_t i = b;
        while (i < e && m_t[i].code != 0)
            ++i; // stray groups before the first record
        while (i < e) {
            std::size_t re = RecordEnd(m_t, i, e);
            f(i, re);
            i = re;
        }
    }

    void Header(std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i) {
            if (m_t[i].code == 9)
                m_d.header.push_back({m_t[i].value, {}});
            else if (!m_d.header.empty())
                m_d.header.back().values.push_back(m_t[i]);
        }
    }

    void TablesSection(std::size_t b, std::size_t e) {
        std::size_t i = b;
        while (i < e) {
            if (!Is(m_t[i], 0, "TABLE")) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < e && !Is(m_t[end], 0, "ENDTAB"))
                ++end;
            std::string name = (i + 1 < end && m_t[i + 1].code == 2) ? m_t[i + 1].value : "";
            OneTable(name, i + 1, end);
            i = end < e ? RecordEnd(m_t, end, e) : e;
        }
    }

    template <class R> void Head(Table<R>& t, std::size_t b, std::size_t e) {
        RecordParts p = SplitRecord(m_t, b, e);
        t.handle = p.handle;
        for (auto& tag : p.rest)
            if (tag.code != 2 && tag.code != 70 && tag.code != 100)
                t.extra.push_back(tag);
    }

    void FillRecord(TableRecord& r, std::size_t b, std::size_t e, Tags& rest) {
        RecordParts p = SplitRecord(m_t, b, e);
        r.handle = p.handle;
        r.owner = p.owner;
        r.appData = std::move(p.appData);
        r.xdata = std::move(p.xdata);
        for (auto& t : p.rest) {
            if (t.code == 100)
                continue;
            if (t.code == 2 && r.name.empty())
                r.name = t.value;
            else if (t.code == 70)
                r.flags = int(t.AsInt());
            else
                rest.push_back(std::move(t));
        }
    }

    void OneTable(const std::string& name, std::size_t b, std::size_t e) {
        std::size_t headEnd = RecordEnd(m_t, b - 1, e);
        auto each = [&](auto f) {
            std::size_t i = headEnd;
            while (i < e) {
                std::size_t re = RecordEnd(m_t, i, e);
                f(i + 1, re);
                i = re;
            }
        };
        auto generic = [&](Table<GenericRecord>& t) {
            Head(t, b, headEnd);
            each([&](std::size_t rb, std::size_t re) {
                GenericRecord r;
                FillRecord(r, rb, re, r.extra);
                t.records.push_back(std::move(r));
            });
        };
        Tables& T = m_d.tables;
        if (name == "VPORT")
            generic(T.vports);
        else if (name == "VIEW")
            generic(T.views);
        else if (name == "UCS")
            generic(T.ucss);
        else if (name == "APPID")
            generic(T.appids);
        else if (name == "LAYER") {
            Head(T.layers, b, headEnd);
            each([&](std::size_t rb, std::size_t re) {
                Layer l;
                Tags rest;
                FillRecord(l, rb, re, rest);
                for (auto& t : rest) {
                    switch (t.code) {
                    case 62:
                        l.color.index = int(t.AsInt());
                        break;
                    case 420:
                        l.color.rgb = std::int32_t(t.AsInt() & 0xFFFFFF);
                        break;
                    case 430:
                        l.color.bookName = t.value;
                        break;
                    case 6:
                        l.linetype = t.value;
                        break;
                    case 370:
                        l.lineweight = int(t.AsInt());
                        break;
                    case 290:
                        l.plot = t.AsInt() != 0;
                        break;
                    case 390:
                        l.plotStyle = t.value;
                        break;
                    default:
                        l.extra.push_back(std::move(t));
                    }
                }
                T.layers.records.push_back(std::move(l));
            });
        } else if (name == "LTYPE") {
            Head(T.linetypes, b, headEnd);
            each([&](std::size_t rb, std::size_t re) {
                Linetype l;
                Tags rest;
                FillRecord(l, rb, re, rest);
                for (auto& t : rest) {
                    LinetypeElement* el = l.elements.empty() ? nullptr : &l.elements.back();
                    switch (t.code) {
                    case 3:
                        l.description = t.value;
                        break;
                    case 40:
                        l.patternLength = t.AsDouble();
                        break;
                    case 72:
                    case 73:
                        break; // alignment 'A' and count: implied
                    case 49:
                        l.elements.push_back({});
                        l.elements.back().length = t.AsDouble();
                        break;
                    case 74:
                        if (el)
                            el->type = int(t.AsInt());
                        break;
                    case 75:
                        if (el)
                            el->shape = int(t.AsInt());
                        break;
                    case 340:
                        if (el)
                            el->styleHandle = t.value;
                        break;
                    case 46:
                        if (el)
                            el->scale = t.AsDouble();
                        break;
                    case 50:
                        if (el)
                            el->rotation = t.AsDouble();
                        break;
                    case 44:
                        if (el)
                            el->offsetX = t.AsDouble();
                        break;
                    case 45:
                        if (el)
                            el->offsetY = t.AsDouble();
                        break;
                    case 9:
                        if (el)
                            el->text = t.value;
                        break;
                    default:
                        l.extra.push_back(std::move(t));
                    }
                }
                T.linetypes.records.push_back(std::move(l));
            });
        } else if (name == "STYLE") {
            Head(T.styles, b, headEnd);
            each([&](std::size_t rb, std::size_t re) {
                TextStyle s;
                Tags rest;
                FillRecord(s, rb, re, rest);
                for (auto& t : rest) {
                    switch (t.code) {
                    case 40:
                        s.height = t.AsDouble();
                        break;
                    case 41:
                        s.widthFactor = t.AsDouble();
                        break;
                    case 50:
                        s.oblique = t.AsDouble();
                        break;
                    case 71:
                        s.generation = int(t.AsInt());
                        break;
                    case 42:
                        s.lastHeight = t.AsDouble();
                        break;
                    case 3:
                        s.font = t.value;
                        break;
                    case 4:
                        s.bigFont = t.value;
                        break;
                    default:
                        s.extra.push_back(std::move(t));
                    }
                }
                T.styles.records.push_back(std::move(s));
            });
        } else if (name == "DIMSTYLE") {
            Head(T.dimstyles, b, headEnd);
            each([&](std::size_t rb, std::size_t re) {
                DimStyle s;
                FillRecord(s, rb, re, s.extra);
                T.dimstyles.records.push_back(std::move(s));
            });
        } else if (name == "BLOCK_RECORD") {
            RecordParts p = SplitRecord(m_t, b, headEnd);
            T.blockRecordTable = p.handle;
            each([&](std::size_t rb, std::size_t re) {
                GenericRecord r;
                FillRecord(r, rb, re, r.extra);
                Block& blk = BlockNamed(r.name);
                blk.recordHandle = r.handle;
                blk.recordAppData = std::move(r.appData);
                blk.recordXdata = std::move(r.xdata);
                for (auto& t : r.extra) {
                    switch (t.code) {
                    case 340:
                        blk.layout = ParseHandle(t.value);
                        break;
                    case 70:
                        blk.insertUnits = int(t.AsInt());
                        break;
                    case 280:
                        blk.explodable = int(t.AsInt());
                        break;
                    case 281:
                        blk.scalable = int(t.AsInt());
                        break;
                    default:
                        blk.recordExtra.push_back(std::move(t));
                    }
                }
                // group 70 of a block record is its insert units, not flags
                blk.insertUnits = r.flags;
            });
        }
    }

    Block& BlockNamed(const std::string& name) {
        if (Block* b = m_d.FindBlock(name))
            return *b;
        return m_d.AddBlock(name);
    }

    void Blocks(std::size_t b, std::size_t e) {
        std::size_t i = b;
        while (i < e) {
            if (!Is(m_t[i], 0, "BLOCK")) {
                ++i;
                continue;
            }
            std::size_t he = RecordEnd(m_t, i, e);
            RecordParts p = SplitRecord(m_t, i + 1, he);
            std::string name;
            for (const auto& t : p.rest)
                if (t.code == 2) {
                    name = t.value;
                    break;
                }
            // R12 files name the layout blocks $MODEL_SPACE / $PAPER_SPACE.
            if (name == "$MODEL_SPACE")
                name = "*Model_Space";
            else if (name == "$PAPER_SPACE")
                name = "*Paper_Space";
            // Several BLOCKs may share a name in damaged files; the first record wins.
            Block* blk = m_d.FindBlock(name);
            if (blk && (blk->beginHandle != 0 || !blk->entities.empty()))
                blk = nullptr;
            Block& bl = blk ? *blk : m_d.AddBlock(name);
            bl.beginHandle = p.handle;
            bl.beginExtra = std::move(p.xdata);
            for (const auto& t : p.rest) {
                double v = t.AsDouble();
                switch (t.code) {
                case 8:
                    bl.layer = t.value;
                    break;
                case 70:
                    bl.flags = int(t.AsInt());
                    break;
                case 10:
                    bl.base.x = v;
                    break;
                case 20:
                    bl.base.y = v;
                    break;
                case 30:
                    bl.base.z = v;
                    break;
                case 1:
                    bl.xrefPath = t.value;
                    break;
                case 4:
                    bl.description = t.value;
                    break;
                default:
                    break; // 2/3 names, 100 markers, 67
                }
            }
            i = he;
            // A block without ENDBLK ends where the next one begins.
            while (i < e && !Is(m_t[i], 0, "ENDBLK") && !Is(m_t[i], 0, "BLOCK")) {
                if (m_t[i].code != 0) {
                    ++i;
                    continue;
                }
                Entity ent;
                std::size_t next = ReadEntity(m_t, i, e, ent);
                if (!IsStrayFollower(ent) && Sound(i, next))
                    bl.entities.push_back(std::move(ent));
                i = next > i ? next : i + 1;
            }
            if (i < e && Is(m_t[i], 0, "ENDBLK")) {
                std::size_t ee = RecordEnd(m_t, i, e);
                RecordParts ep = SplitRecord(m_t, i + 1, ee);
                bl.endHandle = ep.handle;
                bl.endExtra = std::move(ep.xdata);
                i = ee;
            }
        }
    }

    // An entity holding a damaged value is refused and counted by kind.
    bool Sound(std::size_t b, std::size_t e) {
        if (!HoldsDamagedValue(m_t, b, e))
            return true;
        ++m_refused[m_t[b].value];
        return false;
    }

    const Tags& m_t;
    Drawing& m_d;
    RefusedEntities& m_refused;
};

std::string HeaderValue(const Tags& tags, std::string_view var) {
    for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
        if (tags[i].code == 9 && tags[i].value == var)
            return tags[i + 1].value;
        if (tags[i].code == 0 && tags[i].value == "ENDSEC")
            break;
    }
    return {};
}

// The groups after the first section's head, decoded as they come.
class GroupSource {
  public:
    GroupSource(Tags head, DxfTagCursor& cursor, TextDecoder& decoder)
        : m_head(std::move(head)), m_cursor(cursor), m_decoder(decoder) {}
    bool Next(Tag& t) {
        if (m_next < m_head.size()) {
            t = std::move(m_head[m_next++]);
            if (m_next == m_head.size())
                Tags().swap(m_head);
            return true;
        }
        if (!m_cursor.Next(t))
            return false;
        if (TypeOfCode(t.code) == TagType::String)
            m_decoder.Decode(t.value);
        return true;
    }

    const DxfTagCursor& Cursor() const { return m_cursor; }

  private:
    Tags m_head;
    std::size_t m_next = 0;
    DxfTagCursor& m_cursor;
    TextDecoder& m_decoder;
};

// Reads the file section by section, each held only while it is parsed, and the ENTITIES
// section in runs of whole entities: the groups of a large drawing are never all held.
class SectionReader {
  public:
    SectionReader(GroupSource& src, Drawing& d, RefusedEntities& refused)
        : m_src(src), m_d(d), m_refused(refused) {}

    Status Run() {
        bool sawSection = false;
        Tag t;
        while (m_src.Next(t)) {
            if (Is(t, 0, "EOF"))
                break;
            if (!Is(t, 0, "SECTION"))
                return Status::Error("expected SECTION, found group " + std::to_string(t.code) +
                                     " '" + t.value.substr(0, 40) + "'");
            sawSection = true;
            Tag nameTag;
            if (!m_src.Next(nameTag) || nameTag.code != 2)
                return Status::Error("SECTION without a name");
            const std::string name = nameTag.value;
            const End end = name == "ENTITIES" ? Entities() : WholeSection(name);
            // A section that runs to the end of the data means a cut-off file.
            if (end == End::Data)
                return Status::Error("file ends inside section " + name.substr(0, 40) +
                                     " (truncated?)");
            if (end == End::Eof)
                break;
        }
        if (!sawSection)
            return Status::Error("no DXF sections found");
        m_d.ModelSpace();
        m_d.PaperSpace();
        return Status::Ok();
    }

  private:
    enum class End { Endsec, Eof, Data };

    // Groups up to the section's end into `into`; a group 0 that starts a run of `stop`
    // groups or more, and is no follower, hands the run over first.
    template <class F> End Collect(Tags& into, std::size_t stop, F handOver) {
        Tag t;
        while (m_src.Next(t)) {
            if (Is(t, 0, "ENDSEC"))
                return End::Endsec;
            if (Is(t, 0, "EOF"))
                return End::Eof;
            if (t.code == 0 && into.size() >= stop && !IsFollower(t.value)) {
                handOver();
                into.clear();
            }
            into.push_back(std::move(t));
        }
        return End::Data;
    }

    End WholeSection(const std::string& name) {
        Tags sec;
        const End end = Collect(sec, SIZE_MAX, [] {});
        if (end != End::Data)
            DxfParser(sec, m_d, m_refused).Section(name, 0, sec.size());
        return end;
    }

    End Entities() {
        constexpr std::size_t kRun = 1 << 14;
        const std::size_t start = m_src.Cursor().Done();
        Tags run;
        auto parse = [&] {
            ReserveModelSpace(run, start);
            DxfParser(run, m_d, m_refused).Entities(0, run.size());
        };
        const End end = Collect(run, kRun, parse);
        if (end != End::Data)
            parse();
        return end;
    }

    // Model space is given, once its first entities show how many bytes an entity takes,
    // the room the bytes left promise: doubling would leave up to half of it unused, and
    // growing late would hold the old and the new list at once. Room not filled costs
    // address space only.
    void ReserveModelSpace(const Tags& run, std::size_t start) {
        constexpr std::size_t kEnough = 4096;
        if (m_reserved)
            return;
        std::size_t records = 0;
        for (const Tag& t : run)
            records += t.code == 0 && !IsFollower(t.value);
        std::vector<Entity>& ms = m_d.ModelSpace().entities;
        const std::size_t seen = ms.size() + records;
        if (seen < kEnough)
            return;
        m_reserved = true;
        const double done = double(m_src.Cursor().Done() - start) + 1;
        const std::size_t left = m_src.Cursor().Left();
        const auto promised = std::size_t(double(seen) * (done + double(left)) / done * 1.02);
        // No entity takes fewer than 16 bytes of a file.
        ms.reserve(std::min(promised, seen + left / 16));
    }

    // Records that belong to the POLYLINE or INSERT before them.
    static bool IsFollower(std::string_view name) {
        return name == "VERTEX" || name == "ATTRIB" || name == "SEQEND";
    }

    GroupSource& m_src;
    Drawing& m_d;
    RefusedEntities& m_refused;
    bool m_reserved = false;
};

} // namespace

Status ReadDxfBuffer(const char* data, std::size_t size, Drawing& out) {
    RefusedEntities refused;
    return ReadDxfBuffer(data, size, out, refused);
}

Status ReadDxfBuffer(const char* data, std::size_t size, Drawing& out, RefusedEntities& refused) {
    refused.clear();
    out = Drawing{};
    if (size == 0)
        return Status::Error("input file is empty");
    if (size > kMaxFileSize)
        return Status::Error("input file is too large");
    try {
        // The groups up to the first ENDSEC name the version and the code page.
        DxfTagCursor cursor(data, size);
        // Bad bytes anywhere are the reason given, not the parse they would cut short.
        auto failed = [&](Status s) {
            if (s.ok)
                return s;
            for (Tag t; cursor.Next(t);) {
            }
            return cursor.Error().ok ? s : cursor.Error();
        };
        Tags head;
        for (Tag t; cursor.Next(t);) {
            head.push_back(std::move(t));
            if (Is(head.back(), 0, "ENDSEC"))
                break;
        }
        if (!cursor.Error().ok)
            return cursor.Error();
        if (head.empty())
            return Status::Error("no DXF groups found");

        std::string ver = HeaderValue(head, "$ACADVER");
        if (ver.empty())
            out.version = Version::AC1009; // R12 files may omit the header
        else if (auto v = VersionFromName(ver))
            out.version = *v;
        else
            return failed(Status::Error("unknown DXF version '" + ver.substr(0, 20) + "'"));
        std::string cp = HeaderValue(head, "$DWGCODEPAGE");
        if (!cp.empty())
            out.codepage = cp;

        TextDecoder dec(out.codepage, out.version >= Version::AC1021);
        for (Tag& t : head)
            if (TypeOfCode(t.code) == TagType::String)
                dec.Decode(t.value);
        GroupSource src(std::move(head), cursor, dec);
        Status s = failed(SectionReader(src, out, refused).Run());
        if (!s)
            out = Drawing{}; // nothing half-read is handed out
        else
            acis::AttachAcdsBodies(out);
        return s;
    } catch (const std::bad_alloc&) {
        out = Drawing{};
        return Status::Error("out of memory while reading the drawing");
    } catch (const std::exception& e) {
        out = Drawing{};
        return Status::Error(std::string("cannot read the drawing: ") + e.what());
    }
}

Status ReadDxf(const std::string& path, Drawing& out) {
    RefusedEntities refused;
    return ReadDxf(path, out, refused);
}

Status ReadDxf(const std::string& path, Drawing& out, RefusedEntities& refused) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        return Status::Error("cannot open input file: " + path);
    std::streamoff size = f.tellg();
    if (size < 0)
        return Status::Error("cannot read input file: " + path);
    if (std::uint64_t(size) > kMaxFileSize)
        return Status::Error("input file is too large: " + path);
    std::string buf(std::size_t(size), '\0');
    f.seekg(0);
    if (!f.read(buf.data(), size))
        return Status::Error("cannot read input file: " + path);
    return ReadDxfBuffer(buf.data(), buf.size(), out, refused);
}

} // namespace cad
