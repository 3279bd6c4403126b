#include "platform/rtf_words.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace platform::rtf {

namespace {

// The name of a control word as the table of words keys it. The names in the table are
// literals, so views of them stay valid.
struct WordName {
    QStringView text;
    // Inline: names are too short for the general comparison to pay.
    bool operator==(const WordName& o) const {
        return text.size() == o.text.size() &&
               std::equal(text.utf16(), text.utf16() + text.size(), o.text.utf16());
    }
};

// Names are a few ASCII letters: a plain multiplicative hash spreads them well and costs a
// fraction of the general string hash, which is much of the time spent on a word.
size_t qHash(WordName name, size_t seed) {
    size_t h = seed ^ static_cast<size_t>(name.text.size());
    for (const QChar c : name.text) {
        h = h * 31 + c.unicode();
    }
    return h ^ (h >> 16);
}

}  // namespace

WordInfo wordOf(QStringView name) {
    static const QHash<WordName, WordInfo> words = [] {
        QHash<WordName, WordInfo> m;
        // Destinations whose content the editor does not show.
        for (const char16_t* d :
             {u"info",       u"stylesheet",   u"header",    u"headerl",
              u"headerr",    u"headerf",      u"footer",    u"footerl",
              u"footerr",    u"footerf",      u"footnote",  u"fldinst",
              u"nonshppict", u"shppict",      u"listtable", u"listoverridetable",
              u"revtbl",     u"rsidtbl",      u"filetbl",   u"annotation",
              u"atnid",      u"atnauthor",    u"comment",   u"xe",
              u"tc",         u"private",      u"themedata", u"colorschememapping",
              u"datastore",  u"latentstyles", u"pgdsctbl",  u"generator"}) {
            m.insert({d}, {Word::SkippedDestination, false});
        }
        m.insert({u"pict"}, {Word::SkippedDestination, true});
        m.insert({u"object"}, {Word::SkippedDestination, true});
        m.insert({u"trowd"}, {Word::Other, true});
        m.insert({u"pntext"}, {Word::Other, true});
        m.insert({u"listtext"}, {Word::Other, true});
        const std::pair<const char16_t*, Word> plain[] = {
            {u"bin", Word::Bin},
            {u"u", Word::U},
            {u"fonttbl", Word::FontTable},
            {u"colortbl", Word::ColorTable},
            {u"f", Word::F},
            {u"fcharset", Word::FCharset},
            {u"red", Word::Red},
            {u"green", Word::Green},
            {u"blue", Word::Blue},
            {u"ansicpg", Word::AnsiCpg},
            {u"deff", Word::Deff},
            {u"uc", Word::Uc},
            {u"plain", Word::Plain},
            {u"fs", Word::Fs},
            {u"b", Word::B},
            {u"i", Word::I},
            {u"af", Word::Af},
            {u"afs", Word::Afs},
            {u"ab", Word::Ab},
            {u"ai", Word::Ai},
            {u"loch", Word::Loch},
            {u"hich", Word::Hich},
            {u"dbch", Word::Dbch},
            {u"rtlch", Word::Rtlch},
            {u"ltrch", Word::Ltrch},
            {u"ul", Word::Ul},
            {u"ulnone", Word::UlNone},
            {u"cf", Word::Cf},
            {u"protect", Word::Protect},
            {u"pard", Word::Pard},
            {u"ql", Word::Ql},
            {u"qc", Word::Qc},
            {u"qr", Word::Qr},
            {u"qj", Word::Qj},
            {u"par", Word::Par},
            {u"row", Word::Par},
            {u"nestrow", Word::Par},
        };
        for (const auto& [name, word] : plain) {
            m.insert({name}, {word, false});
        }
        // A table's cells end in a tab.
        const std::pair<const char16_t*, char16_t> symbols[] = {{u"line", QChar::LineSeparator},
                                                                {u"tab", u'\t'},
                                                                {u"cell", u'\t'},
                                                                {u"nestcell", u'\t'},
                                                                {u"lquote", 0x2018},
                                                                {u"rquote", 0x2019},
                                                                {u"ldblquote", 0x201C},
                                                                {u"rdblquote", 0x201D},
                                                                {u"bullet", 0x2022},
                                                                {u"endash", 0x2013},
                                                                {u"emdash", 0x2014}};
        for (const auto& [name, symbol] : symbols) {
            m.insert({name}, {Word::Symbol, false, symbol});
        }
        return m;
    }();
    return words.value({name});
}

}  // namespace platform::rtf
