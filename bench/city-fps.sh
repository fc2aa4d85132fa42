#!/bin/sh
# Frame rate of the real game on the first city at 1280x720 on Mesa's software renderer, and the
# share of each frame spent drawing versus simulating, while driving: a script walks the player
# to his car, gets in and drives a wide circle through the streets for S seconds of game time.
#   bench/city-fps.sh [BUILD_DIR] [SECONDS]      (defaults: build/release, 15)
#   CORES=2 bench/city-fps.sh ...                pins the run (and Mesa's threads) to 2 cores
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-15}
game=$build/apps/citydrive/citydrive
[ -x "$game" ] || { echo "city-fps: $game not built" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "city-fps: xvfb-run is not installed" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
script=$data/drive.txt
cat >"$script" <<EOF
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
wait $seconds
quit
EOF
pin=""
if [ -n "${CORES:-}" ]; then
  pin="taskset -c 0-$((CORES - 1))"
  export LP_NUM_THREADS=$CORES
fi
# A first run builds the navigation cache, so the measured run loads like a normal start.
"$game" --headless --data-dir "$data" --scene city --seconds 0 >/dev/null 2>&1
CITYDRIVE_FRAME_STATS=1 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 $pin \
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$data" --scene city --script "$script" 2>/dev/null \
  | grep "^frame stats"
