# stillfront-check and versionlib for players on Linux and a Steam Deck: the
# linux component of cmake/packaging.cmake, made in the native tree's release
# build (STILLFRONT_LINUX_ARCHIVE). The archive holds copies without symbols;
# the programs in the tree keep theirs for a debugger. Included by
# cmake/packaging.cmake; sets linux_archive, the archive's name.
#
# Both programs are linked statically, glibc included (-static-pie), so they
# run on any x86-64 Linux whatever its glibc. Linked against this system's
# shared glibc (2.36 on Debian 12) with only the C++ run time and libgcc
# static, they would need glibc 2.36 or newer, newer than Ubuntu 22.04's or
# many a Steam Deck's: libstdc++'s random_device calls arc4random (2.36),
# libgcc's unwinder _dl_find_object (2.35), and every program built here
# __libc_start_main@GLIBC_2.34. tests/package/linux_programs.sh reads their
# dynamic sections and prints what they need. A static glibc cannot serve
# user lookups (NSS), iconv or dlopen; the linker warns where a program calls
# one, and its warnings are errors here.

if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" OR
   "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}" MATCHES "-fsanitize")
  message(FATAL_ERROR "STILLFRONT_LINUX_ARCHIVE ships what this tree builds, so it needs a release build without "
                      "sanitizers, not CMAKE_BUILD_TYPE '${CMAKE_BUILD_TYPE}' with CMAKE_CXX_FLAGS '${CMAKE_CXX_FLAGS}'")
endif()

set(linux_archive stillfront-tools-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(linux_programs ${CMAKE_BINARY_DIR}/linux-programs)
set(shipped)
foreach(program stillfront-check versionlib)
  target_link_options(${program} PRIVATE -static-pie -Wl,--fatal-warnings)
  add_custom_command(
    OUTPUT ${linux_programs}/${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${linux_programs}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${linux_programs}/${program} $<TARGET_FILE:${program}>
    DEPENDS ${program}
    COMMENT "Copying ${program} without symbols for the Linux archive"
    VERBATIM)
  # PROGRAMS: the copy in the archive can be run (rwxr-xr-x).
  install(PROGRAMS ${linux_programs}/${program} DESTINATION . COMPONENT linux)
  list(APPEND shipped ${linux_programs}/${program})
endforeach()
add_custom_target(linux_programs ALL DEPENDS ${shipped})

# The archive's README.txt (the players' guide's parts for this archive,
# cmake/readme.cmake), LICENSE.txt and CHANGELOG.txt, with the line ends of
# Linux editors.
include(readme)
stillfront_readme_txt(linux "stillfront tools ${PROJECT_VERSION} for Linux" ${linux_programs}/README.txt UNIX)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${linux_programs}/LICENSE.txt NEWLINE_STYLE UNIX)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${linux_programs}/CHANGELOG.txt COPYONLY)
install(FILES ${linux_programs}/README.txt ${linux_programs}/LICENSE.txt ${linux_programs}/CHANGELOG.txt
        DESTINATION . COMPONENT linux)
set_property(GLOBAL APPEND PROPERTY STILLFRONT_PACKAGED ${shipped} ${linux_programs}/README.txt
             ${linux_programs}/LICENSE.txt ${linux_programs}/CHANGELOG.txt)
