#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextDocument;

// Rich text as a rich-text box reads and writes it: RTF text to and from a QTextDocument.
// It keeps what the template editor shows (fonts, sizes, bold, italic, underline, colours,
// alignment, protected text); pictures, objects, tables, lists, styles and page setup are
// left out.
namespace platform::rtf {

// The character property that marks protected text (a bool).
constexpr int kProtected = QTextFormat::UserProperty + 1;
// The size of text that names none, in half-points (12 pt).
constexpr int kDefaultHalfPoints = 24;

struct ReadResult {
    // The text held pictures, objects, tables or lists, which reading left out (the text of
    // table cells and list numbers is kept).
    bool dropped = false;
};

// Replaces the document's content with the RTF text. A text that is not RTF is taken as
// plain text. Malformed RTF is read as far as it goes.
ReadResult read(const QString& rtf, QTextDocument& document);
// The same for the bytes of an RTF file: bytes above 127 outside escapes are characters of
// the document's code page.
ReadResult read(const QByteArray& rtf, QTextDocument& document);

// The document as RTF; reading it back gives the same text and formats.
QString write(const QTextDocument& document);

// The decoder name of a Windows code page ("GBK" for 936); empty when unknown.
QByteArray codePageName(int codePage);

}  // namespace platform::rtf
