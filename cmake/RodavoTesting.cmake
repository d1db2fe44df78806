find_package(GTest REQUIRED)

# rodavo_shared_copy(<library>): <library>_shared, a shared library linked
# from the object files of the static library <library> (each source is
# compiled once for both; position-independent, as Qt asks of everything that
# uses it), with its usage requirements; a library it links that has a shared
# copy is replaced by that copy. The tests link these copies
# (RODAVO_SHARED_TEST_LIBS), so the libraries are linked once, not once per
# test program. A copy holds every object of the library, also those a test
# does not refer to, and their static objects are made in every test; from
# the static library a program takes only the objects it uses.
function(rodavo_shared_copy library)
    set(copy ${library}_shared)
    set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    add_library(${copy} SHARED $<TARGET_OBJECTS:${library}>)
    # No sources of its own, so nothing for moc.
    set_target_properties(${copy} PROPERTIES AUTOMOC OFF)
    if(NOT RODAVO_SANITIZE)
        # Every symbol resolved when linked, not when a test loads it. The
        # sanitizers' run-time is linked into the programs only.
        target_link_options(${copy} PRIVATE "LINKER:-z,defs")
    endif()
    target_include_directories(${copy}
                               INTERFACE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${copy}
                               INTERFACE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
    get_target_property(uses ${library} INTERFACE_LINK_LIBRARIES)
    foreach(use IN LISTS uses)
        if(TARGET ${use}_shared)
            set(use ${use}_shared)
        endif()
        target_link_libraries(${copy} PUBLIC ${use})
    endforeach()
endfunction()

# rodavo_test_library(<variable> <library>): the name of <library> as the tests
# link it, its shared copy when there is one.
function(rodavo_test_library variable library)
    if(TARGET ${library}_shared)
        set(library ${library}_shared)
    endif()
    set(${variable} ${library} PARENT_SCOPE)
endfunction()

# rodavo_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI]
#                 [GERMAN | GERMAN_TESTS <gtest filter>])
# One test program per call, registered in CTest. Core tests carry the label
# "core" (and "sanitize" in the sanitizer build); GUI tests run offscreen.
# GERMAN runs the program a second time as <name>_de_DE, under the locale of
# a German desktop (de_DE.UTF-8: decimal comma, German texts of the C
# library), label "german"; GERMAN_TESTS runs only the tests the filter names
# there (those that do not type or expect numbers in the English format).
function(rodavo_add_test name)
    cmake_parse_arguments(ARG "GUI;GERMAN" "GERMAN_TESTS" "SOURCES;LIBS" ${ARGN})
    if(ARG_GUI AND NOT RODAVO_GUI)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    rodavo_warnings(${name})
    set(libs)
    foreach(lib IN LISTS ARG_LIBS)
        rodavo_test_library(lib ${lib})
        list(APPEND libs ${lib})
    endforeach()
    rodavo_test_library(core rodavo_core)
    target_link_libraries(${name} PRIVATE rodavo_testsupport ${libs} GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    add_test(NAME ${name} COMMAND ${name})
    set(env "RODAVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(ARG_GUI)
        rodavo_test_library(gui rodavo_gui)
        target_link_libraries(${name} PRIVATE rodavo_guitestmain ${gui})
        rodavo_reuse_precompiled(${name} rodavo_gui)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
        set(labels gui)
    else()
        target_link_libraries(${name} PRIVATE ${core} GTest::gtest_main)
        rodavo_reuse_precompiled(${name} rodavo_core)
        set(labels core)
    endif()
    if(RODAVO_SANITIZE)
        list(APPEND labels sanitize)
        list(APPEND env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}" TIMEOUT 600)
    if(ARG_GERMAN OR ARG_GERMAN_TESTS)
        set(filter)
        if(ARG_GERMAN_TESTS)
            set(filter "--gtest_filter=${ARG_GERMAN_TESTS}")
        endif()
        add_test(NAME ${name}_de_DE COMMAND ${name} ${filter})
        list(APPEND env "LANG=de_DE.UTF-8" "LC_ALL=de_DE.UTF-8" "LANGUAGE=de")
        list(APPEND labels german)
        set_tests_properties(${name}_de_DE PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}"
                                                      TIMEOUT 600)
    endif()
endfunction()
