# i686 Windows build of the tests that drive the shipped 32-bit programs
# (tools/test-shipped.sh, preset win32-e2e). The programs under test come
# from the win32 build; this one builds the test programs around them: the
# shipped programs' toolchain with the posix thread model, as GoogleTest
# needs std::mutex. They run under 32-bit Wine, which only the guest of
# tools/test-shipped.sh has.
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-i686.cmake)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine/wine-run.sh")
