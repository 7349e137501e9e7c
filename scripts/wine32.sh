# Runs 32-bit programs in the 64-bit prefix: natively where the kernel can, else under qemu-i386.
# The 32-bit half of Wine is unpacked into the cache, so the machine needs no second architecture.

WINE32_ROOT=$CACHE/wine32
WINE32_LIBRARIES=$WINE32_ROOT/usr/lib/i386-linux-gnu

unpack_wine32() {
    local version package
    version=$(dpkg-query -W -f '${Version}' wine64)
    rm -rf "$WINE32_ROOT"
    mkdir -p "$WINE32_ROOT"
    start_private_apt deb
    private_apt install -y --download-only --no-install-recommends libunwind8 libfontconfig1 libxext6 libxrender1
    cd "$CACHE/apt/cache/archives"
    private_apt download "wine32=$version" "libwine=$version"
    for package in *.deb; do
        dpkg-deb -x "$package" "$WINE32_ROOT"
    done
    # Wine looks for its data from where the dynamic loader lies.
    mkdir -p "$WINE32_ROOT/share" && ln -s /usr/share/wine "$WINE32_ROOT/share/wine"
    touch "$WINE32_ROOT/done"
}

prepare_wine32() {
    [ -e "$WINE32_ROOT/done" ] || logged "Unpacking 32-bit Wine" "$CACHE/wine32.log" unpack_wine32
}

# A 32-bit program cannot start Wine's desktop, so a 64-bit one holds it open until this script ends.
keep_desktop_open() {
    start_wine
    "$WINE" notepad >/dev/null 2>&1 &
    trap "kill $! 2>/dev/null" EXIT
    timeout 60 xdotool search --sync --name Notepad >/dev/null || fail "Wine's desktop did not open."
}

# wine32 PROGRAM [ARG...]: the program cannot start another 32-bit one.
wine32() {
    local loader=("$WINE32_ROOT/lib/i386-linux-gnu/ld-linux.so.2" --library-path "$WINE32_LIBRARIES:$WINE32_ROOT/lib/i386-linux-gnu")
    locked "$CACHE/libraries.lock" prepare_wine32
    if ! "${loader[0]}" --version >/dev/null 2>&1; then
        install_packages qemu-user
        loader=(qemu-i386 "${loader[@]}")
    fi
    start_wine
    cp -sn "$WINE32_LIBRARIES"/wine/i386-windows/* /usr/i686-w64-mingw32/lib/zlib1.dll "$WINEPREFIX/drive_c/windows/syswow64/"
    WINELOADERNOEXEC=1 WINEDLLPATH=$WINE32_LIBRARIES/wine "${loader[@]}" "$WINE32_ROOT/usr/lib/wine/wine" "$@"
}
