# PelmoraCheck run on whole media, its findings compared with the expected
# ones: the demo medium, a small faulty medium and every example of the
# authoring reference. The native build runs its own checker; the win64
# build runs the Windows one under Wine (tests/e2e/checker) on the same
# media.
#
#   pelmora_check_media(<test name prefix> [<runner the checker runs under>])
set(checker_media ${CMAKE_CURRENT_LIST_DIR}/media)

function(pelmora_check_test prefix emulator name medium expected)
  if(emulator)
    set(emulator -DEMULATOR=${emulator})
  endif()
  add_test(NAME ${prefix}.${name}
           COMMAND ${CMAKE_COMMAND} -DCHECKER=${under_test_checker} -DMEDIUM=${medium} -DEXPECTED=${expected}
                   ${emulator} -P ${CMAKE_SOURCE_DIR}/checker/RunCheck.cmake)
  set_tests_properties(${prefix}.${name} PROPERTIES TIMEOUT ${e2e_timeout})
endfunction()

function(pelmora_check_media prefix)
  set(emulator "${ARGN}")
  # The demo medium as the build assembles it (target demo_medium): clean.
  pelmora_check_test(${prefix} "${emulator}" DemoMedium ${PELMORA_DEMO_MEDIUM} ${checker_media}/demo.expected)
  pelmora_check_test(${prefix} "${emulator}" Smoke ${checker_media}/smoke ${checker_media}/smoke.expected)

  # Every example of the authoring reference: a folder or an .ini file in
  # docs/examples, clean unless a sibling <name>.expected lists its findings.
  file(GLOB examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/examples/*)
  foreach(example IN LISTS examples)
    get_filename_component(name ${example} NAME)
    if(IS_DIRECTORY ${example})
      set(stem ${name})
    elseif(name MATCHES "^(.*)\\.[iI][nN][iI]$")
      set(stem ${CMAKE_MATCH_1})
    else()
      continue()
    endif()
    pelmora_check_test(${prefix} "${emulator}" Example.${stem} ${example}
                       ${CMAKE_SOURCE_DIR}/docs/examples/${stem}.expected)
  endforeach()
endfunction()
