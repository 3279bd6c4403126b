/*
 * Loads and saves the box's document through the rtf codec, reports and sets the selection's
 * character and paragraph attributes, and guards text that carries the rtf::kProtected property.
 * Attribute reads go through uniform, which walks the fragments overlapping the selection and
 * gives no value when they disagree; setters merge a partial format, so properties they do not
 * name stay as they were. Every edit path (keys, input method, paste, context menu) first asks
 * mayInsert or mayRemove, both built on protectedAt and rangeProtected, and refuses by accepting
 * the event without passing it to QTextEdit. Text typed or pasted next to protected text has the
 * property taken off its format first.
 */
#include "platform/rich_text_box.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "platform/key_rules.h"

namespace platform {

namespace {

// An unset or empty family reads as the fallback's, so text with no family and text set to the
// default font compare equal in uniform.
QString familyOf(const QTextCharFormat& f, const QFont& fallback) {
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? fallback.family() : families.first();
}

// A fragment without an explicit size reads as the fallback's size, for the same reason as
// familyOf.
double pointsOf(const QTextCharFormat& f, const QFont& fallback) {
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : fallback.pointSizeF();
}

// Center wins over any other bit; right counts only without the justify bit, so justified
// paragraphs report AlignLeft.
int alignmentOf(const QTextBlockFormat& f) {
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) {
        return RichTextBox::AlignCenter;
    }
    if ((a & Qt::AlignRight) && !(a & Qt::AlignJustify)) {
        return RichTextBox::AlignRight;
    }
    return RichTextBox::AlignLeft;
}

}  // namespace

// With tab focus switching off, Tab reaches keyPressEvent and is treated as typed text, subject to
// the protection check.
RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptDrops(false);
    setTabChangesFocus(false);
}

QString RichTextBox::TextRTF() const {
    return rtf::write(*document());
}

// The caret goes to the start, whatever position it held in the replaced content.
rtf::ReadResult RichTextBox::setTextRTF(const QString& text) {
    const rtf::ReadResult result = rtf::read(text, *document());
    moveCursor(QTextCursor::Start);
    return result;
}

// Same as setTextRTF, but from the file's bytes, which the codec decodes itself.
rtf::ReadResult RichTextBox::LoadRtfBytes(const QByteArray& bytes) {
    const rtf::ReadResult result = rtf::read(bytes, *document());
    moveCursor(QTextCursor::Start);
    return result;
}

// The selection's value of an attribute, or none when its characters differ. Without a
// selection, the format the cursor types with.
template <class T, class Get>
std::optional<T> RichTextBox::uniform(Get get) const {
    // Without a selection the answer comes from the cursor's format alone, so it always has a
    // value.
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        return get(c.charFormat());
    }
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    std::optional<T> value;
    // Starts at the block holding the selection start and stops at the first block that begins at
    // or after its end.
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Only fragments overlapping [from, to) count: with a selection 5..10, a fragment at 0
            // of length 5 ends at 5 and is skipped.
            if (f.position() + f.length() <= from || f.position() >= to) {
                continue;
            }
            const T v = get(f.charFormat());
            // Only operator== is needed of T; the first disagreement ends the walk.
            if (value && !(*value == v)) {
                return std::nullopt;
            }
            value = v;
        }
    }
    // No fragment overlapped, as when the selection spans only paragraph separators, so the
    // cursor's format answers.
    if (!value) {
        return get(c.charFormat());
    }
    return value;
}

std::optional<QString> RichTextBox::SelFontName() const {
    const QFont fallback = document()->defaultFont();
    return uniform<QString>([&](const QTextCharFormat& f) { return familyOf(f, fallback); });
}

std::optional<double> RichTextBox::SelFontSize() const {
    const QFont fallback = document()->defaultFont();
    return uniform<double>([&](const QTextCharFormat& f) { return pointsOf(f, fallback); });
}

std::optional<bool> RichTextBox::SelBold() const {
    // Any weight above Medium counts as bold, the same test the RTF writer uses for \b.
    return uniform<bool>([](const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; });
}

std::optional<bool> RichTextBox::SelItalic() const {
    return uniform<bool>([](const QTextCharFormat& f) { return f.fontItalic(); });
}

std::optional<bool> RichTextBox::SelUnderline() const {
    return uniform<bool>([](const QTextCharFormat& f) { return f.fontUnderline(); });
}

std::optional<bool> RichTextBox::SelProtected() const {
    return uniform<bool>([](const QTextCharFormat& f) { return f.boolProperty(rtf::kProtected); });
}

std::optional<QColor> RichTextBox::SelColor() const {
    // Text without a foreground brush reads as the palette's text colour, so uncoloured text and
    // text coloured exactly like the palette compare equal.
    const QColor automatic = palette().color(QPalette::Text);
    return uniform<QColor>([&](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                   ? f.foreground().color()
                   : automatic;
    });
}

