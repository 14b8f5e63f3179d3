// Plain text files as lists of lines: what a memo loads and what a grid export writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The lines of a text, split at CR LF, LF or a lone CR; a final line break adds no line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Reads an open file from where it stands to its end, appending to `text`; false, with the
// reason, when a read fails.
bool ReadToEnd(int fd, std::string& text, std::string& why);

// The lines of a file. A missing or unreadable file, a folder or anything but a plain file
// (a pipe would hang the window) is a failure naming the file.
std::vector<std::string> LoadLinesFromFile(const std::string& path);

// Writes the text as the file's whole content, reporting nothing: a file that cannot be made
// just gets nothing, and a pipe nobody reads never blocks.
void SaveTextQuietly(const std::string& path, std::string_view text);

}  // namespace vcl
