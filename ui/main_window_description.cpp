#include "ui/main_window_description.h"

#include "ui/main_window_texts.h"

namespace lexamber {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
constexpr DWORD kButton =
    kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
constexpr UINT kOneLineLabel = DT_NOCLIP | DT_LEFT | DT_SINGLELINE | DT_VCENTER;
constexpr UINT kWrappedLabel = DT_NOCLIP | DT_LEFT | DT_WORDBREAK;
// A control that no label names: a screen reader calls it by its own text.
constexpr std::nullopt_t kNoLabel = std::nullopt;

}  // namespace

const WindowDescription kMainWindow = {window_texts::kCaption,
                                       WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                                       345, 113, Control::Text3};

// language_list is 160 pixels high: the closed box plus the list that drops down from it.
const std::array<ControlDescription, 8> kMainWindowControls = {{
    {Control::Exit, ControlKind::push_button, 284, 31, 47, 24, kButton, 0, window_texts::kExit, 0,
     kNoLabel},
    {Control::Text3, ControlKind::label, 56, 64, 273, 14, kChild, 0, window_texts::kPurpose,
     kWrappedLabel, kNoLabel},
    {Control::timer, ControlKind::timer, 0, 0, 0, 0, kChild, 0, "", 0, kNoLabel},
    {Control::install, ControlKind::push_button, 204, 31, 72, 24, kButton, 0,
     window_texts::kInstall, 0, kNoLabel},
    {Control::Ins_dir, ControlKind::edit_box, 85, 7, 251, 20,
     kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE, "", 0,
     Control::Text2},
    {Control::Text2, ControlKind::label, 6, 6, 80, 24, kChild, 0,
     window_texts::kInstallDirectoryLabel, kOneLineLabel, kNoLabel},
    {Control::language_list, ControlKind::combo_box, 85, 35, 112, 160,
     kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, 0, "", 0,
     Control::Text1},
    {Control::Text1, ControlKind::label, 5, 35, 80, 24, kChild, 0, window_texts::kLanguageLabel,
     kOneLineLabel, kNoLabel},
}};

// The colon is ASCII, and no byte below 0x40 trails a double-byte character in code page
// 936, so a final colon is always a character of its own.
std::string screen_reader_name(const ControlDescription& control) {
  if (!control.labelled_by) return control.text;
  std::string label = description_of(*control.labelled_by).text;
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

}  // namespace lexamber
