# i686 Windows build: the shipped 32-bit programs. Not runnable here.
set(CMAKE_SYSTEM_PROCESSOR i686)
# The win32 thread model: the shipped programs use Win32 threads directly, and
# this model links no winpthread, which keeps the programs small.
set(MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
