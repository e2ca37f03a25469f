#!/usr/bin/env bash
# Instructions per iteration of benchmarks, counted by callgrind: steadier than time on a
# loaded machine. Each benchmark the filter matches runs alone, twice: N and 2N fixed
# iterations, counting only the calls of the function the pattern names; the difference
# divided by N is the cost of one more iteration, without what the first call pays once
# (a collator made, a statement prepared).
#   bench/common/instructions.sh BINARY FUNCTION-PATTERN N FILTER
# e.g. bench/common/instructions.sh build/bench/store_bench '*callDirect*' 3 '^Direct/Load'
set -euo pipefail
binary=$1 pattern=$2 iterations=$3 filter=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
count() {  # the instructions counted in a run of $2 iterations of benchmark $1
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$pattern" \
    --callgrind-out-file="$out/cg" "$binary" --iterations="$2" \
    --benchmark_filter="^${1}(/iterations:[0-9]+)?\$" >/dev/null 2>"$out/log"
  sed -n 's/^==[0-9]*== Collected : //p' "$out/log"
}
"$binary" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null | grep . | while read -r name; do
  once=$(count "$name" "$iterations")
  twice=$(count "$name" $((2 * iterations)))
  printf '%-40s %14d\n' "$name" $(((twice - once) / iterations))
done
