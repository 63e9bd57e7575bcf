# The program as a teacher runs it from a terminal to write worksheets: no display of any kind, no
# window. A good command writes its file and says nothing; a bad one says one German line on
# standard error, ends with status 2 and leaves no file behind.
# Run as: cmake -DPROGRAM=<tavelin2_P> -DWORK=<scratch folder> -P worksheet_command_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")

# Runs the program with `ARGN` as its arguments, without a display; sets status, out and err.
# `as_user` run by root runs it as user nobody, for whom file permissions count (root may write
# into any folder).
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
macro(run as_user)
    set(prefix "")
    if(${as_user} AND uid EQUAL 0)
        set(prefix setpriv --reuid=65534 --regid=65534 --clear-groups)
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${prefix} ${PROGRAM} ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
endmacro()

macro(fail what)
    string(APPEND failures "\n${what}")
endmacro()

# A good command: status 0, nothing printed, the file there.
function(expect_written file)
    run(FALSE ${ARGN} --out "${WORK}/${file}")
    if(NOT status STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "")
        fail("${ARGN} ${file}: status ${status}, printed '${out}${err}'")
    elseif(NOT EXISTS "${WORK}/${file}")
        fail("${ARGN}: no ${file} written")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A bad command: status 2, exactly `line` on standard error, nothing on standard output, no file
