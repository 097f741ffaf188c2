#include "dwf/W2dOpcodes.h"

#include <algorithm>
#include <array>

namespace dwf::w2d {
namespace {

using enum Operation;
using F = Form;
using C = Coords;

constexpr Opcode kOpcodes[] = {
    // Single-byte, binary operands
    {SetColor, F::BinaryByte, 0x03, "Ctrl-C", C::None, "RGBA colour, 4 bytes"},
    {SetFont, F::BinaryByte, 0x06, "Ctrl-F", C::None, "font with field mask"},
    {DrawGouraudPolytriangle, F::BinaryByte, 0x07, "Ctrl-G", C::Relative16,
     "Gouraud polytriangle, 16-bit points"},
    {DrawContourSet, F::BinaryByte, 0x0B, "Ctrl-K", C::Relative16, "contour set, 16-bit points"},
    {DrawLine, F::BinaryByte, 0x0C, "Ctrl-L", C::Relative16, "line, 16-bit points"},
    {SetObjectNode, F::BinaryByte, 0x0E, "Ctrl-N", C::None, "next object node"},
    {DrawPolyline, F::BinaryByte, 0x10, "Ctrl-P", C::Relative16, "polyline, 16-bit points"},
    {DrawCircle, F::BinaryByte, 0x12, "Ctrl-R", C::Relative16, "circle, 16-bit centre"},
    {SetLineWeight, F::BinaryByte, 0x17, "Ctrl-W", C::None, "line weight, 32-bit"},
    {DrawText, F::BinaryByte, 0x18, "Ctrl-X", C::Relative32, "text with bounds"},
    {SetColor, F::BinaryByte, 'c', "c", C::None, "colour map index, 1 byte"},
    {DrawEllipse, F::BinaryByte, 'e', "e", C::Relative32, "ellipse or elliptical arc"},
    {DrawGouraudPolytriangle, F::BinaryByte, 'g', "g", C::Relative32,
     "Gouraud polytriangle, 32-bit points"},
    {DrawContourSet, F::BinaryByte, 'k', "k", C::Relative32, "contour set, 32-bit points"},
    {DrawLine, F::BinaryByte, 'l', "l", C::Relative32, "line, 32-bit points"},
    {DrawPolymarker, F::BinaryByte, 'm', "m", C::Relative32, "polymarker, 32-bit points"},
    {SetObjectNode, F::BinaryByte, 'n', "n", C::None, "object node, 16-bit delta"},
    {DrawPolyline, F::BinaryByte, 'p', "p", C::Relative32, "polyline, 32-bit points"},
    {DrawCircle, F::BinaryByte, 'r', "r", C::Relative32, "circle, 32-bit centre"},
    {SetMarkerSize, F::BinaryByte, 's', "s", C::None, "marker size, 32-bit"},
    {DrawPolytriangle, F::BinaryByte, 't', "t", C::Relative32, "polytriangle, 32-bit points"},
    {DrawBezier, F::BinaryByte, 'b', "b", C::Relative32, "poly-Bezier, 32-bit points"},
    {DrawTexturedPolytriangle, F::BinaryByte, 'w', "w", C::Relative32, "textured polytriangle"},
    {DrawText, F::BinaryByte, 'x', "x", C::Relative32, "text"},
    {SetMarkerGlyph, F::BinaryByte, 0x87, "0x87", C::None, "marker glyph, 16-bit"},
    {DrawLine, F::BinaryByte, 0x8C, "0x8C", C::Relative16, "several lines, 16-bit points"},
    {DrawPolymarker, F::BinaryByte, 0x8D, "0x8D", C::Relative16, "polymarker, 16-bit points"},
    {DrawCircle, F::BinaryByte, 0x92, "0x92", C::Relative32, "circular arc, 32-bit centre"},
    {SetLayer, F::BinaryByte, 0xAC, "0xAC", C::None, "layer number"},
    {SetLinePattern, F::BinaryByte, 0xCC, "0xCC", C::None, "line pattern number"},
    // Single-byte, readable operands
    {SetColor, F::AsciiByte, 'C', "C", C::Absolute32, "colour map index"},
    {DrawEllipse, F::AsciiByte, 'E', "E", C::Absolute32, "ellipse"},
    {SetFillOn, F::AsciiByte, 'F', "F", C::None, "fill mode on"},
    {SetFillOff, F::AsciiByte, 'f', "f", C::None, "fill mode off"},
    {SetMarkerGlyph, F::AsciiByte, 'G', "G", C::None, "marker glyph"},
    {DrawLine, F::AsciiByte, 'L', "L", C::Absolute32, "line"},
    {DrawPolymarker, F::AsciiByte, 'M', "M", C::Absolute32, "polymarker"},
    {SetObjectNode, F::AsciiByte, 'N', "N", C::None, "object node number"},
    {SetCurrentPoint, F::AsciiByte, 'O', "O", C::Absolute32, "current point"},
    {DrawPolyline, F::AsciiByte, 'P', "P", C::Absolute32, "polyline or polygon"},
    {DrawCircle, F::AsciiByte, 'R', "R", C::Absolute32, "circle"},
    {SetMarkerSize, F::AsciiByte, 'S', "S", C::None, "marker size"},
    {DrawPolytriangle, F::AsciiByte, 'T', "T", C::Absolute32, "polytriangle"},
    {SetVisibilityOn, F::AsciiByte, 'V', "V", C::None, "visibility on"},
    {SetVisibilityOff, F::AsciiByte, 'v', "v", C::None, "visibility off"},
    // Extended ASCII
    {DefineAlignment, F::ExtendedAscii, 0, "Alignment", C::None, "alignment"},
    {SetAttributeUrl, F::ExtendedAscii, 0, "AttributeURL", C::None, "URL of the next objects"},
    {DefineAuthor, F::ExtendedAscii, 0, "Author", C::None, "drawing author"},
    {DefineBackground, F::ExtendedAscii, 0, "Background", C::None, "background colour"},
    {DrawBezier, F::ExtendedAscii, 0, "Bezier", C::Absolute32, "poly-Bezier curve"},
    {DefineBlockMeaning, F::ExtendedAscii, 0, "BlockMeaning", C::None, "block meaning"},
    {BlockRef, F::ExtendedAscii, 0, "BlockRef", C::None, "block reference"},
    {DrawCircle, F::ExtendedAscii, 0, "Circle", C::Absolute32, "circle, arc or wedge"},
    {SetCodePage, F::ExtendedAscii, 0, "CodePage", C::None, "code page"},
    {SetColor, F::ExtendedAscii, 0, "Color", C::None, "RGBA colour"},
    {SetColorMap, F::ExtendedAscii, 0, "ColorMap", C::None, "colour map"},
    {DefineComment, F::ExtendedAscii, 0, "Comment", C::None, "comment"},
    {DefineComment, F::ExtendedAscii, 0, "Comments", C::None, "comment"},
    {DrawContourSet, F::ExtendedAscii, 0, "Contour", C::Absolute32, "contour set"},
    {DefineCopyright, F::ExtendedAscii, 0, "Copyright", C::None, "copyright notice"},
    {DefineCreated, F::ExtendedAscii, 0, "Created", C::None, "creation time"},
    {DefineCreator, F::ExtendedAscii, 0, "Creator", C::None, "creating program"},
    {SetDashPattern, F::ExtendedAscii, 0, "DashPattern", C::None, "user dash pattern"},
    {DefineDescription, F::ExtendedAscii, 0, "Description", C::None, "description"},
    {Directory, F::ExtendedAscii, 0, "Directory", C::None, "block directory"},
    {DefineDrawingInfo, F::ExtendedAscii, 0, "DrawingInfo", C::None, "drawing information"},
    {DrawEllipse, F::ExtendedAscii, 0, "Ellipse", C::Absolute32, "ellipse, arc or wedge"},
    {DefineEmbed, F::ExtendedAscii, 0, "Embed", C::None, "embedded source reference"},
    {DefineEmbed, F::ExtendedAscii, 0, "EmbedFile", C::None, "embedded source file"},
    {DefineEmbeddedFont, F::ExtendedAscii, 0, "Embedded_Font", C::None, "embedded font"},
    {DefineEncryption, F::ExtendedAscii, 0, "Encryption", C::None, "encryption"},
    {EndOfDwf, F::ExtendedAscii, 0, "EndOfDWF", C::None, "end of the stream"},
    {SetFillPattern, F::ExtendedAscii, 0, "FillPattern", C::None, "fill pattern"},
    {SetFont, F::ExtendedAscii, 0, "Font", C::None, "font"},
    {SetFontExtension, F::ExtendedAscii, 0, "FontExtension", C::None, "font extension"},
    {DefineMarkerGlyph, F::ExtendedAscii, 0, "Glyph", C::None, "marker glyph definition"},
    {DrawGouraudPolyline, F::ExtendedAscii, 0, "GourLine", C::Absolute32, "Gouraud polyline"},
    {DrawGouraudPolytriangle, F::ExtendedAscii, 0, "Gouraud", C::Absolute32,
     "Gouraud polytriangle"},
    {DrawPngGroup4Image, F::ExtendedAscii, 0, "Group4PNGImage", C::Absolute32,
     "PNG or Group 4 image"},
    {GroupBegin, F::ExtendedAscii, 0, "GroupBegin", C::None, "group begin"},
    {GroupEnd, F::ExtendedAscii, 0, "GroupEnd", C::None, "group end"},
    {DefineGuid, F::ExtendedAscii, 0, "Guid", C::None, "GUID"},
    {DefineGuidList, F::ExtendedAscii, 0, "GuidList", C::None, "GUID list"},
    {DrawImage, F::ExtendedAscii, 0, "Image", C::Absolute32, "raster image"},
    {DefineInkedArea, F::ExtendedAscii, 0, "InkedArea", C::Absolute32, "inked area"},
    {DefineKeywords, F::ExtendedAscii, 0, "Keywords", C::None, "keywords"},
    {SetLayer, F::ExtendedAscii, 0, "Layer", C::None, "layer number and name"},
    {SetLinePattern, F::ExtendedAscii, 0, "LinePattern", C::None, "line pattern name"},
    {SetMergeControl, F::ExtendedAscii, 0, "LinesOverwrite", C::None, "merge control"},
    {SetLineStyle, F::ExtendedAscii, 0, "LineStyle", C::None, "caps, joins, pattern scale"},
    {SetLineWeight, F::ExtendedAscii, 0, "LineWeight", C::None, "line weight"},
    {DefineModified, F::ExtendedAscii, 0, "Modified", C::None, "modification time"},
    {DefineNamedView, F::ExtendedAscii, 0, "NamedView", C::Absolute32, "named view"},
    {SetObjectNode, F::ExtendedAscii, 0, "Node", C::None, "object node number and name"},
    {DefineTrustedFontList, F::ExtendedAscii, 0, "NonStdFontList", C::None, "trusted fonts"},
    {DefineOrientation, F::ExtendedAscii, 0, "Orientation", C::None, "orientation"},
    {SetPenPattern, F::ExtendedAscii, 0, "PenPattern", C::None, "pen pattern"},
    {SetPenPatternOptions, F::ExtendedAscii, 0, "PenPat_Options", C::None, "pen pattern options"},
    {DefinePlotInfo, F::ExtendedAscii, 0, "PlotInfo", C::None, "paper and plot transform"},
    {DefinePlotOptimized, F::ExtendedAscii, 0, "PlotOptimized", C::None, "optimised for plot"},
    {SetProjection, F::ExtendedAscii, 0, "Projection", C::None, "projection"},
    {DefinePassword, F::ExtendedAscii, 0, "Psswd", C::None, "password"},
    {DefineSignData, F::ExtendedAscii, 0, "SignData", C::None, "signature"},
    {DefineSourceCreated, F::ExtendedAscii, 0, "SourceCreated", C::None, "source created"},
    {DefineSourceFilename, F::ExtendedAscii, 0, "SourceFilename", C::None, "source file"},
    {DefineSourceModified, F::ExtendedAscii, 0, "SourceModified", C::None, "source modified"},
    {DrawText, F::ExtendedAscii, 0, "Text", C::Absolute32, "text"},
    {DrawTexturedPolytriangle, F::ExtendedAscii, 0, "Texture", C::Absolute32,
     "textured polytriangle"},
    {DefineFileTime, F::ExtendedAscii, 0, "Time", C::None, "file time"},
    {DefineUnits, F::ExtendedAscii, 0, "Units", C::None, "drawing units transform"},
    {SetUrl, F::ExtendedAscii, 0, "URL", C::None, "URL links"},
    {DefineUserData, F::ExtendedAscii, 0, "UserData", C::None, "user data"},
    {DefineView, F::ExtendedAscii, 0, "View", C::Absolute32, "initial view"},
    {SetViewport, F::ExtendedAscii, 0, "Viewport", C::Absolute32, "viewport clip"},
    // Extended binary
    {SetColorMap, F::ExtendedBinary, 0x0001, "ColorMap", C::None, "colour map"},
    {DrawImage, F::ExtendedBinary, 0x0002, "BitonalImage", C::Absolute32, "bitonal image"},
    {DrawImage, F::ExtendedBinary, 0x0003, "Group3XImage", C::Absolute32, "Group 3X image"},
    {DrawImage, F::ExtendedBinary, 0x0004, "IndexedImage", C::Absolute32, "indexed image"},
    {DrawImage, F::ExtendedBinary, 0x0005, "MappedImage", C::Absolute32, "mapped image"},
    {DrawImage, F::ExtendedBinary, 0x0006, "RgbImage", C::Absolute32, "RGB image"},
    {DrawImage, F::ExtendedBinary, 0x0007, "RgbaImage", C::Absolute32, "RGBA image"},
    {DrawImage, F::ExtendedBinary, 0x0008, "JpegImage", C::Absolute32, "JPEG image"},
    {DrawPngGroup4Image, F::ExtendedBinary, 0x0009, "Group4Image", C::Absolute32,
     "Group 4 bitonal image"},
    {DrawPngGroup4Image, F::ExtendedBinary, 0x000C, "PngImage", C::Absolute32, "PNG image"},
    {DrawPngGroup4Image, F::ExtendedBinary, 0x000D, "Group4ColorImage", C::Absolute32,
     "Group 4 image with colour map"},
    {CompressedData, F::ExtendedBinary, 0x0010, "Compressed", C::None, "LZ-compressed stream"},
    {ZlibCompressedData, F::ExtendedBinary, 0x0011, "ZlibCompressed", C::None,
     "zlib-compressed stream"},
    {CompressedData, F::ExtendedBinary, 0x0123, "CompressedV30", C::None,
     "LZ-compressed stream, version 0.30 and older"},
    {DefineEmbeddedFont, F::ExtendedBinary, 0x013E, "Embedded_Font", C::None, "embedded font"},
    {DefineBlockMeaning, F::ExtendedBinary, 0x0142, "BlockMeaning", C::None, "block meaning"},
    {DefineEncryption, F::ExtendedBinary, 0x0143, "Encryption", C::None, "encryption"},
    {DefineOrientation, F::ExtendedBinary, 0x0145, "Orientation", C::None, "orientation"},
    {DefineAlignment, F::ExtendedBinary, 0x0147, "Alignment", C::None, "alignment"},
    {DefineGuid, F::ExtendedBinary, 0x014A, "Guid", C::None, "GUID"},
    {DefinePassword, F::ExtendedBinary, 0x014B, "Psswd", C::None, "password"},
    {DefineFileTime, F::ExtendedBinary, 0x014D, "Time", C::None, "file time"},
    {BlockRef, F::ExtendedBinary, 0x015D, "BlockRef", C::None, "block reference"},
    {Directory, F::ExtendedBinary, 0x0160, "Directory", C::None, "block directory"},
    {DefineUserData, F::ExtendedBinary, 0x0162, "UserData", C::None, "user data"},
    {SetPenPattern, F::ExtendedBinary, 0x0164, "PenPattern", C::None, "pen pattern"},
    {DefineSignData, F::ExtendedBinary, 0x0166, "SignData", C::None, "signature"},
    {DefineGuidList, F::ExtendedBinary, 0x0168, "GuidList", C::None, "GUID list"},
};

// Single-byte opcodes indexed by their byte, built once from the table.
const std::array<const Opcode*, 256>& SingleByteIndex() {
    static const auto index = [] {
        std::array<const Opcode*, 256> a{};
        for (const Opcode& op : kOpcodes)
            if (op.form == F::AsciiByte || op.form == F::BinaryByte)
                a[op.code] = &op;
        return a;
    }();
    return index;
}

} // namespace

std::span<const Opcode> Opcodes() {
    return kOpcodes;
}

const Opcode* FindSingleByte(std::uint8_t byte) {
    return SingleByteIndex()[byte];
}

const Opcode* FindExtendedAscii(std::string_view name) {
    auto it = std::ranges::find_if(
        kOpcodes, [&](const Opcode& op) { return op.form == F::ExtendedAscii && op.name == name; });
    return it == std::end(kOpcodes) ? nullptr : &*it;
}

const Opcode* FindExtendedBinary(std::uint16_t code) {
    auto it = std::ranges::find_if(kOpcodes, [&](const Opcode& op) {
        return op.form == F::ExtendedBinary && op.code == code;
    });
    return it == std::end(kOpcodes) ? nullptr : &*it;
}

const Opcode* FindForm(Operation operation, Form form, Coords coords) {
    auto it = std::ranges::find_if(kOpcodes, [&](const Opcode& op) {
        return op.operation == operation && op.form == form &&
               (form != F::BinaryByte || coords == C::None || op.coords == coords);
    });
    return it == std::end(kOpcodes) ? nullptr : &*it;
}

} // namespace dwf::w2d
