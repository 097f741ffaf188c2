// Starting a conversion run, its end, and stopping everything when the window goes.
#include <algorithm>

#include "ControlOptionSource.h"
#include "conversion/ConverterTools.h"
#include "dialogs/PreViewWnd.h"
#include "conversion/JobTableBuilder.h"
#include "conversion/OptionReader.h"
#include "conversion/Pdf2CadSettings.h"
#include "filelist/FileRow.h"
#include "filelist/RowOperations.h"
#include "mainwnd/MainFrameWnd.h"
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
    const int mode = CurrentMode();
    const bool pdf = mode == 3;
    // A run of a kind never starts beside a running one of the same kind: it would
    // empty the job table and the registry under the running workers.
    if ((pdf ? m_nPdfWorkers : m_nCadWorkers) > 0) return;
    ui::List* list = ListOf(mode);
    const std::string moduleDir = platform::GetModuleDir();
    if (pdf && m_pOptMulti)
        conversion::WritePdf2CadMultiPage(conversion::Pdf2CadSettingsPath(moduleDir), m_pOptMulti->IsSelected());
    if (!list || list->GetCount() == 0) return;

    filelist::EnableRemoveButtons(list, false);
    ShowBusy(true);
    const int rows = list->GetCount();
    const int workers = std::min({static_cast<int>(platform::ProcessorCount()), rows, 8});

    std::mutex& lock = pdf ? m_csPdfJobs : m_csCadJobs;
    conversion::JobTable& table = pdf ? m_mapPdfJobs : m_mapCadJobs;
    {
        std::lock_guard guard(lock);
        (pdf ? m_nPdfNextJob : m_nCadNextJob) = 0;
        table.clear();
    }
    if (pdf) {
        m_toolRunner.ClearPdfProcesses();
        m_nPdfWorkers = workers;
        m_pdfRunEnd = {list, 0};
    } else {
        m_toolRunner.ClearCadProcesses();
        m_nCadWorkers = workers;
        m_nCadRunMode = mode;  // the run's own mode, whichever way the page was reached
        m_cadRunEnd = {list, 0};
    }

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
    table = std::move(build.jobs);

    StartWorkers(pdf, workers);
}

void CMainFrameWnd::StartWorkers(bool pdf, int count) {
    auto& threads = pdf ? m_phPdfWorkers : m_phCadWorkers;
    const conversion::WorkerContext ctx{
        pdf ? m_mapPdfJobs : m_mapCadJobs,
        pdf ? m_csPdfJobs : m_csCadJobs,
        pdf ? m_nPdfNextJob : m_nCadNextJob,
        m_bStop,
        m_toolRunner,
        m_rowUpdates,
        platform::RealFileSystem(),
        [self = GetRef(), pdf] { self.PostMessage(mainwnd::UM_WORKERDONE, pdf ? 1 : 0, 0); },
    };
    threads.reserve(count);
    for (int i = 0; i < count; ++i)
        threads.emplace_back(pdf ? conversion::OnP2DConverProc : conversion::OnConverProc, ctx);
}

void CMainFrameWnd::OnWorkerDone(bool pdf) {
    RunEnd& end = pdf ? m_pdfRunEnd : m_cadRunEnd;
    const int workers = pdf ? m_nPdfWorkers : m_nCadWorkers;
    if (workers == 0) return;  // the run was already completed (stopped)
    // Every worker reports once; the run is over when all of them have.
    if (++end.workersDone >= workers) FinishRun(pdf);
}

void CMainFrameWnd::FinishRun(bool pdf) {
    auto& threads = pdf ? m_phPdfWorkers : m_phCadWorkers;
    for (auto& t : threads)
        if (t.joinable()) t.join();  // each has posted its end; it only logs once more
    threads.clear();
    RunEnd& end = pdf ? m_pdfRunEnd : m_cadRunEnd;
    (pdf ? m_nPdfWorkers : m_nCadWorkers) = 0;
    filelist::EnableRemoveButtons(end.list, true);
    end = {};
    const int shown = CurrentMode();
    if ((shown == 3) == pdf) ShowBusy(false);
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
    for (auto* threads : {&m_phCadWorkers, &m_phPdfWorkers}) {
        for (auto& t : *threads)
            if (t.joinable()) t.join();
        threads->clear();
    }
    m_nCadWorkers = 0;
    m_nPdfWorkers = 0;
    StopAllPreviews();
    m_companion.Stop();
}
