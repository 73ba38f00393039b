#!/usr/bin/env bash
# Times the designer as a whole process, as a script runs it: answers from
# an answer file, standard output to a file, the report and the tor export
# written, in a scratch folder under TMPDIR (default /tmp).
#
#   bench/whole_run.sh [path/to/zonelens]     (default: build-bench/zonelens)
#
# It prints
#   - the median time of the largest design (2.55; 3500 3500; 1; 4; 0.5;
#     0.5; exported in mm with offset 0) against the median time of a copy
#     baseline, one shell that writes the same bytes to the same files with
#     cat, and their ratio;
#   - the time per zone over a series of about 10, 100, 1000 and 7000
#     zones: each run makes k designs of n zones (k n about 7000) and is
#     compared with a run of k designs of 4 zones, so that the time of the
#     process, the dialogue, the summary and the export file's opening
#     drops out and what is left is the cost that grows with the zones;
#   - the peak resident memory of the largest design and of the 10-zone
#     design.
# Every command runs as one process, `sh -c SCRIPT` (the designer's script
# replaces the shell with exec), and the two commands of a comparison take
# turns, RUNS times each (default 30) after two rounds to warm the caches,
# so that a busy spell of the machine weighs on both alike.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
binary="$(realpath "${1:-$source_dir/build-bench/zonelens}")"
runs="${RUNS:-30}"

# GNU time measures the peak memory.
if [ ! -x /usr/bin/time ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "whole_run.sh: please install GNU time (Debian package time)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq time >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# write_answers NAME RADIUS COUNT: NAME.ans answers COUNT designs whose
# lens radius and feed distance are RADIUS, each exported to NAME.tor, and
# NAME.keys types the answer-file mode and its name at the keyboard.
write_answers() {
  local name=$1 radius=$2 count=$3 design
  {
    printf '%s.txt\n' "$name"
    for ((design = 1; design <= count; design++)); do
      printf '2.55\n%s %s\n1\n4\n0.5\n0.5\n1\n%s.tor\n3\n0\n' \
        "$radius" "$radius" "$name"
      if ((design < count)); then echo 1; else echo 0; fi
    done
  } >"$name.ans"
  printf '1\n%s.ans\n' "$name" >"$name.keys"
}

# designer NAME: the script that runs NAME's answers, standard output to
# NAME.console.
designer() {
  echo "exec '$binary' < $1.keys > $1.console"
}

# run_design NAME: one run of NAME's answers; stops the script unless the
# run ends normally.
run_design() {
  if ! sh -c "$(designer "$1")" 2>"$1.err"; then
    echo "whole_run.sh: the run of $1 failed:" >&2
    cat "$1.err" >&2
    exit 1
  fi
}

# zone_count NAME: the zone count of NAME's first design, from its report.
zone_count() {
  grep -m1 -a 'Number of zones:' "$1.txt" | tr -dc '0-9'
}

# time_pair NAME SCRIPT_A SCRIPT_B: runs the two scripts in turn, RUNS
# times each after two warm-up rounds, keeping each run's microseconds in
# NAME.a and NAME.b.
time_pair() {
  local name=$1 a=$2 b=$3 round start middle end
  : >"$name.a"
  : >"$name.b"
  # EPOCHREALTIME is the wall clock in seconds with six decimals; without
  # its decimal separator it counts microseconds.
  for ((round = -2; round < runs; round++)); do
    start=${EPOCHREALTIME//[!0-9]/}
    sh -c "$a" || { echo "whole_run.sh: $a failed" >&2; exit 1; }
    middle=${EPOCHREALTIME//[!0-9]/}
    sh -c "$b" || { echo "whole_run.sh: $b failed" >&2; exit 1; }
    end=${EPOCHREALTIME//[!0-9]/}
    if ((round >= 0)); then
      echo $((middle - start)) >>"$name.a"
      echo $((end - middle)) >>"$name.b"
    fi
  done
}

# median_ms FILE: the median of the microsecond times in FILE, in ms.
median_ms() {
  sort -n "$1" | awk '{ t[NR] = $1 }
    END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
          printf "%.3f", m / 1000 }'
}

# peak_rss_kib NAME: the median peak resident memory of 21 runs of NAME
# (a run's figure varies by some pages with where the loader puts things).
peak_rss_kib() {
  local run
  for ((run = 0; run < 21; run++)); do
    /usr/bin/time -f '%M' -o "$1.rss" "$binary" <"$1.keys" >"$1.console" \
      2>/dev/null
    cat "$1.rss"
  done | sort -n | sed -n 11p
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "zonelens whole-run benchmark: $binary"
echo "in $work, $runs timed runs of each command"
echo

# The largest design against the copy of its output.
write_answers largest 3500 1
run_design largest
mkdir expected
cp largest.console expected/console
cp largest.txt expected/report
cp largest.tor expected/tor
time_pair largest "$(designer largest)" \
  "cat expected/console > largest.console; cat expected/report > largest.txt; cat expected/tor > largest.tor"
designer_ms=$(median_ms largest.a)
copy_ms=$(median_ms largest.b)
bytes=$(cat expected/console expected/report expected/tor | wc -c)
echo "Largest design: $(zone_count largest) zones, $bytes bytes of console, report and tor file"
printf '  %-28s %9s ms\n' "designer (median)" "$designer_ms" \
  "copy with cat (median)" "$copy_ms"
printf '  %-28s %9s\n' "ratio" "$(ratio "$designer_ms" "$copy_ms")"
echo

# The series: k designs of n zones against k designs of 4 zones.
echo "Time per zone: k designs of n zones in one run, less k designs of 4 zones"
printf '  %6s %8s %10s %12s %15s\n' zones designs "run ms" "4-zone ms" "per zone us"
for zones in 10 100 1000 7000; do
  designs=$((7000 / zones))
  radius=$(awk -v n="$zones" 'BEGIN { print n / 2 }')
  write_answers "series$zones" "$radius" "$designs"
  write_answers "reference$zones" 2 "$designs"
  run_design "series$zones"
  run_design "reference$zones"
  counted=$(zone_count "series$zones")
  reference=$(zone_count "reference$zones")
  time_pair "series$zones" "$(designer "series$zones")" \
    "$(designer "reference$zones")"
  run_ms=$(median_ms "series$zones.a")
  reference_ms=$(median_ms "series$zones.b")
  per_zone=$(awk -v a="$run_ms" -v b="$reference_ms" -v k="$designs" \
    -v n="$counted" -v r="$reference" \
    'BEGIN { printf "%.3f", (a - b) * 1000 / (k * (n - r)) }')
  printf '  %6s %8s %10s %12s %15s\n' "$counted" "$designs" "$run_ms" \
    "$reference_ms" "$per_zone"
done
echo

# Peak memory of one design: the largest, and the smallest of the series.
write_answers ten 5 1
run_design ten
largest_kib=$(peak_rss_kib largest)
ten_kib=$(peak_rss_kib ten)
echo "Peak resident memory (median of 21 runs)"
printf '  %-28s %9s KiB\n' "largest design" "$largest_kib" \
  "10-zone design ($(zone_count ten) zones)" "$ten_kib"
printf '  %-28s %9s\n' "ratio" "$(ratio "$largest_kib" "$ten_kib")"
