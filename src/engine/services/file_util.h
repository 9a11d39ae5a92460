#pragma once
// Small file helpers shared by the stores that keep state in the data dir.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `content` so that a reader sees either the old or the new file, never a
// torn one: a temp file in the same directory is written, flushed to disk and renamed over it.
// Creates missing parent directories. Returns an error text, or nothing on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file,
                                               std::string_view content);

// Creates `file` with `content` only if it does not exist yet; when two processes race, exactly
// one wins. Returns true if this call created it. Throws std::filesystem::filesystem_error on I/O
// failure.
bool CreateFileExclusively(const std::filesystem::path& file, std::string_view content);

// Reads a whole regular file. Returns nothing (and sets `error`) if it is missing, not a regular
// file or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error);

// Renames a damaged file (or directory) to "<name>.corrupt-<UTC time>" next to it so that it is
// kept for inspection and the name is free again. Returns the new path, or nothing if even the
// rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

// The current UTC time as 20261223T110825Z.
std::string UtcTimestamp();

}  // namespace engine
