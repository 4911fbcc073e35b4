# The archives' README.txt files, made from the players' guide,
# docs/players-guide.md, so that each paragraph a player reads is written once.
# A marker line in the guide, an HTML comment that Markdown shows as nothing,
#   <!-- readme: mod tools linux -->
# starts a part that the README.txt of those archives hold (mod: the plugin's,
# tools: the Windows tools', linux: the Linux tools'); "<!-- readme: -->" a
# part that is the guide's alone, as is all before the first marker. Each
# README.txt is its title, underlined, then its parts in the guide's order,
# as plain text:
#   # TITLE, ## TITLE   the title underlined with = (one #) or - (more), the
#                      blank line after it dropped
#   `TEXT`             TEXT (the guide sets names and lines as code)
#   - TERM             TERM alone, for a list item whose next line is
#       MEANING        indented four spaces (a line of the report, and what
#                      it means)
# Everything else stays as written, so a part keeps to what reads as plain
# text: indented code blocks, no links, no emphasis. The guide names the
# archives and the tools by the project's version (sfse-stillfront-X.zip,
# stillfront-tools-X, stillfront vX, stillfront-check X): a version other
# than PROJECT_VERSION stops the configuration, so a release cannot ship an
# old name.

include_guard(GLOBAL)

# stillfront_readme_txt(ARCHIVE TITLE OUTPUT NEWLINE_STYLE): writes OUTPUT,
# the README.txt of ARCHIVE (mod, tools or linux) with the line ends
# NEWLINE_STYLE (CRLF, UNIX), and configures again when the guide changes.
function(stillfront_readme_txt archive title output newline_style)
  set(guide_path ${PROJECT_SOURCE_DIR}/docs/players-guide.md)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${guide_path})
  file(READ ${guide_path} guide)

  string(REGEX MATCHALL "(sfse-stillfront-|stillfront-tools-|stillfront v|stillfront-check )[0-9]+(\\.[0-9]+)+"
               named "${guide}")
  foreach(name IN LISTS named)
    string(REGEX MATCH "[0-9.]+$" version "${name}")
    if(NOT version VERSION_EQUAL PROJECT_VERSION)
      message(FATAL_ERROR "${guide_path} names '${name}', but the version is ${PROJECT_VERSION}")
    endif()
  endforeach()

  # The parts of this archive.
  set(text "")
  set(rest "${guide}")
  set(keep OFF)
  while(TRUE)
    string(FIND "${rest}" "<!-- readme:" at)
    if(at EQUAL -1)
      if(keep)
        string(APPEND text "${rest}")
      endif()
      break()
    endif()
    if(keep)
      string(SUBSTRING "${rest}" 0 ${at} part)
      string(APPEND text "${part}")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(FIND "${rest}" "-->\n" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${guide_path}: a marker '<!-- readme: ...' without its '-->' line end")
    endif()
    math(EXPR length "${end} - 12")
    string(SUBSTRING "${rest}" 12 ${length} marker)
    separate_arguments(archives UNIX_COMMAND "${marker}")
    foreach(name IN LISTS archives)
      if(NOT name MATCHES "^(mod|tools|linux)$")
        message(FATAL_ERROR "${guide_path}: a marker names '${name}', which is no archive (mod, tools, linux)")
      endif()
    endforeach()
    set(keep OFF)
    if(archive IN_LIST archives)
      set(keep ON)
    endif()
    math(EXPR end "${end} + 4")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endwhile()
  if(text STREQUAL "")
    message(FATAL_ERROR "${guide_path} has no part marked for the archive '${archive}'")
  endif()

  # Markdown to plain text.
  while(TRUE)
    string(REGEX MATCH "(^|\n)(#+) ([^\n]*)\n\n" heading "${text}")
    if(heading STREQUAL "")
      break()
    endif()
    set(before "${CMAKE_MATCH_1}")
    set(words "${CMAKE_MATCH_3}")
    set(rule "-")
    if(CMAKE_MATCH_2 STREQUAL "#")
      set(rule "=")
    endif()
    string(LENGTH "${words}" length)
    string(REPEAT "${rule}" ${length} rule)
    string(REPLACE "${heading}" "${before}${words}\n${rule}\n" text "${text}")
  endwhile()
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "\n- ([^\n]*)\n    " "\n\\1\n    " text "${text}")
  # One blank line between parts, none at the start, one line end at the end.
  string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")

  string(LENGTH "${title}" length)
  string(REPEAT "=" ${length} rule)
  file(CONFIGURE OUTPUT ${output} CONTENT "${title}\n${rule}\n\n${text}\n" @ONLY NEWLINE_STYLE ${newline_style})
endfunction()
