#include "cad/DxfWriter.h"
#include "DxfEntityWriter.h"
#include "DxfTagWriter.h"
#include "PrepareForWrite.h"
#include "acis/AcdsData.h"
#include "acis/ModelerData.h"
#include "cad/DxfStreamWriter.h"
#include "outputfile/AtomicFile.h"
#include <fstream>
#include <new>
#include <ostream>

namespace cad {

namespace {

bool IsHandleCode(int code) {
    return TypeOfCode(code) == TagType::Handle;
}

// What an R12 record can hold of the raw groups of a later version.
Tags ForR12(const Tags& tags) {
    Tags out;
    for (const Tag& t : tags)
        if (t.code < 100 && t.code != 5)
            out.push_back(t);
    return out;
}

class DrawingOut {
  public:
    DrawingOut(DxfTagWriter& w, const Prepared& p)
        : w(w), p(p), d(p.drawing), r12(w.version() == Version::AC1009) {}

    void Run() {
        Front();
        Back();
    }

    // Everything up to the model space entities, which stay open for more. With
    // `seedLater`, $HANDSEED is a placeholder of fixed width at SeedOffset().
    void Front(bool seedLater = false) {
        m_seedLater = seedLater;
        Header();
        if (!r12)
            Classes();
        TablesSection();
        Blocks();
        Begin("ENTITIES");
        for (const Entity& e : d.FindBlock("*Model_Space")->entities)
            ModelEntity(e);
    }
    void ModelEntity(const Entity& e) {
        WriteEntity(w, e, d.FindBlock("*Model_Space")->recordHandle, false);
    }
    // The paper space entities and everything after them.
    void Back() {
        const Block* ps = d.FindBlock("*Paper_Space");
        for (const Entity& e : ps->entities)
            WriteEntity(w, e, ps->recordHandle, true);
        End();
        if (!r12)
            Objects();
        bool wroteBodies = false;
        if (!r12)
            for (const RawSection& s : d.otherSections)
                if (w.version() >= d.version) {
                    Begin(s.name);
                    w.Raw(s.tags);
                    End();
                    wroteBodies = wroteBodies || s.name == "ACDSDATA";
                }
        if (!wroteBodies && w.version() >= Version::AC1027)
            ModelerBodies();
        w.Eof();
    }
    static constexpr std::size_t kSeedWidth = 16;
    std::uint64_t SeedOffset() const { return m_seedOffset; }

  private:
    // 2013+: bodies read in the binary form go into the section of their own.
    void ModelerBodies() {
        std::vector<std::pair<Handle, const std::string*>> bodies;
        for (const Block& b : d.blocks)
            for (const Entity& e : b.entities)
                if (const auto* u = e.As<UnknownEntity>(); u && !u->modelerData.empty())
                    bodies.push_back({e.handle, &u->modelerData});
        if (bodies.empty())
            return;
        Begin("ACDSDATA");
        w.Raw(acis::AcdsDataSection(bodies));
        End();
    }

    void Begin(std::string_view name) {
        w.Str(0, "SECTION");
        w.Str(2, name);
    }
    void End() { w.Str(0, "ENDSEC"); }

    void Header() {
        Begin("HEADER");
        w.Str(9, "$ACADVER");
        w.Str(1, VersionName(w.version()));
        bool wroteCp = false, wroteSeed = false;
        auto codepage = [&] {
            w.Str(9, "$DWGCODEPAGE");
            w.Str(3, w.Codepage());
            wroteCp = true;
        };
        auto seed = [&] {
            w.Str(9, "$HANDSEED");
            if (m_seedLater) {
                w.Str(5, std::string(kSeedWidth, '0'));
                m_seedOffset = w.Offset() - kSeedWidth - 1; // before the line's or text's end
            } else {
                w.Hex(5, p.handseed);
            }
            wroteSeed = true;
        };
        for (const HeaderVar& h : d.header) {
            if (h.name == "$ACADVER")
                continue;
            if (h.name == "$DWGCODEPAGE") {
                codepage();
                continue;
            }
            if (h.name == "$HANDSEED") {
                if (!r12)
                    seed();
                continue;
            }
            if (r12 && h.name == "$HANDLING")
                continue;
            if (r12 && (h.values.empty() || h.values.front().code >= 100 ||
                        IsHandleCode(h.values.front().code)))
                continue;
            if (h.name == "$ACADMAINTVER" && !h.values.empty()) {
                w.Str(9, h.name);
                w.Int(w.AtLeast(Version::AC1032) ? 90 : 70, h.values.front().AsInt());
                continue;
            }
            w.Str(9, h.name);
            w.Raw(h.values);
        }
        if (!wroteCp)
            codepage();
        if (!r12 && !wroteSeed)
            seed();
        if (r12) {
            w.Str(9, "$HANDLING");
            w.Int(70, 0);
        }
        End();
    }

