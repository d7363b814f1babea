# Shared by the on-screen figures (sourced, not run): a private working folder, a virtual X server
# of our own, and a saver run under the screen observer with the environment of a fresh user.
# The caller sets `build` and `work` (an empty temporary folder it removes).

# Each figure names the load it was taken under: the machines are shared.
load() { cut -d' ' -f1-3 /proc/loadavg; }

need() {  # PROGRAM... -> exits 2 naming each one missing
  local missing=()
  for p in "$@"; do command -v "$p" >/dev/null || missing+=("$p"); done
  if ((${#missing[@]})); then
    echo "missing: ${missing[*]} (scripts/setup.sh installs them)" >&2
    exit 2
  fi
}

# Starts Xvfb at WxH with a black root and no cursor, so that only the saver draws anything; sets
# DISPLAY and xvfb_pid. The server picks a free display number and writes it to us when ready.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -br -nocursor -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ "$(wc -l <"$work/display")" -ge 1 ] && break
    sleep 0.05
  done
  DISPLAY=:$(head -1 "$work/display")
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }
}

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}

# Runs tarnix-damage-watch with its arguments, the saver's run in working folders of its own (no
# other copy's lock, no stored preferences) on $DISPLAY.
watch_saver() {
  mkdir -p "$work/run" "$work/config" "$work/tmp" "$work/cwd"
  chmod 700 "$work/run"
  (cd "$work/cwd" && env DISPLAY="$DISPLAY" WAYLAND_DISPLAY= XDG_RUNTIME_DIR="$work/run" \
    XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp" "$build/bin/tarnix-damage-watch" "$@")
}
