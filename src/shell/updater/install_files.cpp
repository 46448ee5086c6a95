/*
 * Puts the files of an unpacked package listing into the program folder in two phases. First each
 * file is copied from the package into the staging folder, which leaves the program untouched.
 * Then missing folders are made and the staged files are renamed into place one by one, with each
 * old file hard-linked into staging beforehand. `made` and `placed` record what has been done so
 * far, and a failure while making folders or renaming hands both to put_back. The touched folders
 * are flushed last.
 */
#include "shell/updater/install_files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "common/file_descriptor.h"
#include "common/os_error.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t COPY_CHUNK = 64 * 1024;

// Reads errno, so it must run straight after the call that failed, before another call can change
// it.
std::string failed(std::string_view what, const fs::path& path) {
  return fmt::format("could not {} {}: {}", what, path.string(), os_error_text(errno));
}

tl::expected<void, std::string> write_staged(int package_fd, const PackageEntry& entry,
                                             const fs::path& staged) {
  // O_EXCL refuses a name that already exists instead of overwriting it. The file stays private to
  // its owner until the content is complete and the entry's own mode is set.
  FileDescriptor out(::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (out.get() < 0) return tl::unexpected(failed("create", staged));
  std::vector<char> buffer(COPY_CHUNK);
  std::uint64_t copied = 0;
  while (copied < entry.size) {
    // The last piece is cut to what remains: an entry of 150000 bytes is read as 65536, 65536 and
    // 18928, so bytes of the next entry are not taken.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), entry.size - copied));
    // pread takes an explicit position and leaves the descriptor's own offset alone, so entries
    // can be read in whatever order they are listed.
    const ssize_t n =
        ::pread(package_fd, buffer.data(), want, static_cast<off_t>(entry.offset + copied));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The package ended before the entry did. A read of 0 bytes sets no errno, so one is
      // supplied for the message.
      if (n == 0) errno = EIO;
      return tl::unexpected(fmt::format("could not read `{}` from the update package: {}",
                                        entry.path, os_error_text(errno)));
    }
    // write may take fewer bytes than offered; the loop goes on from where it stopped.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w =
          ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return tl::unexpected(failed("write", staged));
      done += w;
    }
    copied += static_cast<std::uint64_t>(n);
  }
  // Unlike the mode given to open, fchmod is not narrowed by the umask. It comes before fsync so
  // that the flush covers the mode too.
  if (::fchmod(out.get(), entry.mode) != 0)
    return tl::unexpected(failed("set the mode of", staged));
  if (::fsync(out.get()) != 0) return tl::unexpected(failed("flush", staged));
  // A late write error can show only when the file is closed; it counts.
  if (!out.close()) return tl::unexpected(failed("close", staged));
  return {};
}

// A rename is a change to the folder, so flushing the file alone does not make it durable.
bool sync_folder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

struct Placed {
  fs::path target;
  fs::path backup;  // empty: there was no old file
};

// Undoes the renames in reverse and removes the folders the install made.
std::string put_back(const std::vector<Placed>& placed, const std::vector<fs::path>& made) {
  std::string trouble;
  auto note = [&](std::string text) {
    trouble += trouble.empty() ? "" : "; ";
    trouble += std::move(text);
  };
  // A failed step is noted and the loop goes on, so that as many old files as possible return.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    const bool ok = it->backup.empty() ? ::unlink(it->target.c_str()) == 0
                                       : ::rename(it->backup.c_str(), it->target.c_str()) == 0;
    if (!ok) note(failed("put back", it->target));
  }
  // Children were made after their parents, so they go first. rmdir takes only empty folders,
  // which is why the files are undone before this.
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (::rmdir(it->c_str()) != 0) note(failed("remove", *it));
  return trouble;
}

}  // namespace

tl::expected<void, std::string> install_update_files(int package_fd,
                                                     const std::vector<PackageEntry>& entries,
                                                     const fs::path& program_dir,
                                                     const fs::path& staging_dir) {
  std::vector<const PackageEntry*> files;
  std::set<std::string> folders;  // parents sort before their children
  for (const auto& entry : entries) {
    // Collects each parent of the path, since the package may not list them itself: `a/b/c.txt`
    // adds `a` and `a/b`.
    for (auto slash = entry.path.find('/'); slash != std::string::npos;
         slash = entry.path.find('/', slash + 1))
      folders.insert(entry.path.substr(0, slash));
    if (entry.directory)
      folders.insert(entry.path);
    else
      files.push_back(&entry);
  }

  std::vector<fs::path> staged;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Numbered names keep the staging folder flat and keep apart files that share a name in
    // different folders.
    staged.push_back(staging_dir / fmt::format("{}.novo", i));
    if (auto written = write_staged(package_fd, *files[i], staged.back()); !written)
      return tl::unexpected(written.error());
  }

  std::vector<fs::path> made;
  std::vector<Placed> placed;
  auto undo = [&](std::string why) -> tl::expected<void, std::string> {
    const std::string trouble = put_back(placed, made);
    sync_folder(program_dir);
    if (trouble.empty()) return tl::unexpected(std::move(why));
    return tl::unexpected(
        fmt::format("{}; the old files could not all be put back: {}", why, trouble));
  };

  for (const auto& folder : folders) {
    const fs::path path = program_dir / folder;
    struct stat info {};
    // stat follows links, so a symbolic link to a folder is accepted as that folder.
    if (::stat(path.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode))
        return undo(fmt::format("{} is in the way of a folder of the update", path.string()));
      continue;
    }
    if (errno != ENOENT || ::mkdir(path.c_str(), 0755) != 0) return undo(failed("create", path));
    // Only folders created here are listed; the undo must not remove those that were there before.
    made.push_back(path);
  }

  std::set<fs::path> touched{program_dir};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path target = program_dir / files[i]->path;
    const fs::path backup = staging_dir / fmt::format("{}.anterior", i);
    struct stat info {};
    const bool exists = ::lstat(target.c_str(), &info) == 0;
    // The link gives the old file a second name while the first stays in place, so the program's
    // path is not vacant before the rename. A folder at the target gets no link; the rename below
    // then fails and the undo runs.
    if (exists && !S_ISDIR(info.st_mode) && ::link(target.c_str(), backup.c_str()) != 0)
      return undo(failed("keep aside", target));
    if (::rename(staged[i].c_str(), target.c_str()) != 0) {
      // The text is built before the unlink, which could overwrite errno.
      const std::string why = failed("replace", target);
      ::unlink(backup.c_str());
      return undo(why);
    }
    // Recorded only after the rename succeeded, so put_back does not touch a target that still
    // holds its old file.
    placed.push_back({target, exists ? backup : fs::path()});
    touched.insert(target.parent_path());
  }
  for (const auto& folder : touched)
    if (!sync_folder(folder)) return tl::unexpected(failed("flush", folder));
  return {};
}

}  // namespace qv
