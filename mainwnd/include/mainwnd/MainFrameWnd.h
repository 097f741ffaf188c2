#pragma once
// The program's one main window and the owner of everything that outlasts an event:
// the cached controls, the three file lists' registries, the two job tables with their
// workers, the current mode and the stop flag.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "companion/CompanionInstaller.h"
#include "conversion/ConversionMode.h"
#include "conversion/ConversionWorker.h"
#include "conversion/ToolRunner.h"
#include "filelist/FileLists.h"
#include "filelist/PathRegistry.h"
#include "mainwnd/RowUpdatePoster.h"
#include "ui/Window.h"

namespace ui {
class Container;
class List;
class Option;
class TabLayout;
}  // namespace ui

class CMainFrameWnd : public ui::Window {
public:
    CMainFrameWnd();
    ~CMainFrameWnd() override;

    std::string GetWindowClassName() const override { return "QuillonWnd"; }
    std::string GetSkinFile() override { return "main.xml"; }
    std::unique_ptr<ui::Control> CreateControl(std::string_view className) override;
    void InitWindow() override;

    // --- dispatch
    void Notify(ui::Notification& msg) override;
    void OnClick(ui::Control* sender);
    void SelectMode(int mode);
    void SnapModeOptions();
    void OnTabSelected(ui::TabLayout* tab);
    bool IsOldDirSelected();
    void StartConversion();
    void RequestQuit();

    // --- window messages
    std::int64_t HandleMessage(const ui::Message& msg) override;
    std::int64_t HandleCustomMessage(const ui::Message& msg, bool& handled) override;

    // True while a run of either kind is active (the scenario's idle probe).
    bool IsConverting() const { return m_nCadWorkers > 0 || m_nPdfWorkers > 0; }

    // --- lasting state
    mainwnd::RowUpdatePoster m_rowUpdates;  // before the runner, which posts through it
    conversion::CToolRunner m_toolRunner;
    ui::TabLayout* m_pTabOutFileExt = nullptr;
    ui::TabLayout* m_pTabMidViewer = nullptr;
    ui::Control* m_pBtnAddCadFile = nullptr;
    ui::List* m_pListCad2Other = nullptr;
    ui::List* m_pListPdf2Cad = nullptr;
    ui::List* m_pListCad2Dwf = nullptr;
    ui::Control* m_pOutPath = nullptr;
    ui::Control* m_pBtnSelPath = nullptr;
    ui::Control* m_pGifConver = nullptr;
    ui::Control* m_pBtnConver = nullptr;
    ui::Control* m_pHorMutilout = nullptr;
    ui::Option* m_pOptMode[6] = {};
    std::vector<std::thread> m_phCadWorkers;  // the CAD run's workers
    std::vector<std::thread> m_phPdfWorkers;  // the PDF-to-CAD run's workers
    filelist::PathRegistry m_mapCadFiles;
    filelist::PathRegistry m_mapPdfFiles;
    filelist::PathRegistry m_mapDwfFiles;
    conversion::JobTable m_mapCadJobs;
    conversion::JobTable m_mapPdfJobs;
    std::mutex m_csCadJobs;
    std::mutex m_csPdfJobs;
    int m_nCadNextJob = 0;
    int m_nPdfNextJob = 0;
    int m_nPdfWorkers = 0;
    int m_nCadWorkers = 0;
    int m_nCadRunMode = 0;
    int m_nCurMode = 0;
    std::atomic<bool> m_bStop{false};
    ui::Option* m_pOptSingle = nullptr;
    ui::Option* m_pOptMulti = nullptr;
    ui::TabLayout* m_pTabSwitch = nullptr;
    ui::Control* m_pHorBottom = nullptr;
    ui::Control* m_pVerBtnConvert = nullptr;
    CCompanionInstaller m_companion;  // holds the companion download thread

private:
    // A run's bookkeeping beyond the specified members: which list it disabled and how
    // many of its workers have reported their end.
    struct RunEnd {
        ui::List* list = nullptr;
        int workersDone = 0;
    };

    int CurrentMode() const;
    ui::List* ListOf(int mode) const;
    filelist::FileLists FileLists();
    void ShowBusy(bool busy);
    void StartWorkers(bool pdf, int count);
    // Joins a finished run's workers and returns the kind to idle.
    void FinishRun(bool pdf);
    // Stops every tool and joins every thread; the window may go afterwards.
    void StopWork();
    void OnFilesDropped(const std::vector<std::string>& paths);
    void OnWorkerDone(bool pdf);
    void OnRefreshPage(int mode);
    void OnMenuCommand(const std::string& item);

    RunEnd m_cadRunEnd;
    RunEnd m_pdfRunEnd;
};
