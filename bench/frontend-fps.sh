#!/bin/sh
# Frame rate of the desktop front end at 1280x720 on Mesa's software renderer with a city of
# 2,000 boxes, and the share of each frame spent in simulation versus drawing.
#   bench/frontend-fps.sh [BUILD_DIR]      (default: build/release)
#   CORES=2 bench/frontend-fps.sh ...      pins the run (and Mesa's threads) to that many cores
# Runs the benchmark under xvfb-run, which stops its X server when the benchmark exits.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
bench=$build/bench/engine_frontend/bench_engine_frontend
if [ ! -x "$bench" ]; then
  echo "frontend-fps: $bench not built (configure with engine/frontend and benchmarks on)" >&2
  exit 2
fi
command -v xvfb-run >/dev/null || { echo "frontend-fps: xvfb-run is not installed" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
pin=""
if [ -n "${CORES:-}" ]; then
  pin="taskset -c 0-$((CORES - 1))"
  export LP_NUM_THREADS=$CORES
fi
SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 $pin xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bench" --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
sim, full = runs["BM_SimulateOnly"], runs["BM_SimulateAndDraw"]
print(f"simulation only:     {sim['fps']:8.1f} frames/s")
print(f"simulation and draw: {full['fps']:8.1f} frames/s at 1280x720 "
      f"({int(full['drawn'])} renderers drawn a frame)")
print(f"share of a frame:    simulation {full['sim_share']*100:5.1f} %, drawing {full['draw_share']*100:5.1f} %")
print(f"ratio (full frame / simulation alone): {sim['fps']/full['fps']:.2f}")
PY
