/*
 * Walks a tar archive header by header and lists its entries with the offsets of their bytes,
 * without extracting anything. Each header block passes the zero test, the checksum and the ustar
 * mark before its other fields are used; then its path is normalised and compared with the paths
 * seen so far. The first problem ends the walk with an error, so a caller gets the complete list
 * or none. Reads go through pread, so the descriptor's own position is neither used nor moved.
 */
#include "shell/updater/update_package.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <set>
#include <string_view>

#include "common/os_error.h"

namespace qv {

namespace {

constexpr std::size_t BLOCK = 512;
using Block = std::array<unsigned char, BLOCK>;

// A field that fills its whole width has no NUL; find then gives npos and the full length is kept.
// The view points into the block, so it must be used before the next block is read over it.
std::string_view field(const Block& block, std::size_t offset, std::size_t length) {
  std::string_view text(reinterpret_cast<const char*>(block.data()) + offset, length);
  return text.substr(0, text.find('\0'));
}

// Octal digits, optionally led by blanks and ended by a blank or NUL.
std::optional<std::uint64_t> octal(const Block& block, std::size_t offset, std::size_t length) {
  std::string_view text(reinterpret_cast<const char*>(block.data()) + offset, length);
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  std::uint64_t value = 0;
  bool any = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '7'; ++at) {
    // A value below 2^60 grows to at most 2^63 - 1 in the next step, so the multiplication cannot
    // wrap.
    if (value >> 60) return std::nullopt;
    value = value * 8 + static_cast<std::uint64_t>(text[at] - '0');
    any = true;
  }
  for (; at < text.size(); ++at)
    if (text[at] != ' ' && text[at] != '\0') return std::nullopt;
  if (!any) return std::nullopt;
  return value;
}

bool checksum_holds(const Block& block) {
  auto stored = octal(block, 148, 8);
  if (!stored) return false;
  std::uint64_t sum = 0;
  // The sum counts the eight checksum bytes as blanks, whatever they hold; together they add 8 *
  // 32 = 256.
  for (std::size_t i = 0; i < BLOCK; ++i) sum += (i >= 148 && i < 156) ? ' ' : block[i];
  return sum == *stored;
}

bool is_zero(const Block& block) {
  for (unsigned char c : block)
    if (c != 0) return false;
  return true;
}

// "a/./b/" becomes "a/b"; nullopt for an absolute path, a ".." segment or nothing left.
std::optional<std::string> clean_path(std::string_view raw) {
  if (raw.empty() || raw.front() == '/') return std::nullopt;
  std::string out;
  while (!raw.empty()) {
    const auto slash = raw.find('/');
    const std::string_view segment = raw.substr(0, slash);
    raw = slash == std::string_view::npos ? std::string_view() : raw.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return std::nullopt;
    if (!out.empty()) out.push_back('/');
    out.append(segment);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// ".", "./", "./." name the folder the package is installed into.
bool is_program_folder(std::string_view raw) {
  if (raw.empty() || raw.front() == '/') return false;
  while (!raw.empty()) {
    const auto slash = raw.find('/');
    const std::string_view segment = raw.substr(0, slash);
    if (!segment.empty() && segment != ".") return false;
    raw = slash == std::string_view::npos ? std::string_view() : raw.substr(slash + 1);
  }
  return true;
}

// True means a full block, false that the file has nothing at offset, and an error that a read
// failed or the file stops partway through the block. pread may return fewer bytes than asked,
// hence the loop.
tl::expected<bool, std::string> read_block(int fd, std::uint64_t offset, Block& block) {
  std::size_t done = 0;
  while (done < BLOCK) {
    const ssize_t n =
        ::pread(fd, block.data() + done, BLOCK - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return tl::unexpected(
          fmt::format("the update package could not be read: {}", os_error_text(errno)));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == 0) return false;
  if (done < BLOCK) return tl::unexpected(std::string("the update package ends inside an entry"));
  return true;
}

}  // namespace

tl::expected<std::vector<PackageEntry>, std::string> read_update_package(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return tl::unexpected(
        fmt::format("the update package could not be read: {}", os_error_text(errno)));
  const auto file_size = static_cast<std::uint64_t>(info.st_size);

  auto refuse = [](std::string why) {
    return tl::unexpected(fmt::format("the update package is refused: {}", why));
  };
  std::vector<PackageEntry> entries;
  std::set<std::string> files;
  std::set<std::string> folders;
  std::uint64_t offset = 0;
  Block block{};
  while (true) {
    auto read = read_block(fd, offset, block);
    if (!read) return tl::unexpected(read.error());
    if (!*read) return refuse("it has no end-of-archive block");
    // This comes before the checksum test because an all-zero block has no digits in its checksum
    // field and would be refused as a bad header. One such block ends the walk.
    if (is_zero(block)) break;
    if (!checksum_holds(block)) return refuse(fmt::format("bad header at byte {}", offset));
    if (field(block, 257, 5) != "ustar") return refuse("it is not a ustar archive");

    const std::string_view name = field(block, 0, 100);
    const std::string_view prefix = field(block, 345, 155);
    // A long path is split over two fields: prefix "lib/x" and name "a.so" give "lib/x/a.so".
    const std::string raw = prefix.empty() ? std::string(name) : fmt::format("{}/{}", prefix, name);
    auto size = octal(block, 124, 12);
    auto mode = octal(block, 100, 8);
    if (!size || !mode) return refuse(fmt::format("bad size or mode of `{}`", raw));
    const char type = static_cast<char>(block[156]);
    if (type != '0' && type != '\0' && type != '5')
      return refuse(fmt::format("`{}` is neither a file nor a folder", raw));
    // Contents are padded to whole blocks: a header at 0 with 700 bytes of contents gives 0 + 512
    // + 2 * 512 = 1536. Twelve octal digits keep the size below 2^36.
    const std::uint64_t next = offset + BLOCK + (*size + BLOCK - 1) / BLOCK * BLOCK;
    // "./", the program's folder itself, as "tar -C folder ." writes it first.
    if (type == '5' && is_program_folder(raw)) {
      offset = next;
      continue;
    }
    auto path = clean_path(raw);
    if (!path) return refuse(fmt::format("the path `{}` leaves the program's folder", raw));

    const bool directory = type == '5';
    // The mask drops the set-user-id, set-group-id and sticky bits. A folder's size is stored as
    // 0, while next still skips whatever size its header states.
    PackageEntry entry{*path, directory, static_cast<std::uint32_t>(*mode & 0777), offset + BLOCK,
                       directory ? 0 : *size};
    if (entry.offset + entry.size > file_size)
      return refuse(fmt::format("the bytes of `{}` are cut short", raw));
    // A path is one file, or a folder however often named; never both.
    auto twice = [&](const std::string& what) {
      return refuse(fmt::format("`{}` appears twice", what));
    };
    for (auto slash = entry.path.find('/'); slash != std::string::npos;
         slash = entry.path.find('/', slash + 1)) {
      std::string parent = entry.path.substr(0, slash);
      if (files.contains(parent)) return twice(parent);
      // Parents are noted even when the archive has no entry for them, so after "a/b" a file "a"
      // is refused. They are not added to entries.
      folders.insert(std::move(parent));
    }
    if (directory) {
      if (files.contains(entry.path)) return twice(entry.path);
      folders.insert(entry.path);
    } else if (folders.contains(entry.path) || !files.insert(entry.path).second) {
      return twice(entry.path);
    }
    entries.push_back(std::move(entry));
    offset = next;
  }
  if (files.empty()) return refuse("it holds no files");
  return entries;
}

}  // namespace qv
