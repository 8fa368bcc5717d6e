# Sourced by the tools that build, from the checkout's top folder.
#   pelmora_test_build <target>...   configures build/test as tools/test.sh does and builds the targets

# Paths below the checkout are hashed relative to it, so clones in other folders share the cache.
export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; leaving it out of the hash lets other checkouts share.
export CCACHE_NOHASHDIR=1

pelmora_test_build() {
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMORA_WERROR=ON >/dev/null
    cmake --build build/test --target "$@"
}
