#pragma once
// The job table of one kind of run with the lock and next-job index its workers share.
// The field names are those the window's CAD and PDF-to-CAD members carry
// (m_mapCadJobs, m_csCadJobs, m_nCadNextJob and their PDF twins).
#include <mutex>
#include <utility>

#include "conversion/JobTableBuilder.h"
#include "conversion/RunTally.h"

namespace conversion {

struct JobQueue {
    JobTable mapJobs;
    std::mutex csJobs; // guards nNextJob and the look-up while workers run
    int nNextJob = 0;
    RunTally tally; // how the run's jobs ended

    // A new run's jobs, taken from index 0; no worker of the kind may be running.
    void Load(JobTable jobs) {
        std::lock_guard guard(csJobs);
        mapJobs = std::move(jobs);
        nNextJob = 0;
        tally.Reset();
    }
};

} // namespace conversion
