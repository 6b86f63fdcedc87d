#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/main_window_port.h"

namespace lexamber::testing {

// What the workflow did to the window and the platform, in the order it did it, for
// the cases where the order is the behaviour.
using Journal = std::vector<std::string>;

// The tool's ANSI bytes as code page 936 reads them, quoted, in UTF-8 for the terminal; as
// GoogleTest prints any text where they are no code page 936 text.
inline std::string read_in_936(const std::string& bytes) {
  const iconv_t to_utf8 = iconv_open("UTF-8", "CP936");
  if (reinterpret_cast<std::intptr_t>(to_utf8) == -1) return ::testing::PrintToString(bytes);
  std::string input = bytes;
  std::string utf8(bytes.size() * 3, '\0');  // one byte or two become at most three
  char* in = input.data();
  char* out = utf8.data();
  std::size_t in_left = input.size();
  std::size_t out_left = utf8.size();
  const bool read = iconv(to_utf8, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(to_utf8);
  if (!read) return ::testing::PrintToString(bytes);
  utf8.resize(utf8.size() - out_left);
  return '"' + utf8 + '"';
}

class FakePlatform final : public Platform {
 public:
  struct Box {
    std::string text, title;
    bool operator==(const Box& other) const { return text == other.text && title == other.title; }
    // A failed check shows the box as the user reads it, not as the object's bytes.
    friend void PrintTo(const Box& box, std::ostream* out) {
      *out << "box " << read_in_936(box.title) << ": " << read_in_936(box.text);
    }
  };
  struct Launch {
    std::string application, command_line, working_directory;
  };

  FakePlatform(Journal& journal, std::string run_directory)
      : journal_(journal), run_directory_(std::move(run_directory)) {}

  const std::string& run_directory() const override { return run_directory_; }

  bool file_exists(const std::string& path) override { return existing_paths.count(path) > 0; }

  std::optional<std::string> first_listed(const std::string& pattern) override {
    listed_patterns.push_back(pattern);
    auto found = listings.find(pattern);
    listing_ = found == listings.end() ? std::vector<std::string>{} : found->second;
    position_ = 0;
    return next_listed();
  }
  std::optional<std::string> next_listed() override {
    if (position_ >= listing_.size()) return std::nullopt;
    return listing_[position_++];
  }
  void end_listing() override { ++listings_ended; }

  void message_box(const std::string& text, const std::string& title) override {
    boxes.push_back({text, title});
    journal_.push_back("box " + title);
  }

  LaunchResult launch_process(const std::string& application, const std::string& command_line,
                              const std::string& working_directory) override {
    launches.push_back({application, command_line, working_directory});
    journal_.push_back("launch");
    return launch_result;
  }

  std::optional<std::uint32_t> launched_process_exit_code() override { return exit_code; }

  std::optional<std::vector<std::uint32_t>> process_snapshot() override { return processes; }

  void end_process(int exit_code) override {
    ended_with = exit_code;
    journal_.push_back("end " + std::to_string(exit_code));
  }

  std::set<std::string> existing_paths;
  std::map<std::string, std::vector<std::string>> listings;  // pattern -> bare names
  LaunchResult launch_result{true, 4242, 0};
  // Nothing stands for a code that cannot be read.
  std::optional<std::uint32_t> exit_code = 0;
  // Nothing stands for a snapshot that cannot be taken.
  std::optional<std::vector<std::uint32_t>> processes = std::vector<std::uint32_t>{};

  std::vector<std::string> listed_patterns;
  int listings_ended = 0;
  std::vector<Box> boxes;
  std::vector<Launch> launches;
  std::optional<int> ended_with;

 private:
  Journal& journal_;
  std::string run_directory_;
  std::vector<std::string> listing_;
  std::size_t position_ = 0;
};

// The main window's state as the operations leave it, with the real window's rules for
// selection and timer.
class FakeMainWindow final : public MainWindowControls {
 public:
  explicit FakeMainWindow(Journal& journal) : journal_(journal) {}

  void set_disabled(Control button, bool disabled) override {
    if (disabled) {
      disabled_buttons.insert(button);
    } else {
      disabled_buttons.erase(button);
    }
    journal_.push_back(std::string(disabled ? "disable " : "enable ") + name_of(button));
  }
  void set_caption(Control button, const std::string& caption) override {
    captions[button] = caption;
    journal_.push_back(std::string("caption ") + name_of(button));
  }
  std::string install_directory_text() override { return install_directory; }
  void set_install_directory_text(const std::string& text) override { install_directory = text; }
  int append_item(const std::string& text) override {
    items.push_back(text);
    return static_cast<int>(items.size()) - 1;
  }
  int item_count() override { return static_cast<int>(items.size()); }
  std::string item_text(int index) override {
    return index < 0 || index >= item_count() ? std::string()
                                              : items[static_cast<std::size_t>(index)];
  }
  int selected_index() override { return selected; }
  void set_selected_index(int index) override {
    selected = std::max(-1, std::min(index, item_count() - 1));
  }
  void set_timer_period(int milliseconds) override {
    timer = std::max(0, milliseconds);
    journal_.push_back("timer " + std::to_string(timer));
  }
  int timer_period() override { return timer; }
  void give_focus(Control control) override { focus = control; }

  std::set<Control> disabled_buttons;
  std::map<Control, std::string> captions;
  std::string install_directory;
  std::vector<std::string> items;
  int selected = -1;
  int timer = 0;
  std::optional<Control> focus;

 private:
  static const char* name_of(Control button) {
    return button == Control::install ? "install" : "Exit";
  }
  Journal& journal_;
};

}  // namespace lexamber::testing
