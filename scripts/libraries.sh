# Cross-builds the libraries that Debian has no MinGW package of, once for all checkouts.

LIBRARIES=$CACHE/libraries-1
LIBRARY_SOURCES=$LIBRARIES/sources

fetch_library_sources() {
    local suite package
    suite=$(debian_suite)
    rm -rf "$LIBRARY_SOURCES"
    mkdir -p "$LIBRARY_SOURCES"
    start_private_apt deb-src
    cd "$LIBRARY_SOURCES"
    for package in libjpeg-turbo libpng1.6 zlib; do
        # A mirror may list a security update whose source files it does not hold.
        private_apt source "$package" || private_apt source "$package/$suite"
    done
    touch "$LIBRARY_SOURCES/done"
}

# cross_build ARCHITECTURE NAME SOURCE [CMAKE OPTION...]
cross_build() {
    local arch=$1 work=$LIBRARIES/building/$1-$2 source=$3
    shift 3
    rm -rf "$work"
    cmake -G Ninja -S "$source" -B "$work" --toolchain "$ROOT/cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$LIBRARIES/$arch" -DCMAKE_INSTALL_LIBDIR:PATH=lib "$@"
    cmake --build "$work" --target install
    rm -rf "$work"
}

cross_build_libraries() {
    local arch=$1
    [ -e "$LIBRARY_SOURCES/done" ] || (fetch_library_sources)
    cross_build "$arch" jpeg "$LIBRARY_SOURCES"/libjpeg-turbo-*/ -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
    cross_build "$arch" png "$LIBRARY_SOURCES"/libpng1.6-*/ -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    cross_build "$arch" minizip "$ROOT/cmake/minizip" -DZLIB_SOURCE="$(echo "$LIBRARY_SOURCES"/zlib-*/)"
    cross_build "$arch" googletest /usr/src/googletest
    touch "$LIBRARIES/$arch/done"
}

build_missing_libraries() {
    [ -e "$LIBRARIES/$1/done" ] ||
        logged "Building the libraries for $1" "$CACHE/libraries-$1.log" cross_build_libraries "$1"
}

build_libraries() {
    [ -e "$LIBRARIES/$1/done" ] || locked "$CACHE/libraries.lock" build_missing_libraries "$1"
}
