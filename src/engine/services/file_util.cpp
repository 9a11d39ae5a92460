/*
 * Reads, replaces, creates and sets aside files on POSIX systems. Both writers follow the same
 * path: make the parent directory, write and flush a temp file beside the target, then give it the
 * final name in one step and sync the directory. They differ in that step, since rename replaces
 * an existing file and link refuses to. The helpers report failure as an error text, and an empty
 * optional means success.
 */
#include "engine/services/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Reads errno, so call it straight after the failing call, before a close or unlink can change it.
std::string ErrnoText(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Closes the descriptor on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    // write may take only part of the data: if 4 of 10 bytes go out, the loop comes back with the
    // other 6. A signal before any byte was written gives EINTR and the same call is repeated.
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The temp file shares the target's directory because rename and link do not work across file
// systems. The process id and a random number keep writers from choosing the same name.
fs::path TempSibling(const fs::path& file) {
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::ostringstream name;
  name << '.' << file.filename().string() << ".tmp-" << ::getpid() << '-' << std::hex << rng();
  return file.parent_path() / name.str();
}

// Writes content to a fresh temp file next to `file`, flushed to disk. Returns an error text.
std::optional<std::string> WriteTemp(const fs::path& temp, std::string_view content) {
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) return ErrnoText("cannot create", temp);
  if (!WriteAll(fd.get(), content)) return ErrnoText("cannot write", temp);
  if (::fsync(fd.get()) != 0) return ErrnoText("cannot flush", temp);
  // Closed by hand because close can still report a write error. release() empties the guard
  // first, so its destructor cannot close a number that another thread may have been given since.
  if (::close(fd.release()) != 0) return ErrnoText("cannot close", temp);
  return std::nullopt;
}

// Makes a rename in `dir` durable; failure only weakens durability, so it is not reported.
void SyncDirectory(const fs::path& dir) {
  // A bare file name has an empty parent path, which stands for the working directory.
  Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

std::optional<std::string> EnsureParent(const fs::path& file) {
  std::error_code ec;
  // An existing directory is not an error here: create_directories then leaves ec clear.
  if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
  if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& file, std::string_view content) {
  if (auto error = EnsureParent(file)) return error;
  const fs::path temp = TempSibling(file);
  if (auto error = WriteTemp(temp, content)) {
    ::unlink(temp.c_str());
    return error;
  }
  // The content was flushed before this rename; in the other order a crash could leave the final
  // name on a file whose data never reached the disk.
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    // The text is built before the unlink, which may overwrite errno.
    auto error = ErrnoText("cannot replace", file);
    ::unlink(temp.c_str());
    return error;
  }
  SyncDirectory(file.parent_path());
  return std::nullopt;
}

bool CreateFileExclusively(const fs::path& file, std::string_view content) {
  if (auto error = EnsureParent(file))
    throw fs::filesystem_error(*error, file, std::make_error_code(std::errc::io_error));
  // Written in full under a temp name first, then hard-linked: link() fails if the name exists,
  // so a reader never sees a half-written file and only one racer wins.
  const fs::path temp = TempSibling(file);
  if (auto error = WriteTemp(temp, content)) {
    ::unlink(temp.c_str());
    throw fs::filesystem_error(*error, file, std::make_error_code(std::errc::io_error));
  }
  // After a successful link the file has two names, and the unlink below removes just the temp
  // one.
  const bool created = ::link(temp.c_str(), file.c_str()) == 0;
  const int link_errno = errno;
  ::unlink(temp.c_str());
  // EEXIST is the ordinary "someone else has it" answer and is returned as false; other link
  // errors throw.
  if (!created && link_errno != EEXIST)
    throw fs::filesystem_error("cannot create", file,
                               std::error_code(link_errno, std::system_category()));
  if (created) SyncDirectory(file.parent_path());
  return created;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error) {
  auto fail = [&](std::string text) -> std::optional<std::string> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  std::error_code ec;
  // Follows symlinks, so a link to a regular file is readable. Directories and devices are turned
  // away before the open, which could otherwise succeed or block.
  const auto status = fs::status(file, ec);
  if (ec || !fs::exists(status)) return fail(file.string() + " does not exist");
  if (!fs::is_regular_file(status)) return fail(file.string() + " is not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(ErrnoText("cannot open", file));
  std::ostringstream content;
  // An empty file sets the fail bit on content, not on in, so it is returned as an empty string
  // and not as an error.
  content << in.rdbuf();
  if (in.bad()) return fail(ErrnoText("cannot read", file));
  return std::move(content).str();
}

std::optional<fs::path> MoveAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + UtcTimestamp();
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path target =
        attempt == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    std::error_code ec;
    // rename would silently replace an existing file, so a taken name is skipped. The stamp has
    // whole seconds: a second damaged file in the same second gets the suffix "-1", up to "-99".
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    fs::rename(file, target, ec);
    if (!ec) return target;
    // Another suffix is tried only for a taken name, not after a failed rename.
    return std::nullopt;
  }
  return std::nullopt;
}

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace engine
