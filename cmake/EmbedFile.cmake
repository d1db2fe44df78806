# rodavo_embed_file(<target> <input> <symbol>)
# Compiles the bytes of <input> into <target> as
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>_size;
# The source is written at configure time; editing <input> re-runs configure.
function(rodavo_embed_file target input symbol)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp")
    file(READ "${input}" hex HEX)
    string(LENGTH "${hex}" hexlen)
    math(EXPR size "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
    file(CONFIGURE OUTPUT "${out}" CONTENT
         "// Generated from ${input}; do not edit.\n#include <cstddef>\nextern const unsigned char ${symbol}[] = {\n${bytes}0x00};\nextern const std::size_t ${symbol}_size = ${size};\n"
         @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
    target_sources(${target} PRIVATE "${out}")
endfunction()
