# cmake -DDOC=docs/component.md -DOUT=c_client.c -P extract_c_example.cmake
# Writes the C example of the component's documentation, the code block
# that follows the line "<!-- c_client.c -->", to OUT, so that the example
# the reader sees is the one the test suite compiles.
file(READ "${DOC}" text)
string(FIND "${text}" "<!-- c_client.c -->" marker)
if(marker EQUAL -1)
  message(FATAL_ERROR "${DOC} has no <!-- c_client.c --> block")
endif()
string(SUBSTRING "${text}" ${marker} -1 text)
string(FIND "${text}" "```c\n" start)
string(FIND "${text}" "\n```\n" end)
if(start EQUAL -1 OR end EQUAL -1 OR end LESS start)
  message(FATAL_ERROR "${DOC}: no ```c code block after <!-- c_client.c -->")
endif()
math(EXPR start "${start} + 5")
math(EXPR length "${end} - ${start} + 1")
string(SUBSTRING "${text}" ${start} ${length} code)
file(WRITE "${OUT}.new" "${code}")
# Rewritten only when the block changed, so that the build does not redo it.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
