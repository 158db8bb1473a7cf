# i686 Windows build of the tests that drive the shipped 32-bit programs
# (tools/test-shipped.sh, preset win32-e2e). The programs under test come
# from the win32 build; this one builds the test programs around them: the
# shipped programs' target with the posix thread model, as GoogleTest
# needs std::mutex. They run under 32-bit Wine, which only the guest of
# tools/test-shipped.sh has.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine/wine-run.sh")
