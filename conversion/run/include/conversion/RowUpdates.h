#pragma once
// Where a running conversion sends what it shows in a row. The window implements it by
// posting each update to the UI thread, where an update for a row that is gone is
// dropped; tests record the updates.
#include <string>

#include "conversion/ConvertJob.h"

namespace conversion {

class RowUpdates {
public:
    virtual ~RowUpdates() = default;
    virtual void SetValue(ControlRef progress, int value) = 0;
    virtual void SetText(ControlRef label, const std::string& text) = 0;
    virtual void SetAttribute(ControlRef control, const std::string& name,
                              const std::string& value) = 0;
};

// The row colours and texts of a run.
namespace row_style {
inline constexpr const char* kRunningBar = "#FF7ED321";
inline constexpr const char* kRunningText = "#FF666666";
inline constexpr const char* kFailed = "#FFF1707A";
inline constexpr const char* kFailedText = "失败";
inline constexpr const char* kDoneText = "100%";
// The warning mark of a row that lost content: drawn in the percentage's label, right of
// its text.
inline constexpr const char* kLossMark = "file='common/row_warning.png' dest='40,3,54,17'";
}  // namespace row_style

}  // namespace conversion
