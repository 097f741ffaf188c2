#pragma once
#include "cadrender/Device.h"
#include <variant>
#include <vector>

namespace cadrender {

// A device that records what it is given, so that a drawing is walked once and
// then replayed at any zoom (viewer) or onto any surface (export).
class DisplayList : public Device {
  public:
    void StrokePath(const Path& path, const Stroke& stroke) override;
    void FillPath(const Path& path, const Rgb& color) override;
    void FillGradient(const Path& path, const Gradient& g) override;
    void DrawText(const TextRun& run) override;
    void BeginEntity(const EntityStyle& style) override;
    void PushClip(const Path& boundary) override;
    void PopClip() override;

    void Replay(Device& device) const;
    // Only what may show inside `visible` (plan view): a zoomed-in view skips the rest.
    void Replay(Device& device, const Box& visible) const;
    // Plan-view bounds of everything recorded (text by its measured box).
    Box Bounds() const;
    // Of what was recorded from item `first` on (one entity's share).
    Box Bounds(size_t first) const;
    bool Empty() const { return m_items.empty(); }
    size_t Size() const { return m_items.size(); }

  private:
    struct StrokeItem {
        Path path;
        Stroke stroke;
    };
    struct FillItem {
        Path path;
        Rgb color;
    };
    struct GradientItem {
        Path path;
        Gradient gradient;
    };
    struct ClipItem {
        bool push = true; // false: the end of the last clip
        Path boundary;
    };
    struct Item {
        // A clip has no bounds of its own and is replayed whatever the view.
        std::variant<StrokeItem, FillItem, TextRun, GradientItem, ClipItem> what;
        Box bounds;
        int style = -1; // into m_styles; -1: before any entity was announced
    };
    void Play(const Item& item, Device& device, int& style) const;
    int CurrentStyle() const { return int(m_styles.size()) - 1; }
    std::vector<Item> m_items;
    std::vector<EntityStyle> m_styles;
};

// Box of a text run in the plan view (baseline-relative: descent to cap height).
Box TextBounds(const TextRun& run);
// Box of a stroked path: its control points, widened by half a width given in drawing units.
Box StrokeBounds(const Path& path, const Stroke& stroke);

} // namespace cadrender
