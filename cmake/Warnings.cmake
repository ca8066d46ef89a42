# Warnings shared by every target of the project.
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  # GCC 12 reports overlapping copies inside std::string's own inlined code at -O2
  # (GCC bug 105329): none of them is in this project's code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # The compiled game's functions have C linkage only so that their names do not depend on
  # the namespace of the file that defines them (game/README.md); C never calls them.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-return-type-c-linkage)
  endif()
endfunction()
