# The release archive: the shipped programs, the authoring reference, the
# demo medium and a SHA-256 list of every file, as one ZIP made by CPack.
# tools/release.sh builds it from the win32 preset (the shipped 32-bit
# programs); the win64 build makes the same archive for its test.
#
# Included last by the top-level CMakeLists.txt: install rules run in the
# order they are declared, and the list of checksums must see every file.
#
# Archive layout (below the folder Pelmora-<version>-<system>/):
#   programs/     Pelmora.exe, QuellonInstaller.exe (with the demo setup
#                 program), QuellonPack.exe, PelmoraCheck.exe when built
#   demo-medium/  the demo medium as it goes on a disc
#   docs/         the authoring reference, the launcher's guide, their
#                 pictures and the reference's example media
#   README.md
#   SHA256SUMS    "<hash>  <path>" of every other file, for sha256sum -c
if(NOT WIN32)
  return()
endif()

set(release_programs Pelmora QuellonInstaller QuellonPack)
if(TARGET PelmoraCheck)
  list(APPEND release_programs PelmoraCheck)
endif()
install(TARGETS ${release_programs} RUNTIME DESTINATION programs COMPONENT programs)

install(DIRECTORY ${PELMORA_DEMO_MEDIUM}/ DESTINATION demo-medium COMPONENT demo)

install(FILES ${CMAKE_SOURCE_DIR}/docs/authoring.md ${CMAKE_SOURCE_DIR}/docs/launcher.md
        DESTINATION docs COMPONENT reference)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images ${CMAKE_SOURCE_DIR}/docs/examples
        DESTINATION docs COMPONENT reference)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . COMPONENT reference)

# Written into the staged tree after everything else; its own line is left
# out, as a list cannot hold its own checksum.
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(REMOVE_ITEM files SHA256SUMS)
  list(SORT files)
  set(sums "")
  foreach(file IN LISTS files)
    file(SHA256 "${root}/${file}" hash)
    string(APPEND sums "${hash}  ${file}\n")
  endforeach()
  file(WRITE "${root}/SHA256SUMS" "${sums}")
  list(LENGTH files count)
  message(STATUS "SHA256SUMS: ${count} files")
]] COMPONENT checksums)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "64")
  set(release_system win64)
else()
  set(release_system win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Pelmora)
set(CPACK_PACKAGE_VENDOR Quellonsoft)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pelmora menu program, QuellonInstaller setup launcher and authoring kit")
set(CPACK_SYSTEM_NAME ${release_system})
set(CPACK_PACKAGE_FILE_NAME Pelmora-${CPACK_PACKAGE_VERSION}-${release_system})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# One archive; the components are installed in this order, checksums last.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL programs demo reference checksums)
include(CPack)
