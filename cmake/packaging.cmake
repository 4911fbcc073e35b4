# The two archives a player downloads, made by CPack's ZIP generator, one per
# install component, into the top of the build tree:
#   mod    sfse-stillfront-<version>.zip    Data/SFSE/Plugins/{dll,toml}, for a
#                                           mod manager to unpack into the game
#   tools  stillfront-tools-<version>.zip   stillfront-check.exe, versionlib.exe
#                                           and README.txt, side by side
# The install() rules of each component sit beside their targets (src/,
# tools/check/). The normal build runs cpack through the `archives` target;
# `cpack` in the build tree (or the `package` target) does the same by hand.
# Included after the targets, in the windows tree only.

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL mod tools)
set(CPACK_COMPONENTS_GROUPING IGNORE)
# The files sit at the root of each archive, with no folder named after the package.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
get_target_property(product sfse-stillfront OUTPUT_NAME)
set(mod_archive ${product}-${PROJECT_VERSION})
set(tools_archive stillfront-tools-${PROJECT_VERSION})
set(CPACK_ARCHIVE_MOD_FILE_NAME ${mod_archive})
set(CPACK_ARCHIVE_TOOLS_FILE_NAME ${tools_archive})
# Every packed file gets one fixed time (SOURCE_DATE_EPOCH, or the commit's),
# so that two builds of the same sources make the same archives.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/packaging-timestamps.cmake)
set(CPACK_STILLFRONT_SOURCE_DIR ${PROJECT_SOURCE_DIR})
# No source package: the sources are the repository.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

# What the install rules put into an archive, targets and plain files, each
# rule naming its own in the global property STILLFRONT_PACKAGED: the archives
# are packed again when one of them changes.
get_property(packaged GLOBAL PROPERTY STILLFRONT_PACKAGED)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/${mod_archive}.zip ${CMAKE_BINARY_DIR}/${tools_archive}.zip
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${packaged} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  COMMENT "Packing ${mod_archive}.zip and ${tools_archive}.zip"
  VERBATIM)
add_custom_target(archives ALL
  DEPENDS ${CMAKE_BINARY_DIR}/${mod_archive}.zip ${CMAKE_BINARY_DIR}/${tools_archive}.zip)
