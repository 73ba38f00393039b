#!/usr/bin/env bash
# Removes what an install put down, from the list of files that CMake wrote
# for it:
#
#   setup/uninstall.sh build/install_manifest.txt
#
# Every listed file goes; so do the folders of the program's own
# (.../zonelens/...) that are left empty, and at the end the list itself.
# Folders shared with other programs, such as bin/, stay.
set -euo pipefail

manifest=${1:?usage: $0 MANIFEST}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest does not exist: nothing was installed from this build" >&2
  exit 1
fi

while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  rm -f -- "$file"
  echo "removed $file"
  folder=$(dirname -- "$file")
  while [[ "$folder" == */zonelens || "$folder" == */zonelens/* ]] &&
        rmdir -- "$folder" 2>/dev/null; do
    folder=$(dirname -- "$folder")
  done
done <"$manifest"
rm -f -- "$manifest"
