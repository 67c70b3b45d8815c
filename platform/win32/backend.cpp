// The Win32 backend: one <service>_win32.cpp per contract of platform/.
// Only this folder includes <windows.h>.
namespace platform::win32 {
const char* BackendName() { return "win32"; }
}  // namespace platform::win32
