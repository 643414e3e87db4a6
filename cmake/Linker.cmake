# Linking the test programs against the toolkit, with debug information, took a large share of a
# fresh build with the system's default linker; LLVM's linker does the same work in a fraction of
# the time. Used when the compiler can use it; TAVELIN_LINKER=default keeps the system's.
set(TAVELIN_LINKER "lld" CACHE STRING "Linker the compiler is told to use (lld, gold, mold, default)")
if(NOT TAVELIN_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${TAVELIN_LINKER}" TAVELIN_HAS_LINKER_${TAVELIN_LINKER})
  if(TAVELIN_HAS_LINKER_${TAVELIN_LINKER})
    add_link_options(-fuse-ld=${TAVELIN_LINKER})
  else()
    message(STATUS "Linker ${TAVELIN_LINKER} not found; linking with the system's default")
  endif()
endif()
