#pragma once
// The argument pieces of each conversion kind, named by the kinds table.
#include <string>
#include <string_view>

#include "conversion/CmdLineBuilder.h"

namespace conversion {

class UniqueTimeStamps;

// What a kind's pieces are built from.
struct KindInput {
    const std::string& in;
    std::string_view stem; // the input's file name without extension
    const ConversionOptions& options;
    const BuildEnv& env;
    UniqueTimeStamps& stamps;
    const std::string& base; // B
};

// After Q(in); r.output is already the job's output.
void VersionPieces(const KindInput& k, CmdLineResult& r);
void Cad2PdfPieces(const KindInput& k, CmdLineResult& r);
void Cad2PicPieces(const KindInput& k, CmdLineResult& r);
void Pdf2DwgPieces(const KindInput& k, CmdLineResult& r);
void OutputPieces(const KindInput& k, CmdLineResult& r);
void Dwg2DxfPieces(const KindInput& k, CmdLineResult& r);
void Dxf2DwgPieces(const KindInput& k, CmdLineResult& r);
void Dwg2DwfPieces(const KindInput& k, CmdLineResult& r);

// After Q(second tool), appended to r.second.
void Cad2PicSecondPieces(const KindInput& k, CmdLineResult& r);
void Pdf2DwgSecondPieces(const KindInput& k, CmdLineResult& r);

} // namespace conversion
