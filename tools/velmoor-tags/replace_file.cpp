#include "tools/velmoor-tags/replace_file.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

namespace velmoor::tools {
namespace {

namespace fs = std::filesystem;

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

bool ReplaceFile(const fs::path& path, const std::vector<std::byte>& bytes, std::string& error) {
  std::error_code failed;
  const fs::file_status existing = fs::status(path, failed);
  const bool replacing = fs::exists(existing);
  if (replacing && !fs::is_regular_file(existing)) {
    error = path.string() + " is not a regular file";
    return false;
  }

  std::random_device entropy;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(entropy()));
  fs::path temporary = path;
  temporary += suffix;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot create " + temporary.string();
    return false;
  }
  // A new file gets what any new file gets here; a replaced one keeps its own.
  const fs::perms mode = replacing ? existing.permissions() : fs::status(temporary, failed).permissions();
  // Only the owner may read the bytes until they are complete.
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, failed);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    RemoveQuietly(temporary);
    error = "cannot write " + temporary.string();
    return false;
  }
  fs::permissions(temporary, mode, failed);
  if (failed) {
    RemoveQuietly(temporary);
    error = "cannot set the permissions of " + temporary.string() + ": " + failed.message();
    return false;
  }
  fs::rename(temporary, path, failed);
  if (failed) {
    RemoveQuietly(temporary);
    error = "cannot replace " + path.string() + ": " + failed.message();
    return false;
  }
  return true;
}

}  // namespace velmoor::tools
