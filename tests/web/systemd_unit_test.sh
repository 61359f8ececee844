#!/usr/bin/env bash
# The systemd unit of velmar-quiz-web passes `systemd-analyze verify` (with
# ExecStart pointed at the built server) and keeps its hardening.
# Usage: systemd_unit_test.sh UNIT SERVER. Skips (77) without systemd-analyze.
set -euo pipefail
unit=$1
server=$2
command -v systemd-analyze >/dev/null 2>&1 || { echo "SKIP: no systemd-analyze" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|^ExecStart=.*|ExecStart=$server|" "$unit" >"$work/velmar-quiz-web.service"
# --man=no: the unit names its manual page, which is not installed here.
systemd-analyze verify --man=no "$work/velmar-quiz-web.service"
for line in DynamicUser=yes NoNewPrivileges=yes ProtectSystem=strict ProtectHome=yes PrivateTmp=yes \
  CapabilityBoundingSet= StateDirectory=velmar-quiz KillMode=mixed; do
  grep -qx "$line" "$unit" || { echo "FAILED: the unit lacks $line" >&2; exit 1; }
done
! grep -q '^\[Install\]' "$unit" || grep -qx 'WantedBy=multi-user.target' "$unit"
echo "ok: the systemd unit"
