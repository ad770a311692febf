#!/usr/bin/env bash
# Fails when the platform's core includes a header of a host: the host
# interface lives in core, and the hosts (one folder each under host/) stand
# on it, never the other way round.
set -euo pipefail
platform="$1"
if grep -rnE '^\s*#\s*include\s*"host/' "$platform/core"; then
    echo "0 passed, 1 failed"
    exit 1
fi
echo "layering: 1 passed, 0 failed"
