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
#include "conversion/JobQueue.h"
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
    void SelectMode(conversion::ConversionMode mode);
    void SnapModeOptions();
    void OnTabSelected(ui::TabLayout* tab);
    bool IsOldDirSelected();
    void StartConversion();
    void RequestQuit();
    // Files given from outside (command line, a later start): the home page gives way
    // to the mode they suit (drawings: version conversion, PDF: PDF to CAD, DWF:
    // CAD to DWF), then they are taken as if dropped.
    void OpenFromOutside(const std::vector<std::string>& paths);

    // --- window messages
    std::int64_t HandleMessage(const ui::Message& msg) override;
    std::int64_t HandleCustomMessage(const ui::Message& msg, bool& handled) override;

    // True while a run of either kind is active (the scenario's idle probe).
    bool IsConverting() const { return m_cadRun.nWorkers > 0 || m_pdfRun.nWorkers > 0; }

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
    filelist::PathRegistry m_mapCadFiles;
    filelist::PathRegistry m_mapPdfFiles;
    filelist::PathRegistry m_mapDwfFiles;
    // One run per job table kind. Their fields carry the window's named members:
    // m_cadRun.queue.mapJobs is m_mapCadJobs, .csJobs m_csCadJobs, .nNextJob
    // m_nCadNextJob, m_cadRun.phWorkers m_phCadWorkers, .nWorkers m_nCadWorkers;
    // m_pdfRun likewise for the PDF-to-CAD members.
    struct Run {
        using ClearProcesses = void (conversion::CToolRunner::*)();
        Run(conversion::JobTableKind k, ClearProcesses clear) : kind(k), clearProcesses(clear) {}

        const conversion::JobTableKind kind;
        const ClearProcesses clearProcesses;  // empties this kind's registry of the runner
        conversion::JobQueue queue;
        std::vector<std::thread> phWorkers;
        int nWorkers = 0;  // 0: no run of this kind is active
        // Beyond those members: the list the run disabled and how many of its
        // workers have reported their end.
        ui::List* list = nullptr;
        int workersDone = 0;
    };
    Run m_cadRun{conversion::JobTableKind::Cad, &conversion::CToolRunner::ClearCadProcesses};
    Run m_pdfRun{conversion::JobTableKind::Pdf, &conversion::CToolRunner::ClearPdfProcesses};
    conversion::ConversionMode m_nCadRunMode = conversion::ConversionMode::Cad2Version;
    conversion::ConversionMode m_nCurMode = conversion::ConversionMode::Cad2Version;
    std::atomic<bool> m_bStop{false};
    ui::Option* m_pOptSingle = nullptr;
    ui::Option* m_pOptMulti = nullptr;
    ui::TabLayout* m_pTabSwitch = nullptr;
    ui::Control* m_pHorBottom = nullptr;
    ui::Control* m_pVerBtnConvert = nullptr;
    CCompanionInstaller m_companion;  // holds the companion download thread

private:
    conversion::ConversionMode CurrentMode() const;
    ui::List* ListOf(conversion::ConversionMode mode) const;
    const Run& RunOf(conversion::JobTableKind kind) const;
    Run& RunOf(conversion::JobTableKind kind);
    // Whether a run of the job table kind that the mode uses is active.
    bool RunActive(conversion::ConversionMode mode) const;
    filelist::FileLists FileLists();
    void ShowBusy(bool busy);
    void StartWorkers(Run& run, int count);
    // Joins a finished run's workers and returns the kind to idle.
    void FinishRun(Run& run);
    // Stops every tool and joins every thread; the window may go afterwards.
    void StopWork();
    void OnFilesDropped(const std::vector<std::string>& paths);
    void OnWorkerDone(conversion::JobTableKind kind);
    void OnRefreshPage(conversion::ConversionMode mode);
    void OnMenuCommand(const std::string& item);
};
