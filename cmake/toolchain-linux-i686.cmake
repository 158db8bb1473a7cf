# 32-bit Linux build of the portable code and its tests: the size_t, long
# and pointer widths of the shipped i686 programs, on the machine that
# builds them. This machine cannot run 32-bit code itself, so every program
# runs under qemu-i386-static (package qemu-user-static).
#
# Everything but glibc is linked into the programs (libstdc++, libgcc and
# the sanitizers' runtimes); glibc's i386 loader and libraries come from
# libc6-i386, which g++-multilib installs, and qemu finds them in /lib32.
# AddressSanitizer refuses a static program ("cannot specify -static with
# -fsanitize=address"), and a static UBSan runtime does not link either
# (undefined __tls_get_addr), so the programs are not fully static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET i386-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET i386-linux-gnu)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static-libstdc++ -static-libgcc")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# The host's 64-bit libraries (GoogleTest, Google Benchmark) must not be
# found: GoogleTest is compiled from its sources, the benchmarks are left out.
set(CMAKE_FIND_ROOT_PATH ${CMAKE_CURRENT_LIST_DIR}/no-i686-packages)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(PELMORA_QEMU_I386 qemu-i386-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu-i386-run.sh)
