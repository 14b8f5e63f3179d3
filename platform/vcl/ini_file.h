// Settings files in INI form: sections in brackets, key=value lines. The file is kept as the
// bytes it holds, with an index of its sections and keys, so that reading and writing see the
// same keys and a write changes only its own line: every other line stays byte for byte in its
// place (comments, blank lines, lines without '=', repeated keys, CR LF line ends, bytes that
// are not UTF-8).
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

  // The value of the key in the section, without the blanks at its ends; sections and keys
  // are found without regard to (ASCII) case, and of a key written twice the first counts.
  // The default when the key is missing or the file cannot be read (missing, a folder, no
  // permission). A key that is there with an empty value reads as the empty text.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  // A whole decimal number (blanks around allowed) in the 32-bit range, else the default.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  // ReadInteger with the default as 0 or 1; any number but 0 is true.
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;

  // Sets the key's value where the key stands (its first line, keeping the key's spelling
  // and the blanks around its '='), or adds "ident=value" after the last line of its section,
  // the section as a new one at the end of the file. The value takes one line as it is,
  // blanks kept; each CR LF, CR, LF or NUL byte in it is written as one blank. A key that
  // already reads as that value, written so, leaves the file alone.
  // The change goes into the file at once: lines added at the end of the file are written
  // in place (cut back when the write fails), any other change replaces the file whole
  // through a new file in the same folder that takes its name, with the mode it had.
  // Throws EIniFileException naming the file, which is then as it was, when the file has no
  // write bit (whoever runs the program), is not a plain file, cannot be read whole, cannot
  // be replaced, or when the section or key name could not be read back as itself.
  void WriteString(const std::string& section, const std::string& ident,
                   const std::string& value);

 private:
  struct Model;
  // The file as it is now, read again only when it has changed since it was last read or
  // written; nullptr when it cannot be read, with the reason and whether it is just missing.
  Model* Sync(std::string& why, bool& missing) const;
  EIniFileException Failure(const std::string& why) const;

  std::string fileName_;
  mutable std::unique_ptr<Model> model_;
};

}  // namespace vcl
