#include "filelist/RowOperations.h"

#include "filelist/FileRow.h"
#include "platform/FileSystem.h"
#include "ui/Container.h"
#include "ui/List.h"
#include "ui/Window.h"

namespace filelist {

namespace {

conversion::ConversionMode CurrentMode(const FileLists& lists) {
    return conversion::ModeFromPage(lists.modeTab ? lists.modeTab->GetCurSel() : -1);
}

// The leading decimal digits of a row number; 0 when there are none.
int RowNumber(const std::string& text) {
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || n > 100000000) break;
        n = n * 10 + (c - '0');
    }
    return n;
}

void RemoveRow(FileLists& lists, ui::List* list, int number, conversion::ConversionMode mode) {
    const int count = list->GetCount();
    if (number <= count) {
        const int index = number - 1;
        if (ui::Control* item = list->GetItemAt(index)) {
            if (ui::Control* name = item->FindSubControl(row::kFileName))
                if (PathRegistry* reg = lists.RegistryFor(mode)) reg->Erase(name->GetUserData());
        }
        list->RemoveAt(index);
        if (count == 1) {
            if (lists.midViewer) lists.midViewer->SelectItem(0);
        } else {
            for (int i = index; i <= count - 2; ++i)
                if (ui::Control* item = list->GetItemAt(i))
                    if (ui::Control* id = item->FindSubControl(row::kId)) id->SetText(std::to_string(i + 1));
        }
    }
    if (list->GetCount() == 0 && lists.postRefresh) lists.postRefresh(mode);
}

}  // namespace

bool RegisterFilePath(FileLists& lists, const std::string& path, conversion::ConversionMode mode) {
    PathRegistry* reg = lists.RegistryFor(mode);
    if (!reg) return false;
    if (!reg->Insert(path)) {
        if (lists.postNotice) lists.postNotice(kNoticeDuplicate);
        return false;
    }
    return true;
}

void AddFilesToList(FileLists& lists, const PathList& paths, conversion::ConversionMode mode) {
    for (const auto& p : paths)
        if (RegisterFilePath(lists, p, mode)) AddFileItem(lists, p, mode);
    if (!paths.empty()) ShowKindList(lists, mode);
}

void ShowKindList(FileLists& lists, conversion::ConversionMode mode) {
    if (lists.midViewer) lists.midViewer->SelectItem(1);
    const int shown = static_cast<int>(conversion::ListForMode(mode));
    for (int i = 0; i < 3; ++i)
        if (lists.lists[i]) lists.lists[i]->SetVisible(i == shown);
}

void OnItemAction(FileLists& lists, ItemAction action, ui::Control* button) {
    const conversion::ConversionMode mode = CurrentMode(lists);
    ui::Control* item = button && button->GetParent() ? button->GetParent()->GetParent() : nullptr;
    if (!item || item->GetClass() != row::kClass) return;

    const std::string output = item->GetUserData();
    const ui::Control* id = item->FindSubControl(row::kId);
    const ui::Control* name = item->FindSubControl(row::kFileName);
    const int number = id ? RowNumber(id->GetText()) : 0;
    const std::string source = name ? name->GetUserData() : std::string();
    if (number < 1) return;
    ui::List* list = lists.ListFor(mode);

    switch (action) {
    case ItemAction::OpenFile:
        // Nothing to open before a run named the output, or after it was removed.
        if (!output.empty() && lists.fs && lists.fs->Exists(output) && lists.openWithDefault)
            lists.openWithDefault(output);
        break;
    case ItemAction::OpenFolder:
        if (const auto slash = source.rfind('/'); slash != std::string::npos && lists.showFolder)
            lists.showFolder(slash == 0 ? "/" : source.substr(0, slash));
        break;
    case ItemAction::Preview:
        if (lists.startPreview) lists.startPreview(source);
        break;
    case ItemAction::Remove:
        if (list) RemoveRow(lists, list, number, mode);
        break;
    }
}

void RemoveAllItems(FileLists& lists, conversion::ConversionMode mode) {
    if (ui::List* list = lists.ListFor(mode)) list->RemoveAll();
    if (lists.midViewer) lists.midViewer->SelectItem(0);
    if (PathRegistry* reg = lists.RegistryFor(mode)) reg->Clear();
    if (lists.midViewer) lists.midViewer->SelectItem(0);
    if (lists.postRefresh) lists.postRefresh(mode);
}

void EnableRemoveButtons(ui::List* list, bool enabled) {
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i)
        if (ui::Control* item = list->GetItemAt(i))
            if (ui::Control* remove = item->FindSubControl(row::kRemove)) remove->SetEnabled(enabled);
}

}  // namespace filelist
