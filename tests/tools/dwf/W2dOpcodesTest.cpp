#include "dwf/W2dOpcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

using namespace dwf::w2d;

namespace {
bool IsSingleByte(const Opcode& op) {
    return op.form == Form::AsciiByte || op.form == Form::BinaryByte;
}
} // namespace

// A reader that met two meanings for one spelling could not go on.
TEST(W2dOpcodes, EverySpellingIsUnique) {
    std::set<unsigned> bytes, binaryCodes;
    std::set<std::string> names;
    for (const Opcode& op : Opcodes()) {
        bool fresh = IsSingleByte(op)                  ? bytes.insert(op.code).second
                     : op.form == Form::ExtendedBinary ? binaryCodes.insert(op.code).second
                                                       : names.insert(std::string(op.name)).second;
        EXPECT_TRUE(fresh) << op.name;
    }
}

// White space, digits, quotes, brackets and the sign/decimal characters belong
// to operands; an opcode spelled with one would be misread.
TEST(W2dOpcodes, NoSingleByteOpcodeUsesAReservedCharacter) {
    const std::string reserved = " \t\r\n\"'.-()[]{}\\0123456789";
    for (const Opcode& op : Opcodes()) {
        if (IsSingleByte(op))
            EXPECT_EQ(reserved.find(char(op.code)), std::string::npos) << op.name;
    }
}

TEST(W2dOpcodes, LookUpsFindTheTableRows) {
    ASSERT_NE(FindSingleByte('l'), nullptr);
    EXPECT_EQ(FindSingleByte('l')->operation, Operation::DrawLine);
    EXPECT_EQ(FindSingleByte('l')->coords, Coords::Relative32);
    EXPECT_EQ(FindSingleByte('z'), nullptr);
    ASSERT_NE(FindExtendedAscii("Layer"), nullptr);
    EXPECT_EQ(FindExtendedAscii("Layer")->operation, Operation::SetLayer);
    EXPECT_EQ(FindExtendedAscii("NoSuchOpcode"), nullptr);
    ASSERT_NE(FindExtendedBinary(0x0011), nullptr);
    EXPECT_EQ(FindExtendedBinary(0x0011)->operation, Operation::ZlibCompressedData);
    EXPECT_EQ(FindExtendedBinary(0x7777), nullptr);
}

TEST(W2dOpcodes, TheWriterFindsOneOpcodePerFormAndWidth) {
    const std::pair<Operation, unsigned> cases16[] = {
        {Operation::DrawLine, 0x0C},
        {Operation::DrawPolyline, 0x10},
        {Operation::DrawContourSet, 0x0B},
        {Operation::DrawCircle, 0x12},
    };
    for (auto [operation, byte] : cases16) {
        const Opcode* op = FindForm(operation, Form::BinaryByte, Coords::Relative16);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->code, byte);
    }
    EXPECT_EQ(FindForm(Operation::DrawLine, Form::BinaryByte, Coords::Relative32)->code, 'l');
    EXPECT_EQ(FindForm(Operation::SetFont, Form::ExtendedAscii)->name, "Font");
    EXPECT_EQ(FindForm(Operation::EndOfDwf, Form::BinaryByte), nullptr);
}
