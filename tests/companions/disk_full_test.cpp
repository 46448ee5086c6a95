// A full disk at each step that writes: the companions folder, the payload, the unpacked
// executable. Runs on a small tmpfs, which needs the right to mount; skipped where there is none.

#include <fmt/format.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "companions/download_size.h"
#include "companions/ensure_companion.h"
#include "download_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A tmpfs mounted on a folder for the life of the object.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const std::string& options) : at_(at) {
    fs::create_directories(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
      error_ = std::strerror(errno);
    else
      mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string error_;
};

std::string disk_full_text(const std::string& label, std::uint64_t bytes) {
  return fmt::format(
      "Não há espaço suficiente neste computador para instalar {}. Libere cerca de {} e tente de "
      "novo.",
      label, download_size_text(bytes));
}

TEST(DiskFull, EachStepNamesTheSpaceItNeeds) {
  // Noise does not compress: this payload is as large as its executable.
  testing::StandIn noise{"importer", "Componente de conexão", "Quorvane-Importador.exe",
                         testing::companion_bytes(300 * 1024, 11), ""};
  noise.payload = testing::brotli_compress(noise.executable);
  // This one unpacks to four times its payload.
  const testing::StandIn packed = testing::stand_in_importer();

  testing::Release release;
  release.publish("ruido.br", noise.payload);
  release.publish(packed.payload_name(), packed.payload);
  release.start();

  struct Case {
    const char* name;
    const testing::StandIn& companion;
    const char* payload;  // name on the server
    const char* options;  // of the tmpfs that holds the local data folder
    std::uint64_t bytes;  // the space the text asks for
  };
  const Case cases[] = {
      // The data folder takes one inode, the application's folder the last one.
      {"companions folder", packed, "Quorvane-Importador.exe.br", "size=4m,nr_inodes=2",
       packed.executable.size() + packed.payload.size()},
      {"payload", noise, "ruido.br", "size=128k", noise.payload.size()},
      {"unpacked executable", packed, "Quorvane-Importador.exe.br", "size=1m",
       packed.executable.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::ordered_json entry = c.companion.entry();
    entry["payload"] = c.payload;
    testing::Machine machine(testing::manifest_text(release.base_url(), {entry}));
    SmallDisk disk(*machine.app().paths.local_data_dir, c.options);
    if (!disk.mounted())
      GTEST_SKIP() << "no tmpfs can be mounted here (" << disk.error()
                   << "): the disk-full cases are not exercised";

    auto result = ensure_companion(machine.app(), "importer", nullptr);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), disk_full_text(c.companion.label, c.bytes));
    EXPECT_TRUE(machine.files().empty()) << "no partial or new file is left";
  }
}

}  // namespace
}  // namespace qv
