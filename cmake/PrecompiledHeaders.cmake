# Precompiled headers for every C++ target: the Qt, standard-library and GoogleTest headers that
# nearly every source reads (parsing them was most of each source's compile time). Only headers
# from outside the project are precompiled, so a change of the project's own headers rebuilds no
# more than before.
#
# One target of each kind builds the precompiled header and every target of the kind reuses it. A
# kind is what must be the same for GCC to take a precompiled header: the visibility settings and
# the headers the target can reach (widgets, GoogleTest). Executables and libraries share one, as
# both are compiled position-independent (-fPIC, which Qt asks for). A precompiled header GCC
# cannot take is read as text, with a warning (-Winvalid-pch): slower, never wrong.

set(VX_PCH_CORE
    <QString> <QStringList> <QList> <QVariant> <QHash> <QMap> <QObject> <QFile> <QDir> <QFileInfo>
    <QDateTime> <QRegularExpression> <QTemporaryDir> <QPointer> <QTimer>
    <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <vector>)
set(VX_PCH_WIDGETS
    <QApplication> <QWidget> <QDialog> <QAction> <QAbstractButton> <QLabel> <QLineEdit> <QPushButton>
    <QComboBox> <QCheckBox> <QGroupBox> <QTreeWidget> <QPlainTextEdit> <QMessageBox> <QPainter>
    <QHBoxLayout> <QVBoxLayout> <QGridLayout>)
set(VX_PCH_GTEST <gtest/gtest.h>)

include(${CMAKE_CURRENT_LIST_DIR}/TargetsBelow.cmake)

# Every library the target links, directly or through the libraries it links.
function(vx_link_closure target out)
  set(seen)
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending)
  endif()
  while(pending)
    list(POP_FRONT pending lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen OR lib MATCHES "^\\$<")
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib})
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        list(APPEND pending ${aliased})
      endif()
      get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND pending ${more})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The target that builds the precompiled header of a kind: an object library of one empty source
# with only what every target of the kind has (GCC takes a precompiled header only where each
# macro defined when it was made is defined alike, so no target's own definitions may be in it).
function(vx_pch_owner key headers libs visibility inlines)
  set(owner VXPrecompiled_${key})
  set(source ${CMAKE_BINARY_DIR}/precompiled/${key}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The source of the precompiled headers' target.\n")
  add_library(${owner} OBJECT ${source})
  target_link_libraries(${owner} PRIVATE ${libs})
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  if(visibility)
    set_target_properties(${owner} PROPERTIES CXX_VISIBILITY_PRESET ${visibility})
  endif()
  if(inlines)
    set_target_properties(${owner} PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
  endif()
  target_precompile_headers(${owner} PRIVATE ${headers})
endfunction()

function(vx_precompile_headers)
  vx_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(owners)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    vx_link_closure(${target} libs)
    if(NOT ("Qt6::Core" IN_LIST libs OR "Qt::Core" IN_LIST libs))
      continue()
    endif()
    set(headers ${VX_PCH_CORE})
    set(owner_libs Qt6::Core)
    set(kind core)
    if("Qt6::Widgets" IN_LIST libs OR "Qt::Widgets" IN_LIST libs)
      list(APPEND headers ${VX_PCH_WIDGETS})
      list(APPEND owner_libs Qt6::Widgets)
      string(APPEND kind _widgets)
    endif()
    if("GTest::gtest" IN_LIST libs OR "GTest::gtest_main" IN_LIST libs)
      list(APPEND headers ${VX_PCH_GTEST})
      list(APPEND owner_libs GTest::gtest)
      string(APPEND kind _gtest)
    endif()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
    if(visibility)
      string(APPEND kind _${visibility})
    endif()
    if(inlines)
      string(APPEND kind _inlineshidden)
    endif()
    if(NOT kind IN_LIST owners)
      list(APPEND owners ${kind})
      vx_pch_owner(${kind} "${headers}" "${owner_libs}" "${visibility}" "${inlines}")
    endif()
    target_precompile_headers(${target} REUSE_FROM VXPrecompiled_${kind})
  endforeach()
endfunction()
