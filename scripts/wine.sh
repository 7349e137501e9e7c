# This checkout's Wine prefix, and a virtual display for it.

# The "wine" wrapper prefers the 32-bit loader, which some kernels cannot run.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
WINE_STATE=$ROOT/build/wine
WINE_IDLE_SECONDS=180

windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

create_prefix() {
    # On a nearly full disk wineboot leaves some of Wine's files out of the prefix, and the first program run in it
    # then fails to load its libraries, which hides the cause.
    local free_kb
    free_kb=$(df -Pk "$WINE_STATE" | awk 'NR == 2 { print $4 }')
    if [ "${free_kb:-0}" -lt 1048576 ]; then
        echo "Only $((${free_kb:-0} / 1024)) MB are free for the Wine prefix, which needs about 1 GB." >&2
        return 1
    fi
    "$WINE" wineboot --init
    if [ ! -s "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
        echo "wineboot left the prefix without kernel32.dll." >&2
        return 1
    fi
    rm -f "$WINE_STATE/fonts.reg"
    apply_font_settings
    x86_64-w64-mingw32-g++-posix -municode -static "$ROOT/scripts/wine/AddPrinter.cpp" -lwinspool \
        -o "$WINE_STATE/AddPrinter.exe"
    "$WINE" "$WINE_STATE/AddPrinter.exe" "$(windows_path "$ROOT/scripts/wine/printer.ppd")"
    # The next server starts with the font mappings in force.
    "$WINESERVER" --wait
    touch "$WINE_STATE/done"
}

is_running() {
    [ -s "$1" ] && grep -qs "$2" "/proc/$(cat "$1")/comm"
}

start_virtual_display() {
    if ! is_running "$WINE_STATE/display.pid" Xvfb; then
        rm -f "$WINE_STATE/display"
        setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -terminate $((2 * WINE_IDLE_SECONDS)) \
            3>"$WINE_STATE/display" </dev/null >"$WINE_STATE/display.log" 2>&1 9>&- &
        echo $! >"$WINE_STATE/display.pid"
        until [ -s "$WINE_STATE/display" ]; do
            kill -0 $! 2>/dev/null || fail "The virtual display did not start; see $WINE_STATE/display.log."
            sleep 0.05
        done
    fi
    DISPLAY=:$(cat "$WINE_STATE/display")
    export DISPLAY
    # The virtual display holds no resource database, so the X library reads the user's resource files from disk for
    # each of the many small pixmaps that every keystroke makes; a file of its own, one line long, is read faster.
    [ -s "$WINE_STATE/Xresources" ] || echo '*customization: -color' >"$WINE_STATE/Xresources"
    export XENVIRONMENT=$WINE_STATE/Xresources
}

# Wine's own processes start here, detached, so that they hold no caller's output open and no caller's end stops them.
start_server() {
    if setsid "$WINESERVER" -p$WINE_IDLE_SECONDS; then
        setsid --wait "$WINE" cmd /c exit
    fi </dev/null >/dev/null 2>&1 9>&-
}

# Started by its own path, the loader misses Wine's fonts: Tahoma for dialogs, Marlett for check marks and arrows.
# Tahoma Bold stays out, since it would show boxes for Hangul in captions.
link_wine_fonts() {
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    [ -e "$fonts/marlett.ttf" ] || ln -sf /usr/share/wine/fonts/{marlett,tahoma,symbol,wingding}.ttf "$fonts"
}

apply_display_settings() {
    local settings=$ROOT/scripts/wine/display.reg
    cmp -s "$settings" "$WINE_STATE/display.reg" && return
    "$WINE" regedit /S "$(windows_path "$settings")" </dev/null >/dev/null 2>&1 9>&-
    cp "$settings" "$WINE_STATE/display.reg"
}

# The font mappings are kept as UTF-8 and given to regedit as UTF-16; a prefix gets them again whenever they change.
apply_font_settings() {
    local applied=$WINE_STATE/fonts.reg
    iconv -f UTF-8 -t UTF-16 "$ROOT/scripts/wine/fonts.reg" >"$applied.new"
    if cmp -s "$applied.new" "$applied"; then
        rm -f "$applied.new"
        return
    fi
    "$WINE" regedit /S "$(windows_path "$applied.new")" </dev/null >/dev/null 2>&1 9>&-
    mv "$applied.new" "$applied"
}

prepare_wine() {
    [ -e "$WINE_STATE/done" ] || install_packages "${WINE_PACKAGES[@]}" g++-mingw-w64-x86-64-posix
    [ -n "${DISPLAY:-}" ] || start_virtual_display
    [ -e "$WINE_STATE/done" ] || logged "Creating the Wine prefix" "$WINE_STATE/prefix.log" create_prefix 9>&-
    link_wine_fonts
    start_server
    apply_display_settings
    apply_font_settings
}

start_wine() {
    export WINEPREFIX=$WINE_STATE/prefix WINESERVER WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
    export WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d'
    mkdir -p "$WINE_STATE"
    QUIET=yes locked "$WINE_STATE/lock" prepare_wine
}

# capture_window TITLE FILE: waits for the window to appear and settle, and saves its picture.
capture_window() {
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1) && [ -n "$window" ] || return 1
    sleep 4
    eval "$(xdotool getwindowgeometry --shell "$window")"
    /usr/bin/python3 -c 'import sys; from PIL import ImageGrab
x, y, width, height = map(int, sys.argv[2:])
ImageGrab.grab((x, y, x + width, y + height)).save(sys.argv[1])' "$2" "$X" "$Y" "$WIDTH" "$HEIGHT"
}
