#!/bin/sh
# The program opens the presentation on a display (lib/ambrel/libambrel-screen.so
# beside its folder) only when a display is named, and every name the
# module needs from the program is there: on a display that cannot be
# opened the program gets as far as asking GTK for it. A module missing or
# damaged is said by its path and the loader's reason, and the program ends
# with status 1, never a crash.
# Arguments: the ambrel program.
set -eu
ambrel=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A display number no X server of this machine serves.
n=60000
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done

expect() {  # description, expected status, text the error output holds, program
  description=$1 status=$2 text=$3
  shift 3
  got=0
  env -u WAYLAND_DISPLAY -u GDK_BACKEND DISPLAY=":$n" XDG_RUNTIME_DIR="$work" \
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$@" </dev/null >"$work/out.log" 2>"$work/err.log" || got=$?
  if [ "$got" -ne "$status" ]; then
    echo "$description: status $got, not $status" >&2
    cat "$work/out.log" "$work/err.log" >&2
    exit 1
  fi
  grep -qF "$text" "$work/err.log" || {
    echo "$description: the error output does not say \"$text\":" >&2
    cat "$work/err.log" >&2
    exit 1
  }
  cat "$work"/loader.* >"$work/opened"
  rm -f "$work"/loader.*
}

# Beside the built program: the module opens, GTK with it, and only the
# display refuses.
expect "the built program" 1 "ambrel: no display could be opened" "$ambrel"
grep -q "file=.*libambrel-screen.so" "$work/opened" || { echo "the module was not opened" >&2; exit 1; }
grep -q "file=libgtk-4.so" "$work/opened" || { echo "GTK was not opened with the module" >&2; exit 1; }

# Without a display named, the module is not opened at all.
got=0
env -u DISPLAY -u WAYLAND_DISPLAY -u GDK_BACKEND XDG_RUNTIME_DIR="$work" \
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$ambrel" </dev/null >"$work/out.log" 2>"$work/err.log" || got=$?
test "$got" -eq 1 || { echo "without a display: status $got" >&2; cat "$work/err.log" >&2; exit 1; }
if grep -q "file=.*libambrel-screen.so\|file=libgtk-4.so" "$work"/loader.*; then
  echo "the module or GTK was opened without a display" >&2
  exit 1
fi
rm -f "$work"/loader.*

# A program installed without its module, and one with a damaged module.
mkdir -p "$work/bin" "$work/lib/ambrel"
cp "$ambrel" "$work/bin/ambrel"
expect "without the module" 1 \
  "ambrel: cannot show windows: $work/lib/ambrel/libambrel-screen.so: cannot open shared object file" \
  "$work/bin/ambrel"
printf 'not a library\n' >"$work/lib/ambrel/libambrel-screen.so"
expect "with a damaged module" 1 "ambrel: cannot show windows: $work/lib/ambrel/libambrel-screen.so: " \
  "$work/bin/ambrel"
echo "the presentation module opens only on a display, and its absence is said"
