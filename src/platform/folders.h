#pragma once

#include <QString>

namespace platform {

// The per-user folders that stand in for the design's folders under the program folder.
QString dataFolder();      // per-user data: the embedded database, templates, project files
QString tempFolder();      // per-user cache: temporary copies of stored files
QString templateFolder();  // body templates
// The working copies of one document's web-page template and its pictures: a subfolder of
// the template folder named by the document's identity, with its "fileimg" subfolder.
QString templateFolderFor(qint64 documentId);

// True when a file name built from data stays inside its folder: no path separator,
// no "..", no drive, not absolute, not empty.
bool isSafeFileName(const QString& name);
// folder + "/" + name, creating the folder; an empty text when the name is not safe.
QString fileInFolder(const QString& folder, const QString& name);

}  // namespace platform