    void Classes() {
        Begin("CLASSES");
        for (const ClassDef& c : d.classes) {
            w.Str(0, "CLASS");
            w.Raw(c.tags);
        }
        End();
    }

    template <class R> void TableHead(std::string_view name, const Table<R>& t, std::size_t count) {
        w.Str(0, "TABLE");
        w.Str(2, name);
        if (!r12) {
            w.Hex(5, t.handle);
            w.Hex(330, 0);
            w.Str(100, "AcDbSymbolTable");
        }
        w.Int(70, (long long)count);
        if (!r12 && name == "DIMSTYLE") {
            w.Str(100, "AcDbDimStyleTable");
            w.Raw(t.extra);
        }
    }
    void TableEnd() { w.Str(0, "ENDTAB"); }

    void RecordHead(std::string_view type, std::string_view marker, const TableRecord& r,
                    Handle table) {
        w.Str(0, type);
        if (!r12) {
            w.Hex(type == "DIMSTYLE" ? 105 : 5, r.handle);
            w.Raw(r.appData);
            w.Hex(330, table);
            w.Str(100, "AcDbSymbolTableRecord");
            w.Str(100, marker);
        }
        w.Str(2, r.name);
        w.Int(70, r.flags);
    }
    void RecordTail(const TableRecord& r) {
        w.Raw(r12 ? ForR12(r.extra) : r.extra);
        w.Raw(r.xdata);
    }

    void Generic(std::string_view type, std::string_view marker, const Table<GenericRecord>& t) {
        TableHead(type, t, t.records.size());
        for (const auto& r : t.records) {
            RecordHead(type, marker, r, t.handle);
            RecordTail(r);
        }
        TableEnd();
    }

