# rodavo_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI]
#                 [GERMAN | GERMAN_TESTS <gtest filter>])
# One test program per call, registered in CTest. Core tests carry the label
# "core" (and "sanitize" in the sanitizer build); GUI tests run offscreen.
# GERMAN runs the program a second time as <name>_de_DE, under the locale of
# a German desktop (de_DE.UTF-8: decimal comma, German texts of the C
# library), label "german"; GERMAN_TESTS runs only the tests the filter names
# there (those that do not type or expect numbers in the English format).
find_package(GTest REQUIRED)

function(rodavo_add_test name)
    cmake_parse_arguments(ARG "GUI;GERMAN" "GERMAN_TESTS" "SOURCES;LIBS" ${ARGN})
    if(ARG_GUI AND NOT RODAVO_GUI)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    rodavo_warnings(${name})
    target_link_libraries(${name} PRIVATE rodavo_testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    add_test(NAME ${name} COMMAND ${name})
    set(env "RODAVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE rodavo_guitestmain rodavo_gui)
        rodavo_reuse_precompiled(${name} rodavo_gui)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
        set(labels gui)
    else()
        target_link_libraries(${name} PRIVATE rodavo_core GTest::gtest_main)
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
