# What every MinGW-w64 build shares, included by the toolchain files
# (cmake/toolchain-mingw-*.cmake), which set before it:
#   CMAKE_SYSTEM_PROCESSOR  i686 or x86_64
#   MINGW_THREADS           the compilers' thread model: win32 or posix
# and, where the build's tests run under Wine, CMAKE_CROSSCOMPILING_EMULATOR
# after it.
set(CMAKE_SYSTEM_NAME Windows)
set(TOOLCHAIN_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-${MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-${MINGW_THREADS})
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static: the programs need no DLL beyond Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# DLLs too (the tests build a few): the i686 compilers unwind with DWARF-2
# frames, whose runtime (libgcc_s_dw2-1.dll) a DLL would otherwise need
# beside it on every machine; x86_64's SEH unwinding needs none, so only
# the i686 build showed it.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
