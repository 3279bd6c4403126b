#pragma once

#include <QColor>
#include <QTextEdit>
#include <optional>

#include "platform/rtf_codec.h"

namespace platform {

// A rich-text box: formatted text read and written as RTF, with protected text that no edit
// changes: typed text (AltGr included), composed text, text pasted by keys, the context menu or
// the middle button, deleting and cutting. Dropping text is off. The selection's attributes
// read as no value when they are not the same throughout the selection.
class RichTextBox : public QTextEdit {
    Q_OBJECT

public:
    // Alignment values of the selection, as the box numbers them.
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit RichTextBox(QWidget* parent = nullptr);

    QString TextRTF() const;
    // Replaces the content; tells what the RTF held that the box leaves out.
    rtf::ReadResult setTextRTF(const QString& rtf);
    // Replaces the content with the RTF file's bytes.
    rtf::ReadResult LoadRtfBytes(const QByteArray& bytes);

    std::optional<QString> SelFontName() const;
    std::optional<double> SelFontSize() const;
    std::optional<bool> SelBold() const;
    std::optional<bool> SelItalic() const;
    std::optional<bool> SelUnderline() const;
    std::optional<bool> SelProtected() const;
    std::optional<QColor> SelColor() const;
    std::optional<int> SelAlignment() const;

    void setSelFontName(const QString& family);
    void setSelFontSize(double points);
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelUnderline(bool on);
    void setSelProtected(bool on);
    void setSelColor(const QColor& colour);
    // Refused (false, nothing changed) when any part of the selection is protected.
    bool setSelAlignment(int alignment);

    // True when any character of the selection is protected.
    bool selectionTouchesProtected() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool rangeProtected(int from, int to) const;
    bool protectedAt(int position) const;
    // True when text may be put in place of the selection (or at the cursor).
    bool mayInsert() const;
    // New text next to protected text is not protected itself.
    void unprotectInsertion();
    bool mayRemove(const QTextCursor& range) const;
    void merge(const QTextCharFormat& change);
    template <class T, class Get>
    std::optional<T> uniform(Get get) const;
};

}  // namespace platform
