# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files it is about to pack: each
# gets one fixed time, so that the archives do not depend on when, or after
# what, the build ran. The time is SOURCE_DATE_EPOCH when the builder sets it,
# else the commit's time, else 1980-01-01 (the earliest a ZIP can hold).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(
    COMMAND git -C ${CPACK_STILLFRONT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR epoch STREQUAL "")
    set(epoch 315532800)
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not '${epoch}'")
endif()

# CPack (libarchive) reads it too, and then records no other time of a file.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

file(GLOB_RECURSE packed LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
if(packed)
  execute_process(COMMAND touch -h -d @${epoch} ${packed} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not set the packed files' time")
  endif()
endif()
