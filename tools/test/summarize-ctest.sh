#!/usr/bin/env bash
# Sums up ctest runs from their logs: summarize-ctest.sh RC LOG [RC LOG ...] (RC: ctest's exit
# status). ctest counts a skipped test among the passed ones; here a skip is counted (and named)
# on its own, so a machine that lacks something never reports a clean pass. Prints
# "tests: N passed, N failed, N skipped" last and exits non-zero when anything failed.
set -uo pipefail
passed=0 failed=0 skipped=0
while [ $# -ge 2 ]; do
  rc=$1 file=$2
  shift 2
  [ -r "$file" ] || file=/dev/null
  counts=$(awk '
    /tests passed, [0-9]+ tests? failed out of [0-9]+/ {
      for (i = 1; i <= NF; i++) {
        if ($i == "out" && $(i + 1) == "of") total = $(i + 2)
        if ($i == "failed" && $(i - 1) ~ /^tests?$/) fail = $(i - 2)
      }
    }
    /^The following tests did not run:/ { inlist = 1; next }
    inlist && /^[[:space:]]*[0-9]+ - .* \((Skipped|Disabled)\)$/ {
      sub(/^[[:space:]]*[0-9]+ - /, "")
      print "skipped: " $0 > "/dev/stderr"
      if ($0 ~ /\(Disabled\)$/) disabled++; else skip++
      next
    }
    inlist { inlist = 0 }
    END { print total + 0, fail + 0, skip + 0, disabled + 0 }' "$file")
  read -r total nfail nskip ndisabled <<<"$counts"
  # ctest counts a skipped test in its total (as passed) but leaves a disabled one out.
  passed=$((passed + total - nfail - nskip))
  failed=$((failed + nfail))
  skipped=$((skipped + nskip + ndisabled))
  if [ "$rc" -ne 0 ] && [ "$nfail" -eq 0 ]; then
    echo "failed: the run logged in $(basename "$file") ended with status $rc" >&2
    failed=$((failed + 1))
  fi
done
echo "tests: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
