#include "filelist/FileRow.h"

#include <cstdio>

#include "conversion/PathText.h"
#include "platform/FileSystem.h"
#include "ui/Builder.h"
#include "ui/List.h"
#include "ui/Window.h"

namespace filelist {

std::string FormatFileSize(std::uint64_t bytes) {
    if (bytes == 0) return {};
    double value;
    const char* unit;
    if (bytes >= (1ull << 30)) {
        value = static_cast<double>(bytes) / static_cast<double>(1ull << 30);
        unit = "GB";
    } else if (bytes >= (1ull << 20)) {
        value = static_cast<double>(bytes) / static_cast<double>(1ull << 20);
        unit = "MB";
    } else {
        value = static_cast<double>(bytes) / 1024.0;
        unit = "KB";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f %s", value, unit);
    return text;
}

ui::Control* AddFileItem(FileLists& lists, const std::string& path, conversion::ConversionMode mode) {
    unsigned long long size = 0;
    if (path.empty() || !lists.fs || !lists.fs->FileSize(path, size)) size = 0;
    const std::string sizeText = FormatFileSize(size);

    ui::List* list = lists.ListFor(mode);
    if (!list || !lists.window) return nullptr;
    ui::Window* window = lists.window;
    ui::DialogBuilder builder;
    auto built = builder.Create(row::kLayout, window->GetPaintManager(),
                                [window](std::string_view cls) { return window->CreateControl(cls); });
    if (!built) return nullptr;
    ui::Control* item = list->Add(std::move(built));
    const int n = list->GetCount();

    ui::Control* id = item->FindSubControl(row::kId);
    ui::Control* fileName = item->FindSubControl(row::kFileName);
    ui::Control* fileSize = item->FindSubControl(row::kFileSize);
    ui::Control* preview = item->FindSubControl(row::kPreview);
    if (mode == conversion::ConversionMode::Pdf2Cad && preview) preview->SetEnabled(false);
    if (id) id->SetText(std::to_string(n));
    if (fileName) {
        if (mode == conversion::ConversionMode::Cad2Dwf && preview &&
            conversion::ToLowerAscii(conversion::ExtensionOf(path)) == ".dwf")
            preview->SetEnabled(false);
        fileName->SetText(std::string(conversion::FileNameOf(path)));
        fileName->SetUserData(path);
    }
    if (fileSize) fileSize->SetText(sizeText);
    return item;
}

}  // namespace filelist
