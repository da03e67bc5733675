# cmake -DFOLDER=path -P EmptyFolder.cmake: makes FOLDER an empty folder, whatever it held.
if(NOT FOLDER)
  message(FATAL_ERROR "EmptyFolder.cmake: FOLDER is not set")
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
