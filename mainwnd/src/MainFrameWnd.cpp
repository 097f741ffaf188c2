#include "mainwnd/MainFrameWnd.h"

#include "controls/ButtonExtUI.h"
#include "controls/VerticalLayoutExUI.h"
#include "conversion/ConverterTools.h"
#include "conversion/Pdf2CadSettings.h"
#include "mainwnd/WindowMessages.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "dialogs/PreViewWnd.h"
#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/List.h"
#include "ui/Scenario.h"

namespace {

constexpr const char* kVersion = QUILLON_VERSION;

template <class T>
T* Find(const CMainFrameWnd& w, std::string_view name) {
    return ui::As<T>(w.FindControl(name));
}

}  // namespace

CMainFrameWnd::CMainFrameWnd() : m_toolRunner(m_rowUpdates, platform::RealFileSystem()), m_companion(*this) {}

CMainFrameWnd::~CMainFrameWnd() {
    ui::SetScenarioIdleProbe(nullptr);
    StopWork();
}

std::unique_ptr<ui::Control> CMainFrameWnd::CreateControl(std::string_view className) {
    if (className == "ButtonEx") return std::make_unique<CButtonExtUI>();
    if (className == "VerticalLayoutEx") return std::make_unique<CVerticalLayoutExUI>();
    return nullptr;
}

void CMainFrameWnd::InitWindow() {
    QLOG_INFO(std::string("版本信息：") + kVersion);
    if (ui::Control* version = FindControl("versionNumber"))
        version->SetText(std::string("当前版本：") + kVersion);

    m_pTabSwitch = Find<ui::TabLayout>(*this, "tab_switch");
    m_pTabOutFileExt = Find<ui::TabLayout>(*this, "tab_outfileext_cad2other");
    m_pHorBottom = FindControl("HorBottom");
    m_pVerBtnConvert = FindControl("verBtnConvert");
    m_pBtnAddCadFile = FindControl("btn_addcadfile");
    m_pTabMidViewer = Find<ui::TabLayout>(*this, "tab_CADMidViewer");
    m_pListCad2Other = Find<ui::List>(*this, "list_cad2other");
    m_pListPdf2Cad = Find<ui::List>(*this, "list_pdf2cad");
    m_pListCad2Dwf = Find<ui::List>(*this, "list_cad2dwf");
    m_pOutPath = FindControl("outpath");
    m_pBtnSelPath = FindControl("btn_selPath");
    m_pGifConver = FindControl("gif_conver");
    m_pBtnConver = FindControl("btn_conver");
    for (int mode = 0; mode < 6; ++mode)
        m_pOptMode[mode] = Find<ui::Option>(
            *this, conversion::ModeOptionName(static_cast<conversion::ConversionMode>(mode)));

    const bool several = conversion::ReadPdf2CadMultiPage(
        conversion::Pdf2CadSettingsPath(platform::GetModuleDir()));
    m_pOptSingle = Find<ui::Option>(*this, "opt_Single");
    m_pOptMulti = Find<ui::Option>(*this, "opt_Multi");
    m_pHorMutilout = FindControl("HorMutilout");
    if (m_pOptSingle) m_pOptSingle->Selected(!several);
    if (m_pOptMulti) m_pOptMulti->Selected(several);
    if (m_pHorMutilout)
        if (auto* dxf = Find<ui::Option>(*this, "opt_DXF")) m_pHorMutilout->SetVisible(dxf->IsSelected());

    ui::SetScenarioIdleProbe([this] { return !IsConverting(); });
}

conversion::ConversionMode CMainFrameWnd::CurrentMode() const {
    return conversion::ModeFromPage(m_pTabOutFileExt ? m_pTabOutFileExt->GetCurSel() : -1);
}

ui::List* CMainFrameWnd::ListOf(conversion::ConversionMode mode) const {
    switch (conversion::ListForMode(mode)) {
    case conversion::ModeList::Pdf2Cad: return m_pListPdf2Cad;
    case conversion::ModeList::Cad2Dwf: return m_pListCad2Dwf;
    default: return m_pListCad2Other;
    }
}

filelist::FileLists CMainFrameWnd::FileLists() {
    filelist::FileLists lists;
    lists.window = this;
    lists.lists[static_cast<int>(conversion::ModeList::Cad2Other)] = m_pListCad2Other;
    lists.lists[static_cast<int>(conversion::ModeList::Pdf2Cad)] = m_pListPdf2Cad;
    lists.lists[static_cast<int>(conversion::ModeList::Cad2Dwf)] = m_pListCad2Dwf;
    lists.registries[static_cast<int>(conversion::ModeList::Cad2Other)] = &m_mapCadFiles;
    lists.registries[static_cast<int>(conversion::ModeList::Pdf2Cad)] = &m_mapPdfFiles;
    lists.registries[static_cast<int>(conversion::ModeList::Cad2Dwf)] = &m_mapDwfFiles;
    lists.midViewer = m_pTabMidViewer;
    lists.modeTab = m_pTabOutFileExt;
    lists.fs = &platform::RealFileSystem();
    lists.postNotice = [this](int code) { PostMessage(mainwnd::UM_SHOWTIP, code, 0); };
    lists.postRefresh = [this](conversion::ConversionMode mode) {
        PostMessage(mainwnd::UM_REFRESHPAGE, 0, static_cast<int>(mode));
    };
    lists.startPreview = [this](const std::string& path) { StartPreview(path, this); };
    lists.openWithDefault = [](const std::string& path) { platform::OpenWithDefaultHandler(path); };
    lists.showFolder = [](const std::string& folder) { platform::ShowFolderInFileManager(folder); };
    return lists;
}

void CMainFrameWnd::ShowBusy(bool busy) {
    if (m_pBtnConver) m_pBtnConver->SetVisible(!busy);
    if (m_pGifConver) m_pGifConver->SetVisible(busy);
}
