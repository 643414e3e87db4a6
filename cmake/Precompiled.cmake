# The toolkit's headers precompiled once and shared: most of a fresh build's time went into
# parsing the same Qt and GoogleTest headers in every file. tavelin_strict() gives each target the
# precompiled headers that match it; targets without Qt get none.
#
# A precompiled header is only used by files compiled with the same macros as the header was, so
# there is one per kind of target: Qt Core alone or the widgets, with the test framework or not,
# with the strict Qt macros tavelin_strict() sets or not. Each is built by a small target of its
# own (tavelin_pch_<kind>) the first time a target of its kind asks for it. A file the compiler
# cannot give the header to (other macros, other options) is compiled without it, with a warning.
#
# A compiler launcher such as ccache caches whole files and would have to be told to trust
# precompiled headers (sloppiness settings of its own); with one set, the headers are left to it.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(_tavelin_pch_default OFF)
else()
  set(_tavelin_pch_default ON)
endif()
option(TAVELIN_PCH "Precompile Qt's and GoogleTest's headers, shared between targets"
       ${_tavelin_pch_default})

# The kinds of target with enough files to pay for a header of their own: the libraries and the
# test programs, all built with the strict macros. The program's own main, the odd helper program
# and the benches go without.
set(_tavelin_pch_kinds core_strict widgets_strict widgets_test_strict)

set(_tavelin_pch_std <algorithm> <functional> <map> <memory> <optional> <string> <string_view>
                     <vector>)
set(_tavelin_pch_core <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
                      <QString> <QStringList> <QTimer> <QUrl>)
set(_tavelin_pch_widgets <QAction> <QApplication> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
                         <QMenu> <QPushButton> <QTextBlock> <QTextCursor> <QTextDocument>
                         <QTextEdit> <QWidget>)
# Qt Test's own headers stay out: they name QT_TESTCASE_BUILDDIR, which Qt defines as each test
# target's own build folder, so no two folders could share them.
set(_tavelin_pch_test <gtest/gtest.h> <QTemporaryDir>)

# The target that builds the precompiled header of one kind, made on first use; its name in
# <out>.
function(_tavelin_pch_host kind out)
  set(_host tavelin_pch_${kind})
  if(NOT TARGET ${_host})
    set(_source ${CMAKE_BINARY_DIR}/precompiled/${_host}.cpp)
    if(NOT EXISTS ${_source})
      file(WRITE ${_source} "// Only here so the precompiled header has a target to be built by.\n")
    endif()
    add_library(${_host} OBJECT ${_source})
    set_target_properties(${_host} PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL ON)
    set(_headers ${_tavelin_pch_std} ${_tavelin_pch_core})
    set(_libs Qt6::Core)
    if(kind MATCHES "widgets")
      list(APPEND _headers ${_tavelin_pch_widgets})
      # The modules every window target links, so the toolkit's own module macros match too.
      list(APPEND _libs Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::WebEngineWidgets Qt6::Quick)
    endif()
    if(kind MATCHES "test")
      list(APPEND _headers ${_tavelin_pch_test})
      list(APPEND _libs GTest::gtest)
    endif()
    target_link_libraries(${_host} PRIVATE ${_libs})
    target_compile_options(${_host} PRIVATE -Wall -Wextra)
    if(kind MATCHES "_strict$")
      target_compile_definitions(${_host} PRIVATE ${TAVELIN_STRICT_QT_DEFINITIONS})
    endif()
    target_precompile_headers(${_host} PRIVATE ${_headers})
  endif()
  set(${out} ${_host} PARENT_SCOPE)
endfunction()

# tavelin_precompiled(<target> <strict>): the shared precompiled headers that fit <target>, by
# what it links directly: Qt Core alone or the widgets (directly or through our libraries), and
# the test framework or not. Call after the target's libraries are linked.
function(tavelin_precompiled target strict)
  if(NOT TAVELIN_PCH)
    return()
  endif()
  get_target_property(_type ${target} TYPE)
  if(NOT _type MATCHES "EXECUTABLE|LIBRARY" OR _type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  get_target_property(_options ${target} COMPILE_OPTIONS)
  if(_options MATCHES "-fsanitize")
    return()  # compiled differently from every shared header
  endif()
  get_target_property(_libs ${target} LINK_LIBRARIES)
  if(_libs MATCHES "tavelin_(platform|editor|test_support|test_main|pane_bench)|Qt6::(Widgets|Gui|Test)")
    set(_kind widgets)
  elseif(_libs MATCHES "Qt6::|tavelin_(formats|preview|commandline)")
    set(_kind core)
  else()
    return()  # plain C++: nothing of the toolkit's to share
  endif()
  if(_kind STREQUAL "widgets" AND (_libs MATCHES "tavelin_test_(support|main)" OR
                                   (_libs MATCHES "Qt6::Test" AND _libs MATCHES "GTest::")))
    set(_kind widgets_test)
  elseif(_kind STREQUAL "core" AND _libs MATCHES "GTest::")
    set(_kind core_test)
  endif()
  if(strict)
    string(APPEND _kind _strict)
  endif()
  # A header of its own only pays for the kinds many files are compiled as.
  if(NOT _kind IN_LIST _tavelin_pch_kinds)
    return()
  endif()
  _tavelin_pch_host(${_kind} _host)
  target_precompile_headers(${target} REUSE_FROM ${_host})
  # A header the compiler cannot use costs time, not correctness: say so without failing.
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
endfunction()
