// The simulated backend: one sim_<service>.cpp per contract of platform/,
// a Windows machine in memory for host tests.
namespace platform::sim {
const char* BackendName() { return "sim"; }
}  // namespace platform::sim
