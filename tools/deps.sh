#!/usr/bin/env bash
# Installs the Debian packages Blockwise needs, skipping what is already present. When another package
# manager holds apt's lock (an unattended upgrade on a fresh machine), waits for it instead of failing.
set -euo pipefail
PKGS=(cmake g++ make pkg-config clang-format libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
      nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
      fonts-comfortaa fonts-noto-core fonts-noto-cjk python3 python3-matplotlib xvfb xauth xdotool imagemagick
      libpqxx-dev libcpp-httplib-dev libssl-dev postgresql-15)
# How long to wait for another package manager to let go of the lock, in seconds.
LOCK_WAIT="${BW_APT_LOCK_WAIT:-300}"
LOCK_POLL="${BW_APT_LOCK_POLL:-5}"
# `tools/deps.sh fuzz` also installs clang and libFuzzer's runtime for tools/fuzz.sh.
if [ "${1:-}" = "fuzz" ]; then PKGS+=(clang libclang-rt-dev); fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Runs one apt-get command; while it fails only because the lock is held, says so once and tries again
# every few seconds until LOCK_WAIT runs out. apt's own lock timeout covers the dpkg lock during an
# install; the retry also covers the lists lock that 'apt-get update' takes.
apt_with_lock_wait() {
  local waited=0 said=0 out rc
  while :; do
    set +e
    out=$($SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$LOCK_WAIT" "$@" 2>&1)
    rc=$?
    set -e
    [ $rc -eq 0 ] && return 0
    if printf '%s' "$out" | grep -q -E 'Could not get lock|Unable to lock|is another process using it'; then
      if [ "$waited" -ge "$LOCK_WAIT" ]; then
        printf '%s\n' "$out" >&2
        echo "deps: another package manager still holds the apt lock after ${LOCK_WAIT}s; try again when it is done." >&2
        return $rc
      fi
      if [ $said -eq 0 ]; then
        echo "deps: another package manager holds the apt lock; waiting for it (up to ${LOCK_WAIT}s)..."
        said=1
      fi
      sleep "$LOCK_POLL"
      waited=$((waited + ${LOCK_POLL%.*} + 1))
      continue
    fi
    printf '%s\n' "$out" >&2
    return $rc
  done
}

echo "Installing: ${missing[*]}"
apt_with_lock_wait update -qq
apt_with_lock_wait install -y -qq --no-install-recommends "${missing[@]}"
