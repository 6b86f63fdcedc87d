#pragma once

#include "resources/version.h"

// The window's texts, as code page 936 bytes; the UTF-8 reading stands beside each.
namespace lexamber::window_texts {

inline constexpr char kCaption[] = "Lexamber V" LEXAMBER_VERSION_SHORT " By.Corvane";
// 退出
inline constexpr char kExit[] = "\xCD\xCB\xB3\xF6";
// 安装
inline constexpr char kInstall[] = "\xB0\xB2\xD7\xB0";
// 用于解决游戏文件存在多语言,但无多语言安装选项
inline constexpr char kPurpose[] =
    "\xD3\xC3\xD3\xDA\xBD\xE2\xBE\xF6\xD3\xCE\xCF\xB7\xCE\xC4\xBC\xFE\xB4\xE6\xD4\xDA\xB6\xE0\xD3"
    "\xEF\xD1\xD4,\xB5\xAB\xCE\xDE\xB6\xE0\xD3\xEF\xD1\xD4\xB0\xB2\xD7\xB0\xD1\xA1\xCF\xEE";
// 游戏安装目录:
inline constexpr char kInstallDirectoryLabel[] =
    "\xD3\xCE\xCF\xB7\xB0\xB2\xD7\xB0\xC4\xBF\xC2\xBC:";
// 选择语言代码:
inline constexpr char kLanguageLabel[] = "\xD1\xA1\xD4\xF1\xD3\xEF\xD1\xD4\xB4\xFA\xC2\xEB:";

}  // namespace lexamber::window_texts
