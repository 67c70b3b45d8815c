// One unattended full install with NetSetup.exe, timed: the driver walks
// the pages (welcome, target folder, confirm, the create question) and
// notes the moments the progress page and the completion page appear.
#pragma once
#include <string>

struct InstallTiming {
  bool completed = false;
  double filesToCompleteMs = 0;  // progress page seen -> completion page seen
  double wholeRunMs = 0;         // process start -> process end after Exit
  // Of the whole run: the driver's start of the process, which waits for
  // the first page's input idle (under Wine that wait can run its full time).
  double startMs = 0;
};

// netSetup: Windows path of NetSetup.exe; target: a folder that does not
// exist yet (the installer is asked to create it).
InstallTiming TimeNetInstall(const std::string& netSetup, const std::string& target);
