// Export of a window's texts into an INI file, one key per text, named after the component
// and the property, and the import of such a file back into the window. Every key is
// written at once as it comes; keys of earlier runs stay.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/components.h"
#include "platform/vcl/ini_file.h"

class TIniEnv : public vcl::TIniFile {
 public:
  // The INI file FileName (a bare name) in the folder of the program's file. When that
  // fails the program cannot go on: an error dialog, then the program ends with exit code 1.
  static std::unique_ptr<TIniEnv> Create(const std::string& FileName);

  // Writes the texts of the window into the section named after it; a write that fails
  // ends the export there, the keys written before it staying in the file.
  void PropToFile(vcl::TForm* ThisForm);
  // Every text PropToFile writes, with its key, in the order of the writes.
  static void ForEachText(vcl::TForm& ThisForm,
                          const std::function<void(const std::string& key, const std::string& value)>& text);
  // Reads the texts back into the window, key for key as PropToFile writes them.
  void FileToProp(vcl::TForm* ThisForm);

 private:
  using vcl::TIniFile::TIniFile;

  static bool CheckFormAssigned(const vcl::TForm* ThisForm, const std::string& method);
  static void ReportNilParameter(const std::string& method);
};
