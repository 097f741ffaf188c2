// MuPDF for C++ code. MuPDF reports errors by longjmp, so every call that can
// throw lives in a small function of its own whose fz_try block holds no object
// with a destructor; the rest of the program sees plain return values.
#pragma once

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}
