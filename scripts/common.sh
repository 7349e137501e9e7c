# What the other set-up scripts share.

CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/skrivo2
mkdir -p "$CACHE" "$ROOT/build"

fail() {
    echo "dev: $*" >&2
    exit 1
}

# logged DESCRIPTION LOG COMMAND...: runs a step quietly, and shows the end of its log when it fails.
logged() {
    local description=$1 log=$2 status
    shift 2
    [ -n "${QUIET:-}" ] || echo "$description..." >&2
    set +e
    (set -e; "$@") >"$log" 2>&1
    status=$?
    set -e
    [ "$status" = 0 ] && return
    tail -n 20 "$log" >&2
    fail "$description failed. The whole log is $log; mend the cause and run the same command again."
}

# locked FILE COMMAND...: one process at a time. A daemon that the command starts must close descriptor 9.
locked() {
    local lock=$1
    shift
    { flock 9; "$@"; } 9>"$lock"
}

# Lets all checkouts share their compiled files, the precompiled header included.
use_ccache() {
    export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1 CCACHE_DEPEND=1
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
}
