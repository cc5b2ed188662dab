/*
 * Implements TemporaryFile with an exclusive open, a write loop and a rename, while signal
 * handlers cover the time in between. Create publishes the path in `g_pending` and installs the
 * handlers; Commit or the destructor puts the earlier handlers back. That state is global to the
 * process, so a second guarded file would overwrite the first one's.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <random>

#include "tools/velmoor-tags/temporary_file.h"

namespace velmoor::tools {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The file to remove when a signal ends the process, and what each signal
// did before; touched by the handler, so nothing but a pointer and plain data.
std::atomic<const char*> g_pending{nullptr};
// Indexed in step with kSignals.
struct sigaction g_before[sizeof kSignals / sizeof kSignals[0]];

// Uses only calls allowed in a signal handler. The exchange lets one handler run at most take the
// path. The raised signal is blocked until this function returns, and then meets the restored
// action.
void RemovePendingAndEnd(int signal) {
  if (const char* path = g_pending.exchange(nullptr)) unlink(path);
  for (size_t s = 0; s < sizeof kSignals / sizeof kSignals[0]; ++s)
    if (kSignals[s] == signal) sigaction(signal, &g_before[s], nullptr);
  raise(signal);  // handled as before: by default, the end of the process
}

// Keeps the pointer without copying, so the string must outlive the guard. It is stored before the
// handlers go in, so they find it from the start.
void Guard(const char* path) {
  g_pending = path;
  struct sigaction removing {};
  removing.sa_handler = RemovePendingAndEnd;
  sigemptyset(&removing.sa_mask);
  for (size_t s = 0; s < sizeof kSignals / sizeof kSignals[0]; ++s) {
    sigaction(kSignals[s], nullptr, &g_before[s]);
    // A signal the process ignores (nohup) stays ignored.
    if (g_before[s].sa_handler != SIG_IGN) sigaction(kSignals[s], &removing, nullptr);
  }
}

void Unguard() {
  for (size_t s = 0; s < sizeof kSignals / sizeof kSignals[0]; ++s) sigaction(kSignals[s], &g_before[s], nullptr);
  g_pending = nullptr;
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  // `path_` is set only once the open has succeeded, so a failed Create removes nothing. The
  // handlers stay until the file is gone.
  if (!path_.empty() && !committed_) {
    unlink(path_.c_str());
    Unguard();
  }
}

bool TemporaryFile::Create(const std::filesystem::path& target, bool ownerOnly, int& error) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(entropy()));
    std::filesystem::path path = target;
    path += suffix;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    // Only a name already taken is worth another random suffix.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = errno;
      return false;
    }
    target_ = target;
    path_ = std::move(path);
    handle_ = fd;
    // Must point into the member, since the local path has been moved from.
    Guard(path_.c_str());
    return true;
  }
  error = EEXIST;
  return false;
}

bool TemporaryFile::Write(const void* data, size_t size, int& error) {
  const auto* bytes = static_cast<const char*>(data);
  // write may take only part of the data, so the loop goes on from where it stopped.
  while (size > 0) {
    const ssize_t wrote = write(static_cast<int>(handle_), bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote < 0 ? errno : ENOSPC;
      return false;
    }
    bytes += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return true;
}

bool TemporaryFile::Commit(bool setMode, std::filesystem::perms mode, int& error) {
  const int fd = static_cast<int>(handle_);
  // Cleared first so that the destructor cannot close the same descriptor number a second time.
  handle_ = -1;
  // The mode is set before the rename, so the target name never shows the temporary one. close
  // comes before it too, as it can still report a write error.
  if ((setMode && fchmod(fd, static_cast<mode_t>(mode)) != 0) || close(fd) != 0 || rename(path_.c_str(), target_.c_str()) != 0) {
    error = errno;
    return false;  // the destructor removes it
  }
  committed_ = true;
  Unguard();
  return true;
}

}  // namespace velmoor::tools
