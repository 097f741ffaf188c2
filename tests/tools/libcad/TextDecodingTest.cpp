// Texts arrive in the file's code page (before 2007) or UTF-8 (2007 on),
// possibly with \U+XXXX / \M+nXXXX escapes; the model holds UTF-8 only.
#include "TestSupport.h"
#include <cad/Cad.h>
#include <gtest/gtest.h>

namespace {

std::string OneText(const std::string& version, const std::string& codepage, const std::string& text)
{
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n";
    if (!codepage.empty()) s += "9\n$DWGCODEPAGE\n3\n" + codepage + "\n";
    s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + text +
         "\n0\nENDSEC\n0\nEOF\n";
    return s;
}

std::string ReadText(const std::string& data)
{
    cad::Drawing d;
    cad::Status s = cad::ReadDxfBuffer(data.data(), data.size(), d);
    EXPECT_TRUE(s) << s.message;
    if (!s || d.ModelSpace().entities.empty()) return "<none>";
    const cad::Text* t = d.ModelSpace().entities[0].As<cad::Text>();
    return t ? t->value : "<not text>";
}

TEST(TextDecoding, ConvertsEveryEncodingToUtf8)
{
    struct Case { const char* name; std::string version, codepage, raw, expected; };
    const Case cases[] = {
        {"GBK bytes in ANSI_936", "AC1015", "ANSI_936", "\xD6\xD0\xCE\xC4", "中文"},
        {"Shift-JIS in ANSI_932", "AC1015", "ANSI_932", "\x93\xfa\x96\x7b", "日本"},
        {"Latin-1 in ANSI_1252", "AC1009", "ANSI_1252", "caf\xE9", "café"},
        {"no code page given", "AC1009", "", "caf\xE9", "café"},
        {"unicode escape", "AC1015", "ANSI_1252", "a\\U+4E2Db", "a中b"},
        {"lower-case escape", "AC1018", "ANSI_1252", "\\u+00e9", "é"},
        {"double-byte escape", "AC1014", "ANSI_1252", "\\M+5D6D0", "中"},
        {"broken escape stays", "AC1015", "ANSI_1252", "\\U+12", "\\U+12"},
        {"UTF-8 from 2007 on", "AC1021", "ANSI_936", "中文", "中文"},
        {"invalid UTF-8 in 2007 falls back", "AC1024", "ANSI_1252", "caf\xE9", "café"},
        {"plain ASCII untouched", "AC1032", "ANSI_1252", "plain text", "plain text"},
        // KSC5601 drawings hold code page 949: the common syllables are EUC-KR's,
        // the first (똠) only 949 has.
        {"Korean in KSC5601", "AC1015", "KSC5601", "\x8C\x63\xB9\xE6 \xC7\xD1\xB1\xDB", "똠방 한글"},
        {"Korean in ANSI_949", "AC1018", "ANSI_949", "\x8C\x63\xB9\xE6", "똠방"},
        {"code page word in lower case", "AC1015", "ksc5601", "\xC7\xD1", "한"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadText(OneText(c.version, c.codepage, c.raw)), c.expected);
    }
}

} // namespace
