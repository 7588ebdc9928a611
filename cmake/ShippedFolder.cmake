# orvane_lay_out(NAME FOLDER TARGET...): the target NAME, part of the default build, puts the
# files of the targets side by side in FOLDER, as an installed system holds them: stripped of
# the debug information that the build tree keeps.
find_program(ORVANE_STRIP x86_64-w64-mingw32-strip REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(orvane_lay_out name folder)
  set(commands)
  foreach(target IN LISTS ARGN)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DSTRIP=${ORVANE_STRIP}
         -DSOURCE=$<TARGET_FILE:${target}> -DFOLDER=${folder}
         -DSTAMPS=${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir
         -P ${PROJECT_SOURCE_DIR}/cmake/LayOutStripped.cmake)
  endforeach()
  add_custom_target(${name} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    ${commands}
    COMMENT "Laying out ${folder}" VERBATIM)
  add_dependencies(${name} ${ARGN})
endfunction()

# orvane_add_shipped_checks(NAME FOLDER FILES file... PROGRAMS program[=DPI_AWARE]...): tests
# that the files in FOLDER need no DLL that Windows lacks (the FILES must be there) and are
# stripped, and that each program carries a manifest Windows accepts (with the dpiAware value
# given, or none), an icon with a 256-pixel image and well-formed version information.
function(orvane_add_shipped_checks name folder)
  cmake_parse_arguments(C "" "" "FILES;PROGRAMS" ${ARGN})
  # Python3_EXECUTABLE, not the imported target: CTest would run a target through Wine.
  add_test(NAME ${name}.imports COMMAND ${Python3_EXECUTABLE}
           ${PROJECT_SOURCE_DIR}/tools/check_imports.py ${folder} ${C_FILES})
  add_test(NAME ${name}.resources COMMAND ${Python3_EXECUTABLE}
           ${PROJECT_SOURCE_DIR}/tools/check_program_resources.py ${folder} ${C_PROGRAMS})
endfunction()
