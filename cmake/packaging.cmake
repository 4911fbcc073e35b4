# The archives a player downloads, made by CPack, one per install component,
# into the top of the build tree. The windows tree makes two ZIPs:
#   mod    sfse-stillfront-<version>.zip    Data/SFSE/Plugins/{dll,toml},
#                                           sfse-stillfront-LICENSE.txt and
#                                           sfse-stillfront-CHANGELOG.txt, for a
#                                           mod manager to unpack into the game,
#                                           and README.txt beside Data
#   tools  stillfront-tools-<version>.zip   stillfront-check.exe, versionlib.exe,
#                                           README.txt, LICENSE.txt and
#                                           CHANGELOG.txt, side by side
# and the native tree, when it is the release build for players
# (STILLFRONT_LINUX_ARCHIVE, the native preset), one tar.gz:
#   linux  stillfront-tools-<version>-linux-x86_64.tar.gz
#                                           stillfront-check, versionlib (run
#                                           bits kept), README.txt, LICENSE.txt
#                                           and CHANGELOG.txt
# Each archive's LICENSE.txt and CHANGELOG.txt are the repository's LICENSE and
# CHANGELOG.md with the line ends of the archive's system.
# The install() rules of each component sit beside their targets (src/,
# tools/check/; the Linux programs' in cmake/linux-programs.cmake). The normal
# build runs cpack through the `archives` target; `cpack` in the build tree
# (or the `package` target) does the same by hand. Included after the targets.

if(CMAKE_CROSSCOMPILING)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL mod tools)
  get_target_property(product sfse-stillfront OUTPUT_NAME)
  set(mod_archive ${product}-${PROJECT_VERSION})
  set(tools_archive stillfront-tools-${PROJECT_VERSION})
  set(CPACK_ARCHIVE_MOD_FILE_NAME ${mod_archive})
  set(CPACK_ARCHIVE_TOOLS_FILE_NAME ${tools_archive})
  set(archive_files ${CMAKE_BINARY_DIR}/${mod_archive}.zip ${CMAKE_BINARY_DIR}/${tools_archive}.zip)
else()
  include(linux-programs)
  set(CPACK_GENERATOR TGZ)
  set(CPACK_COMPONENTS_ALL linux)
  set(CPACK_ARCHIVE_LINUX_FILE_NAME ${linux_archive})
  set(archive_files ${CMAKE_BINARY_DIR}/${linux_archive}.tar.gz)
endif()
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
# The files sit at the root of each archive, with no folder named after the package.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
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

list(TRANSFORM archive_files REPLACE "^.*/" "" OUTPUT_VARIABLE archive_names)
list(JOIN archive_names " and " archive_names)
add_custom_command(
  OUTPUT ${archive_files}
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${packaged} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  COMMENT "Packing ${archive_names}"
  VERBATIM)
add_custom_target(archives ALL DEPENDS ${archive_files})
