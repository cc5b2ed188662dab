/*
 * Replaces a file by resolving its name to the real target, checking what is there, and then
 * taking a TemporaryFile through Create, Write and Commit. A return before Commit succeeds leaves
 * the clean-up to that object's destructor.
 */
#include "tools/velmoor-tags/replace_file.h"

#include <filesystem>
#include <system_error>

#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"
#include "tools/velmoor-tags/temporary_file.h"

namespace velmoor::tools {

bool ReplaceFile(const std::string& name, const std::vector<std::byte>& bytes, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code failed;
  fs::path target = NativePath(name);
  // symlink_status looks at the link itself. The rename would otherwise replace the link, so the
  // path is first resolved to the file at its end.
  if (fs::is_symlink(fs::symlink_status(target, failed))) {
    fs::path named = fs::canonical(target, failed);
    if (failed) {
      error = Printable(name) + " is a symbolic link to no file; nothing was written";
      return false;
    }
    target = std::move(named);
  }
  // Read before anything is written, because the permission bits found here are applied again in
  // Commit.
  const fs::file_status existing = fs::status(target, failed);
  const bool replacing = fs::exists(existing);
  if (replacing && !fs::is_regular_file(existing)) {
    error = Printable(name) + " is not a regular file";
    return false;
  }
  const auto cannot = [&](int code) {
    error = "cannot write " + Printable(name) + ": " + SystemErrorText(code);
    return false;
  };
  TemporaryFile temporary;
  int code = 0;
  // A new file gets what any new file gets here; a replaced one keeps its own.
  if (!temporary.Create(target, replacing, code)) return cannot(code);
  if (!temporary.Write(bytes.data(), bytes.size(), code)) return cannot(code);
  if (!temporary.Commit(replacing, replacing ? existing.permissions() : fs::perms::none, code)) return cannot(code);
  return true;
}

}  // namespace velmoor::tools
