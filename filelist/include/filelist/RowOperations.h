#pragma once
// Keeps the file lists and their registries in step: adding without duplicates,
// showing the list page, the four row buttons, clearing a list, and the remove
// buttons around a run. UI thread only.
#include <string>

#include "conversion/ConversionMode.h"
#include "filelist/FileLists.h"
#include "filelist/Pickers.h"

namespace filelist {

enum class ItemAction { OpenFile = 0, OpenFolder = 1, Preview = 2, Remove = 3 };

// Registers the path in the mode's registry; a duplicate posts the notice and is refused.
bool RegisterFilePath(FileLists& lists, const std::string& path, conversion::ConversionMode mode);
// Registers and adds a row for each new path; shows the mode's list when `paths` was
// not empty (even when every path was a duplicate).
void AddFilesToList(FileLists& lists, const PathList& paths, conversion::ConversionMode mode);
// The list page, with only the mode's list visible.
void ShowKindList(FileLists& lists, conversion::ConversionMode mode);
// What a row button does; `button` is the clicked control inside its row.
void OnItemAction(FileLists& lists, ItemAction action, ui::Control* button);
// Empties the mode's list and registry, shows the empty page and posts a refresh.
void RemoveAllItems(FileLists& lists, conversion::ConversionMode mode);
// Every row's "btn_Removefile" of the list enabled or disabled.
void EnableRemoveButtons(ui::List* list, bool enabled);

}  // namespace filelist
