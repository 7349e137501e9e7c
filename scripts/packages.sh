# The Debian packages that the project uses.

BUILD_PACKAGES=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools lld nasm
    cmake ninja-build ccache dpkg-dev
    libz-mingw-w64-dev googletest libwine libwine-dev
    python3 python3-pil famfamfam-silk fonts-liberation fonts-nanum unicode-data
)
WINE_PACKAGES=(wine wine64 xvfb xdotool xclip python3-pil fonts-baekmuk fonts-nanum fonts-liberation fonts-wine)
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

debian_suite() {
    . /etc/os-release && echo "$VERSION_CODENAME"
}

# apt-get in a folder of our own, for what must not change the machine's own packages: sources and 32-bit libraries.
private_apt() {
    local apt=$CACHE/apt
    apt-get -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=- -o Dir::State::Lists="$apt/lists" \
        -o Dir::State::Status="$apt/status" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User="$(id -un)" \
        -o APT::Architecture=i386 -o APT::Architectures=i386 -o Debug::NoLocking=true "$@"
}

# start_private_apt deb|deb-src: derives that folder's entries from the machine's Debian entries.
start_private_apt() {
    local apt=$CACHE/apt
    rm -rf "$apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    touch "$apt/status"
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        grep -E " $(debian_suite)(-updates|-security)? main\$" | sort -u |
        sed "s|^|$1 [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] |" >"$apt/sources.list"
    private_apt update
}
