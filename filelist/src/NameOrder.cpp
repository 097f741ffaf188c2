#include "filelist/NameOrder.h"

#include <cstddef>

namespace filelist {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// -1, 0, 1 for the digit runs at a[i..] and b[j..], compared by value; both indices
// move past their runs.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && IsDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && IsDigit(b[j + 1]))
        ++j;
    std::size_t ei = i, ej = j;
    while (ei < a.size() && IsDigit(a[ei]))
        ++ei;
    while (ej < b.size() && IsDigit(b[ej]))
        ++ej;
    int result = 0;
    if (ei - i != ej - j)
        result = ei - i < ej - j ? -1 : 1;
    else
        for (std::size_t k = 0; k < ei - i && result == 0; ++k)
            if (a[i + k] != b[j + k])
                result = a[i + k] < b[j + k] ? -1 : 1;
    i = ei;
    j = ej;
    return result;
}

} // namespace

bool NameLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (int c = CompareNumbers(a, i, b, j))
                return c < 0;
            continue;
        }
        const char x = Fold(a[i]), y = Fold(b[j]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b;
}

} // namespace filelist
