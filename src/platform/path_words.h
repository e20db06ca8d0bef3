#pragma once

#include <string>
#include <string_view>

namespace zd {

// The text after the last "." of the last path component; empty when there
// is no dot, when a blank or a separator follows it, or when the dot starts
// the file name (".profile").
std::string ExtensionOf(std::string_view path);
// Everything up to and including the last "/", or empty.
std::string FolderPartOf(std::string_view path);
// The last path component.
std::string FileNameOf(std::string_view path);
// The file name without its extension: the last dot and what follows it are
// dropped ("photo.old.gif" gives "photo.old", ".gif" gives "").
std::string BaseNameOf(std::string_view path);
// `text` cut to its first h and last h characters with "..." between them,
// h = (max - 3) / 2, when it is longer than `max` characters; otherwise the
// text itself. Characters are bytes, as the label measures them.
std::string ShortenPath(const std::string& text, int max);
// Appends "/" unless the text already ends with one.
std::string WithTrailingSlash(std::string folder);

bool IsAbsolutePath(std::string_view path);
// Relative paths are taken from the current working directory; a leading
// "./" is dropped.
std::string ResolvePath(const std::string& path);

bool IsExistingFolder(const std::string& path);
// Size of a regular file; -1 when it does not exist or is not a regular file.
long long FileSizeOf(const std::string& path);

} // namespace zd
