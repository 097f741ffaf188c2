#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cadrender {

// TEXT value as shown: %%c %%d %%p %%nnn replaced, %%u %%o %%k (under/over/
// strike toggles) dropped.
std::string DecodeTextCodes(std::string_view s);

// MTEXT value as shown: its paragraphs (\P, line breaks) with the inline
// format codes stripped, stacks (\Sa^b;) written a/b. `fontHint` gets the
// first \f face named, if any.
std::vector<std::string> MTextParagraphs(std::string_view s, std::string* fontHint = nullptr);

} // namespace cadrender
