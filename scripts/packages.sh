# The Debian packages that the project uses.

BUILD_PACKAGES=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools lld nasm
    cmake ninja-build ccache dpkg-dev
    libz-mingw-w64-dev googletest libwine libwine-dev
    python3 python3-pil famfamfam-silk fonts-liberation fonts-nanum unicode-data
)
WINE_PACKAGES=(wine wine64 xvfb xdotool python3-pil fonts-baekmuk fonts-nanum fonts-liberation fonts-wine)
TEST_PACKAGES=(python3-aiosmtpd python3-pyftpdlib libreoffice-writer libreoffice-calc)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

apt_install() {
    # One unreachable source among the machine's own must not stop the set-up.
    as_root apt-get update || true
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
}

install_packages() {
    local missing
    command -v dpkg-query >/dev/null || fail "The set-up needs Debian 12. Elsewhere, use a Debian 12 container."
    missing=$(comm -23 <(printf '%s\n' "$@" | sort -u) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' "$@" 2>/dev/null | sed -n 's/^installed //p' | sort -u))
    [ -n "$missing" ] || return 0
    as_root true || fail "Installing packages needs root or sudo. These are missing:" $missing
    locked "$CACHE/packages.lock" logged "Installing $(echo $missing)" "$CACHE/packages.log" apt_install $missing
}
