#pragma once
// Row updates from worker threads, applied on the UI thread. Workers name row controls
// by id; the ids resolve to weak references, so an update for a row that has gone in
// the meantime is dropped.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "conversion/RowUpdates.h"
#include "ui/Control.h"

namespace mainwnd {

class RowUpdatePoster final : public conversion::RowUpdates {
public:
    RowUpdatePoster();
    ~RowUpdatePoster() override;

    // UI thread: an id for the control, valid while the control lives.
    conversion::ControlRef Register(ui::Control* control);
    // UI thread: forgets controls that have gone.
    void Prune();

    // Any thread.
    void SetValue(conversion::ControlRef progress, int value) override;
    void SetText(conversion::ControlRef label, const std::string& text) override;
    void SetAttribute(conversion::ControlRef control, const std::string& name,
                      const std::string& value) override;

private:
    struct Table {
        std::uint64_t nextId = 1;
        std::unordered_map<std::uint64_t, ui::ControlRef> controls;  // UI thread only
    };
    // Posts `apply` for the control to the UI thread; dropped when this poster or the
    // control is gone by then.
    template <class F>
    void Post(conversion::ControlRef ref, F apply);

    std::shared_ptr<Table> m_table;
};

}  // namespace mainwnd
