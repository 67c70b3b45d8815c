// The process-wide platform: one instance of every service, installed by the
// program's entry point (the Win32 backends) or by a test fixture (the
// simulated machine). The system's code reaches every operating-system
// service through here and never calls Win32 directly.
#pragma once

namespace platform {

class FileSystem;
class Registry;
class Modules;
class System;
class Ui;
class Shell;

struct Services {
  FileSystem* files = nullptr;
  Registry* registry = nullptr;
  Modules* modules = nullptr;
  System* system = nullptr;
  Ui* ui = nullptr;
  Shell* shell = nullptr;
};

// The installed services. Every pointer that a caller uses must have been set.
Services& Current();

// Replaces the installed services and returns the previous ones.
Services Install(const Services& services);

}  // namespace platform
