# Helpers shared by every folder's CMakeLists.txt.

# tavuko_library(<folder-name> SOURCES ... [LIBS ...] [VTK])
# Builds the static library tavuko_<name> from the listed sources; VTK modules are
# initialised when VTK is named.
function(tavuko_library name)
  cmake_parse_arguments(ARG "VTK" "" "SOURCES;LIBS" ${ARGN})
  set(target tavuko_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} Qt5::Core Qt5::Gui Qt5::Widgets Threads::Threads)
  if(ARG_VTK)
    target_link_libraries(${target} PUBLIC ${VTK_LIBRARIES})
    vtk_module_autoinit(TARGETS ${target} MODULES ${VTK_LIBRARIES})
    tavuko_pch(${target} VTK)
  else()
    tavuko_pch(${target})
  endif()
endfunction()

# tavuko_pch(<target> [VTK]): precompiled headers for Qt (and VTK).
function(tavuko_pch target)
  if(NOT TAVUKO_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "VTK" "" "" ${ARGN})
  set(headers <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> <vector> <string> <memory> <map>)
  if(ARG_VTK)
    list(APPEND headers <vtkSmartPointer.h> <vtkNew.h> <vtkObject.h> <vtkImageData.h> <vtkRenderer.h>
                        <vtkRenderWindow.h> <vtkActor.h> <vtkPolyData.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# tavuko_test(<folder-name> SOURCES ... LIBS ...): one GoogleTest executable per folder.
function(tavuko_test name)
  cmake_parse_arguments(ARG "VTK" "" "SOURCES;LIBS" ${ARGN})
  set(target test_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} tavuko_test_support GTest::gtest GTest::gmock Qt5::Test)
  if(ARG_VTK)
    target_link_libraries(${target} PRIVATE ${VTK_LIBRARIES})
    vtk_module_autoinit(TARGETS ${target} MODULES ${VTK_LIBRARIES})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Each test case runs as its own ctest entry so that one crash names its test.
  include(GoogleTest)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TAVUKO_TESTING=1" TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
