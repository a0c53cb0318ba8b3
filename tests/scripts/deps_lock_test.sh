#!/usr/bin/env bash
# tools/deps.sh against stand-ins for dpkg-query and apt-get: a held apt lock is waited for (and said so),
# a lock that is never released ends with a clear message and a failure, and nothing runs when all is installed.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"

# Every package reads as missing unless ALL_INSTALLED is set.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[ -n "${ALL_INSTALLED:-}" ] && { printf 'install ok installed'; exit 0; }
exit 1
STUB
# Fails with apt's lock message the first LOCKED_TRIES calls, then succeeds; logs every call.
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
n=$(cat "$STUB_DIR/calls" 2>/dev/null || echo 0)
echo $((n + 1)) > "$STUB_DIR/calls"
echo "$*" >> "$STUB_DIR/log"
if [ "$n" -lt "${LOCKED_TRIES:-0}" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
exit 0
STUB
chmod +x "$work/bin/"*

fail() { echo "FAIL: $*"; exit 1; }
run_deps() {  # run_deps LOCKED_TRIES WAIT -> sets out, rc
  rm -f "$work/calls" "$work/log"
  set +e
  out=$(PATH="$work/bin:$PATH" STUB_DIR="$work" LOCKED_TRIES="$1" BW_APT_LOCK_WAIT="$2" BW_APT_LOCK_POLL=0.1 \
        bash "$repo/tools/deps.sh" 2>&1)
  rc=$?
  set -e
}

# Held for two tries, then released: waits, says so once, then installs.
run_deps 2 30
[ $rc -eq 0 ] || fail "a lock released in time should not fail (rc $rc): $out"
[ "$(grep -c 'holds the apt lock; waiting' <<<"$out")" -eq 1 ] || fail "should say once that it waits: $out"
grep -q -- ' install ' "$work/log" || fail "the install never ran: $(cat "$work/log")"
grep -q -- '-o DPkg::Lock::Timeout=30' "$work/log" || fail "apt's own lock timeout is not passed"

# Never released: gives up after the wait with a clear line and a failure.
run_deps 1000 2
[ $rc -ne 0 ] || fail "a lock never released should fail"
grep -q 'still holds the apt lock after 2s' <<<"$out" || fail "no clear message when giving up: $out"
! grep -q -- ' install ' "$work/log" || fail "installed although the lists could not be updated"

# Everything present: apt-get is never called.
ALL_INSTALLED=1 run_deps 0 30
[ $rc -eq 0 ] && [ ! -e "$work/log" ] || fail "apt-get ran although nothing was missing"

echo "deps_lock: 3 passed, 0 failed"
