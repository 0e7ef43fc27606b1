#!/bin/sh
# x-session.sh COMMAND [ARGUMENT...]
#
# Runs COMMAND on an X server of its own (Xvfb, 1024x768, 24 bits, no TCP,
# no reset) with DISPLAY and XAUTHORITY set for it, then stops the server.
# Exits with COMMAND's status, or 2 (and says why) when no server started.
#
# The server chooses its display number itself (-displayfd) and says which
# one it took once it accepts connections. `xvfb-run -a` chooses by looking
# for lock files before the server starts, and tests starting servers side by
# side sometimes got a display that was gone a moment later ("could not
# connect to display"). The cookie is a wildcard entry (no display number),
# since the number is not known before the server starts.
#
# The server never resets (-noreset). By default an X server resets when its
# last client leaves, and the reset closes every connection still being set
# up: a program starting while a test's xdotool search ended was turned away
# ("could not connect to display :N"), the more often the busier the machine,
# since the setup then takes longer.
set -u

dir=$(mktemp -d "${TMPDIR:-/tmp}/x-session.XXXXXX") || exit 2
server=
stop() {
  if [ -n "$server" ]; then
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

: >"$dir/auth"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# nmerge's line: family (wild), address, display number (both empty), the
# protocol's name and the cookie, each as its length and hex bytes.
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" |
  xauth -q -f "$dir/auth" nmerge - || { echo "x-session: xauth failed" >&2; exit 2; }

mkfifo -m 600 "$dir/display" || exit 2
Xvfb -displayfd 3 -auth "$dir/auth" -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
server=$!
number=
read -r number <"$dir/display"
if [ -z "$number" ]; then
  echo "x-session: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 2
fi

DISPLAY=":$number" XAUTHORITY="$dir/auth" "$@"