std::optional<int> RichTextBox::SelAlignment() const {
    const QTextCursor c = textCursor();
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    std::optional<int> value;
    // Walks whole blocks; a block is taken once the selection reaches it. With blocks at 0 (length
    // 6) and 6 (length 4) and a selection 2..6, the first block ends at 6, not past 6, so the walk
    // goes on and the second block, where the selection merely ends, is compared too.
    for (QTextBlock b = document()->findBlock(from); b.isValid(); b = b.next()) {
        const int v = alignmentOf(b.blockFormat());
        if (value && *value != v) {
            return std::nullopt;
        }
        value = v;
        if (b.position() + b.length() > to) {
            break;
        }
    }
    return value;
}

void RichTextBox::merge(const QTextCharFormat& change) {
    // Only properties set in change are applied; the others of the selection or typing format
    // stay.
    mergeCurrentCharFormat(change);
}

void RichTextBox::setSelFontName(const QString& family) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    merge(f);
}

void RichTextBox::setSelFontSize(double points) {
    // Zero or negative sizes leave the format untouched.
    if (points <= 0) {
        return;
    }
    QTextCharFormat f;
    f.setFontPointSize(points);
    merge(f);
}

void RichTextBox::setSelBold(bool on) {
    QTextCharFormat f;
    // Off writes Normal weight, so text that was Medium or light becomes Normal when bold is
    // switched off.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    merge(f);
}

void RichTextBox::setSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    merge(f);
}

void RichTextBox::setSelUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    merge(f);
}

void RichTextBox::setSelProtected(bool on) {
    QTextCursor c = textCursor();
    // Without a selection only the typing format changes, and here the property is written even
    // when false.
    if (!c.hasSelection()) {
        QTextCharFormat f = currentCharFormat();
        f.setProperty(rtf::kProtected, on);
        setCurrentCharFormat(f);
        return;
    }
    // Clearing the property, not setting it false, so that text once protected reads back
    // as plain text does.
    if (on) {
        // Merging adds the property to every fragment of the selection at once.
        QTextCharFormat f;
        f.setProperty(rtf::kProtected, true);
        c.mergeCharFormat(f);
        return;
    }
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    // The protected stretches first: changing formats splits and merges fragments.
    struct Stretch {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Stretch> stretches;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Each fragment is clipped to the selection, so only its selected part is rewritten.
            const int start = std::max(from, frag.position());
            const int end = std::min(to, frag.position() + frag.length());
            // Fragments holding the property at all, true or false, are taken; merging cannot
            // remove a property, so each stretch is later given its whole format minus the
            // property.
            if (start < end && frag.charFormat().hasProperty(rtf::kProtected)) {
                QTextCharFormat f = frag.charFormat();
                f.clearProperty(rtf::kProtected);
                stretches.append({start, end, f});
            }
        }
    }
    // One edit block makes the whole change a single undo step; format changes move no text, so
    // the recorded positions stay valid while stretches are rewritten.
    c.beginEditBlock();
    for (const Stretch& s : stretches) {
        QTextCursor part(document());
        part.setPosition(s.start);
        part.setPosition(s.end, QTextCursor::KeepAnchor);
        part.setCharFormat(s.format);
    }
    c.endEditBlock();
}

void RichTextBox::setSelColor(const QColor& colour) {
    QTextCharFormat f;
    f.setForeground(colour);
    merge(f);
}

bool RichTextBox::setSelAlignment(int alignment) {
    if (selectionTouchesProtected()) {
        return false;
    }
    // Values other than AlignRight and AlignCenter become left.
    Qt::Alignment a = Qt::AlignLeft;
    if (alignment == AlignRight) {
        a = Qt::AlignRight;
    } else if (alignment == AlignCenter) {
        a = Qt::AlignHCenter;
    }
    setAlignment(a);
    return true;
}

bool RichTextBox::protectedAt(int position) const {
    // characterCount includes the final paragraph separator, so the last real character is at
    // count minus 2; anything outside reads as unprotected.
    if (position < 0 || position >= document()->characterCount() - 1) {
        return false;
    }
    QTextCursor c(document());
    c.setPosition(position + 1);
    // The format of the character before the cursor, unless the cursor starts a block.
    if (c.atBlockStart()) {
        // The character at position is a paragraph separator, which is never protected.
        return false;
    }
    return c.charFormat().boolProperty(rtf::kProtected);
}

bool RichTextBox::rangeProtected(int from, int to) const {
    // True as soon as one fragment overlapping [from, to) has the property set true.
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= from || f.position() >= to) {
                continue;
            }
            if (f.charFormat().boolProperty(rtf::kProtected)) {
                return true;
            }
        }
    }
    return false;
}

