#!/usr/bin/env bash
# widl_command_test.sh SOURCE_DIR WORK_DIR BUILD_HEADER BUILD_TLB: runs the
# widl command that docs/component.md gives, word for word, in WORK_DIR on a
# copy of the shipped sdk/ComUmbracast.idl and sdk/idl, and checks that it
# makes the header and the type library the build makes (the header the
# same apart from its first line, which names the input's path; the type
# library the same size, as it also holds a hash of that path).
set -euo pipefail
source_dir=$1 work_dir=$2 build_header=$3 build_tlb=$4

mapfile -t commands < <(grep -E '^i686-w64-mingw32-widl ' "$source_dir/docs/component.md")
if [[ ${#commands[@]} -ne 1 ]]; then
  echo "FAILED: docs/component.md should give one widl command line, has ${#commands[@]}"
  exit 1
fi
command=${commands[0]}
echo "docs/component.md: $command"

rm -rf "$work_dir"
mkdir -p "$work_dir/sdk"
cp -r "$source_dir/sdk/ComUmbracast.idl" "$source_dir/sdk/idl" "$work_dir/sdk/"
cd "$work_dir"
# The command as a client types it in the repository's root.
read -r -a words <<<"$command"
"${words[@]}" || { echo "FAILED: the documented widl command failed"; exit 1; }

for made in ComUmbracast_idl.h ComUmbracast.tlb; do
  [[ -s $made ]] || { echo "FAILED: the documented command made no $made"; exit 1; }
done
if ! diff <(tail -n +2 ComUmbracast_idl.h) <(tail -n +2 "$build_header"); then
  echo "FAILED: the documented command's header differs from the build's"
  exit 1
fi
if [[ $(head -c 4 ComUmbracast.tlb) != MSFT || $(stat -c %s ComUmbracast.tlb) != $(stat -c %s "$build_tlb") ]]; then
  echo "FAILED: the documented command's type library is not the build's"
  exit 1
fi
echo "the documented widl command makes the build's header and type library"
