// qv-embed-assets: the build-time tool that embeds a built front end into the program.
//
//   qv-embed-assets assets --front-end DIR --entry-page /index.html --injected-script FILE...
//                   --output FILE.cpp [--depfile FILE]
//   qv-embed-assets scripts --injected-script FILE... --output FILE.cpp
//
// Every file of the front-end folder is compressed with Brotli and keyed by its URL path in a
// perfect-hash index; the policy hashes of the injected scripts and of the entry page's inline
// scripts go beside it.

#include <brotli/encode.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "generate.h"
#include "inline_scripts.h"

namespace fs = std::filesystem;
using qv::embed::CompressedFile;

namespace {

// Prints the message to stderr and ends the process with status 1. The noreturn mark lets callers
// go on as if their check had passed, with no return value to hand back.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "qv-embed-assets: %s\n", message.c_str());
  std::exit(1);
}

// Binary mode keeps the bytes unchanged, which the script hashes depend on. An empty file gives an
// empty string and is no error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(fmt::format("cannot read {}", path.string()));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the target under a ".partial" name and then renames, so the target path is never
// seen half written. Missing parent folders are created first.
void write_file(const fs::path& path, const std::string& text) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  const fs::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) fail(fmt::format("cannot write {}", partial.string()));
  }
  // The inner scope has closed the stream by now, so its buffer is flushed before the file takes
  // its final name.
  fs::rename(partial, path);
}

// Picks a tuning hint for the encoder; the result decodes the same way whichever mode is used. The
// comparison is case-sensitive, so ".PNG" or a file without an extension gets text mode.
BrotliEncoderMode mode_for(const std::string& path) {
  const std::string ext = fs::path(path).extension().string();
  if (ext == ".woff2" || ext == ".woff" || ext == ".ttf" || ext == ".otf") return BROTLI_MODE_FONT;
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".webp")
    return BROTLI_MODE_GENERIC;
  return BROTLI_MODE_TEXT;
}

std::vector<std::uint8_t> compress(const std::string& path, const std::string& bytes) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  // Goes in as the buffer's capacity and comes back as the encoded length, which the resize below
  // trims to.
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, mode_for(path),
                             bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             &size, out.data()))
    fail(fmt::format("cannot compress {}", path));
  out.resize(size);
  return out;
}

// Builds the lookup key with forward slashes on any platform: root "dist" and file
// "dist/js/app.js" give "/js/app.js".
std::string url_path(const fs::path& root, const fs::path& file) {
  std::string path = "/";
  path += fs::relative(file, root).generic_string();
  return path;
}

// Ninja depfile syntax: spaces in paths are escaped.
std::string depfile_path(const fs::path& path) {
  std::string out;
  for (char c : path.string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Shared by both modes; scripts mode reads only injected_scripts and output. An empty depfile
// means none is written.
struct Options {
  std::string mode;
  fs::path front_end;
  std::string entry_page = "/index.html";
  std::vector<fs::path> injected_scripts;
  fs::path output;
  fs::path depfile;
};

Options parse(int argc, char** argv) {
  if (argc < 2) fail("usage: qv-embed-assets assets|scripts OPTIONS");
  Options options;
  options.mode = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    // Every flag takes a value, so this check comes before the flag is recognised. Repeating
    // --injected-script appends in order; for the other flags the last value wins.
    if (i + 1 >= argc) fail(fmt::format("{} needs a value", flag));
    const std::string value = argv[++i];
    if (flag == "--front-end")
      options.front_end = value;
    else if (flag == "--entry-page")
      options.entry_page = value;
    else if (flag == "--injected-script")
      options.injected_scripts.emplace_back(value);
    else if (flag == "--output")
      options.output = value;
    else if (flag == "--depfile")
      options.depfile = value;
    else
      fail(fmt::format("unknown option {}", flag));
  }
  if (options.output.empty()) fail("--output is required");
  if (options.mode != "assets" && options.mode != "scripts")
    fail(fmt::format("unknown mode {}", options.mode));
  return options;
}

int embed_assets(const Options& options) {
  if (!fs::is_directory(options.front_end))
    fail(fmt::format("the front-end folder {} does not exist", options.front_end.string()));
  std::vector<fs::path> files;
  std::vector<fs::path> folders{options.front_end};
  for (const auto& item : fs::recursive_directory_iterator(options.front_end)) {
    if (item.is_directory())
      folders.push_back(item.path());
    else if (item.is_regular_file())
      files.push_back(item.path());
  }
  // Directory iteration order is unspecified; sorting makes the generated source repeatable for
  // the same input.
  std::sort(files.begin(), files.end());

  qv::embed::AssetSetSource source;
  source.entry_page = options.entry_page;
  std::vector<std::future<CompressedFile>> jobs;
  for (const auto& file : files) {
    // The path is captured by value because the loop variable changes while jobs run; options
    // outlives them all.
    jobs.push_back(std::async(std::launch::async, [&options, file] {
      const std::string path = url_path(options.front_end, file);
      return CompressedFile{path, compress(path, read_file(file))};
    }));
  }
  // Collecting in job order keeps the files sorted, however the threads finish. An exception
  // thrown in a job resurfaces here and so can reach main's handler.
  for (auto& job : jobs) source.files.push_back(job.get());

  std::vector<fs::path> inputs = files;
  for (const auto& script : options.injected_scripts) {
    source.global_script_hashes.push_back(qv::embed::csp_sha256_source(read_file(script)));
    inputs.push_back(script);
  }
  // The leading slash must go, since joining a folder with an absolute path would discard the
  // folder: "/index.html" becomes "index.html" under the front end.
  const fs::path entry = options.front_end / options.entry_page.substr(1);
  if (!fs::is_regular_file(entry))
    fail(fmt::format("the entry page {} is not in {}", options.entry_page,
                     options.front_end.string()));
  for (const auto& script : qv::embed::inline_scripts(read_file(entry)))
    source.entry_page_hashes.push_back(qv::embed::csp_sha256_source(script));

  auto cpp = qv::embed::asset_set_cpp(source);
  if (!cpp) fail(cpp.error());
  write_file(options.output, *cpp);

  if (!options.depfile.empty()) {
    // Folders are listed too: adding or removing a file changes its folder's time.
    std::string deps = depfile_path(options.output) + ":";
    // Inputs are written as absolute paths, while the target before the colon stays as --output
    // gave it.
    for (const auto& path : inputs) deps += " \\\n  " + depfile_path(fs::absolute(path));
    for (const auto& path : folders) deps += " \\\n  " + depfile_path(fs::absolute(path));
    write_file(options.depfile, deps + "\n");
  }
  return 0;
}

// Keeps the scripts in command-line order and embeds their text uncompressed by this tool; no
// hashes are computed here.
int embed_scripts(const Options& options) {
  std::vector<std::string> scripts;
  for (const auto& script : options.injected_scripts) scripts.push_back(read_file(script));
  write_file(options.output, qv::embed::injected_scripts_cpp(scripts));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  try {
    // Filesystem calls that throw, such as a failed rename or folder scan, end in the same message
    // and status 1 as the tool's own checks.
    return options.mode == "assets" ? embed_assets(options) : embed_scripts(options);
  } catch (const fs::filesystem_error& e) {
    fail(e.what());
  }
}
