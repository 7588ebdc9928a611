# orvane_lay_out(NAME FOLDER TARGET...): the target NAME, part of the default build, puts the
# files of the targets side by side in FOLDER, as an installed system holds them.
function(orvane_lay_out name folder)
  set(files)
  foreach(target IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:${target}>)
  endforeach()
  add_custom_target(${name} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} ${folder}
    COMMENT "Laying out ${folder}" VERBATIM)
  add_dependencies(${name} ${ARGN})
endfunction()

# orvane_add_shipped_checks(NAME FOLDER FILES file... PROGRAMS program[=DPI_AWARE]...): tests
# that the files in FOLDER need no DLL that Windows lacks (the FILES must be there) and that each
# program carries its manifest (with the dpiAware value given, or none), icon and version
# information.
function(orvane_add_shipped_checks name folder)
  cmake_parse_arguments(C "" "" "FILES;PROGRAMS" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # Python3_EXECUTABLE, not the imported target: CTest would run a target through Wine.
  add_test(NAME ${name}.imports COMMAND ${Python3_EXECUTABLE}
           ${PROJECT_SOURCE_DIR}/tools/check_imports.py ${folder} ${C_FILES})
  add_test(NAME ${name}.resources COMMAND ${Python3_EXECUTABLE}
           ${PROJECT_SOURCE_DIR}/tools/check_program_resources.py ${folder} ${C_PROGRAMS})
endfunction()
