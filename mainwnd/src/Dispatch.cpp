// Notifications and clicks of the main window: page switching, the busy display,
// adding and clearing files, the option couplings and the output folder.
#include "ControlOptionSource.h"
#include "filelist/Pickers.h"
#include "filelist/RowOperations.h"
#include "mainwnd/MainFrameWnd.h"
#include "mainwnd/ModeTable.h"
#include "mainwnd/WindowMessages.h"
#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/List.h"
#include "ui/Menu.h"

namespace {

using conversion::ConversionMode;

int IndexOf(const std::string_view (&names)[6], std::string_view name) {
    for (int i = 0; i < 6; ++i)
        if (names[i] == name) return i;
    return -1;
}

}  // namespace

void CMainFrameWnd::Notify(ui::Notification& msg) {
    if (msg.type == ui::notify::kClick) {
        OnClick(msg.sender);
    } else if (msg.type == ui::notify::kSelectChanged) {
        if (m_cadRun.nWorkers > 0 && m_nCurMode != ConversionMode::Pdf2Cad) SnapModeOptions();
    } else if (msg.type == ui::notify::kTabSelect) {
        // The start button gives way to the busy animation while a run of the kind
        // that the shown page belongs to is active.
        ShowBusy(RunActive(CurrentMode()));
        OnTabSelected(ui::As<ui::TabLayout>(msg.sender));
    } else if (msg.type == ui::notify::kUnselected) {
        if (msg.sender && msg.sender->GetParent()) {
            ui::Container* parent = msg.sender->GetParent();
            for (int i = 0; i < parent->GetCount(); ++i)
                if (ui::Control* c = parent->GetItemAt(i); c && c->GetName() == "xxx") {
                    c->SetVisible(false);
                    break;
                }
        }
    }
}

void CMainFrameWnd::OnTabSelected(ui::TabLayout* tab) {
    if (!tab || tab->GetName() != "tab_outfileext_cad2other") return;
    const ConversionMode mode = conversion::ModeFromPage(tab->GetCurSel());
    PostMessage(mainwnd::UM_REFRESHPAGE, 0, static_cast<int>(mode));
    SelectMode(mode);
}

void CMainFrameWnd::SelectMode(ConversionMode mode) {
    // While a CAD run is active the function page always returns to that run's mode.
    if (m_cadRun.nWorkers > 0 && m_nCurMode != ConversionMode::Pdf2Cad) mode = m_nCadRunMode;
    const auto look = mainwnd::LookOf(mode);
    if (mode != ConversionMode::None) {
        const int page = static_cast<int>(mode);
        for (int i = 0; i < 6; ++i)
            if (m_pOptMode[i]) m_pOptMode[i]->Selected(i == page);
        if (m_pTabOutFileExt) m_pTabOutFileExt->SelectItem(page);
    }
    if (!look.tabHeight.empty() && m_pTabOutFileExt)
        m_pTabOutFileExt->SetAttribute("height", look.tabHeight);
    if (m_pHorBottom) m_pHorBottom->SetAttribute("height", std::to_string(look.bottomHeight));
    if (m_pVerBtnConvert) m_pVerBtnConvert->SetAttribute("inset", mainwnd::ConvertButtonInset(look.bottomHeight));
}

void CMainFrameWnd::SnapModeOptions() {
    if (m_cadRun.nWorkers <= 0 || m_nCadRunMode == ConversionMode::None) return;
    for (int i = 0; i < 6; ++i)
        if (m_pOptMode[i]) m_pOptMode[i]->Selected(i == static_cast<int>(m_nCadRunMode));
}

bool CMainFrameWnd::IsOldDirSelected() {
    auto* oldDir = ui::As<ui::Option>(FindControl("opt_OldDir"));
    return !oldDir || oldDir->IsSelected();
}