    void TablesSection() {
        const Tables& T = d.tables;
        Begin("TABLES");
        Generic("VPORT", "AcDbViewportTableRecord", T.vports);

        TableHead("LTYPE", T.linetypes, T.linetypes.records.size());
        for (const Linetype& l : T.linetypes.records) {
            RecordHead("LTYPE", "AcDbLinetypeTableRecord", l, T.linetypes.handle);
            w.Str(3, l.description);
            w.Int(72, 65);
            w.Int(73, (long long)l.elements.size());
            w.Real(40, l.patternLength);
            for (const auto& el : l.elements) {
                w.Real(49, el.length);
                if (!r12)
                    w.Int(74, el.type);
                if (!r12 && el.type != 0) {
                    w.Int(75, el.shape);
                    if (!el.styleHandle.empty())
                        w.Raw(Tag(340, el.styleHandle));
                    w.Real(46, el.scale);
                    w.Real(50, el.rotation);
                    w.Real(44, el.offsetX);
                    w.Real(45, el.offsetY);
                    if (el.type & 2)
                        w.Str(9, el.text);
                }
            }
            RecordTail(l);
        }
        TableEnd();

        TableHead("LAYER", T.layers, T.layers.records.size());
        for (const Layer& l : T.layers.records) {
            RecordHead("LAYER", "AcDbLayerTableRecord", l, T.layers.handle);
            WriteColor(w, l.color, true);
            w.Str(6, l.linetype);
            if (!r12) {
                if (!l.plot)
                    w.Int(290, 0);
                if (w.AtLeast(Version::AC1015)) {
                    w.Int(370, l.lineweight);
                    if (!l.plotStyle.empty())
                        w.Raw(Tag(390, l.plotStyle));
                }
            }
            RecordTail(l);
        }
        TableEnd();

        TableHead("STYLE", T.styles, T.styles.records.size());
        for (const TextStyle& s : T.styles.records) {
            RecordHead("STYLE", "AcDbTextStyleTableRecord", s, T.styles.handle);
            w.Real(40, s.height);
            w.Real(41, s.widthFactor);
            w.Real(50, s.oblique);
            w.Int(71, s.generation);
            w.Real(42, s.lastHeight);
            w.Str(3, s.font);
            w.Str(4, s.bigFont);
            RecordTail(s);
        }
        TableEnd();

        Generic("VIEW", "AcDbViewTableRecord", T.views);
        Generic("UCS", "AcDbUCSTableRecord", T.ucss);
        Generic("APPID", "AcDbRegAppTableRecord", T.appids);

        TableHead("DIMSTYLE", T.dimstyles, T.dimstyles.records.size());
        for (const DimStyle& s : T.dimstyles.records) {
            RecordHead("DIMSTYLE", "AcDbDimStyleTableRecord", s, T.dimstyles.handle);
            if (r12) {
                for (const Tag& t : s.extra)
                    if ((t.code >= 3 && t.code <= 7) || (t.code >= 40 && t.code <= 48) ||
                        (t.code >= 71 && t.code <= 78) || (t.code >= 140 && t.code <= 148) ||
                        (t.code >= 170 && t.code <= 178))
                        w.Raw(t);
                w.Raw(s.xdata);
            } else {
                RecordTail(s);
            }
        }
        TableEnd();

        if (!r12) {
            Table<GenericRecord> head;
            head.handle = T.blockRecordTable;
            TableHead("BLOCK_RECORD", head, d.blocks.size());
            for (const Block& b : d.blocks) {
                w.Str(0, "BLOCK_RECORD");
                w.Hex(5, b.recordHandle);
                w.Raw(b.recordAppData);
                w.Hex(330, T.blockRecordTable);
                w.Str(100, "AcDbSymbolTableRecord");
                w.Str(100, "AcDbBlockTableRecord");
                w.Str(2, b.name);
                if (w.AtLeast(Version::AC1015)) {
                    w.Hex(340, b.layout);
                    w.Int(70, b.insertUnits);
                    w.Int(280, b.explodable);
                    w.Int(281, b.scalable);
                }
                w.Raw(b.recordExtra);
                w.Raw(b.recordXdata);
            }
            TableEnd();
        }
        End();
    }

    void OneBlock(const Block& b, bool withEntities) {
        std::string name = b.name;
        if (r12 && b.IsModelSpace())
            name = "$MODEL_SPACE";
        else if (r12 && b.IsPaperSpace())
            name = "$PAPER_SPACE";
        bool ps = b.IsPaperSpace();
        w.Str(0, "BLOCK");
        if (!r12) {
            w.Hex(5, b.beginHandle);
            w.Hex(330, b.recordHandle);
            w.Str(100, "AcDbEntity");
            if (ps)
                w.Int(67, 1);
        }
        w.Str(8, b.layer.empty() ? "0" : b.layer);
        if (!r12)
            w.Str(100, "AcDbBlockBegin");
        w.Str(2, name);
        w.Int(70, b.flags);
        w.Point(10, b.base);
        w.Str(3, name);
        w.Str(1, b.xrefPath);
        if (!b.description.empty() && w.AtLeast(Version::AC1015))
            w.Str(4, b.description);
        w.Raw(b.beginExtra);
        if (withEntities)
            for (const Entity& e : b.entities)
                WriteEntity(w, e, b.recordHandle, false);
        w.Str(0, "ENDBLK");
        if (!r12) {
            w.Hex(5, b.endHandle);
            w.Hex(330, b.recordHandle);
            w.Str(100, "AcDbEntity");
            if (ps)
                w.Int(67, 1);
        }
        w.Str(8, b.layer.empty() ? "0" : b.layer);
        if (!r12)
            w.Str(100, "AcDbBlockEnd");
        w.Raw(b.endExtra);
    }

    void Blocks() {
        Begin("BLOCKS");
        const Block* ms = d.FindBlock("*Model_Space");
        const Block* ps = d.FindBlock("*Paper_Space");
        OneBlock(*ms, false);
        OneBlock(*ps, false);
        for (const Block& b : d.blocks)
            if (&b != ms && &b != ps)
                OneBlock(b, true);
        End();
    }

