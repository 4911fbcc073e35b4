#!/usr/bin/env bash
# tools/repro-check as a test that holds SHARE of the test run's processors
# (its PROCESSORS): its builds take that many jobs, or the run's whole job
# count when that is smaller (CTest then gives it every slot of the run). The
# run's job count is CTEST_PARALLEL_LEVEL, which tools/test always sets; a run
# without it is taken to have SHARE to spare. Usage: reproducible.sh SOURCE_DIR SHARE
set -euo pipefail
share=$2
level=${CTEST_PARALLEL_LEVEL:-$share}
exec "$1/tools/repro-check" --jobs $((level < share ? level : share))
