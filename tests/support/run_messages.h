// The install run's message boxes as the tests record them, "title: text".
#pragma once

namespace sim_install {

inline constexpr const char kFilesQuestion[] =
    "Warning: One or more files failed to be copied,\nThe program may not run without these "
    "files,\ndo you want to continue with install?";
inline constexpr const char kDllsQuestion[] =
    "Warning: One or more DLL's failed to be installed properly.\nThe program will probably not "
    "be able to function without these files, \ndo you want to continue with install?";
inline constexpr const char kFontsQuestion[] =
    "Warning: One or more fonts failed to be installed properly.\nThe program will probably "
    "still be able to function,\ndo you want to continue with install?";
inline constexpr const char kNoLogWarning[] =
    "Warning: Couldn't create uninstall file, you will have to uninstall program by hand.";

}  // namespace sim_install
