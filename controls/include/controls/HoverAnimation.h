#pragma once
// The hover state machine of the animated controls: an "in" animation while the
// mouse is over the control and an "out" one after it leaves, each on a UI-thread
// timer of the control, one step per tick. Entering cuts "out" short, leaving
// cuts "in" short.
namespace ui {
class Control;
struct Event;
} // namespace ui

class CHoverAnimation {
  public:
    // What one control does at each point of the machine.
    struct Steps {
        virtual ~Steps() = default;
        // On every mouse enter, after "out" was cut short.
        virtual void Entered() {}
        // False when there is nothing to animate (the animation does not start).
        virtual bool BeginIn() { return true; }
        virtual bool BeginOut() { return true; }
        // One step; false when there is nothing left to do. "In" then stays on
        // until the mouse leaves; "out" ends.
        virtual bool StepIn() = 0;
        virtual bool StepOut() = 0;
        // After "out" was cut short or ended.
        virtual void OutStopped() {}
    };

    CHoverAnimation(ui::Control& owner, Steps& steps, int intervalMs);

    // Mouse enter and leave start and stop the animations; the machine's timer
    // ticks step them. True when the event was one of the machine's ticks.
    bool Handle(const ui::Event& e);
    // Both off, every timer of the control killed (it leaves its window or goes).
    void Stop();

    bool In() const { return m_bIn; }
    bool Out() const { return m_bOut; }

  private:
    void StartIn();
    void StopIn();
    void StartOut();
    void StopOut();

    ui::Control& m_owner;
    Steps& m_steps;
    int m_nIntervalMs;
    bool m_bIn = false;
    bool m_bOut = false;
};
