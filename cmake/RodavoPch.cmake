# Precompiled headers: the Qt and standard headers most files of the two
# libraries include, parsed once per target instead of once per file. The
# lists hold what the sources include most (count the #include <...> lines
# under src/), not every header any file uses.
#
# A precompiled header is included into every file of its target, so it can
# hide a file's missing #include. -DRODAVO_PCH=OFF builds without them and
# shows such a file.

set(RODAVO_PCH_CORE
    <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstring> <functional> <map>
    <memory> <numeric> <optional> <set> <span> <stdexcept> <string> <utility> <variant>
    <vector>
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QRegularExpression> <QSet> <QString> <QStringList> <QStringView> <QUrl>)

set(RODAVO_PCH_GUI
    ${RODAVO_PCH_CORE}
    <QAbstractButton> <QAction> <QApplication> <QCheckBox> <QColor> <QComboBox> <QDialog>
    <QEvent> <QFont> <QFormLayout> <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout>
    <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPainter> <QPixmap>
    <QPlainTextEdit> <QPointer> <QPushButton> <QRadioButton> <QSignalBlocker> <QStyle>
    <QTabWidget> <QTableView> <QTableWidget> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)

# rodavo_precompile(<target> <list>): <target> precompiles the headers of
# <list> (RODAVO_PCH_CORE or RODAVO_PCH_GUI) for its own files only.
function(rodavo_precompile target list)
    if(RODAVO_PCH)
        target_precompile_headers(${target} PRIVATE ${${list}})
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            # Without its sources' time stamps inside, ccache can cache the
            # header and the files compiled with it.
            target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
        endif()
    endif()
endfunction()

# rodavo_reuse_precompiled(<target> <from>): <target> uses the precompiled
# header of <from> instead of making its own. The compile flags and
# definitions of both must match; the compiler warns (-Winvalid-pch) when
# they do not. In the fuzz build rodavo_core alone is instrumented, so no
# other target can use its header there and each compiles without one.
function(rodavo_reuse_precompiled target from)
    if(RODAVO_PCH AND NOT RODAVO_FUZZ)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()

# rodavo_without_precompiled(<target> <files...>): files of <target> that
# include no Qt header and use a word Qt's headers define as a macro (slots,
# signals, emit) as a name compile without the precompiled header.
function(rodavo_without_precompiled target)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
