# Helpers shared by every folder's CMakeLists.txt.

# tavuko_compiler_checks(): the warnings of the project's own code, warnings as errors
# (TAVUKO_WERROR), the sanitizers (TAVUKO_SANITIZE). Called once, before the folders are
# added, so that it reaches every target of the project. The libraries' headers come through
# imported targets or SYSTEM include paths: their warnings are not ours.
macro(tavuko_compiler_checks)
  add_compile_options(-Wall -Wextra)
  if(TAVUKO_WERROR)
    add_compile_options(-Werror)
  endif()
  if(TAVUKO_SANITIZE)
    # Line numbers in the reports; -O1 keeps the build and the run short.
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1 -DNDEBUG")
    set(CMAKE_C_FLAGS_RELEASE "-O1 -g1 -DNDEBUG")
    # vptr checks need every library built with them (Qt and VTK are not): left out.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # The debug information names the source root as ".": with -g the compiler cache keys
    # each object on the folder it is built in unless the paths are mapped, so that another
    # checkout (CI's clone) would rebuild every file.
    add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
  endif()
endmacro()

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
    tavuko_vtk_autoinit(${target})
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
    tavuko_vtk_autoinit(${target})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # GoogleTest's assertions are if-else statements of their own: one as the whole body of an
  # unbraced "if" is how the suites check a case's optional parts.
  target_compile_options(${target} PRIVATE -Wno-dangling-else)
  # A failed comparison of Qt values prints them readably: every test source sees the same
  # printers (ImpressaoQt.h), first.
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/ImpressaoQt.h)
  # Each test case runs as its own ctest entry so that one crash names its test.
  include(GoogleTest)
  # Labelled with the folder's name, so that a run can pick suites (ctest -L).
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TAVUKO_TESTING=1" TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
               LABELS ${name})
endfunction()

# tavuko_folder_library(<name> [VTK] [ITK] [LIBS ...]): the library of a source folder, from
# every .cpp/.h/.ui/.qrc file in it (sub-folders excluded).
function(tavuko_folder_library name)
  cmake_parse_arguments(ARG "VTK;ITK" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources MATCHES "\\.cpp")
    return()   # a folder joins the build with its first source file
  endif()
  tavuko_existing_libs(libs ${ARG_LIBS})
  set(flags)
  if(ARG_VTK)
    set(flags VTK)
  endif()
  tavuko_library(${name} ${flags} SOURCES ${sources} LIBS ${libs})
  set_property(GLOBAL APPEND PROPERTY TAVUKO_LIBRARIES tavuko_${name})
  if(ARG_ITK)
    # ITK stays inside this library's sources: its headers are private.
    target_include_directories(tavuko_${name} SYSTEM PRIVATE ${ITK_INCLUDE_DIRS})
    target_link_libraries(tavuko_${name} PRIVATE ${ITK_LIBRARIES})
  endif()
endfunction()

# tavuko_folder_test(<name> [VTK] [ITK] LIBS ...): the test executable of a tests/ folder,
# from every .cpp in it and its sub-folders.
function(tavuko_folder_test name)
  cmake_parse_arguments(ARG "VTK;ITK" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    return()
  endif()
  tavuko_existing_libs(libs ${ARG_LIBS})
  set(flags)
  if(ARG_VTK)
    set(flags VTK)
  endif()
  tavuko_test(${name} ${flags} SOURCES ${sources} LIBS ${libs})
  if(ARG_ITK)
    target_include_directories(test_${name} SYSTEM PRIVATE ${ITK_INCLUDE_DIRS})
    target_link_libraries(test_${name} PRIVATE ${ITK_LIBRARIES})
  endif()
endfunction()

# tavuko_existing_libs(<out> libs...): the given libraries less the tavuko_* ones whose
# folders have no code yet.
function(tavuko_existing_libs out)
  set(result)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^tavuko_" AND NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND result ${lib})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# tavuko_vtk_autoinit(<target>): VTK's module initialisation for a target, with the generated
# header named relative to the build folder (found through an include path) rather than by its
# absolute path inside a definition. ccache rewrites include paths under its base directory but
# not the text of a definition, so the absolute form made every compile line differ between two
# checkouts of the tree and no clone could reuse the cache.
function(tavuko_vtk_autoinit target)
  vtk_module_autoinit(TARGETS ${target} MODULES ${VTK_LIBRARIES})
  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  if(NOT defs)
    return()
  endif()
  string(REPLACE "\"${CMAKE_BINARY_DIR}/CMakeFiles/" "\"CMakeFiles/" defs "${defs}")
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${defs}")
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR})
endfunction()
