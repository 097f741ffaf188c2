#pragma once
#include <string_view>

namespace cad {

// A code page of drawings before 2007: the number a DWG file header stores, the
// word of $DWGCODEPAGE and the name iconv knows it by.
struct CodePage {
    int number;
    std::string_view dxfName, iconvName;
};

// nullptr for a number no code page has.
const CodePage* CodePageByNumber(int number);
// Case and '-' or '_' do not matter ("iso8859-1" is ISO8859_1); nullptr when unknown.
const CodePage* CodePageByName(std::string_view dxfName);

} // namespace cad