bool RichTextBox::selectionTouchesProtected() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        // A bare caret counts as inside protected text only when the characters on both sides are
        // protected: with protected characters 3..5, a caret at 3 has an unprotected character 2
        // before it and reads false.
        return protectedAt(c.position() - 1) && protectedAt(c.position());
    }
    return rangeProtected(c.selectionStart(), c.selectionEnd());
}

bool RichTextBox::mayInsert() const {
    const QTextCursor c = textCursor();
    if (c.hasSelection()) {
        // Typed text replaces the selection, so any protected character in it refuses the
        // insertion.
        return !rangeProtected(c.selectionStart(), c.selectionEnd());
    }
    // Same two-sided rule as selectionTouchesProtected, so the caret may type at either edge of a
    // protected stretch.
    return !(protectedAt(c.position() - 1) && protectedAt(c.position()));
}

void RichTextBox::unprotectInsertion() {
    QTextCharFormat f = textCursor().charFormat();
    // With a selection nothing changes here; the typed text replaces the selection and takes Qt's
    // own choice of format.
    if (f.hasProperty(rtf::kProtected) && !textCursor().hasSelection()) {
        f.clearProperty(rtf::kProtected);
        setCurrentCharFormat(f);
    }
}

bool RichTextBox::mayRemove(const QTextCursor& range) const {
    // A cursor without a selection removes nothing, so it is always allowed.
    return !range.hasSelection() || !rangeProtected(range.selectionStart(), range.selectionEnd());
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    // A read-only box edits nothing, so its keys need no check.
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor c = textCursor();
    // Accepting without calling QTextEdit swallows the key, so nothing is removed or typed.
    auto refuse = [event] { event->accept(); };
    const bool forward = event == QKeySequence::Delete || event == QKeySequence::DeleteEndOfWord;
    const bool backward =
        event->key() == Qt::Key_Backspace || event == QKeySequence::DeleteStartOfWord;
    // With a selection, Cut and every delete key remove exactly the selection.
    if (event == QKeySequence::Cut || ((forward || backward) && c.hasSelection())) {
        if (!mayRemove(c)) {
            return refuse();
        }
    } else if (forward || backward) {
        // Without a selection, a copy of the caret is stretched over what the key would remove:
        // one character, or up to the word boundary. A caret right before a protected character
        // refuses Delete but allows Backspace over an unprotected one.
        QTextCursor range = c;
        const bool word =
            event == QKeySequence::DeleteEndOfWord || event == QKeySequence::DeleteStartOfWord;
        if (forward) {
            range.movePosition(word ? QTextCursor::EndOfWord : QTextCursor::NextCharacter,
                               QTextCursor::KeepAnchor);
        } else {
            range.movePosition(word ? QTextCursor::StartOfWord : QTextCursor::PreviousCharacter,
                               QTextCursor::KeepAnchor);
        }
        if (!mayRemove(range)) {
            return refuse();
        }
    } else if (event == QKeySequence::Paste) {
        // insertFromMimeData decides.
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
               event->key() == Qt::Key_Tab || typesText(*event)) {
        if (!mayInsert()) {
            return refuse();
        }
        unprotectInsertion();
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text goes in like typed text, so a caret inside protected text drops it.
    if (!isReadOnly() && !mayInsert()) {
        event->accept();
        return;
    }
    unprotectInsertion();
    QTextEdit::inputMethodEvent(event);
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    // Paste by keys, by the context menu and by the middle button all end here.
    if (!mayInsert()) {
        return;
    }
    unprotectInsertion();
    // Pasted text takes the format at the cursor: pictures, tables and foreign styles
    // would not survive a save.
    if (source->hasText()) {
        QTextCursor c = textCursor();
        QTextCharFormat f = c.charFormat();
        // The cursor's format may carry the property when a selection is replaced, since
        // unprotectInsertion acts only without one.
        f.clearProperty(rtf::kProtected);
        c.insertText(source->text(), f);
        ensureCursorVisible();
    }
}

void RichTextBox::contextMenuEvent(QContextMenuEvent* event) {
    // Where nothing may be put in or taken out, the menu is a read-only box's: no cut, paste or
    // delete to get round the protection.
    const Qt::TextInteractionFlags flags = textInteractionFlags();
    if (!mayInsert()) {
        // The menu is built while the flags lack TextEditable, then they are restored at once, so
        // the box itself stays editable.
        setTextInteractionFlags(flags & ~Qt::TextEditable);
    }
    QMenu* menu = createStandardContextMenu(event->pos());
    setTextInteractionFlags(flags);
    // The menu is shown without blocking and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace platform
