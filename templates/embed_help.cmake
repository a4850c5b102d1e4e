# Writes the user guide into a C++ source as one string, so that the installer and the
# template builder carry it: cmake -DIN=guide.html -DOUT=help_file.cpp -P embed_help.cmake
file(READ "${IN}" text)
string(FIND "${text}" ")corvanelhelp" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the text )corvanelhelp, which ends the embedded string")
endif()
file(WRITE "${OUT}.tmp" "// Generated from docs/help/corvanel.html by templates/embed_help.cmake.\n"
  "namespace corvanel::templates {\nextern const char kHelpHtml[];\n"
  "const char kHelpHtml[] = R\"corvanelhelp(${text})corvanelhelp\";\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
