#pragma once
#include "cadrender/Device.h"
#include <cstddef>

namespace cadrender {

// Passes primitives on to a device until what they hold reaches a budget, then drops the
// rest and says so: block references that fan out (ten levels of ten) would otherwise grow
// without end.
class BudgetDevice : public Device {
  public:
    BudgetDevice(Device& out, std::size_t bytes) : m_out(out), m_left(bytes) {}
    void StrokePath(const Path& path, const Stroke& stroke) override;
    void FillPath(const Path& path, const Rgb& color) override;
    void FillGradient(const Path& path, const Gradient& g) override;
    void DrawText(const TextRun& run) override;
    // Styles cost nothing: they always reach the device.
    void BeginEntity(const EntityStyle& style) override { m_out.BeginEntity(style); }
    void PushClip(const Path& boundary) override { m_out.PushClip(boundary); }
    void PopClip() override { m_out.PopClip(); }
    bool Exhausted() const { return m_exhausted; }

  private:
    bool Take(std::size_t bytes);
    Device& m_out;
    std::size_t m_left;
    bool m_exhausted = false;
};

} // namespace cadrender
