#pragma once

#include <QStringView>

// What the RTF reader knows of control words, by name.
namespace platform::rtf {

// The control words the reader acts on; any other is ignored.
enum class Word {
    Other,
    Bin,
    U,
    SkippedDestination,
    FontTable,
    ColorTable,
    F,
    FCharset,
    Red,
    Green,
    Blue,
    AnsiCpg,
    Deff,
    Uc,
    Plain,
    Fs,
    B,
    I,
    Af,
    Afs,
    Ab,
    Ai,
    Loch,
    Hich,
    Dbch,
    Rtlch,
    Ltrch,
    Ul,
    UlNone,
    Cf,
    Protect,
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Par,
    // A word that stands for one character.
    Symbol
};

struct WordInfo {
    Word word = Word::Other;
    // Marks content the editor leaves out: pictures, objects, tables, lists.
    bool dropped = false;
    // The character of a Symbol word.
    char16_t symbol = 0;
};

// What the word of that name is; Word::Other for a word the reader ignores.
WordInfo wordOf(QStringView name);

}  // namespace platform::rtf
