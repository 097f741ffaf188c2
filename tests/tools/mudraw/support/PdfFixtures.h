#pragma once

// Test PDFs made on the fly, and the plumbing to run a tool and read its files.

#include "FileContents.h"
#include "TempDir.h"

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pdftest {

using test_support::FileNamesIn;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

struct PdfPage {
    double widthPt = 595;
    double heightPt = 842;
    std::function<void(cairo_t*)> draw; // cairo's origin is the top-left corner
};

// Writes the pages with cairo's PDF surface.
void writeCairoPdf(const std::string& path, const std::vector<PdfPage>& pages);

// A page with a red diagonal, a blue filled box, a green circle and a caption.
void drawSample(cairo_t* cr, double widthPt, double heightPt);

// A two-page document: portrait A4, then landscape A4.
void writeTwoPageSample(const std::string& path);

// A copy of `in` encrypted (AES-256) with the given passwords.
void encryptPdf(const std::string& in, const std::string& out, const std::string& user, const std::string& owner);

// A PDF from the bodies of objects 1, 2, ... (object 1 the catalog), with a
// correct cross-reference table.
std::string assemblePdf(const std::vector<std::string>& objects);

// A PDF of one page per media box ("0 0 200 100"), each with a diagonal line, whose page
// tree claims `claimedCount` pages (hostile files claim 2147483647).
std::string linePagesPdf(int claimedCount, const std::vector<std::string>& mediaBoxes);

// A one-page PDF whose forms fan out: each of `levels` forms draws the next `fan` times,
// the last a line (fan^levels lines; no cycle, so readers follow it all).
std::string fanOutFormsPdf(int levels, int fan);

// A one-page PDF holding nothing but a raster image, written by hand.
void writeImageOnlyPdf(const std::string& path);


struct RunResult {
    int exitCode = -1;
    std::string stderrText;
};

// Runs `program` with `args` (no shell) and waits for it.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args);

// Starts `program` with `args` (no shell, output to /dev/null) and returns
// its process id without waiting; -1 when it could not start.
int startProgram(const std::string& program, const std::vector<std::string>& args);

// Kills a process started by startProgram() and reaps it.
void killProgram(int pid);

// Standard output of a command line run by the shell (for image decoders).
std::string commandOutput(const std::string& commandLine);

// Whether a command line runs and exits 0 (to find the independent readers).
bool commandWorks(const std::string& commandLine);

} // namespace pdftest
