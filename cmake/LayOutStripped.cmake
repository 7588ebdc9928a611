# Puts a stripped copy of SOURCE in FOLDER unless the copy there was made from the same bytes
# (STAMPS keeps the hash of the file each copy was made from): the build tree keeps the debug
# information, what ships does not.
#   cmake -DSTRIP=... -DSOURCE=... -DFOLDER=... -DSTAMPS=... -P LayOutStripped.cmake
get_filename_component(name ${SOURCE} NAME)
set(copy ${FOLDER}/${name})
set(stamp ${STAMPS}/${name}.sha256)
file(SHA256 ${SOURCE} source_hash)
set(copied_hash "")
if(EXISTS ${stamp})
  file(READ ${stamp} copied_hash)
endif()
if(NOT EXISTS ${copy} OR NOT source_hash STREQUAL copied_hash)
  # Written aside and renamed, so that a program started from the folder never reads half a file.
  execute_process(COMMAND ${STRIP} -o ${copy}.part ${SOURCE} COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${copy}.part ${copy})
  file(WRITE ${stamp} ${source_hash})
endif()
