#pragma once
// Records what a run shows in its rows, as the window would apply it.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "conversion/RowUpdates.h"

struct RowEvent {
    std::uint64_t control;
    std::string what;   // "value", "text" or an attribute name
    std::string value;
    std::chrono::steady_clock::time_point at;
};

class RowRecorder : public conversion::RowUpdates {
public:
    void SetValue(conversion::ControlRef c, int v) override { Add(c, "value", std::to_string(v)); }
    void SetText(conversion::ControlRef c, const std::string& t) override { Add(c, "text", t); }
    void SetAttribute(conversion::ControlRef c, const std::string& n, const std::string& v) override {
        Add(c, n, v);
    }

    std::vector<RowEvent> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // Values of one kind for one control, in order.
    std::vector<std::string> Of(std::uint64_t control, const std::string& what) const {
        std::vector<std::string> out;
        for (const auto& e : Events())
            if (e.control == control && e.what == what) out.push_back(e.value);
        return out;
    }
    std::string Last(std::uint64_t control, const std::string& what) const {
        auto all = Of(control, what);
        return all.empty() ? std::string() : all.back();
    }

private:
    void Add(conversion::ControlRef c, std::string what, std::string value) {
        if (!c) return;  // a missing control takes nothing
        std::lock_guard lock(m_mutex);
        m_events.push_back({c.id, std::move(what), std::move(value), std::chrono::steady_clock::now()});
    }
    mutable std::mutex m_mutex;
    std::vector<RowEvent> m_events;
};
