#!/bin/sh
# Frame rate of the real game on the first city at 1280x720 on Mesa's software renderer, and the
# share of each frame spent drawing versus simulating, while driving: a script walks the player
# to his car, gets in and drives a wide circle through the streets for S seconds of game time.
#   bench/city-fps.sh [BUILD_DIR] [SECONDS]      (defaults: build/release, 15)
#   CORES=2 bench/city-fps.sh ...                pins the run (and Mesa's threads) to 2 cores
#   FIRST_CORE=8 CORES=2 ...                     the same on cores 8 and 9 (a shared machine)
#   CPU=1 ...                                    also the CPU time a driving frame costs (all
#                                                threads, Mesa's included), from a second run
#                                                without the drive: a figure a loaded machine
#                                                changes far less than the frame rate
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-15}
game=$build/apps/citydrive/citydrive
[ -x "$game" ] || { echo "city-fps: $game not built" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "city-fps: xvfb-run is not installed" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
write_script() {  # file, seconds of driving
  cat >"$1" <<EOF
wait 0.5
teleport player -74 0 -37 90
hold move-y 1
wait 0.7
hold move-y 0
wait 0.5
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
hold throttle 0.6
hold steer 0.3
wait $2
quit
EOF
}
write_script "$data/drive.txt" "$seconds"
write_script "$data/start.txt" 0
pin=""
if [ -n "${CORES:-}" ]; then
  first=${FIRST_CORE:-0}
  pin="taskset -c $first-$((first + CORES - 1))"
  export LP_NUM_THREADS=$CORES
fi
# A first run builds the navigation cache, so the measured run loads like a normal start.
"$game" --headless --data-dir "$data" --scene city --seconds 0 >/dev/null 2>&1
play() {  # script, stats file: prints the frame stats; writes "frames cpu-seconds" to file.cpu
  CITYDRIVE_FRAME_STATS=1 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 $pin /usr/bin/time \
    -f "cpu %U %S" -o "$2.time" xvfb-run -a -s "-screen 0 1280x720x24" "$game" \
    --data-dir "$data" --scene city --script "$1" 2>/dev/null | grep "^frame stats" | tee "$2"
  frames=$(sed -n 's/^frame stats: \([0-9]*\) frames.*/\1/p' "$2")
  awk -v f="$frames" '/^cpu/ {print f, $2 + $3}' "$2.time" >"$2.cpu"
}
play "$data/drive.txt" "$data/drive.stats"
if [ -n "${CPU:-}" ]; then
  play "$data/start.txt" "$data/start.stats" >/dev/null
  read -r f1 c1 <"$data/drive.stats.cpu"
  read -r f0 c0 <"$data/start.stats.cpu"
  awk -v f1="$f1" -v c1="$c1" -v f0="$f0" -v c0="$c0" -v cores="${CORES:-1}" 'BEGIN {
    ms = 1000 * (c1 - c0) / (f1 - f0)
    printf "cpu per driving frame: %.1f ms over %d frames (%d cores kept busy: %.0f frames/s)\n",
      ms, f1 - f0, cores, 1000 * cores / ms }'
fi
