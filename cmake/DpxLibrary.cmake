# One static library per source folder; every .cpp of the folder belongs to it, so adding a
# file needs no edit here.
# LINKS are the floors and packages its headers use (PUBLIC); PRIVATE_LINKS those only its sources use.
function(dpx_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    if(NOT _sources)
        # A floor whose code has not arrived yet still links as a name.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
        return()
    endif()
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# One test executable per folder under tests/: every .cpp there; GoogleTest cases are
# registered with CTest one by one. PLATFORM replaces the Qt platform they run on ("offscreen"),
# e.g. to give the offscreen platform a configuration of screens.
function(dpx_test name)
    cmake_parse_arguments(ARG "" "PLATFORM" "LINKS" ${ARGN})
    if(NOT ARG_PLATFORM)
        set(ARG_PLATFORM offscreen)
    endif()
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${_sources})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} dpx_testsupport GTest::gtest Qt6::Test)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # Fixtures are found through a compiled-in path: CTest keeps only one ENVIRONMENT entry here.
    target_compile_definitions(${name} PRIVATE DPX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}")
endfunction()
