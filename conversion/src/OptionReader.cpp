#include "conversion/OptionReader.h"

#include "conversion/PathText.h"

namespace conversion {

namespace {

// Drops the last `count` UTF-8 characters (continuation bytes go with their lead byte).
std::string DropLastCharacters(std::string text, int count) {
    while (count-- > 0 && !text.empty()) {
        std::size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

}  // namespace

std::string ResolutionFromQuality(const std::optional<std::string>& qualityText) {
    if (!qualityText || qualityText->empty()) return std::string(kDefaultResolution);
    return DropLastCharacters(*qualityText, 3);
}

ConversionOptions ReadConversionOptions(const OptionSource& source) {
    ConversionOptions o;
    o.mode = ModeFromPage(source.CurrentPage());
    o.modePageFound = o.mode != ConversionMode::None && source.CurrentPageExists();
    if (o.modePageFound) {
        o.targetDwg = source.PageOptionSelected(names::kOptDwg).value_or(false);
        o.cadVersionIndex = source.PageComboIndex(names::kComboCadVersion);
        o.colourOutput = source.PageOptionSelected(names::kOptColor).value_or(false);
        o.keepBackground = source.PageOptionSelected(names::kOptBkColor).value_or(true);
        o.pageSize = source.PageControlText(names::kComboPageSize);
        o.resolution = ResolutionFromQuality(source.PageControlText(names::kComboOutputQuality));
        o.imageType = ToLowerAscii(source.PageControlText(names::kComboOutputType).value_or(""));
        o.severalFiles = source.PageOptionSelected(names::kOptMulti);
    }
    o.toInputFolder = source.OldDirSelected().value_or(true);
    o.customFolder = source.OutPathText();
    return o;
}

}  // namespace conversion
