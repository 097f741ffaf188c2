#pragma once
// The one line of PDF2CAD.exe's settings file that Quillon keeps in step with the
// single/several output files choice. Every other line belongs to the tool.
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

inline constexpr std::string_view kMultiPageSeveral = "multipagedxf(SINGLE)";  // opt_Multi
inline constexpr std::string_view kMultiPageOne = "multipagedxf(ADDH)";        // opt_Single

// True when the file holds a line exactly "multipagedxf(SINGLE)"; false otherwise,
// also for a missing or unreadable file.
bool ReadPdf2CadMultiPage(const std::string& path);

// Rewrites the file so that every former setting line is the wanted one (appended at
// the end when there was none), blank lines dropped, lines ending in CR LF and no line
// end after the last. The new text is written beside the file and renamed over it, so
// a failed write leaves the old file whole. Failures are not reported.
void WritePdf2CadMultiPage(const std::string& path, bool several);

// The rewrite as a pure function of the file's bytes (nullopt: no readable file).
std::string RewritePdf2CadSettings(const std::optional<std::string>& fileBytes, bool several);

}  // namespace conversion
