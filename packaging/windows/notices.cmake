# LICENZE.txt, shipped in the Windows folder and shown by the installer before it installs: the
# notices and the licence texts of every part of others the folder holds, and where the source of
# each is. The texts are the ones Debian installs with the packages the parts are built from
# (their copyright files and /usr/share/common-licenses), never fetched. Tinctor's own licence
# has not been chosen: the file states none for it.
#
# tinctor_write_notices(OUTPUT QT_PREFIX): QT_PREFIX is the Qt for Windows that
# scripts/build-qt-windows cached, whose stamp names the Debian source it was built from.

function(tinctor_debian_package package var)
    execute_process(
        COMMAND dpkg-query -W "-f=\${Version}\t\${source:Package}\t\${source:Version}" ${package}
        OUTPUT_VARIABLE fields RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR fields STREQUAL "")
        message(FATAL_ERROR "${package} is not installed: its licence cannot be shipped "
            "(scripts/install-deps windows)")
    endif()
    string(REPLACE "\t" ";" fields "${fields}")
    set(${var} "${fields}" PARENT_SCOPE)
endfunction()

# One licence text, under a heading, as it is on this system.
function(tinctor_append_text out heading path)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${path} is missing: its package is not installed")
    endif()
    file(READ "${path}" content)
    string(LENGTH "${heading}" length)
    # No longer than the installer's page is wide.
    if(length GREATER 60)
        set(length 60)
    endif()
    string(REPEAT "=" ${length} rule)
    set(${out} "${${out}}\n\n${rule}\n${heading}\n${rule}\n\n${content}" PARENT_SCOPE)
endfunction()

