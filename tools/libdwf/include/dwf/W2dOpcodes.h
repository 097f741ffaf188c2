#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The W2D opcode table: every opcode the stream format defines, in one place.
// The reader dispatches on it and the writer takes its bytes and names from it.
namespace dwf::w2d {

// What an opcode does. Several opcodes (ASCII, 16-bit and 32-bit binary forms,
// the extended forms) share one operation.
enum class Operation : std::uint8_t {
    // Drawing
    DrawLine,
    DrawPolyline, // a polygon while fill mode is on
    DrawPolytriangle,
    DrawGouraudPolytriangle,
    DrawGouraudPolyline,
    DrawTexturedPolytriangle,
    DrawContourSet,
    DrawCircle,  // circle, circular arc or wedge
    DrawEllipse, // ellipse, elliptical arc or wedge
    DrawBezier,
    DrawPolymarker,
    DrawText,
    DrawImage,
    DrawPngGroup4Image,
    // Rendition attributes
    SetColor,
    SetColorMap,
    SetFillOn,
    SetFillOff,
    SetVisibilityOn,
    SetVisibilityOff,
    SetLineWeight,
    SetLinePattern,
    SetLineStyle,
    SetDashPattern,
    SetFillPattern,
    SetPenPattern,
    SetPenPatternOptions,
    SetFont,
    SetFontExtension,
    SetLayer,
    SetMarkerGlyph,
    SetMarkerSize,
    SetObjectNode,
    SetCodePage,
    SetMergeControl,
    SetProjection,
    SetViewport,
    SetUrl,
    SetAttributeUrl,
    SetCurrentPoint,
    // Structure
    CompressedData, // the stream's own LZ scheme
    ZlibCompressedData,
    GroupBegin,
    GroupEnd,
    BlockRef,
    Directory,
    EndOfDwf,
    // Definitions (file-wide metadata)
    DefineUnits,
    DefinePlotInfo,
    DefineView,
    DefineNamedView,
    DefineBackground,
    DefineInkedArea,
    DefinePlotOptimized,
    DefineAuthor,
    DefineCreator,
    DefineCreated,
    DefineModified,
    DefineSourceCreated,
    DefineSourceModified,
    DefineSourceFilename,
    DefineDescription,
    DefineComment,
    DefineCopyright,
    DefineKeywords,
    DefineDrawingInfo,
    DefineMarkerGlyph,
    DefineEmbed,
    DefineEmbeddedFont,
    DefineTrustedFontList,
    DefineGuid,
    DefineGuidList,
    DefineFileTime,
    DefineBlockMeaning,
    DefineEncryption,
    DefinePassword,
    DefineOrientation,
    DefineAlignment,
    DefineSignData,
    DefineUserData,
};

// How the opcode is spelled and how its operand is laid out.
enum class Form : std::uint8_t {
    AsciiByte,      // one printable byte, readable operands ("L 1,2 3,4")
    BinaryByte,     // one byte, little-endian binary operands
    ExtendedAscii,  // "(Name ... )", nestable, skippable
    ExtendedBinary, // "{" length, 2-byte code, operand, "}"
};

// Width of the coordinates a binary opcode carries.
enum class Coords : std::uint8_t {
    None,
    Relative16, // signed 16-bit, relative to the previous point
    Relative32, // signed 32-bit, relative to the previous point
    Absolute32, // absolute logical coordinates
};

struct Opcode {
    Operation operation;
    Form form;
    std::uint16_t code;    // the byte (single-byte forms) or the 2-byte extended code
    std::string_view name; // the extended ASCII token; a label for single-byte forms
    Coords coords;
    std::string_view what;
};

std::span<const Opcode> Opcodes();

// Look-ups into the table; nullptr when the format defines no such opcode.
const Opcode* FindSingleByte(std::uint8_t byte);
const Opcode* FindExtendedAscii(std::string_view name);
const Opcode* FindExtendedBinary(std::uint16_t code);

// The opcode the writer uses for an operation in a given form; nullptr when the
// operation has no opcode of that form (and coordinate width, for binary bytes).
const Opcode* FindForm(Operation operation, Form form, Coords coords = Coords::None);

} // namespace dwf::w2d
