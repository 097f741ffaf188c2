#pragma once
// Pieces of a "/"-separated path as text, without touching the file system.
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

// The last path component.
std::string_view FileNameOf(std::string_view path);
// The file name from its last dot on ("" when the name has no dot).
std::string_view ExtensionOf(std::string_view path);
// The file name before its last dot (the whole name when it has none).
std::string_view StemOf(std::string_view path);
// ASCII letters lowered; other bytes, UTF-8 included, stay as they are.
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

// The longest name of one path component the file system takes, in bytes.
inline constexpr std::size_t kNameMax = NAME_MAX;
// `path` with its last component cut at its end, at a UTF-8 character boundary, so
// that `reserved` more bytes still fit within kNameMax; a component that fits stays.
std::string FitLastComponent(std::string path, std::size_t reserved);

}  // namespace conversion
