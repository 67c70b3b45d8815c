// Screenshots of what the installer shows, taken by the host: the driver
// prints "PAGEMINT-SCREENSHOT <unix path of the png>" and waits until the
// host script that reads its output has written the picture and then the
// file <path>.done. Without a screenshot folder nothing is taken.
#pragma once
#include <string>

class Screenshots {
 public:
  // folder: a Unix path, or empty for none.
  explicit Screenshots(std::string folder) : m_folder(std::move(folder)) {}
  // Takes a picture of the whole screen named "<nn>-<name>.png" once the
  // windows have had time to settle (a page that just opened paints its
  // controls); gives up after a few seconds when the host does not answer.
  void Take(const std::string& name);
  // The same at once, for a page that is on the screen only briefly.
  void TakeNow(const std::string& name);

 private:
  void Capture(const std::string& name);

  std::string m_folder;
  int m_count = 0;
};

// The Windows path (drive Z:) of a Unix path.
std::string UnixToWindowsPath(const std::string& unixPath);