# where --out (the last argument) pointed and nothing new in `folder`.
function(expect_refused as_user folder line)
    file(GLOB before "${folder}/*")
    run(${as_user} ${ARGN})
    file(GLOB after "${folder}/*")
    if(NOT status STREQUAL "2")
        fail("${ARGN}: status ${status}, expected 2")
    endif()
    if(NOT out STREQUAL "" OR NOT err STREQUAL "${line}\n")
        fail("${ARGN}:\n  said     '${out}${err}'\n  expected '${line}'")
    endif()
    list(GET ARGN -1 target)
    if(NOT "${before}" STREQUAL "${after}" OR EXISTS "${target}")
        fail("${ARGN}: left a file behind: ${after}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The text of a written PDF, as laid out on its pages.
function(pdf_text file variable)
    execute_process(COMMAND pdftotext -layout -enc UTF-8 "${WORK}/${file}" -
                    RESULT_VARIABLE status OUTPUT_VARIABLE text)
    if(NOT status EQUAL 0)
        fail("pdftotext ${file}: ${status}")
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# --- Good commands ---
# Page 1 at 300 and 300: div cx leaves 219 in AX and 136 in DX.
expect_written(page1.pdf --worksheet 1 --numbers 300,300)
pdf_text(page1.pdf text)
if(NOT text MATCHES "\n *12 +13 +div cx +4 +219 +300 +136")
    fail("page1.pdf has no row for div cx with AX = 219:\n${text}")
endif()
# The class version ends with its solution.
expect_written(class.pdf --worksheet=1 --numbers=300,300 --class)
pdf_text(class.pdf text)
if(NOT text MATCHES "Name:" OR NOT text MATCHES "Lösung zu Seite 1")
    fail("class.pdf lacks the name line or the solution page:\n${text}")
endif()
# The field rules: $FFFF and -1 are page 4's basis 65535 and expon -1, 2^32 - 1 passes.
expect_written(page4.csv --worksheet 4 --numbers $FFFF,-1 --passes 1)
file(STRINGS "${WORK}/page4.csv" records ENCODING UTF-8)
list(LENGTH records count)
list(GET records 0 header)
list(GET records -1 last)
if(NOT header MATCHES "^.?Schritt;Zeile;Befehl;Pascal-Zeile;EAX;EAX hex;"
   OR NOT records MATCHES "von 4294967295 Durchläufen insgesamt"
   OR NOT last MATCHES "^8589934593;7;mov erg, eax;"
   OR NOT count EQUAL 12)
    # Before the loop, pass 1, a row left out, pass 3 (65535^3 carries out of EAX: CF = 1), a
    # row left out, the last pass and mov erg, eax.
    fail("page4.csv is not one header and 11 rows ending at step 8589934593:\n${records}")
endif()

# --- Bad commands: each says its line ---
set(out "${WORK}/bad.pdf")
expect_refused(FALSE "${WORK}"
    "Eine Seite „7“ gibt es nicht: Die Seiten sind 1, 2, 3 und 4."
    --worksheet 7 --numbers 1,2 --out "${out}")
expect_refused(FALSE "${WORK}"
    "Es fehlen die Zahlen: Seite 1 rechnet mit --numbers A,B."
    --worksheet 1 --out "${out}")
expect_refused(FALSE "${WORK}"
    "„drei“ für A ist keine Zahl. Erlaubt sind ganze Zahlen wie „300“ oder „-1“ und hexadezimale nach „$“, „x“ oder „0x“ wie „$FFFF“."
    --worksheet 3 --numbers drei --out "${out}")
expect_refused(FALSE "${WORK}"
    "Unbekannte Angabe „--farbe“. Möglich sind --worksheet SEITE, --numbers ZAHLEN, --class oder --both, --passes N und --out DATEI.pdf oder DATEI.csv."
    --worksheet 1 --numbers 1,2 --farbe rot --out "${out}")

# --- Files that cannot be written ---
expect_refused(FALSE "${WORK}"
    "Den Ordner „${WORK}/fehlt“ gibt es nicht. Es wurde nichts gespeichert."
    --worksheet 1 --numbers 300,300 --out "${WORK}/fehlt/blatt.pdf")
# Not even root may create a file in /proc.
expect_refused(FALSE "${WORK}"
    "Die Datei „/proc/blatt.csv“ lässt sich nicht anlegen: In diesen Ordner kann nicht geschrieben werden, oder der Name ist dort nicht erlaubt. Es wurde nichts gespeichert."
    --worksheet 2 --numbers 1,2 --out /proc/blatt.csv)
# A folder that no one but root may write into. User nobody must be able to reach the program
# and the folder, wherever the clone lies (a home folder only root may enter, say): both go into
# a fresh folder that everyone may enter, with the program copied there.
set(program "${PROGRAM}")
if(uid EQUAL 0)
    execute_process(COMMAND mktemp -d /tmp/tavelin2-worksheet-XXXXXX
                    OUTPUT_VARIABLE reachable OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(CHMOD "${reachable}" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(COPY "${PROGRAM}" DESTINATION "${reachable}")
    get_filename_component(name "${PROGRAM}" NAME)
    set(PROGRAM "${reachable}/${name}")
else()
    set(reachable "${WORK}")
endif()
set(readonly "${reachable}/nur-lesen")
file(MAKE_DIRECTORY "${readonly}")
file(CHMOD "${readonly}" DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
expect_refused(TRUE "${readonly}"
    "In den Ordner „${readonly}“ darf dieses Programm nicht schreiben (keine Schreibberechtigung). Es wurde nichts gespeichert."
    --worksheet 1 --numbers 300,300 --out "${readonly}/blatt.pdf")
if(uid EQUAL 0)
    file(REMOVE_RECURSE "${reachable}")
endif()
set(PROGRAM "${program}")

# --- The same command line's other tasks: help and the check of handed-in files ---
# Runs the program and expects `expected` as its status and each regular expression in
# `out_pattern` and `err_pattern` to match standard output and standard error ("^$": nothing).
function(expect_status expected out_pattern err_pattern)
    run(FALSE ${ARGN})
    if(NOT status STREQUAL "${expected}" OR NOT out MATCHES "${out_pattern}"
       OR NOT err MATCHES "${err_pattern}")
        fail("${ARGN}:\n  status ${status}, expected ${expected}\n  said '${out}' '${err}'")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect_status(0 "Exit-Status:\n  0  alle Ergebnisse gleich" "^$" --help)
expect_status(0 "^Tavelin 2: Assemblerbefehle [0-9.]+\n$" "^$" --version)
set(check "${WORK}/abgaben")
file(MAKE_DIRECTORY "${check}")
file(WRITE "${check}/potenz.asm" "asm\n   mov eax, 1\n   mov ecx, expon\n   cmp ecx, 0\n   jle @a2\n   @a1:\n   mul basis\n   loop @a1\n   @a2:\n   mov erg, eax\nend\n")
file(WRITE "${check}/ohne-abfrage.asm" "asm\r\n   mov eax, 1\r\n   mov ecx, expon\r\n   @a1:\r\n   mul basis\r\n   loop @a1\r\n   mov erg, eax\r\nend\r\n")
file(WRITE "${check}/tippfehler.asm" "asm\n   mov eax, 1\n   mov erg, ebx\n   mv eax, 2\nend\n")
# Both spellings of every option.
expect_status(0 "erg = 81, Pascal: 81, gleich" "^$"
    --check=${check}/potenz.asm --page=4 --numbers 3,4 --numbers=3,0)
# Without the guard, 2^32 passes of mul basis: 2 to the power 2^32 leaves 0 in 32 bits.
expect_status(1 "^basis = 2, expon = 0\n  erg = 0, Pascal: 1, anders\n$" "^$"
    --check ${check}/ohne-abfrage.asm --page 4 --numbers 2,0)
# A class at once: a line per file in their order, the count; the message as compilers write it.
expect_status(3
    "potenz.asm: gleich\n.*ohne-abfrage.asm: anders: erg bei basis = 2, expon = 0\n.*tippfehler.asm: nicht prüfbar: Zeile 4, Spalte 4: .*\n3 Dateien: 1 gleich, 1 anders, 1 nicht prüfbar\n$"
    "^${check}/tippfehler.asm:4:4: [^\n]+\n$"
    --check ${check}/potenz.asm ${check}/ohne-abfrage.asm ${check}/tippfehler.asm
    --page 4 --numbers 3,4 --numbers 2,0 --csv ${check}/noten.csv)
set(table "")
if(EXISTS "${check}/noten.csv")
    file(READ "${check}/noten.csv" table)
endif()
string(REGEX MATCHALL "\n" records "${table}")
list(LENGTH records count)
if(NOT count EQUAL 7 OR NOT table MATCHES "ohne-abfrage.asm;anders;2;0;0;1;anders;;;"
   OR NOT table MATCHES "tippfehler.asm;nicht prüfbar;3;4;;;;Unbekannter Befehl „mv“.;4;4")
    fail("noten.csv is not a header and two records for each of three files:\n${table}")
endif()
# The check's mistakes in the command line: status 2, one line, the check's own options.
expect_status(2 "^$"
    "^Unbekannte Angabe „--class“. Möglich sind bei --check: [^\n]+\n$"
    --check ${check}/potenz.asm --page 4 --numbers 3,4 --class)
expect_status(2 "^$"
    "^„4294967296“ für expon ist keine Zahl, die ein Integer fasst: Erlaubt sind „-2147483648“ bis „2147483647“, hexadezimal bis „\\$FFFFFFFF“.\n$"
    --check ${check}/potenz.asm --page 4 --numbers 3,4294967296)

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
