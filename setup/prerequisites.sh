#!/usr/bin/env bash
# Checks that this machine has what a make target needs, before anything is
# built:
#
#   setup/prerequisites.sh build|test|fuzz|bench|verify
#
#   build  the two programs: a C++20 compiler, CMake and make
#   test   the build, GoogleTest and the tools the tests run on the
#          programs' output
#   fuzz   the build, clang and its libFuzzer run-time
#   bench  the build, Google Benchmark and GNU time
#   verify the build and meep's Python module (either of its builds)
#
# Each package is looked for by what the build or a test uses of it (a
# command, a header, a Python module of /usr/bin/python3, the interpreter
# the tests call, which need not be the python3 first on PATH). Run by root
# on Debian, the script installs what is missing with apt-get; run by
# anyone else it names the missing packages and the command that installs
# them, and fails, so that make stops before building.
#
# ZONELENS_EXTRA_PACKAGES (blank-separated Debian package names) adds
# packages to every list; they are looked for with dpkg.
set -euo pipefail

python=/usr/bin/python3

# present PACKAGE: whether PACKAGE's part that is used here is installed.
present() {
  case "$1" in
    g++) command -v g++ ;;
    cmake) command -v cmake ;;
    make) command -v make ;;
    libgtest-dev) test -e /usr/include/gtest/gtest.h ;;
    util-linux) command -v setsid ;;
    librsvg2-bin) test -x /usr/bin/rsvg-convert ;;
    netpbm) test -x /usr/bin/pngtopam ;;
    admesh) test -x /usr/bin/admesh ;;
    python3-openems) "$python" -c 'import CSXCAD' ;;
    python3-ezdxf) "$python" -c 'import ezdxf' ;;
    python3-meep) "$python" -c 'import meep' ;;
    man-db) test -x /usr/bin/man ;;
    chromium) test -x /usr/bin/chromium ;;
    clang) command -v clang++ ;;
    libclang-rt-14-dev) compgen -G '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' ;;
    libbenchmark-dev) test -e /usr/include/benchmark/benchmark.h ;;
    time) test -x /usr/bin/time ;;
    *) dpkg-query -W -f '${Status}' "$1" 2>/dev/null | grep -q ' installed$' ;;
  esac
} >/dev/null 2>&1

build_packages=(g++ cmake make)
case "${1:-}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" libgtest-dev util-linux librsvg2-bin netpbm admesh
                  python3-openems python3-ezdxf man-db chromium python3-meep) ;;
  fuzz) packages=("${build_packages[@]}" clang libclang-rt-14-dev) ;;
  bench) packages=("${build_packages[@]}" libbenchmark-dev time) ;;
  verify) packages=("${build_packages[@]}" python3-meep) ;;
  *) echo "usage: $0 build|test|fuzz|bench|verify" >&2; exit 2 ;;
esac
read -r -a extra <<<"${ZONELENS_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing() {
  local package
  for package in "${packages[@]}"; do
    present "$package" || echo "$package"
  done
}

mapfile -t absent < <(missing)
[ "${#absent[@]}" -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "zonelens: this needs the Debian packages ${absent[*]}; install them with" >&2
  echo "  sudo apt-get install ${absent[*]}" >&2
  exit 1
fi

echo "zonelens: installing ${absent[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! apt-get update -qq || ! apt-get install -y -qq --no-install-recommends "${absent[@]}"; then
  echo "zonelens: apt-get could not install ${absent[*]}" >&2
  exit 1
fi

mapfile -t absent < <(missing)
if [ "${#absent[@]}" -gt 0 ]; then
  echo "zonelens: after apt-get install, still missing: ${absent[*]}" >&2
  exit 1
fi