void CMainFrameWnd::OnClick(ui::Control* sender) {
    if (!sender) return;
    const std::string& name = sender->GetName();

    if (name == "minbtn") {
        SendMessage(ui::kMsgSysCommand, ui::kScMinimize);
    } else if (name == "maxbtn") {
        SendMessage(ui::kMsgSysCommand, ui::kScMaximize);
    } else if (name == "restorebtn") {
        SendMessage(ui::kMsgSysCommand, ui::kScRestore);
    } else if (name == "closebtn") {
        RequestQuit();
    } else if (name == "btn_addfile" || name == "btn_addcadfile") {
        const auto mode = CurrentMode();
        auto fl = FileLists();
        filelist::AddFilesToList(fl, filelist::SelectFiles(mode, this), mode);
    } else if (name == "btn_addpath") {
        const auto mode = CurrentMode();
        auto fl = FileLists();
        filelist::AddFilesToList(fl, filelist::SelectFolderFiles(mode, this), mode);
    } else if (name == "btn_removeall") {
        const ConversionMode mode = CurrentMode();
        // Rows that a running job still updates are not destroyed under it.
        ui::List* list = ListOf(mode);
        for (const Run* run : {&m_cadRun, &m_pdfRun})
            if (run->nWorkers > 0 && run->list == list) return;
        PostMessage(mainwnd::UM_CLEARLIST, 0, static_cast<int>(mode));
        if (m_pTabMidViewer) m_pTabMidViewer->SelectItem(0);
    } else if (name == "btnMainMenu") {
        const ui::WindowRef self = GetRef();
        ui::MenuWnd::Show(this, "menu.xml", {sender->GetPos().left + 35, 49}, [self](const std::string& item) {
            ui::Message m;
            m.id = mainwnd::UM_MENUCLICK;
            m.text = item;
            self.PostMessage(std::move(m));
        });
    } else if (name == "btn_conver") {
        StartConversion();
    } else if (name == "btn_openfile" || name == "btn_openpath" || name == "btn_PreView") {
        const auto action = name == "btn_openfile"   ? filelist::ItemAction::OpenFile
                            : name == "btn_openpath" ? filelist::ItemAction::OpenFolder
                                                     : filelist::ItemAction::Preview;
        auto fl = FileLists();
        filelist::OnItemAction(fl, action, sender);
    } else if (name == "btn_Removefile") {
        if (m_pGifConver && m_pGifConver->IsVisible()) return;
        auto fl = FileLists();
        filelist::OnItemAction(fl, filelist::ItemAction::Remove, sender);
    } else if (name == "btn_selPath") {
        const std::string folder = filelist::SelectOutputFolder();
        if (!folder.empty() && m_pOutPath) m_pOutPath->SetText(folder);
    } else if (name == "opt_Gray" || name == "opt_bkGray") {
        // Grey output and a black background exclude each other.
        const bool was = ui::As<ui::Option>(sender) && ui::As<ui::Option>(sender)->IsSelected();
        auto* partner = ui::As<ui::Option>(
            mainwnd::FindOnModePage(m_pTabOutFileExt, name == "opt_Gray" ? "opt_bkColor" : "opt_Color"));
        if (partner && !was) partner->Selected(true);
    } else if (const ConversionMode mode = conversion::ModeOfOption(name); mode != ConversionMode::None) {
        if (m_cadRun.nWorkers == 0) m_nCadRunMode = mode;
        m_nCurMode = mode;
    } else if (int home = IndexOf(mainwnd::kHomeButtons, name); home >= 0) {
        if (!m_pTabSwitch) return;
        m_pTabSwitch->SelectItem(1);
        SelectMode(conversion::ModeFromPage(home));
    } else if (name == "btnBackHome") {
        if (m_pTabSwitch) m_pTabSwitch->SelectItem(0);
    } else if (name == "opt_OldDir" || name == "opt_CustomDir") {
        const bool custom = name == "opt_CustomDir";
        if (m_pBtnSelPath) m_pBtnSelPath->SetVisible(custom);
        if (m_pOutPath) m_pOutPath->SetVisible(custom);
    } else if (name == "btnrelate") {
        m_companion.OpenCompanionEditor(sender);
    } else if (name == "opt_DWG") {
        if (m_pHorMutilout) m_pHorMutilout->SetVisible(false);
        if (m_pOptMulti) m_pOptMulti->Selected(false);
        if (m_pOptSingle) m_pOptSingle->Selected(true);
    } else if (name == "opt_DXF") {
        if (m_pHorMutilout) m_pHorMutilout->SetVisible(true);
    }
}
