#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Web-page templates as files: their text, their body, their pictures and where the files
// may lie.
namespace platform::pages {

// Template text as stored: UTF-16LE code units, no byte-order mark, no terminator.
QByteArray toStoredText(const QString& text);
QString fromStoredText(const QByteArray& bytes);

// The text between "<body…>" and "</body>" (any letter case); the whole text when the page
// has no such pair.
QString bodyOf(const QString& html);

// A page path split at its last "/" (or "\"): the folder (without the separator) and the
// file name. A path without a separator is all file name.
QString folderPart(const QString& path);
QString fileNamePart(const QString& path);

// A picture named by an "<img" tag: where its src value starts and the value as written.
struct PictureRef {
    qsizetype position = 0;
    QString name;
};
// Every "<img" tag with a src value, in order; the src may be in double, single or no quotes.
// A tag without src, or whose quote is never closed, names no picture.
QList<PictureRef> scanPictures(const QString& html);

// The file a relative path names inside the folder ("\" read as "/"); an empty text when the
// path is empty or would leave the folder: "..", absolute, a drive, a scheme such as http:.
QString resolveInFolder(const QString& folder, const QString& relative);

// Reads a page file by its byte-order mark, else by its meta charset, else as UTF-8, else as
// GB18030. Returns false when the file cannot be read.
bool readPageFile(const QString& path, QString& text);
// Writes the text as UTF-8 with a byte-order mark, nothing added, so that the body read back
// is the body written. Returns false and leaves an error text when the file cannot be written.
bool writePageFile(const QString& path, const QString& text, QString* error = nullptr);

}  // namespace platform::pages
