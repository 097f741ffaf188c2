#include "mainwnd/WindowMessages.h"

namespace mainwnd {

std::string_view NoticeText(int code) {
    switch (code) {
    case kNoticeAlreadyListed: return "文件已存在转换列表中";
    case kNoticeNothingAdded: return "无效文件格式";
    case kNoticeRunActive: return "请等待文件转换完成,文件转换过程中无法添加文件到文件列表";
    case kNoticeNoOutputFolder: return "请选择文件保存路径,自定义路径为空！";
    default: return {};
    }
}

}  // namespace mainwnd
