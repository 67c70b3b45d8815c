// Putting the machine back between benchmark rounds: what an install or a
// copy left goes, except the shared DLLs and fonts, which the installer
// then finds in place and keeps.
#pragma once
#include <string>

// Deletes folder and everything under it (read-only files too); true when
// it is gone afterwards.
bool RemoveTree(const std::string& folder);
// Number of files under folder.
int CountFiles(const std::string& folder);
// Undoes an install into target: the tree (with PM.UNI), the start-menu
// group and the "InstallDir" value. True when the tree is gone.
bool UninstallProduct(const std::string& target);
