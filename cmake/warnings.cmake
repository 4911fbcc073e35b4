# The one place where the project's warning flags live. Every target of the
# project's own links stillfront::warnings; third-party code (GoogleTest) does not.
add_library(stillfront_warnings INTERFACE)
add_library(stillfront::warnings ALIAS stillfront_warnings)
target_compile_options(stillfront_warnings INTERFACE
  -Wall -Wextra -Werror
  -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wimplicit-fallthrough -Wnull-dereference -Wformat=2
  # Narrowing and sign changes are written out (static_cast, or a checked
  # conversion where the value may not fit), so every one is deliberate.
  -Wconversion -Wsign-conversion
)
