#pragma once

#include <string>

namespace lexamber {

// The controls of the main window, in the order of its description.
enum class Control { Exit, Text3, timer, install, Ins_dir, Text2, language_list, Text1 };

// The operations through which the workflow drives the main window. It names a control
// and never sees a window handle. Every text returned is the caller's own copy.
class MainWindowControls {
 public:
  virtual ~MainWindowControls() = default;

  // install and Exit: a disabled button is greyed and takes no clicks and no focus.
  virtual void set_disabled(Control button, bool disabled) = 0;
  virtual void set_caption(Control button, const std::string& caption) = 0;

  // Ins_dir.
  virtual std::string install_directory_text() = 0;
  virtual void set_install_directory_text(const std::string& text) = 0;

  // language_list. append_item gives the new item's index, or -1 when the list cannot
  // take it; item_text gives the empty text for an index out of range.
  virtual int append_item(const std::string& text) = 0;
  virtual int item_count() = 0;
  virtual std::string item_text(int index) = 0;
  virtual int selected_index() = 0;  // -1 when nothing is selected
  // An index past the end selects the last item; -1 or below clears the selection.
  virtual void set_selected_index(int index) = 0;

  // timer. A period of 0 stops it; a negative one counts as 0; setting the period it
  // already has changes nothing, so a running timer keeps its next tick.
  virtual void set_timer_period(int milliseconds) = 0;
  virtual int timer_period() = 0;

  virtual void give_focus(Control control) = 0;
};

// What the main window raises. Exit's click and close requests are handled by the
// window itself: they end the tool.
class MainWindowEvents {
 public:
  virtual ~MainWindowEvents() = default;
  virtual void on_created() = 0;  // once, before the window is first shown
  virtual void on_install_clicked() = 0;
  virtual void on_timer_tick() = 0;
};

}  // namespace lexamber
