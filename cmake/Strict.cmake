# Our own code builds with every warning shown; third-party headers come in as system headers.
# Warnings are errors for developers and CI (TAVELIN_WERROR=ON, which .ci/run sets); a packager's
# build with another compiler or optimisation level must never fail on a new warning.
option(TAVELIN_WERROR "Treat warnings in our own code as errors" OFF)
set(TAVELIN_STRICT_QT_DEFINITIONS
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)
function(tavelin_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TAVELIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  get_target_property(_libs ${target} LINK_LIBRARIES)
  set(_strict_qt OFF)
  # Test programs reach Qt through the test support libraries.
  if(_libs MATCHES "Qt6::|tavelin_test_(support|main)")
    set(_strict_qt ON)
    target_compile_definitions(${target} PRIVATE ${TAVELIN_STRICT_QT_DEFINITIONS})
  endif()
  # The shared precompiled headers (cmake/Precompiled.cmake); fuzz projects built on their own
  # have none.
  if(COMMAND tavelin_precompiled)
    tavelin_precompiled(${target} ${_strict_qt})
  endif()
endfunction()
