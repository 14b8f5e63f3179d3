// Settings files in INI form: sections in brackets, key=value lines, UTF-8 text. Reads never
// fail; a write goes to the file at once and either replaces the whole file with the new
// text or leaves it exactly as it was.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace vcl {

// A write that could not be made; the message names the file and says why.
class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIniFile {
 public:
  // Records the path only: nothing is read, checked or made here.
  explicit TIniFile(std::string fileName);
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The value of the key in the section, both found without regard to case; the default
  // when the key is missing or the file cannot be read (missing, a folder, no permission).
  // A key that is there with an empty value reads as the empty text.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  // A whole decimal number (blanks around allowed) in the 32-bit range, else the default.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  // ReadInteger with the default as 0 or 1; any number but 0 is true.
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;

  // Sets the key where it stands (keeping the spelling the file has) or adds it as the last
  // key of its section, the section as the last one of the file; every other line stays.
  // The file is saved whole through a new file in the same folder that then takes its name,
  // with the mode the file had; a write whose new text only adds lines after the file's last
  // one (a new key of the last section) adds them in place, and on failure cuts the file
  // back to what it was. A key that already holds that value leaves the file alone.
  // Throws EIniFileException naming the file, which is then unchanged, when the file has no
  // write bit (whoever runs the program), cannot be read whole (a NUL byte, text that is not
  // UTF-8, a line that would not survive the rewrite), cannot be replaced, or when the key
  // or value cannot be written so that it reads back the same.
  void WriteString(const std::string& section, const std::string& ident,
                   const std::string& value);

 private:
  struct Cache;
  // The file as it is now, read again only when it has changed since it was last read or
  // written; nullptr when it cannot be read, with the reason and whether it is just missing.
  Cache* Load(std::string& why, bool& missing) const;
  EIniFileException Failure(const std::string& why) const;

  std::string fileName_;
  mutable std::unique_ptr<Cache> cache_;
};

}  // namespace vcl
