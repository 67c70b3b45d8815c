#include "tests/support/volume_key.h"

#include "platform/sim/sim_file_system.h"

namespace sim_install {

std::string VolumeKey(const std::string& path) {
  // An empty volume whose current folder is C:\ parses names exactly as the
  // simulated machines do, so a key made here matches their snapshots.
  static const platform::sim::CSimFileSystem emptyVolume;
  return emptyVolume.KeyOf(path);
}

}  // namespace sim_install
