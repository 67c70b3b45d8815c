// The install manifest: the constant table of everything the installer puts
// on the machine, walked once from first to last entry by the install run.
// The product's table is generated at build time from
// installer/engine/manifest/sample_product.txt (library installer_manifest);
// a test may link a table of its own instead.
#pragma once

// Flag bits of ManifestEntry::flags; they combine freely.
inline constexpr int INST_FONT = 1;        // a font: goes to the fonts folder, font step
inline constexpr int INST_SELFREG = 2;     // a self-registering DLL: shared-DLL step
inline constexpr int INST_NOLOG = 4;       // nothing done for it is recorded
inline constexpr int INST_DIRECTORY = 8;   // a directory to create: root + folder + "/" + name
inline constexpr int INST_SYSTEM = 16;     // goes to the Windows system folder
inline constexpr int INST_IGNORE = 32;     // skipped; only the progress bar moves
inline constexpr int INST_OPTIONAL = 64;   // part of the optional templates tree

struct ManifestEntry {
  // File name, or the name of the directory to create; a bare name without
  // separators, at most 100 characters, NUL-filled.
  char name[101];
  // Folder holding the entry relative to either root: "" for the root, else
  // components each preceded by "/" ("/System/SSR Dlls"); at most 102
  // characters, NUL-filled.
  char folder[103];
  // A set of the INST_ bits.
  int flags;
};

extern const ManifestEntry InstallManifest[];
// Number of entries of InstallManifest.
extern const int ManifestCount;
