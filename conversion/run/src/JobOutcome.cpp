#include "conversion/JobOutcome.h"

#include <array>
#include <string_view>

namespace conversion {

namespace {

// Words of a note's clause that say something was left out; other clauses (what was
// converted into another kind) lose nothing.
constexpr std::array<std::string_view, 2> kLossWords = {"cannot hold", "left out"};
// Of a clause's list of kinds with counts the tooltip shows this many.
constexpr int kKindsShown = 3;

std::vector<std::string> Split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + separator.size();
    }
}

std::string Trim(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

// "RAY x1": a kind with its count.
bool IsCountedKind(const std::string& piece) {
    const auto x = piece.rfind(" x");
    if (x == std::string::npos || x + 2 >= piece.size()) return false;
    return piece.find_first_not_of("0123456789", x + 2) == std::string::npos;
}

// A clause with its list cut after the first kinds: "AC1009 cannot hold RAY x1, XLINE
// x2, ...（另有 4 种）".
std::string Shorten(const std::string& clause) {
    std::string out;
    int shown = 0, more = 0;
    for (const std::string& piece : Split(clause, ", ")) {
        const bool kind = IsCountedKind(piece);
        if (shown == kKindsShown && kind) {
            ++more;
            continue;
        }
        if (shown == kKindsShown) continue;
        out += (out.empty() ? "" : ", ") + piece;
        if (kind) ++shown;
    }
    if (more) out += " …（另有 " + std::to_string(more) + " 种）";
    return out;
}

// The clauses of a tool's note that name a loss, shortened; one a line.
std::string LossesOf(const std::string& out) {
    std::string losses;
    std::string note = LastLine(out);
    if (const auto colon = note.find(": "); colon != std::string::npos && colon < note.find(' '))
        note.erase(0, colon + 2);  // the tool's name
    for (const std::string& raw : Split(note, "; ")) {
        const std::string clause = Trim(raw);
        for (std::string_view word : kLossWords)
            if (clause.find(word) != std::string::npos) {
                losses += (losses.empty() ? "" : "\n") + Shorten(clause);
                break;
            }
    }
    return losses;
}

bool StepFailed(const ToolResult& r) { return !r.started || r.signal != 0 || r.exitCode != 0; }

// Why a step failed, in the words the user reads.
std::string ReasonOf(const StepReport& step) {
    const ToolResult& r = step.result;
    if (!r.started) return "无法启动转换程序" + (step.tool.empty() ? "" : " " + step.tool);
    if (r.timedOut) return kTimedOutText;
    if (r.signal) return "转换程序异常退出 (signal " + std::to_string(r.signal) + ")";
    if (std::string line = LastLine(r.err); !line.empty()) return line;
    return "转换程序出错退出 (退出码 " + std::to_string(r.exitCode) + ")";
}

// A two-step job names the step: "第 2 步（mudraw.exe）：...".
std::string WithStep(const std::vector<StepReport>& steps, std::size_t i, const std::string& text) {
    if (steps.size() < 2) return text;
    return "第 " + std::to_string(i + 1) + " 步（" + steps[i].tool + "）：" + text;
}

}  // namespace

std::string ToolName(const std::vector<std::string>& argv) {
    if (argv.empty()) return {};
    const std::string& path = argv.front();
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LastLine(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        const std::size_t start = text.rfind('\n', end - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        std::string line = Trim(std::string_view(text).substr(from, end - from));
        if (!line.empty()) return line;
        if (start == std::string::npos) break;
        end = start;
    }
    return {};
}

JobOutcome JudgeJob(const std::vector<StepReport>& steps, bool outputExists) {
    std::size_t failed = steps.size();
    for (std::size_t i = 0; i < steps.size() && failed == steps.size(); ++i)
        if (StepFailed(steps[i].result)) failed = i;
    if (!outputExists) {
        if (failed < steps.size())
            return {JobEnd::Failed, WithStep(steps, failed, ReasonOf(steps[failed])),
                    steps[failed].result.timedOut};
        const std::size_t last = steps.empty() ? 0 : steps.size() - 1;
        return {JobEnd::Failed, steps.empty() ? "没有生成输出文件" : WithStep(steps, last, "没有生成输出文件")};
    }
    std::string lossy;
    bool timedOut = false;
    if (failed < steps.size()) timedOut = steps[failed].result.timedOut;
    if (failed < steps.size()) lossy = WithStep(steps, failed, ReasonOf(steps[failed]));
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (std::string losses = LossesOf(steps[i].result.out); !losses.empty())
            lossy += (lossy.empty() ? "" : "\n") + WithStep(steps, i, losses);
    if (lossy.empty()) return {};
    return {JobEnd::Lossy, "部分内容未转换：\n" + lossy, timedOut};
}

std::string DescribeStep(const StepReport& step) {
    const ToolResult& r = step.result;
    std::string text = "<<" + step.tool;
    if (!r.started) return text + " could not be started";
    if (r.timedOut) text += " timed out (" + std::string(kTimedOutText) + "),";
    text += r.signal ? " ended by signal " + std::to_string(r.signal)
                     : " exit " + std::to_string(r.exitCode);
    text += " after " + std::to_string(r.elapsed.count()) + " ms";
    if (std::string line = LastLine(r.err); !line.empty()) text += "; stderr: " + line;
    if (std::string line = LastLine(r.out); !line.empty()) text += "; stdout: " + line;
    return text;
}

std::string DescribeOutcome(const std::string& input, const JobOutcome& outcome) {
    std::string text = "<<job " + input;
    switch (outcome.end) {
    case JobEnd::Done: return text + " done";
    case JobEnd::Lossy: text += " done, "; break;
    case JobEnd::Failed: text += " failed: "; break;
    }
    for (char c : outcome.text) text += c == '\n' ? ' ' : c;
    return text;
}

}  // namespace conversion
