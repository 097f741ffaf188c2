#include "batch/ProgressView.h"

#include <ostream>

namespace batch {

namespace {

using Clock = std::chrono::steady_clock;

std::string ResultLine(const FileRecord& r) {
    std::string line = std::string(StatusWord(r.status)) + "  " + r.input;
    if (!r.output.empty() && Converted(r.status))
        line += " -> " + r.output;
    const std::string& why = r.reason.empty() ? r.note : r.reason;
    if (!why.empty()) {
        line += ": ";
        for (char c : why)
            line += c == '\n' ? ' ' : c;
    }
    return line;
}

class PlainLines final : public ProgressView {
  public:
    explicit PlainLines(std::ostream& out) : m_out(out) {}
    void RunStarted(const RunCounts& c) override { m_out << c.total << " files" << std::endl; }
    void FileEnded(const FileRecord& r, const RunCounts&) override {
        m_out << ResultLine(r) << std::endl;
    }
    void RunEnded(const RunCounts& c) override { m_out << SummaryLine(c) << std::endl; }

  private:
    std::ostream& m_out;
};

class TerminalBar final : public ProgressView {
  public:
    explicit TerminalBar(std::ostream& out) : m_out(out), m_start(Clock::now()) {}

    void RunStarted(const RunCounts& c) override { Draw(c); }

    void FileEnded(const FileRecord& r, const RunCounts& c) override {
        // Anything but a plain success stays on the screen above the bar.
        if (r.status != FileStatus::Done && r.status != FileStatus::Skipped)
            m_out << "\r\033[K" << ResultLine(r) << "\n";
        Draw(c);
    }

    void RunEnded(const RunCounts& c) override {
        m_out << "\r\033[K" << SummaryLine(c) << std::endl;
    }

  private:
    void Draw(const RunCounts& c) {
        constexpr std::size_t kWidth = 30;
        const std::size_t ended = c.Ended();
        const std::size_t filled = c.total ? ended * kWidth / c.total : kWidth;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_start);
        m_out << "\r\033[K[" << std::string(filled, '#') << std::string(kWidth - filled, '-')
              << "] " << ended << "/" << c.total << "  failed " << c.failed << "  left "
              << TimeLeftText(elapsed, ended, c.total) << std::flush;
    }

    std::ostream& m_out;
    Clock::time_point m_start;
};

} // namespace

std::string TimeLeftText(std::chrono::seconds elapsed, std::size_t ended, std::size_t total) {
    if (ended == 0)
        return "--:--";
    const long long left =
        elapsed.count() * static_cast<long long>(total - ended) / static_cast<long long>(ended);
    const long long h = left / 3600, m = left / 60 % 60, s = left % 60;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return (h ? std::to_string(h) + ":" + two(m) : two(m)) + ":" + two(s);
}

std::unique_ptr<ProgressView> MakeProgressView(bool terminal, std::ostream& out) {
    if (terminal)
        return std::make_unique<TerminalBar>(out);
    return std::make_unique<PlainLines>(out);
}

} // namespace batch
