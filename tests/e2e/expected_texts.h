#pragma once

#include <windows.h>

#include <string>

// What the user must read, written here in UTF-8 and turned into code page 936 at run
// time: a check of the tool's own byte-escaped texts that does not reuse them.
namespace lexamber::e2e {

inline std::string gbk(const char* utf8) {
  const int wide_size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), wide_size);
  const int size = WideCharToMultiByte(936, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(936, 0, wide.c_str(), -1, text.data(), size, nullptr, nullptr);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

inline const std::string kNoticeTitle = gbk("注意");
inline const std::string kNotice =
    gbk("部分游戏从Origin下载会自动删除多语言文件,建议下载离线包解压后使用本工具安装!");
inline const std::string kHintTitle = gbk("提示");
inline const std::string kNotInGameFolder = gbk("请将程序存放于游戏目录下!");
inline const std::string kErrorTitle = gbk("错误");
inline const std::string kNoLanguageFound = gbk("未找到任何语言可用于安装");
inline const std::string kChooseLanguage = gbk("请选择安装语言代码");
inline const std::string kInstallerNotStarted = gbk("无法启动安装程序,错误代码:");
inline const std::string kInstallerEndedWithAccessViolation =
    gbk("安装程序异常退出(0xC0000005),安装可能未完成!");
inline const std::string kCompleteTitle = gbk("完成");
inline const std::string kInstallationComplete = gbk("安装完成!请点击确认退出");

inline const std::string kExitCaption = gbk("退出");
inline const std::string kInstallCaption = gbk("安装");
inline const std::string kInstallingCaption = gbk("安装中...");
inline const std::string kPurpose = gbk("用于解决游戏文件存在多语言,但无多语言安装选项");
inline const std::string kInstallDirectoryLabel = gbk("游戏安装目录:");
inline const std::string kLanguageLabel = gbk("选择语言代码:");

}  // namespace lexamber::e2e
