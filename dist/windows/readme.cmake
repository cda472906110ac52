# Writes the readme of the Windows zip and installer: the Japanese from the sections of the
# Japanese guide marked <!-- readme.txt --> ... <!-- /readme.txt -->, as plain text, then the
# English part. UTF-8 with a byte order mark and CR LF, as Notepad of any Windows reads it.
#
#     cmake -DGUIDE=README.ja.md -DENGLISH=readme.en.txt -DOUTPUT=readme.txt -P readme.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${GUIDE} guide)
file(READ ${ENGLISH} english)

set(japanese "")
while(TRUE)
    string(FIND "${guide}" "<!-- readme.txt -->\n" start)
    if(start EQUAL -1)
        break()
    endif()
    math(EXPR start "${start} + 20")
    string(SUBSTRING "${guide}" ${start} -1 guide)
    string(FIND "${guide}" "<!-- /readme.txt -->\n" end)
    if(end EQUAL -1)
        message(FATAL_ERROR "${GUIDE}: a readme.txt section is not closed")
    endif()
    string(SUBSTRING "${guide}" 0 ${end} section)
    string(STRIP "${section}" section)
    string(APPEND japanese "${section}\n\n")
    math(EXPR end "${end} + 21")
    string(SUBSTRING "${guide}" ${end} -1 guide)
endwhile()
if(japanese STREQUAL "")
    message(FATAL_ERROR "${GUIDE} marks no readme.txt section")
endif()

# Markdown made plain: headings marked ■ and □, no code quotes, bold or link targets.
string(PREPEND japanese "\n")
string(REPLACE "\n## " "\n■ " japanese "${japanese}")
string(REPLACE "\n### " "\n□ " japanese "${japanese}")
string(REPLACE "`" "" japanese "${japanese}")
string(REPLACE "**" "" japanese "${japanese}")
string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" japanese "${japanese}")

string(ASCII 239 187 191 bom)
set(text "${bom}ピロネア (pironea)\n${japanese}----\n\n${english}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
