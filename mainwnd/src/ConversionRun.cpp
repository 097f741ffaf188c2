// Starting a conversion run, its end, and stopping everything when the window goes.
#include <algorithm>
#include <utility>

#include "ControlOptionSource.h"
#include "conversion/ConverterTools.h"
#include "dialogs/PreViewWnd.h"
#include "conversion/JobTableBuilder.h"
#include "conversion/OptionReader.h"
#include "conversion/Pdf2CadSettings.h"
#include "filelist/FileRow.h"
#include "filelist/RowOperations.h"
#include "mainwnd/MainFrameWnd.h"
#include "mainwnd/RunSummary.h"
#include "mainwnd/WindowMessages.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Processors.h"
#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/List.h"
#include "ui/ProgramDialogs.h"

void CMainFrameWnd::StartConversion() {
    if (!IsOldDirSelected() && (!m_pOutPath || m_pOutPath->GetText().empty())) {
        PostMessage(mainwnd::UM_SHOWTIP, mainwnd::kNoticeNoOutputFolder, 0);
        return;
    }
    const conversion::ConversionMode mode = CurrentMode();
    Run& run = RunOf(conversion::JobTableForMode(mode));
    // A run of a kind never starts beside a running one of the same kind: it would
    // empty the job table and the registry under the running workers.
    if (run.nWorkers > 0) return;
    ui::List* list = ListOf(mode);
    const std::string moduleDir = platform::GetModuleDir();
    if (mode == conversion::ConversionMode::Pdf2Cad && m_pOptMulti)
        conversion::WritePdf2CadMultiPage(conversion::Pdf2CadSettingsPath(moduleDir), m_pOptMulti->IsSelected());
    if (!list || list->GetCount() == 0) return;

    filelist::EnableRemoveButtons(list, false);
    ShowBusy(true);
    mainwnd::ShowRunSummary(*this, "");
    const int rows = list->GetCount();
    const int workers = std::min({static_cast<int>(platform::ProcessorCount()), rows, 8});

    (m_toolRunner.*run.clearProcesses)();
    run.nWorkers = workers;
    run.list = list;
    run.workersDone = 0;
    // The CAD run's own mode, whichever way the page was reached.
    if (run.kind == conversion::JobTableKind::Cad) m_nCadRunMode = mode;

    // The job table, complete before any worker exists.
    m_rowUpdates.Prune();
    std::vector<conversion::JobRow> jobRows;
    jobRows.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        conversion::JobRow r;
        if (ui::Control* item = list->GetItemAt(i)) {
            if (ui::Control* name = item->FindSubControl(filelist::row::kFileName)) r.sourcePath = name->GetUserData();
            r.progress = m_rowUpdates.Register(item->FindSubControl(filelist::row::kProgress));
            r.progressValue = m_rowUpdates.Register(item->FindSubControl(filelist::row::kProgressValue));
        }
        jobRows.push_back(std::move(r));
    }
    const mainwnd::ControlOptionSource source(*this, m_pTabOutFileExt, m_pOutPath);
    const conversion::BuildEnv env{moduleDir, platform::RealFileSystem(),
                                   [](const std::string& record) { QLOG_INFO(record); }};
    auto build = conversion::OnGenerateInforToMap(jobRows, conversion::ReadConversionOptions(source), env,
                                                  platform::SystemClock(), [this] { return m_bStop.load(); });
    for (const auto& [index, output] : build.rowOutputs)
        if (ui::Control* item = list->GetItemAt(index)) item->SetUserData(output);
    run.queue.Load(std::move(build.jobs));
    // Read once per run, so an edited file counts from the next run on.
    m_toolRunner.SetWatchdogLimits(conversion::LoadWatchdogLimits(moduleDir));

    StartWorkers(run, workers);
}

void CMainFrameWnd::StartWorkers(Run& run, int count) {
    const conversion::WorkerContext ctx{
        run.queue,
        m_bStop,
        m_toolRunner,
        m_rowUpdates,
        platform::RealFileSystem(),
        [self = GetRef(), kind = run.kind] {
            self.PostMessage(mainwnd::UM_WORKERDONE, static_cast<int>(kind), 0);
        },
    };
    const conversion::WorkerProc proc = conversion::WorkerProcFor(run.kind);
    run.phWorkers.reserve(count);
    for (int i = 0; i < count; ++i) run.phWorkers.emplace_back(proc, ctx);
}

const CMainFrameWnd::Run& CMainFrameWnd::RunOf(conversion::JobTableKind kind) const {
    return kind == conversion::JobTableKind::Pdf ? m_pdfRun : m_cadRun;
}

CMainFrameWnd::Run& CMainFrameWnd::RunOf(conversion::JobTableKind kind) {
    return const_cast<Run&>(std::as_const(*this).RunOf(kind));
}

bool CMainFrameWnd::RunActive(conversion::ConversionMode mode) const {
    return RunOf(conversion::JobTableForMode(mode)).nWorkers > 0;
}

void CMainFrameWnd::OnWorkerDone(conversion::JobTableKind kind) {
    Run& run = RunOf(kind);
    if (run.nWorkers == 0) return;  // the run was already completed (stopped)
    // Every worker reports once; the run is over when all of them have.
    if (++run.workersDone >= run.nWorkers) FinishRun(run);
}

void CMainFrameWnd::FinishRun(Run& run) {
    for (auto& t : run.phWorkers)
        if (t.joinable()) t.join();  // each has posted its end; it only logs once more
    run.phWorkers.clear();
    run.nWorkers = 0;
    filelist::EnableRemoveButtons(run.list, true);
    run.list = nullptr;
    run.workersDone = 0;
    if (conversion::JobTableForMode(CurrentMode()) == run.kind) ShowBusy(false);
}

void CMainFrameWnd::RequestQuit() {
    if (ui::ShowMessageBox(this, "您确定退出Quillon吗？") != ui::kIdOk) return;
    ShowWindow(false);
    StopWork();
    Close(ui::kIdOk);
}

void CMainFrameWnd::StopWork() {
    m_bStop = true;
    m_toolRunner.Stop();  // ends every tool and wakes every animation
    for (Run* run : {&m_cadRun, &m_pdfRun}) {
        for (auto& t : run->phWorkers)
            if (t.joinable()) t.join();
        run->phWorkers.clear();
        run->nWorkers = 0;
    }
    StopAllPreviews();
    m_companion.Stop();
}
