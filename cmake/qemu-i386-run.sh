#!/bin/sh
# Runs one 32-bit Linux program of the native32 build under qemu-i386-static:
# CTest's emulator for that build (cmake/toolchain-linux-i686.cmake).
#
# Without LeakSanitizer: it stops the program's threads through ptrace to
# look for leaks at exit, which qemu's user mode does not provide, and the
# program then hangs at exit instead of ending. The native build looks for
# leaks in the same code.
set -eu
ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export ASAN_OPTIONS
exec qemu-i386-static "$@"
