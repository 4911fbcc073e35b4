# Dependencies come from Debian's packages only, all used header-only so that
# the native and the cross tree build them the same way:
#   deps::spdlog  spdlog over external fmt
#   deps::toml    toml++ without exceptions
# GoogleTest and Google Benchmark are set up in tests/.

set(STILLFRONT_SYSTEM_INCLUDE /usr/include CACHE PATH "Where Debian's dependency headers live")

if(CMAKE_CROSSCOMPILING)
  # The cross compiler must not search /usr/include (Linux headers): stage just
  # the dependency trees in the build tree and hand that folder over.
  set(staged ${CMAKE_BINARY_DIR}/deps-include)
  file(MAKE_DIRECTORY ${staged})
  foreach(tree spdlog fmt toml++)
    if(NOT EXISTS ${staged}/${tree})
      file(CREATE_LINK ${STILLFRONT_SYSTEM_INCLUDE}/${tree} ${staged}/${tree} SYMBOLIC)
    endif()
  endforeach()
  set(deps_include ${staged})
else()
  set(deps_include ${STILLFRONT_SYSTEM_INCLUDE})
endif()

add_library(deps_spdlog INTERFACE)
add_library(deps::spdlog ALIAS deps_spdlog)
target_include_directories(deps_spdlog SYSTEM INTERFACE ${deps_include})
# Debian's spdlog/tweakme.h already asks for external fmt; both are header-only.
target_compile_definitions(deps_spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)

add_library(deps_toml INTERFACE)
add_library(deps::toml ALIAS deps_toml)
target_include_directories(deps_toml SYSTEM INTERFACE ${deps_include})
# Debian's libtomlplusplus.so is built with exceptions; we want none, so only
# the headers are used.
target_compile_definitions(deps_toml INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=0)
