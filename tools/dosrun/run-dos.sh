#!/usr/bin/env bash
# make run-dos: opens a DOS program in a DOSBox window where a display
# exists, and says so where none does.
set -euo pipefail
program=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-dos: there is no display here (DISPLAY is not set), so DOSBox cannot open a window."
  echo "run-dos: headless, dosrun shows the screen instead, e.g.: build/dosrun --keys 'PgDn' $program"
  exit 0
fi
if ! command -v dosbox >/dev/null; then
  echo "run-dos: dosbox is not installed (Debian package dosbox)" >&2
  exit 1
fi
work=$(mktemp -d /tmp/run-dos.XXXXXX)
trap 'rm -rf "$work"' EXIT
cat >"$work/dosbox.conf" <<CONF
[dosbox]
machine=vgaonly
[cpu]
cycles=fixed 50000
[mixer]
nosound=true
[autoexec]
mount c "$(cd "$(dirname "$program")" && pwd)"
c:
$(basename "$program")
exit
CONF
exec dosbox -conf "$work/dosbox.conf" -exit