function(tinctor_write_notices output qtPrefix)
    set(stamp "${qtPrefix}/tinctor-qt-complete")
    if(NOT EXISTS "${stamp}")
        message(FATAL_ERROR "${qtPrefix} was not built by scripts/build-qt-windows: the source "
            "of the Qt it ships cannot be named (make windows-qt)")
    endif()
    file(STRINGS "${stamp}" qtBuilt)
    list(GET qtBuilt 0 qtFrom)
    list(GET qtBuilt 1 qtOptions)
    string(REGEX REPLACE "^configure options: *" "" qtOptions "${qtOptions}")
    if(NOT qtFrom MATCHES "^Qt ([0-9.]+) .* Debian's qt6-base_(.+)\\.dsc$")
        message(FATAL_ERROR "${stamp} does not name a Debian qt6-base source: ${qtFrom}")
    endif()
    set(qtVersion ${CMAKE_MATCH_1})
    set(qtSource ${CMAKE_MATCH_2})
    string(REPLACE "+" "%2B" qtSourceInAddress "${qtSource}")

    tinctor_debian_package(libqt6core6 qtHost)
    tinctor_debian_package(qt6-translations-l10n translations)
    tinctor_debian_package(gcc-mingw-w64-x86-64-posix-runtime gcc)
    tinctor_debian_package(mingw-w64-x86-64-dev mingw)
    list(GET translations 0 translationsVersion)
    list(GET gcc 0 gccVersion)
    list(GET gcc 1 gccSourcePackage)
    list(GET gcc 2 gccSourceVersion)
    list(GET mingw 0 mingwVersion)
    list(GET mingw 1 mingwSourcePackage)
    list(GET mingw 2 mingwSourceVersion)

    set(title "${TINCTOR_PRODUCT_NAME} ${TINCTOR_VERSION_TEXT} - avvisi di licenza dei componenti di terze parti")
    string(LENGTH "${title}" length)
    string(REPEAT "=" ${length} rule)
    set(text "${title}
${rule}

Questa cartella contiene, oltre a ${TINCTOR_PRODUCT_NAME}, programmi e librerie di altri,
distribuiti secondo le loro licenze, riportate per intero in fondo a questo file.
La licenza di ${TINCTOR_PRODUCT_NAME} stesso non è ancora stata scelta dal suo proprietario:
questo file non ne indica alcuna.

1. Qt ${qtVersion}
   File: Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll,
   styles\\qwindowsvistastyle.dll.
   Copyright (C) The Qt Company Ltd. e gli altri autori elencati nel file
   copyright di Debian qui sotto (A), che elenca anche le licenze del codice
   di terze parti compreso nelle librerie (zlib, libpng, PCRE2, HarfBuzz,
   double-conversion, md4c e altri).
   Licenza: GNU Lesser General Public License versione 3 (LGPL-3, testo C),
   che integra la GNU General Public License versione 3 (GPL-3, testo D).
   Codice sorgente: Qt è compilato, senza modifiche, dal pacchetto sorgente
   qt6-base di Debian, versione ${qtSource}, configurato con
   ${qtOptions}
   Si ottiene con \"apt-get source qt6-base=${qtSource}\" su Debian, oppure da
   https://snapshot.debian.org/package/qt6-base/${qtSourceInAddress}/
   Le DLL di Qt possono essere sostituite con altre costruite dallo stesso
   sorgente, anche modificato: ${TINCTOR_PRODUCT_NAME} le carica da questa cartella.

2. Traduzione italiana di Qt
   File: translations\\qtbase_it.qm, dal pacchetto qt6-translations-l10n di
   Debian, versione ${translationsVersion}.
   Copyright (C) The Qt Company Ltd.
   Licenza: GPL-3 con la Qt GPL Exception 1.0 (file copyright di Debian, B;
   GPL-3, testo D).

3. Librerie di esecuzione di GCC (MinGW-w64)
   File: libstdc++-6.dll, libgcc_s_seh-1.dll, dal pacchetto
   gcc-mingw-w64-x86-64-posix-runtime di Debian, versione ${gccVersion}.
   Copyright (C) Free Software Foundation, Inc.
   Licenza: GPL-3 con la GCC Runtime Library Exception 3.1 (file copyright di
   Debian, E; GPL-3, testo D).
   Codice sorgente: il pacchetto sorgente ${gccSourcePackage} di Debian, versione
   ${gccSourceVersion}, con il sorgente di GCC che esso usa.

4. winpthreads (MinGW-w64)
   File: libwinpthread-1.dll, dal pacchetto mingw-w64-x86-64-dev di Debian,
   versione ${mingwVersion}.
   Copyright (C) mingw-w64 project e gli altri autori elencati nel file
   copyright di Debian (F).
   Licenza: MIT (Expat) e le altre indicate in F per i file di winpthreads.
   Codice sorgente: il pacchetto sorgente ${mingwSourcePackage} di Debian, versione
   ${mingwSourceVersion}.

Testi completi:
   A. Il file copyright di Debian per qt6-base
   B. Il file copyright di Debian per qt6-translations
   C. GNU Lesser General Public License, versione 3
   D. GNU General Public License, versione 3
   E. Il file copyright di Debian per gcc-mingw-w64
   F. Il file copyright di Debian per mingw-w64")

    tinctor_append_text(text "A. qt6-base: /usr/share/doc/libqt6core6/copyright"
        /usr/share/doc/libqt6core6/copyright)
    tinctor_append_text(text "B. qt6-translations: /usr/share/doc/qt6-translations-l10n/copyright"
        /usr/share/doc/qt6-translations-l10n/copyright)
    tinctor_append_text(text "C. LGPL-3: /usr/share/common-licenses/LGPL-3"
        /usr/share/common-licenses/LGPL-3)
    tinctor_append_text(text "D. GPL-3: /usr/share/common-licenses/GPL-3"
        /usr/share/common-licenses/GPL-3)
    tinctor_append_text(text
        "E. gcc-mingw-w64: /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"
        /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright)
    tinctor_append_text(text "F. mingw-w64: /usr/share/doc/mingw-w64-x86-64-dev/copyright"
        /usr/share/doc/mingw-w64-x86-64-dev/copyright)

    # A Windows text file: lines end in CR LF, and the byte-order mark tells Notepad and the
    # installer's page that it is UTF-8.
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 bom)
    file(WRITE "${output}" "${bom}${text}\r\n")
endfunction()
