#include "installer/engine/shared_state.h"

const char DefaultTargetRoot[] = "C:\\Program Files\\Nimbra\\Pagemint";

char SourceRoot[PATH_BUFFER_SIZE] = "";
char TargetRoot[PATH_BUFFER_SIZE] = "C:\\Program Files\\Nimbra\\Pagemint";
#ifdef NET_EDITION
int InstallType = INSTALL_FULL;
#else
int InstallType = INSTALL_CD;
#endif
int IsWindowsNT = 0;
platform::SharedValue<bool> CancelRequested{false};
platform::SharedValue<int> ProgressPos{0};
platform::SharedValue<int> ProgressTotal{0};
platform::ModuleHandle ModuleInstance = nullptr;
