#pragma once

#include <windows.h>

#include <string>

namespace lexamber::testing {

// A fresh folder under the system's temporary folder, removed with all it holds, even with a
// program still running from it: that program is ended first.
class TempFolder {
 public:
  // The name part may hold blanks and double-byte characters.
  explicit TempFolder(const std::string& name_part = "lexamber");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

  // Creates the file (empty) or folder at a path relative to this folder, with any
  // folders above it; gives its full path.
  std::string make_file(const std::string& relative_path,
                        DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;
  std::string make_folder(const std::string& relative_path) const;
  // Creates one folder through the wide API, so that its name is right whatever the ANSI
  // code page; gives its full path in that code page.
  std::string make_folder(const std::wstring& name) const;

 private:
  std::string path_;
};

// Removes a folder and everything below it, read-only entries included.
void remove_tree(const std::string& path);

}  // namespace lexamber::testing
