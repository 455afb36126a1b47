# Warnings are errors for the project's own targets; dependencies are included as SYSTEM headers.
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wformat=2 -Wno-format-nonliteral)
endfunction()
