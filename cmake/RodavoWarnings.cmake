# Our own targets build with warnings on; the count is kept at zero.
function(rodavo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wnon-virtual-dtor -Woverloaded-virtual)
endfunction()
