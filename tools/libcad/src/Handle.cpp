#include "cad/Handle.h"
#include <cstdio>

namespace cad {

Handle ParseHandle(std::string_view hex) {
    Handle h = 0;
    int digits = 0;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ' || c == '\t')
            continue;
        else
            return 0;
        if (++digits > 16)
            return 0;
        h = (h << 4) | Handle(v);
    }
    return h;
}

std::string FormatHandle(Handle h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace cad
