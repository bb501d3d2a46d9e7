// Host paths put together and taken apart by their last "/", without
// asking the disk.
#pragma once

#include <string>
#include <string_view>

// The folder part: "." for a bare name, "/" for an entry of the root.
std::string FolderOf(const std::string& path);

// The last component: the path itself when it has no "/".
std::string NameOf(const std::string& path);

// The name below the folder: one "/" between them.
std::string JoinHost(const std::string& folder, std::string_view name);
