# Puts a stripped copy of SOURCE in FOLDER unless the copy there is newer: the build tree keeps
# the debug information, what ships does not.
#   cmake -DSTRIP=... -DSOURCE=... -DFOLDER=... -P LayOutStripped.cmake
get_filename_component(name ${SOURCE} NAME)
set(copy ${FOLDER}/${name})
if(NOT EXISTS ${copy} OR ${SOURCE} IS_NEWER_THAN ${copy})
  # Written aside and renamed, so that a program started from the folder never reads half a file.
  execute_process(COMMAND ${STRIP} -o ${copy}.part ${SOURCE} COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${copy}.part ${copy})
endif()
