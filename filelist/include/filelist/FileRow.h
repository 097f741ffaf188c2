#pragma once
// One row of a file list, built from "listitem.xml": number, name, size, progress and
// the four row buttons. The row's own user data is the conversion output; the
// "filename" label's user data is the source path.
#include <cstdint>
#include <string>

#include "conversion/ConversionMode.h"
#include "filelist/FileLists.h"

namespace filelist {

namespace row {
inline constexpr const char* kLayout = "listitem.xml";
inline constexpr const char* kClass = "ListContainerElementUI";
inline constexpr const char* kId = "id";
inline constexpr const char* kFileName = "filename";
inline constexpr const char* kFileSize = "filesize";
inline constexpr const char* kProgress = "progress";
inline constexpr const char* kProgressValue = "ProgressValue";
inline constexpr const char* kOpenFile = "btn_openfile";
inline constexpr const char* kOpenPath = "btn_openpath";
inline constexpr const char* kPreview = "btn_PreView";
inline constexpr const char* kRemove = "btn_Removefile";
}  // namespace row

// Builds the row for `path` and appends it to the mode's list; nullptr when the row
// layout cannot be built.
ui::Control* AddFileItem(FileLists& lists, const std::string& path, conversion::ConversionMode mode);

// "%0.2f %s" in KB, MB or GB (powers of 1024); "" for 0 bytes. The whole 64-bit size
// counts, so a 5 GiB drawing reads "5.00 GB".
std::string FormatFileSize(std::uint64_t bytes);

}  // namespace filelist
