# Writes the bytes of INPUT into OUTPUT as a C++ array named NAME
# (cmake -DINPUT=.. -DOUTPUT=.. -DNAME=.. -P embed.cmake).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}.\nextern const unsigned char ${NAME}[] = {\n${bytes}\n};\nextern const unsigned ${NAME}Size = ${size};\n")
