# quellon_add_launcher(<target>
#     [PAYLOAD <file> | PAYLOAD_TARGET <executable target>]
#     [KEY_PATH <path>] [EDITION_ID <identifier>]
#     [OUTPUT_NAME <name>] [MAIN <source>] [SOURCES <source>...])
#
# Builds a launcher that carries the given setup program as its raw-data
# resource "AppData". Without a payload the launcher has no "AppData"; the
# packer (QuellonPack) can add one later. KEY_PATH and EDITION_ID default to
# the cache variables QUELLON_KEY_PATH and QUELLON_EDITION_ID. MAIN replaces
# the entry point (the tests use a measuring one), SOURCES adds files.

# The compile options of the launcher's own code, for every target that
# builds some of it (also from other folders, hence a global value).
set(QUELLON_LAUNCHER_FLAGS -Os -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables -Wall
                           -Wextra)
if(NOT WIN32)
  list(APPEND QUELLON_LAUNCHER_FLAGS -Werror)
else()
  # GCC turns a counting loop into a call of strlen, which would make the
  # launcher import the C runtime's DLL for that alone. -Oz: the launcher's
  # time goes into the system's file functions and hash, not its own code.
  list(APPEND QUELLON_LAUNCHER_FLAGS -fno-tree-loop-distribute-patterns -Oz)
endif()
set(QUELLON_LAUNCHER_FLAGS "${QUELLON_LAUNCHER_FLAGS}" CACHE INTERNAL "Compile options of the launcher")

# A CMake string as the text of a C string literal.
function(quellon_c_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(quellon_add_launcher target)
  cmake_parse_arguments(PARSE_ARGV 1 QL "" "PAYLOAD;PAYLOAD_TARGET;KEY_PATH;EDITION_ID;OUTPUT_NAME;MAIN" "SOURCES")
  if(NOT DEFINED QL_KEY_PATH)
    set(QL_KEY_PATH "${QUELLON_KEY_PATH}")
  endif()
  if(NOT DEFINED QL_EDITION_ID)
    set(QL_EDITION_ID "${QUELLON_EDITION_ID}")
  endif()
  if(NOT QL_MAIN)
    set(QL_MAIN ${PROJECT_SOURCE_DIR}/programs/QuellonInstaller.cpp)
  endif()
  if(QL_KEY_PATH MATCHES "[\r\n]" OR QL_EDITION_ID MATCHES "[\r\n]")
    message(FATAL_ERROR "quellon_add_launcher(${target}): the key path and edition identifier are one line each")
  endif()

  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}.gen)
  quellon_c_literal(QL_KEY_PATH_C "${QL_KEY_PATH}")
  quellon_c_literal(QL_EDITION_ID_C "${QL_EDITION_ID}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BuiltInSettings.cpp.in ${gen}/BuiltInSettings.cpp @ONLY)
  set(QL_EXECUTION_LEVEL "${QUELLON_EXECUTION_LEVEL}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(QL_MANIFEST_ARCH amd64)
  else()
    set(QL_MANIFEST_ARCH X86)
  endif()
  # The manifest as the launcher carries it: without the template's comments
  # and the blanks between its elements, which Windows' parser skips and
  # which cost the launcher a file block of its own.
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QuellonInstaller.manifest.in ${gen}/QuellonInstaller.manifest.full
                 @ONLY)
  file(READ ${gen}/QuellonInstaller.manifest.full manifest)
  string(REGEX REPLACE "<!--[^>]*-->" "" manifest "${manifest}")
  string(REGEX REPLACE ">[ \t\r\n]+<" "><" manifest "${manifest}")
  string(STRIP "${manifest}" manifest)
  file(CONFIGURE OUTPUT ${gen}/QuellonInstaller.manifest CONTENT "${manifest}\n" @ONLY)
  set(QL_MANIFEST "${gen}/QuellonInstaller.manifest")

  # The payload is copied into the build folder first: the resource script
  # then names a path without surprises, and the copy's time stamp makes
  # the resource (and the launcher) rebuild when the payload changes.
  set(resource_deps "")
  if(QL_PAYLOAD_TARGET OR QL_PAYLOAD)
    if(QL_PAYLOAD_TARGET)
      set(source "$<TARGET_FILE:${QL_PAYLOAD_TARGET}>")
      set(depends ${QL_PAYLOAD_TARGET})
    else()
      get_filename_component(source "${QL_PAYLOAD}" ABSOLUTE)
      if(NOT EXISTS "${source}")
        message(FATAL_ERROR "quellon_add_launcher(${target}): payload not found: ${source}")
      endif()
      set(depends "${source}")
    endif()
    # With its digest, which the launcher requires, as it requires the
    # packer's of a packed payload.
    add_custom_command(OUTPUT ${gen}/AppData.bin ${gen}/PayloadDigest.rc
      COMMAND ${CMAKE_COMMAND} -E copy "${source}" ${gen}/AppData.bin
      COMMAND ${CMAKE_COMMAND} -DPAYLOAD=${gen}/AppData.bin -DOUTPUT=${gen}/PayloadDigest.rc
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PayloadDigest.cmake
      DEPENDS ${depends} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PayloadDigest.cmake
      COMMENT "Payload of ${target}"
      VERBATIM)
    set(QL_PAYLOAD_LINE "QUELLON_PAYLOAD_RESOURCE RCDATA \"${gen}/AppData.bin\"\n#include \"${gen}/PayloadDigest.rc\"")
    set(resource_deps ${gen}/AppData.bin ${gen}/PayloadDigest.rc)
    # A part of LauncherResources.rc, not a resource script of its own: on
    # its own it would add a second digest under the unexpanded name.
    set_source_files_properties(${gen}/PayloadDigest.rc PROPERTIES HEADER_FILE_ONLY ON)
  else()
    set(QL_PAYLOAD_LINE "// No payload: QuellonPack adds one.")
  endif()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LauncherResources.rc.in ${gen}/LauncherResources.rc @ONLY)
  set_source_files_properties(${gen}/LauncherResources.rc PROPERTIES OBJECT_DEPENDS "${resource_deps};${QL_MANIFEST}")

  add_executable(${target} WIN32 ${QL_MAIN} ${gen}/BuiltInSettings.cpp ${gen}/LauncherResources.rc
                 ${resource_deps} ${QL_SOURCES})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${QUELLON_LAUNCHER_FLAGS}>)
  target_link_libraries(${target} PRIVATE quellon_launcher_win32)
  # The entry point is the program's own (programs/QuellonInstaller.cpp).
  target_link_options(${target} PRIVATE -nostartfiles)
  # Optimised at link time (the shipped build), the linker must be told
  # that the entry point is used: it is named by no object, and the
  # optimiser would drop it and with it the whole program. The stack probe
  # the entry point's large frame calls must be there from the start too:
  # found only after the optimisation, it makes this linker (binutils 2.40)
  # crash.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(symbol_prefix _)
  else()
    set(symbol_prefix "")
  endif()
  target_link_options(${target} PRIVATE
    "$<$<BOOL:$<TARGET_PROPERTY:INTERPROCEDURAL_OPTIMIZATION>>:LINKER:-u,${symbol_prefix}WinMainCRTStartup,-u,___chkstk_ms>")
  # Three sections instead of five (QuellonInstaller.ld says why).
  set(layout ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QuellonInstaller.ld)
  target_link_options(${target} PRIVATE "LINKER:-T,${layout}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${layout})
  if(QL_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${QL_OUTPUT_NAME})
  endif()
endfunction()
