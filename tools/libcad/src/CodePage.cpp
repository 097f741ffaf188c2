#include "cad/CodePage.h"

namespace cad {

namespace {
// KSC5601 is read as CP949: drawings made on Korean systems store that code page,
// which decodes every EUC-KR text alike and also the syllables EUC-KR lacks.
constexpr CodePage kCodePages[] = {
    {1, "US_ASCII", "ASCII"},        {2, "ISO8859_1", "ISO-8859-1"}, {3, "ISO8859_2", "ISO-8859-2"},
    {4, "ISO8859_3", "ISO-8859-3"},  {5, "ISO8859_4", "ISO-8859-4"}, {6, "ISO8859_5", "ISO-8859-5"},
    {7, "ISO8859_6", "ISO-8859-6"},  {8, "ISO8859_7", "ISO-8859-7"}, {9, "ISO8859_8", "ISO-8859-8"},
    {10, "ISO8859_9", "ISO-8859-9"}, {11, "DOS437", "CP437"},        {12, "DOS850", "CP850"},
    {13, "DOS852", "CP852"},         {14, "DOS855", "CP855"},        {15, "DOS857", "CP857"},
    {16, "DOS860", "CP860"},         {17, "DOS861", "CP861"},        {18, "DOS863", "CP863"},
    {19, "DOS864", "CP864"},         {20, "DOS865", "CP865"},        {21, "DOS869", "CP869"},
    {22, "DOS932", "CP932"},         {23, "MACINTOSH", "MACINTOSH"}, {24, "BIG5", "BIG5"},
    {25, "KSC5601", "CP949"},        {26, "JOHAB", "JOHAB"},         {27, "DOS866", "CP866"},
    {28, "ANSI_1250", "CP1250"},     {29, "ANSI_1251", "CP1251"},    {30, "ANSI_1252", "CP1252"},
    {31, "GB2312", "GB2312"},        {32, "ANSI_1253", "CP1253"},    {33, "ANSI_1254", "CP1254"},
    {34, "ANSI_1255", "CP1255"},     {35, "ANSI_1256", "CP1256"},    {36, "ANSI_1257", "CP1257"},
    {37, "ANSI_874", "CP874"},       {38, "ANSI_932", "CP932"},      {39, "ANSI_936", "GBK"},
    {40, "ANSI_949", "CP949"},       {41, "ANSI_950", "BIG5"},       {42, "ANSI_1361", "JOHAB"},
    {44, "ANSI_1258", "CP1258"},
};

char Folded(char c) {
    if (c >= 'a' && c <= 'z')
        return char(c - 32);
    return c == '-' ? '_' : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}
} // namespace

const CodePage* CodePageByNumber(int number) {
    for (const CodePage& c : kCodePages)
        if (c.number == number)
            return &c;
    return nullptr;
}

const CodePage* CodePageByName(std::string_view dxfName) {
    for (const CodePage& c : kCodePages)
        if (SameName(c.dxfName, dxfName))
            return &c;
    return nullptr;
}

} // namespace cad
