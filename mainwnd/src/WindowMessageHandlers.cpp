// Window messages of the main window: dropped files, the caption double-click and
// the private messages it posts to itself or that its workers post.
#include "dialogs/AboutDlg.h"
#include "filelist/FileRow.h"
#include "filelist/Pickers.h"
#include "filelist/RowOperations.h"
#include "conversion/PathText.h"
#include "mainwnd/MainFrameWnd.h"
#include "mainwnd/ModeTable.h"
#include "mainwnd/RunSummary.h"
#include "mainwnd/WindowMessages.h"
#include "platform/FileSystem.h"
#include "ui/Container.h"
#include "ui/List.h"
#include "ui/ProgramDialogs.h"

namespace {

constexpr const char* kGoToCadToPdf = "检测到该文件为CAD文档，是否需要前往CAD转PDF界面？";

bool HasExtension(const std::string& path, std::string_view lower) {
    return conversion::ToLowerAscii(conversion::ExtensionOf(path)) == lower;
}

}  // namespace

std::int64_t CMainFrameWnd::HandleMessage(const ui::Message& msg) {
    switch (msg.id) {
    case ui::kMsgDropFiles:
        if (m_pTabSwitch && m_pTabSwitch->GetCurSel() == 1) OnFilesDropped(msg.paths);
        break;
    case ui::kMsgNcLButtonDblClk:
        return 0;  // the caption neither maximises nor restores
    case ui::kMsgClose:
        // Closed by the window manager: no question, but the work stops and every
        // thread is joined before the window goes.
        StopWork();
        break;
    default:
        break;
    }
    return ui::Window::HandleMessage(msg);
}

std::int64_t CMainFrameWnd::HandleCustomMessage(const ui::Message& msg, bool& handled) {
    switch (msg.id) {
    case mainwnd::UM_MENUCLICK:
        OnMenuCommand(msg.text);
        break;
    case mainwnd::UM_CLEARLIST: {
        auto lists = FileLists();
        filelist::RemoveAllItems(lists, conversion::ModeFromPage(static_cast<int>(msg.lParam)));
        mainwnd::ShowRunSummary(*this, "");
        break;
    }
    case mainwnd::UM_REFRESHPAGE:
        OnRefreshPage(conversion::ModeFromPage(static_cast<int>(msg.lParam)));
        break;
    case mainwnd::UM_WORKERDONE: {
        const auto kind = static_cast<conversion::JobTableKind>(msg.wParam);
        const bool active = RunOf(kind).nWorkers > 0;
        OnWorkerDone(kind);
        // The last worker's report ends the run (a stopped run has ended already).
        if (active && RunOf(kind).nWorkers == 0)
            mainwnd::ShowRunSummary(*this, conversion::RunSummaryText(RunOf(kind).queue.tally));
        break;
    }
    case mainwnd::UM_SHOWTIP:
        if (const auto text = mainwnd::NoticeText(static_cast<int>(msg.wParam)); !text.empty())
            ui::ShowMessageBox(this, std::string(text));
        break;
    default:
        break;
    }
    return 0;
}

void CMainFrameWnd::OnMenuCommand(const std::string& item) {
    if (item == "menu_about") ShowAboutDialog(this);
}

void CMainFrameWnd::OnRefreshPage(conversion::ConversionMode mode) {
    ui::List* shown = ListOf(mode);
    for (ui::List* list : {m_pListCad2Other, m_pListPdf2Cad, m_pListCad2Dwf})
        if (list) list->SetVisible(list == shown);
    const int count = shown ? shown->GetCount() : 0;
    std::string normal, hot;
    if (count > 0) {
        if (m_pTabMidViewer) m_pTabMidViewer->SelectItem(1);
    } else {
        if (m_pTabMidViewer) m_pTabMidViewer->SelectItem(0);
        const auto look = mainwnd::LookOf(mode);
        normal = mainwnd::EmptyPictureNormal(look.emptyPicture);
        hot = mainwnd::EmptyPictureHot(look.emptyPicture);
    }
    if (m_pBtnAddCadFile) {
        m_pBtnAddCadFile->SetAttribute("normalimage", normal);
        m_pBtnAddCadFile->SetAttribute("hotimage", hot);
    }
    if (count == 0 && m_pTabMidViewer) m_pTabMidViewer->SelectItem(0);
}

void CMainFrameWnd::OnFilesDropped(const std::vector<std::string>& paths) {
    using conversion::ConversionMode;
    const ConversionMode mode = CurrentMode();
    if (RunActive(mode)) {
        PostMessage(mainwnd::UM_SHOWTIP, mainwnd::kNoticeRunActive, 0);
        return;
    }
    const auto& fs = platform::RealFileSystem();
    auto lists = FileLists();
    auto addAs = [&](const std::string& path, ConversionMode asMode) {
        if (!filelist::RegisterFilePath(lists, path, asMode)) return false;
        filelist::AddFileItem(lists, path, asMode);
        return true;
    };
    bool added = false;
    bool asked = false;
    bool confirmed = false;
    for (const auto& path : paths) {
        if (fs.IsDirectory(path)) {
            for (const auto& file : filelist::ScanFolder(path, mode, fs)) addAs(file, mode);
            added = true;  // a folder counts as added even when it held nothing
            continue;
        }
        if (mode == ConversionMode::Pdf2Cad) {
            if (HasExtension(path, ".pdf")) {
                added = addAs(path, ConversionMode::Pdf2Cad) || added;
            } else if (HasExtension(path, ".dwg") || HasExtension(path, ".dxf")) {
                if (!asked) {
                    asked = true;
                    confirmed = ui::ShowMessageBox(this, kGoToCadToPdf) == ui::kIdOk;
                    if (confirmed) SelectMode(ConversionMode::Cad2Pdf);
                }
                if (confirmed) added = addAs(path, ConversionMode::Cad2Pdf) || added;
            }
        } else if (HasExtension(path, ".dwg") || HasExtension(path, ".dxf") ||
                   (mode == ConversionMode::Cad2Dwf && HasExtension(path, ".dwf"))) {
            added = addAs(path, mode) || added;
        }
    }
    if (added) {
        filelist::ShowKindList(lists, mode);
    } else {
        PostMessage(mainwnd::UM_SHOWTIP, mainwnd::kNoticeNothingAdded, 0);
    }
}
