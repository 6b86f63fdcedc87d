#pragma once

#include <windows.h>

#include <string>

// What the user must read, written here in UTF-8 and turned into code page 936 at run
// time: a check of the tool's own byte-escaped texts that does not reuse them.
//
// The tool hands the system code page 936 bytes, and the system shows them read in its own
// ANSI code page: in Chinese under 936, garbled under any other. A text is compared as shown,
// so that a check holds byte for byte on any system.
namespace lexamber::e2e {

// A UTF-8 text in UTF-16.
inline std::wstring utf16(const char* utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), size);
  wide.resize(wide.size() - 1);  // the terminating zero
  return wide;
}

// The bytes of a UTF-8 text in code page 936.
inline std::string gbk(const char* utf8) {
  const std::wstring wide = utf16(utf8);
  const int size = WideCharToMultiByte(936, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(936, 0, wide.c_str(), -1, text.data(), size, nullptr, nullptr);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

// What the system shows for a program's bytes: they read in its ANSI code page.
inline std::wstring as_shown(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

// A text of the tool's as this system shows it.
inline std::wstring shown_from_936(const char* utf8) { return as_shown(gbk(utf8)); }

inline const std::wstring kNoticeTitle = shown_from_936("注意");
inline const std::wstring kNotice =
    shown_from_936("部分游戏从Origin下载会自动删除多语言文件,建议下载离线包解压后使用本工具安装!");
inline const std::wstring kHintTitle = shown_from_936("提示");
inline const std::wstring kNotInGameFolder = shown_from_936("请将程序存放于游戏目录下!");
inline const std::wstring kErrorTitle = shown_from_936("错误");
inline const std::wstring kNoLanguageFound = shown_from_936("未找到任何语言可用于安装");
inline const std::wstring kChooseLanguage = shown_from_936("请选择安装语言代码");
inline const std::wstring kInstallerNotStarted = shown_from_936("无法启动安装程序,错误代码:");
inline const std::wstring kInstallerEndedWithAccessViolation =
    shown_from_936("安装程序异常退出(0xC0000005),安装可能未完成!");
inline const std::wstring kCompleteTitle = shown_from_936("完成");
inline const std::wstring kInstallationComplete = shown_from_936("安装完成!请点击确认退出");

inline const std::wstring kExitCaption = shown_from_936("退出");
inline const std::wstring kInstallCaption = shown_from_936("安装");
inline const std::wstring kInstallingCaption = shown_from_936("安装中...");
inline const std::wstring kPurpose =
    shown_from_936("用于解决游戏文件存在多语言,但无多语言安装选项");
inline const std::wstring kInstallDirectoryLabel = shown_from_936("游戏安装目录:");
inline const std::wstring kLanguageLabel = shown_from_936("选择语言代码:");

}  // namespace lexamber::e2e
