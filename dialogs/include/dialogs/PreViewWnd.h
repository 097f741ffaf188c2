#pragma once
// The preview: a modal window that starts the viewer program for one drawing and
// takes the viewer's window into its client area below the caption strip.
#include <string>

#include "ui/Window.h"

class CPreViewWnd : public ui::Window {
public:
    explicit CPreViewWnd(std::string file) : m_strFile(std::move(file)) {}
    std::string GetWindowClassName() const override { return "CADPreViewWnd"; }
    std::string GetSkinFile() override { return "PreView.xml"; }
    void Notify(ui::Notification& msg) override;
    void OnFinalMessage() override;

private:
    std::string m_strFile;
};

// Opens the preview of `file` over `owner` (the row button's action).
void StartPreview(const std::string& file, ui::Window* owner);