    void Objects() {
        Begin("OBJECTS");
        for (const Object& o : d.objects) {
            w.Str(0, o.dxfName);
            w.Raw(o.tags);
        }
        End();
    }

    DxfTagWriter& w;
    const Prepared& p;
    const Drawing& d;
    bool r12;
    bool m_seedLater = false;
    std::uint64_t m_seedOffset = 0;
};

void Report(const Prepared& p, DxfWriteReport* report) {
    if (!report)
        return;
    *report = {};
    for (const auto& k : p.converted)
        ++report->converted[k];
    for (const auto& k : p.dropped)
        ++report->dropped[k];
    for (const auto& k : p.hollow)
        ++report->hollow[k];
    for (const auto& k : p.unowned)
        ++report->unowned[k];
}

// Runs `write`, turning what it throws into a failed Status.
template <class F> Status Guarded(F write) {
    try {
        return write();
    } catch (const std::bad_alloc&) {
        return Status::Error("out of memory while writing the drawing");
    } catch (const std::exception& e) {
        return Status::Error(std::string("cannot write the drawing: ") + e.what());
    }
}

std::string Folder(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

namespace {

// The output file while it is written: unnamed until Commit, fed in pieces.
struct OutputFile {
    explicit OutputFile(const std::string& path) : atomic(path) {}
    Status Open() {
        stream.open(atomic.TempPath(), std::ios::binary | std::ios::trunc);
        if (!stream)
            return Status::Error("cannot create output file in " + Folder(atomic.FinalPath()));
        return Status::Ok();
    }
    Status Commit() {
        stream.flush();
        if (!stream)
            return Status::Error("cannot write output file (disk full?): " + atomic.FinalPath());
        stream.close();
        std::string error;
        if (!atomic.Commit(error))
            return Status::Error(error);
        return Status::Ok();
    }
    outputfile::AtomicFile atomic;
    std::ofstream stream;
};

} // namespace

// The writer's state from Begin to End.
struct DxfStreamWriter::State {
    State(Drawing&& d, const DxfWriteOptions& opt, bool keep, std::size_t handles)
        : prepared(PrepareForStreaming(std::move(d), opt.version, Handle(keep ? handles : 0))),
          tags(buffer, opt.version, opt.binary, prepared.drawing.codepage), out(tags, prepared),
          keep(keep), next(keep ? prepared.reservedFrom : prepared.handseed),
          end(prepared.reservedFrom + Handle(handles)) {}
    Status Written() const {
        return *sink ? Status::Ok() : Status::Error("cannot write the drawing (disk full?)");
    }
    Prepared prepared;
    std::string buffer;
    DxfTagWriter tags;
    DrawingOut out;
    bool keep;                        // handles kept at Begin, else $HANDSEED filled in at End
    Handle next, end;                 // the next handle to give; past the kept ones
    std::unique_ptr<OutputFile> file; // the file form's; null on the caller's stream
    std::ostream* sink = nullptr;
    std::streamoff start = 0; // where on the sink the drawing begins
};

DxfStreamWriter::DxfStreamWriter(std::string path, DxfWriteOptions opt)
    : m_path(std::move(path)), m_opt(opt) {}

DxfStreamWriter::DxfStreamWriter(std::ostream& out, DxfWriteOptions opt)
    : m_out(&out), m_opt(opt) {}

DxfStreamWriter::~DxfStreamWriter() = default;

Status DxfStreamWriter::Begin(Drawing d) {
    return Start(std::move(d), 0, false);
}

Status DxfStreamWriter::Begin(Drawing d, std::size_t handles) {
    return Start(std::move(d), handles, true);
}

Status DxfStreamWriter::Start(Drawing d, std::size_t handles, bool keep) {
    m_state.reset();
    if (keep && m_opt.version == Version::AC1009)
        return Status::Error("handles kept for streamed entities need R13 or later");
    Status s = Guarded([&] {
        auto state = std::make_unique<State>(std::move(d), m_opt, keep, handles);
        acis::PrepareBodies(state->prepared.drawing, m_opt.version, m_opt.binary,
                            state->prepared.dropped);
        if (m_out) {
            state->sink = m_out;
        } else {
            state->file = std::make_unique<OutputFile>(m_path);
            if (Status s = state->file->Open(); !s)
                return s;
            state->sink = &state->file->stream;
        }
        state->start = state->sink->tellp();
        if (!keep && m_opt.version != Version::AC1009 && state->start < 0)
            return Status::Error("the output cannot seek back to fill in $HANDSEED: keep the "
                                 "entities' handles at Begin");
        state->tags.SetSink(state->sink);
        state->out.Front(!keep);
        state->tags.Flush();
        if (Status s = state->Written(); !s)
            return s;
        m_state = std::move(state);
        return Status::Ok();
    });
    return s;
}

Status DxfStreamWriter::Entity(cad::Entity e) {
    if (!m_state)
        return Status::Error("entity written before the drawing was begun, or after a failure");
    Status s = Guarded([&] {
        State& r = *m_state;
        const std::vector<cad::Entity> parts =
            PrepareStreamed(std::move(e), r.prepared, m_opt.version, r.next);
        if (r.keep && r.next > r.end)
            return Status::Error("the entities take more handles than were kept for them");
        for (const cad::Entity& x : parts)
            r.out.ModelEntity(x);
        return r.Written();
    });
    if (!s)
        m_state.reset();
    return s;
}

Status DxfStreamWriter::End(DxfWriteReport* report) {
    if (!m_state)
        return Status::Error("drawing ended before it was begun, or after a failure");
    Status s = Guarded([&] {
        State& r = *m_state;
        if (r.keep && r.next != r.end)
            return Status::Error("the entities took fewer handles than were kept for them");
        r.out.Back();
        r.tags.Flush();
        if (r.out.SeedOffset() != 0) {
            // The handles the streamed entities took are known only now.
            std::string seed = FormatHandle(r.next);
            seed.insert(0, DrawingOut::kSeedWidth - seed.size(), '0');
            r.sink->seekp(r.start + std::streamoff(r.out.SeedOffset()));
            r.sink->write(seed.data(), std::streamsize(seed.size()));
            r.sink->seekp(0, std::ios::end);
        }
        if (Status s = r.Written(); !s)
            return s;
        Report(r.prepared, report);
        return r.file ? r.file->Commit() : Status::Ok();
    });
    m_state.reset();
    return s;
}

Status WriteDxfToString(const Drawing& d, std::string& out, const DxfWriteOptions& opt,
                        DxfWriteReport* report) {
    out.clear();
    Status s = Guarded([&] {
        Prepared p = PrepareForWrite(d, opt.version);
        acis::PrepareBodies(p.drawing, opt.version, opt.binary, p.dropped);
        Report(p, report);
        out.reserve(1 << 20);
        DxfTagWriter w(out, opt.version, opt.binary, d.codepage);
        DrawingOut(w, p).Run();
        return Status::Ok();
    });
    if (!s)
        out.clear();
    return s;
}

namespace {

Status WritePrepared(const Prepared& p, const std::string& path, const DxfWriteOptions& opt) {
    OutputFile file(path);
    if (Status s = file.Open(); !s)
        return s;
    std::string buffer;
    DxfTagWriter w(buffer, opt.version, opt.binary, p.drawing.codepage);
    w.SetSink(&file.stream);
    DrawingOut(w, p).Run();
    w.Flush();
    return file.Commit();
}

} // namespace

Status WriteDxf(const Drawing& d, const std::string& path, const DxfWriteOptions& opt,
                DxfWriteReport* report) {
    return Guarded([&] {
        Prepared p = PrepareForWrite(d, opt.version);
        acis::PrepareBodies(p.drawing, opt.version, opt.binary, p.dropped);
        Report(p, report);
        return WritePrepared(p, path, opt);
    });
}

Status WriteDxf(Drawing&& d, const std::string& path, const DxfWriteOptions& opt,
                DxfWriteReport* report) {
    return Guarded([&] {
        Prepared p = PrepareForWrite(std::move(d), opt.version);
        acis::PrepareBodies(p.drawing, opt.version, opt.binary, p.dropped);
        Report(p, report);
        return WritePrepared(p, path, opt);
    });
}

} // namespace cad
