#pragma once
// The preview: a modal window that starts the viewer program for one drawing and
// takes the viewer's window into its client area below the caption strip.
//
// The window lives on the UI thread and runs its modal loop there (nested in the
// main window's); only the viewer's start and the search for its window run on a
// thread of their own (ViewerHost). Closing the preview ends that thread and the
// viewer it started.
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/ViewerHost.h"
#include "ui/Window.h"

class CPreViewWnd : public ui::Window {
public:
    // `viewerProgram`: the viewer to start; empty: Tools/PreViewer.exe beside the
    // executable.
    explicit CPreViewWnd(std::string file, std::string viewerProgram = {});
    ~CPreViewWnd() override;

    std::string GetWindowClassName() const override { return "CADPreViewWnd"; }
    std::string GetSkinFile() override { return "PreView.xml"; }
    void InitWindow() override;
    // "closebtn" closes with result 2; everything else goes to the base.
    void Notify(ui::Notification& msg) override;
    // Escape closes as "closebtn" does.
    bool ResponseDefaultKeyEvent(ui::Key k, unsigned modifiers) override;
    std::int64_t HandleCustomMessage(const ui::Message& msg, bool& handled) override;
    void OnFinalMessage() override;

    // The viewer window taken in (0: still waiting) and where it was placed.
    std::uintptr_t GetEmbeddedViewer() const { return m_embeddedViewer; }
    const ui::Rect& GetViewerRect() const { return m_rcViewer; }
    const dialogs::ViewerHost* GetViewerHost() const { return m_viewerHost.get(); }
    // The viewer's command: the program, then the file as one argument.
    std::vector<std::string> ViewerArgv() const;
    // Below the 30-pixel caption strip and its separator line, inside the border.
    static ui::Rect ViewerArea(ui::Size client);

private:
    void TakeInViewer(std::uintptr_t viewerWindow);

    std::string m_strFile;
    std::string m_strViewer;
    std::unique_ptr<dialogs::ViewerHost> m_viewerHost;
    std::uintptr_t m_embeddedViewer = 0;
    ui::Rect m_rcViewer;
};

// Opens the preview of `file` over `owner` (the row button's action); returns when
// the preview has closed.
void StartPreview(const std::string& file, ui::Window* owner);

// Shows `wnd` (made with new; it frees itself) modally over `owner`; returns the
// window's result, -1 when it could not be shown.
int RunPreview(CPreViewWnd* wnd, ui::Window* owner);

// The program is quitting: ends every preview's viewer search and viewer, and joins
// their threads. UI thread.
void StopAllPreviews();
