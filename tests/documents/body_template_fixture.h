#pragma once

#include <QTextCursor>

#include "platform/rich_text_box.h"
#include "session/shared_connection.h"

// What the body-template tests share.
namespace bodytemplate {

// The document whose templates the dialog edits.
inline constexpr qint64 kDoc = 7;

// The catalogue's rows of kDoc and of the document after it, which their templates belong to.
inline void addDocuments() {
    for (const qint64 id : {kDoc, kDoc + 1}) {
        gConn.exec(QStringLiteral("INSERT INTO XZ文件名称 (ID, 文件编号, 文件名称) VALUES (?, ?, "
                                  "'发文通知')"),
                   {id, QStringLiteral("XZ%1").arg(id)});
    }
}

// Selects the text from..to of the box, as a drag with the mouse does.
inline void select(platform::RichTextBox* box, int from, int to) {
    QTextCursor c(box->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

}  // namespace bodytemplate
