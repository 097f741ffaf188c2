#include "WrittenDwg.h"

testing::AssertionResult WriteAndReadBack(const cad::Drawing& d, cad::Version v, WrittenDwg& out) {
    out = {};
    if (cad::Status s = cad::dwg::WriteDwgBuffer(d, v, out.bytes, out.note); !s.ok)
        return testing::AssertionFailure() << "not written: " << s.message;
    if (cad::Status s =
            cad::dwg::ReadDwgBuffer(out.bytes.data(), out.bytes.size(), out.back, out.report);
        !s.ok)
        return testing::AssertionFailure() << "not read back: " << s.message;
    if (out.report.Damaged())
        return testing::AssertionFailure() << "read back damaged";
    return testing::AssertionSuccess();
}
