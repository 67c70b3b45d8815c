// Snapshots of a target tree, taken on the machine or made from the
// manifest, and the check that nothing in a tree is a cut copy or foreign:
// what the kill and small-drive scenarios judge a target by.
#pragma once
#include <map>
#include <set>
#include <string>

#include "tests/wine_installer/check_log.h"
#include "tests/wine_installer/install_checks.h"

// Every file and folder below a root, by upper-case path relative to it,
// with its size (-1 for a folder).
using TreeSnapshot = std::map<std::string, long long>;

TreeSnapshot SnapshotTree(const std::string& root);

// The product's entries in the target tree, each with the size of its
// source (-1 for a folder).
TreeSnapshot ProductTree(const InstallPlan& plan);

// Every product file in the tree has its source's size: no cut file under
// a product name. Everything else in the tree has an allowed file name.
// when begins each failure's text.
void CheckNothingCut(CheckLog& log, const TreeSnapshot& tree, const TreeSnapshot& product,
                     const std::set<std::string>& allowed, const std::string& when);

// The path in upper case with '\' for every separator, as a snapshot's key.
std::string Upper(std::string text);

// The size of a file; -1 for a folder, -2 when there is nothing at path.
long long SizeOf(const std::string& path);
