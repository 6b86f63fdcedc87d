#pragma once

#include <windows.h>

#include <array>

#include "ui/main_window_port.h"

namespace lexamber {

enum class ControlKind { push_button, label, timer, edit_box, combo_box };

struct ControlDescription {
  Control name;
  ControlKind kind;
  int left, top, width, height;  // pixels, in the window's client coordinates
  DWORD style;
  DWORD extended_style;
  const char* text;
  UINT text_format;  // DrawTextA flags, for labels
};

struct WindowDescription {
  const char* caption;
  DWORD style;
  int width, height;  // outer size, frame and caption bar included
};

extern const WindowDescription kMainWindow;

// In description order, which is also the stacking order (the first on top) and, read
// backwards, the tab order.
extern const std::array<ControlDescription, 8> kMainWindowControls;

inline constexpr UINT_PTR kTimerId = 1000;

// Control identifiers follow the description order.
inline constexpr int kFirstControlId = 100;
inline int control_id(Control control) { return kFirstControlId + static_cast<int>(control); }

}  // namespace lexamber
