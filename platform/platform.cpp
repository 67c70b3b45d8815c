#include "platform/platform.h"

namespace platform {

namespace {
Services g_services;
}

Services& Current() { return g_services; }

Services Install(const Services& services) {
  Services previous = g_services;
  g_services = services;
  return previous;
}

}  // namespace platform
