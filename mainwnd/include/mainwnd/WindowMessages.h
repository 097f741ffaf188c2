#pragma once
// The main window's private messages and the notices UM_SHOWTIP shows.
#include <string_view>

#include "ui/Window.h"

namespace mainwnd {

inline constexpr unsigned UM_MENUCLICK = 1145;    // text: the chosen item's name
inline constexpr unsigned UM_CLEARLIST = 2025;    // lParam: mode
inline constexpr unsigned UM_REFRESHPAGE = 2026;  // lParam: mode
inline constexpr unsigned UM_WORKERDONE = 2027;   // wParam: the run's kind (0 CAD, 1 PDF)
inline constexpr unsigned UM_SHOWTIP = 2028;      // wParam: notice code

inline constexpr int kNoticeAlreadyListed = 0;
inline constexpr int kNoticeNothingAdded = 1;
inline constexpr int kNoticeRunActive = 4;
inline constexpr int kNoticeNoOutputFolder = 7;

// The text of a notice code; empty for codes without one.
std::string_view NoticeText(int code);

}  // namespace mainwnd
