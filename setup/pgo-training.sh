#!/bin/sh
# The training runs of the instrumented designer, whose profile the release
# and benchmark builds are optimised with: the shipped example, and the
# largest design that the benchmark times (7000 zones, exported in mm).
#
#   pgo-training.sh DESIGNER PROFILE_FOLDER WORKED_ANSWERS
#
# The profile folder is emptied first, so that it holds these runs alone,
# and holds the file `trained` once they have all succeeded.
set -eu
designer=$1
profile=$2
worked=$3

rm -rf "$profile"
mkdir -p "$profile"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$worked" "$work/worked.ans"
cd "$work"
printf 'largest.txt\n2.55\n3500 3500\n1\n4\n0.5\n0.5\n1\nlargest.tor\n3\n0\n0\n' >largest.ans
for answers in worked.ans largest.ans; do
  printf '1\n%s\n' "$answers" | "$designer" >/dev/null
done
touch "$profile/trained"
