# Levels of the code, kept apart by the build.
#
# Every file includes headers by their path from the repository root
# ("engine/IniFiles.h"). Instead of the root itself, each level of the code
# gets an include view: a folder in the build tree holding links to just
# the headers of that level. A level's target adds its own view and, through
# the targets it links, the views of the levels below it. A file that
# includes a header of a higher level, or a Win32 header of the platform
# layer, therefore fails to compile with "No such file or directory" in
# every build, instead of quietly tying the levels together.
#
#   pelmora_view(<target> <PUBLIC|PRIVATE> <header or glob>...)
#
# puts the named headers (paths relative to the repository root, globs
# allowed) into a view of <target> and adds it to its include path.
function(pelmora_view target scope)
  set(view ${CMAKE_BINARY_DIR}/views/${target}-${scope})
  file(REMOVE_RECURSE ${view})
  foreach(pattern IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${pattern})
    foreach(header IN LISTS headers)
      get_filename_component(dir ${view}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${view}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()
