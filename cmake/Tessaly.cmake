# Helpers for the project's targets.

# Every .cpp directly in the given folders, into the variable named by out.
function(tessaly_sources_of out)
    set(sources)
    foreach(dir ${ARGN})
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A static library of every .cpp under the given folders but the EXCLUDE files (an interface
# library while they hold none yet), linked with the project's warnings and sanitizers.
function(tessaly_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
    tessaly_sources_of(sources ${ARG_DIRS})
    foreach(file ${ARG_EXCLUDE})
        get_filename_component(file ${file} ABSOLUTE)
        list(REMOVE_ITEM sources ${file})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC tessaly_options ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE tessaly_options ${ARG_DEPS})
    endif()
endfunction()

# A GoogleTest program of every .cpp under the given folders, each test registered with CTest.
function(tessaly_test_program name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    tessaly_sources_of(sources ${ARG_DIRS})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp ${sources})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock PkgConfig::SDL2_IMAGE
                                          ${ARG_DEPS})
    # Where the tests' own files (reference pictures, scripts) live. Not __FILE__: a compiler
    # cache may record it relative to the build folder.
    target_compile_definitions(${name} PRIVATE TESSALY_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()
