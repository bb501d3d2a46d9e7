// Building folders of drawings with fixed sizes and times for tests of
// directory listings.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// 22 December 2026, 15:15 local time: lists as "12-22-26   3:15p".
void SetListingTime(const std::filesystem::path& path);

// A file of size bytes ("x" repeated) with the listing time.
void MakeListedFile(const std::filesystem::path& path, size_t size);
void MakeListedFolder(const std::filesystem::path& path);

// Lines of a CR LF text; a failure when a line ends otherwise.
std::vector<std::string> CrLfLines(const std::string& text);

// Every entry below folder, as sorted relative paths.
std::vector<std::string> TreeEntries(const std::filesystem::path& folder);
